// gridhold-uiart: paints every Gridhold UI picture and packs them into the UI atlas.
#include "Atlas.h"
#include "Preview.h"

#include <cstdio>
#include <exception>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr const char* USAGE =
    "usage: gridhold-uiart --pictures FILE --out DIR [--preview FILE.png]\n"
    "  Paints the pictures listed in FILE into OUT/ui/page0.pixels and OUT/ui/UIAtlas.json.\n"
    "  --preview also composes mock village and raid screens from the atlas, for a look at the style.\n";

} // namespace

int main(int argc, char** argv) {
    fs::path pictures, out, preview;
    // Arguments are taken as flag and value pairs. The bound keeps argv[i + 1] in range, so a last
    // flag without a value is skipped, and a required one then ends in the usage text below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (flag == "--pictures") pictures = argv[i + 1];
        else if (flag == "--out") out = argv[i + 1];
        else if (flag == "--preview") preview = argv[i + 1];
    }
    // Exit code 2 means a wrong call and 1 a failed bake, so a build script can tell them apart.
    if (pictures.empty() || out.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    try {
        const uiart::Atlas atlas = uiart::BuildAtlas(uiart::ReadPictureList(pictures));
        uiart::WriteAtlas(atlas, out);
        std::printf("UI atlas: %zu pictures on a %d x %d page\n", atlas.placements.size(), atlas.width, atlas.height);
        // The preview comes after the atlas is written, so an exception here still returns 1 but
        // leaves the atlas files in place.
        if (!preview.empty()) uiart::WritePreview(atlas, preview);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gridhold-uiart: %s\n", error.what());
        return 1;
    }
    return 0;
}

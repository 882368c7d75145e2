// gridhold-webicons: writes the icons the browser build's manifest and page name.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "AppIcon.h"

namespace {

// Turns the command line into a set of icon files: one building is painted afresh for each
// picture, all through a single model library, and each result is encoded and written before the
// next file starts. Arguments are checked before the disk is touched, and bad or missing ones give
// the usage text and exit status 2. An exception while loading, painting, encoding or writing
// gives status 1, and files already written stay in place.
const char* kUsage =
    "usage: gridhold-webicons --art DIR --out DIR [--model NAME]\n"
    "  --art DIR      the art sources (palette.json, models/)\n"
    "  --out DIR      write icon-192.png, icon-512.png, icon-maskable-512.png,\n"
    "                 apple-touch-icon.png (180 px) and favicon.ico (16, 32, 48 px) into DIR\n"
    "  --model NAME   the building on the icon (TownCenter)\n";

// One test after the write also covers a failed open, since a stream that did not open stays in
// its failed state.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("could not write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    std::string artDir, outDir, model = "TownCenter";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        // An option in last place has no value, so it falls through to the usage branch.
        if (arg == "--art" && hasValue) artDir = argv[++i];
        else if (arg == "--out" && hasValue) outDir = argv[++i];
        else if (arg == "--model" && hasValue) model = argv[++i];
        else {
            std::fputs(kUsage, arg == "--help" ? stdout : stderr);
            return arg == "--help" ? 0 : 2;
        }
    }
    if (artDir.empty() || outDir.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        using webicons::IconShape;
        spritebaker::ModelLibrary models(artDir);
        auto paint = [&](IconShape shape) { return webicons::PaintAppIcon(models, model, shape); };
        std::filesystem::path out(outDir);
        std::filesystem::create_directories(out);
        WriteFile(out / "icon-192.png", webicons::EncodePng(paint({192})));
        WriteFile(out / "icon-512.png", webicons::EncodePng(paint({512})));
        WriteFile(out / "icon-maskable-512.png", webicons::EncodePng(paint({512, true, 0.8})));
        WriteFile(out / "apple-touch-icon.png", webicons::EncodePng(paint({180, true, 0.9})));
        // A content diameter of 1.0 lets the building's diagonal span all 16 pixels of the
        // smallest picture; the default 0.84 would leave it about 13.
        WriteFile(out / "favicon.ico", webicons::EncodeIco({paint({16, false, 1.0}), paint({32, false, 1.0}),
                                                            paint({48, false, 1.0})}));
        std::printf("painted Gridhold's app icons into %s\n", outDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gridhold-webicons: %s\n", e.what());
        return 1;
    }
    return 0;
}

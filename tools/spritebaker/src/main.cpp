// gridhold-spritebaker: draws every picture of Gridhold's world from the sources in assets/art.
#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <sstream>
#include <string>

#include "Baker.h"
#include "CatalogueLinker.h"
#include "ScenePreview.h"

namespace {

// Printed on stdout with exit code 0 for --help, and on stderr with exit code 2 when the arguments
// are wrong.
const char* kUsage =
    "usage: gridhold-spritebaker --art DIR (--out DIR | --link ITEMS_JSON) [options]\n"
    "  --art DIR          the art sources (manifest.json, palette.json, models/)\n"
    "  --out DIR          bake sprites/page*.png, SpriteCollection.json and ground/*.png into DIR\n"
    "  --link FILE        write the sprite lists and thumbnails into the item catalogue FILE\n"
    "  --only K1,K2       bake only these kinds (picture keys such as Wall,SwordMan)\n"
    "  --preview FILE     after baking, compose a small village scene from the atlas into FILE\n"
    "  --ruins            show that village after a raid: every item in its destroyed state\n";

// Empty pieces are dropped and repeats collapse, so "Wall,,SwordMan,Wall" gives two keys. Spaces
// are kept, so a key written after ", " starts with a blank.
std::set<std::string> SplitKeys(const std::string& text) {
    std::set<std::string> keys;
    std::stringstream in(text);
    for (std::string key; std::getline(in, key, ',');)
        if (!key.empty()) keys.insert(key);
    return keys;
}

}  // namespace

int main(int argc, char** argv) {
    std::string artDir, outDir, linkPath, previewPath;
    std::set<std::string> only;
    bool ruins = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that ends the command line without its value matches no branch below and falls
        // through to the usage text.
        bool hasValue = i + 1 < argc;
        if (arg == "--art" && hasValue) artDir = argv[++i];
        else if (arg == "--out" && hasValue) outDir = argv[++i];
        else if (arg == "--link" && hasValue) linkPath = argv[++i];
        else if (arg == "--only" && hasValue) only = SplitKeys(argv[++i]);
        else if (arg == "--preview" && hasValue) previewPath = argv[++i];
        else if (arg == "--ruins") ruins = true;
        else {
            std::fputs(kUsage, arg == "--help" ? stdout : stderr);
            return arg == "--help" ? 0 : 2;
        }
    }
    // An empty value counts as missing here, and at least one of the two jobs must be asked for.
    if (artDir.empty() || (outDir.empty() && linkPath.empty())) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        using namespace spritebaker;
        Manifest manifest = Manifest::Load(artDir + "/manifest.json");
        ModelLibrary models(artDir);
        // One plan serves both jobs, so the sprite ids written into the catalogue come from the
        // same plan as those in the baked collection.
        BakePlan plan = PlanBake(manifest, models, only);
        // Linking runs first, and its failure ends the run before anything is baked.
        if (!linkPath.empty() && !LinkCatalogueFile(linkPath, plan)) return 1;
        if (!outDir.empty()) {
            if (!WriteBake(plan, manifest, outDir)) return 1;
            std::printf("baked %zu pictures and %zu sprites into %s\n", plan.sheets.size(), plan.sprites.size(),
                        outDir.c_str());
            // The preview takes the directory just baked, so it must follow WriteBake and is
            // skipped when there is no --out.
            if (!previewPath.empty() && !WriteScenePreview(plan, manifest, outDir, previewPath, ruins)) return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gridhold-spritebaker: %s\n", e.what());
        return 1;
    }
    return 0;
}

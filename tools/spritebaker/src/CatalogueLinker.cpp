// Linking the item catalogue to the baked sprites.
#include "CatalogueLinker.h"

#include <cstdio>
#include <fstream>

namespace spritebaker {

// Edits the catalogue in place, matching on id; an item the plan lacks keeps its old fields, so a
// partial plan relinks just its own items. The result counts matches, even where the values were
// already the same.
int LinkCatalogue(nlohmann::ordered_json& catalogue, const BakePlan& plan) {
    int changed = 0;
    for (auto& item : catalogue.at("list")) {
        int id = item.at("id").get<int>();
        for (const ItemSprites& sprites : plan.items) {
            if (sprites.itemId != id) continue;
            item["idleSprites"] = sprites.idle;
            item["walkSprites"] = sprites.walk;
            item["attackSprites"] = sprites.attack;
            item["destroyedSprites"] = sprites.destroyed;
            item["thumb"] = "thumb/" + std::to_string(id);
            ++changed;
        }
    }
    return changed;
}

bool LinkCatalogueFile(const std::string& path, const BakePlan& plan) {
    // The ordered type keeps the keys in file order through the rewrite.
    nlohmann::ordered_json catalogue;
    {
        std::ifstream in(path);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return false;
        }
        // Malformed JSON throws here, before the output stream below truncates the same file, so
        // the old catalogue survives.
        catalogue = nlohmann::ordered_json::parse(in);
    }
    int changed = LinkCatalogue(catalogue, plan);
    std::ofstream out(path, std::ios::binary);
    out << catalogue.dump(2) << "\n";
    std::printf("linked %d items in %s\n", changed, path.c_str());
    return bool(out);
}

}  // namespace spritebaker

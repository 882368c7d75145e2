// Writes the baked sprite ids and thumbnails into the item catalogue, leaving every other field,
// and the order of keys, as it was.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "Baker.h"

namespace spritebaker {

// Sets idleSprites, walkSprites, attackSprites, destroyedSprites and thumb of every item the
// plan draws. Returns the number of items changed.
int LinkCatalogue(nlohmann::ordered_json& catalogue, const BakePlan& plan);

// Reads, links and rewrites the catalogue file (two-space indented, with a final newline).
bool LinkCatalogueFile(const std::string& path, const BakePlan& plan);

}  // namespace spritebaker

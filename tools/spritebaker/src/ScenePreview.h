// A quick look at the baked atlas in place: lays out a small village on grass and draws every
// item's quads exactly where the game would put them, to check scale, offsets and wall joins.
#pragma once

#include <string>

#include "Baker.h"

namespace spritebaker {

bool WriteScenePreview(const BakePlan& plan, const Manifest& manifest, const std::string& bakedDir,
                       const std::string& outPath, bool ruins);

}  // namespace spritebaker

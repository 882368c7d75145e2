// Mock village and raid screens composed from the baked atlas (nine-slices, tints, icons on
// buttons), so the UI style can be judged as a player would see it on a 1280 x 720 screen.
#pragma once

#include "Atlas.h"

namespace uiart {

void WritePreview(const Atlas& atlas, const std::filesystem::path& file);

} // namespace uiart

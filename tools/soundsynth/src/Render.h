// Turns a sound recipe (the JSON files in assets/sounds) into a finished clip. Two kinds exist:
// "effect" (layered voices, mono, faded at both ends) and "music" (a seamless stereo loop).
#pragma once

#include "Clip.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace soundsynth {

Clip RenderEffect(const nlohmann::json& recipe, const std::string& name);
Clip RenderMusic(const nlohmann::json& recipe, const std::string& name);

// Reads a recipe file and renders it; the clip is named after the file ("Collect.json" → "Collect").
Clip RenderRecipeFile(const std::filesystem::path& recipeFile);

} // namespace soundsynth

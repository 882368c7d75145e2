// Recipe files: read the JSON and hand it to the renderer of its kind.
#include "Render.h"

#include <fstream>
#include <stdexcept>

namespace soundsynth {

Clip RenderRecipeFile(const std::filesystem::path& recipeFile) {
    std::ifstream in(recipeFile);
    if (!in) throw std::runtime_error("cannot read " + recipeFile.string());
    const auto recipe = nlohmann::json::parse(in);
    const std::string name = recipeFile.stem().string();
    const std::string kind = recipe.at("type").get<std::string>();
    if (kind == "effect") return RenderEffect(recipe, name);
    if (kind == "music") return RenderMusic(recipe, name);
    throw std::runtime_error(recipeFile.string() + ": unknown recipe type \"" + kind + "\"");
}

} // namespace soundsynth

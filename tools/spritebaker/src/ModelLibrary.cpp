// Reading the palette and model files.
#include "ModelLibrary.h"

#include <fstream>
#include <stdexcept>

namespace spritebaker {

using nlohmann::json;

// The palette is loaded up front because Get hands it to every Model::Parse.
ModelLibrary::ModelLibrary(std::string artDir) : _artDir(std::move(artDir)) {
    std::ifstream in(_artDir + "/palette.json");
    if (!in) throw std::runtime_error("cannot read " + _artDir + "/palette.json");
    _palette = Palette(json::parse(in));
}

// Recurses through "extends", so a base may itself extend another model; the chain must not loop
// back.
json ModelLibrary::Document(const std::string& name) const {
    std::string path = _artDir + "/models/" + name + ".json";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    json doc = json::parse(in);
    if (!doc.contains("extends")) return doc;
    // A variant of another model: the base's parts recoloured, plus parts and settings of its own.
    json merged = Document(doc["extends"].get<std::string>());
    json recolour = doc.value("recolor", json::object());
    for (json& part : merged["parts"]) {
        std::string colour = part.value("color", "");
        std::string base = colour.substr(0, colour.find('*'));
        // Only the name before the star is swapped, so shading survives: with wood mapped to
        // stone, "wood*0.8" becomes "stone*0.8".
        if (recolour.contains(base)) part["color"] = recolour[base].get<std::string>() + colour.substr(base.size());
    }
    for (const json& part : doc.value("parts", json::array())) merged["parts"].push_back(part);
    // Other keys replace the base's value whole, so a "clips" entry here discards all the base's
    // clips.
    for (auto& [key, value] : doc.items())
        if (key != "extends" && key != "recolor" && key != "parts") merged[key] = value;
    return merged;
}

// Models are held by pointer and never removed, so returned references stay valid while the
// library lives. A model that fails to parse is not cached, and the error gains its name.
const Model& ModelLibrary::Get(const std::string& name) {
    auto it = _models.find(name);
    if (it != _models.end()) return *it->second;
    try {
        auto model = std::make_unique<Model>(Model::Parse(Document(name), _palette));
        return *(_models[name] = std::move(model));
    } catch (const std::exception& e) {
        throw std::runtime_error("model " + name + ": " + e.what());
    }
}

}  // namespace spritebaker

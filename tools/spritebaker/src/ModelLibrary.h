// The art folder's palette and model files, each read once; models may extend others with
// swapped colours.
#pragma once

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Model.h"

namespace spritebaker {

class ModelLibrary {
public:
    explicit ModelLibrary(std::string artDir);
    const Model& Get(const std::string& name);
    const Palette& Colours() const { return _palette; }

private:
    nlohmann::json Document(const std::string& name) const;

    std::string _artDir;
    Palette _palette;
    std::map<std::string, std::unique_ptr<Model>> _models;
};

}  // namespace spritebaker

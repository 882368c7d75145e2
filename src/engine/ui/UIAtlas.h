// The pictures of the user interface, packed on atlas pages and described by a JSON file:
// {"pages":[{"file","width","height"}], "pictures":[{"name","page","x","y","width","height",
// "border":[left,top,right,bottom]}]} with x, y the top-left pixel of a picture on its page and
// each page file named from the asset folder (or from the description's folder).
// A picture that is not there is logged once and reads as none, so callers fall back to colours.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

class UIAtlas {
public:
    // Loads (once) the atlas described by an asset; an unreadable one stays empty.
    static UIAtlas& Load(const std::string& jsonPath);

    // Reads a description; page files are looked up beside it in folder. False when it is not valid.
    bool Parse(const std::string& json, const std::string& folder);
    const UISprite* Find(const std::string& name) const;
    bool empty() const { return _sprites.empty(); }

private:
    void ParsePictures(const nlohmann::json& doc, const std::string& folder);

    std::map<std::string, UISprite> _sprites;
    mutable std::set<std::string> _reportedMissing;
};

}  // namespace engine

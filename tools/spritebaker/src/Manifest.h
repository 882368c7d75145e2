// The art manifest (assets/art/manifest.json): every kind the baker draws, how, and the fixed
// sprite ids its pictures get in the sprite catalogue.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace spritebaker {

struct ScreenShift {
    double x = 0, y = 0;  // world units along screen right and up
};

struct KindEntry {
    int itemId = 0;
    std::string key;       // picture folder name, e.g. "TownCenter"
    std::string type;      // "building", "wall" or "character"
    int gridSize = 1;
    std::string model;
    std::string ground;    // ground patch style, empty for none
    bool shadow = true;
    int order = 0;         // renderingOrder of the body sprites
    ScreenShift shift;     // moves every body picture (the tower's archer stands on the tower)
    ScreenShift destroyedShift;
    std::string destroyedModel;  // characters: picture of the fallen unit (default: the grave)
    std::vector<std::string> rubbleColours;
    double rubbleHeight = 0.5;
    unsigned rubbleSeed = 1;
    std::string rider;          // a unit that stands on this building (the tower's archer), shown in its thumbnail
    double riderHeight = 0;
    std::map<std::string, int> ids;  // role ("ground", "shadow", "idle", "walk", "attack", "destroyed") -> sprite id
};

struct Manifest {
    double pixelsPerUnit = 80;
    int supersample = 4;
    int pageSize = 2048;
    int padding = 8;
    int margin = 4;
    int thumbSize = 192;
    int effectSize = 64;
    int grassSize = 512;
    std::string graveModel = "Grave";  // what a fallen character leaves, unless its kind names another
    std::vector<KindEntry> kinds;

    static Manifest Parse(const nlohmann::json& doc);
    static Manifest Load(const std::string& path);
    const KindEntry* Find(int itemId) const;
};

}  // namespace spritebaker

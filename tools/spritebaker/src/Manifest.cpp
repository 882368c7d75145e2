// Reading the art manifest.
#include "Manifest.h"

#include <fstream>
#include <stdexcept>

namespace spritebaker {

using nlohmann::json;

namespace {
// Turns the manifest's JSON into a Manifest: Load opens the file and passes the document to Parse,
// which reads the global settings and then one KindEntry per element of "kinds". Optional keys
// keep a default, while a missing required key, a value of the wrong type or an unknown kind type
// throws, so no partial manifest is returned. Find looks up the result by item id.
ScreenShift ReadShift(const json& doc, const char* key) {
    if (!doc.contains(key)) return {};
    return {doc[key].at(0).get<double>(), doc[key].at(1).get<double>()};
}
}  // namespace

Manifest Manifest::Parse(const json& doc) {
    Manifest m;
    m.pixelsPerUnit = doc.value("pixelsPerUnit", m.pixelsPerUnit);
    m.supersample = doc.value("supersample", m.supersample);
    m.pageSize = doc.value("pageSize", m.pageSize);
    m.padding = doc.value("padding", m.padding);
    m.margin = doc.value("margin", m.margin);
    m.thumbSize = doc.value("thumbSize", m.thumbSize);
    m.effectSize = doc.value("effectSize", m.effectSize);
    m.grassSize = doc.value("grassSize", m.grassSize);
    // Must be read before the kinds, which use it as their default destroyedModel.
    m.graveModel = doc.value("graveModel", m.graveModel);
    for (const json& k : doc.at("kinds")) {
        KindEntry e;
        e.itemId = k.at("item").get<int>();
        e.key = k.at("key").get<std::string>();
        e.type = k.at("type").get<std::string>();
        e.gridSize = k.value("grid", 1);
        e.model = k.value("model", e.key);
        e.ground = k.value("ground", "");
        e.shadow = k.value("shadow", true);
        e.order = k.value("order", 0);
        e.shift = ReadShift(k, "shift");
        e.destroyedShift = ReadShift(k, "destroyedShift");
        e.destroyedModel = k.value("destroyedModel", m.graveModel);
        if (k.contains("rubble")) {
            const json& r = k["rubble"];
            e.rubbleColours = r.value("colors", std::vector<std::string>{});
            e.rubbleHeight = r.value("height", e.rubbleHeight);
            e.rubbleSeed = r.value("seed", e.rubbleSeed);
        }
        if (k.contains("rider")) {
            e.rider = k["rider"].at("key").get<std::string>();
            e.riderHeight = k["rider"].value("height", 0.0);
        }
        // Role names are taken as they come; only the ids must be numbers.
        for (auto& [role, id] : k.at("ids").items()) e.ids[role] = id.get<int>();
        if (e.type != "building" && e.type != "wall" && e.type != "character")
            throw std::runtime_error(e.key + ": unknown type " + e.type);
        m.kinds.push_back(e);
    }
    return m;
}

Manifest Manifest::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Parse(json::parse(in));
}

// Returns the first match, since Parse does not reject duplicate ids. The pointer refers into
// kinds and is valid only while that vector is left unchanged.
const KindEntry* Manifest::Find(int itemId) const {
    for (const KindEntry& k : kinds)
        if (k.itemId == itemId) return &k;
    return nullptr;
}

}  // namespace spritebaker

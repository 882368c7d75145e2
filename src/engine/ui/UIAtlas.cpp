/*
 * Turns a JSON description of atlas pages and pictures into sprites that are looked up by name.
 * Load keeps one atlas per path and hands back the same one on later calls. Parse checks that both
 * sections exist, then ParsePictures resolves the pages before the pictures, which refer to them
 * by index. Find returns pointers to the atlas's own entries, so callers do not own them.
 */
#include "engine/ui/UIAtlas.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/LimitedJson.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Texture.h"

namespace engine {

UIAtlas& UIAtlas::Load(const std::string& jsonPath) {
    static std::map<std::string, std::unique_ptr<UIAtlas>> loaded;
    auto& slot = loaded[jsonPath];
    if (slot) return *slot;
    // The slot is filled before anything is read, so a missing or unreadable file leaves an atlas
    // that later calls return without trying or logging again.
    slot = std::make_unique<UIAtlas>();
    auto slash = jsonPath.rfind('/');
    // The slash is kept so that file names can be appended directly: "ui/main.json" gives "ui/".
    std::string folder = slash == std::string::npos ? "" : jsonPath.substr(0, slash + 1);
    auto text = Resources::ReadAsset(jsonPath);
    if (!text)
        Log::Error("Missing UI atlas " + jsonPath + ": the UI is drawn in plain colours");
    else if (!slot->Parse(*text, folder))
        Log::Error("Unreadable UI atlas " + jsonPath);
    return *slot;
}

bool UIAtlas::Parse(const std::string& json, const std::string& folder) {
    std::string error;
    auto doc = engine::ParseLimitedJson<nlohmann::json>(json, {}, error);
    if (doc.is_discarded() || !doc.contains("pages") || !doc.contains("pictures")) return false;
    try {
        ParsePictures(doc, folder);
    } catch (const nlohmann::json::exception&) {
        return false;  // a field of the wrong type: the pictures read so far stay
    }
    return true;
}

void UIAtlas::ParsePictures(const nlohmann::json& doc, const std::string& folder) {
    struct Page {
        const Texture* texture;
        float width, height;
    };
    std::vector<Page> pages;
    for (const auto& p : doc["pages"]) {
        // A page file is named from the asset folder or from the description's own folder.
        std::string file = p.value("file", std::string());
        const Texture* texture = Textures::Find(folder + file);
        const float width = p.value("width", 1.0f), height = p.value("height", 1.0f);
        if (!texture) {
            // The description's own folder wins; otherwise the name is used as it stands.
            const std::string path = Resources::AssetExists(folder + file) ? folder + file : file;
            // A pixel page is read when a backend first draws it, so a headless game never reads it.
            Texture* page = path.ends_with(".pixels")
                                ? Textures::Declare(path, static_cast<int>(width), static_cast<int>(height))
                                : Textures::Load(path);
            if (page) Textures::JoinArray(*page, Textures::kInterfaceArrayGroup);
            texture = page;
        }
        // A page without a texture is still added, or the page numbers in the pictures after it
        // would point at the wrong page; its pictures are skipped below.
        pages.push_back({texture, width, height});
    }
    for (const auto& pic : doc["pictures"]) {
        int page = pic.value("page", 0);
        if (page < 0 || page >= static_cast<int>(pages.size()) || !pages[page].texture) continue;
        const Page& pg = pages[page];
        UISprite s;
        s.name = pic.value("name", std::string());
        s.texture = pg.texture;
        float x = pic.value("x", 0.0f), y = pic.value("y", 0.0f);
        s.size = {pic.value("width", 0.0f), pic.value("height", 0.0f)};
        // Atlas rows count from the top; texture coordinates from the bottom.
        s.uv0 = {x / pg.width, 1.0f - (y + s.size.y) / pg.height};
        // On a page 1024 high, a picture 256 high at y 0 runs from 0.75 (uv0) to 1 (uv1).
        s.uv1 = {(x + s.size.x) / pg.width, 1.0f - y / pg.height};
        // The order is left, top, right, bottom. Without an array of exactly four, the borders
        // stay 0 and the picture is not sliced.
        if (auto b = pic.find("border"); b != pic.end() && b->is_array() && b->size() == 4) {
            s.borderLeft = (*b)[0].get<float>();
            s.borderTop = (*b)[1].get<float>();
            s.borderRight = (*b)[2].get<float>();
            s.borderBottom = (*b)[3].get<float>();
        }
        // When a name is repeated, the later picture replaces the earlier one.
        _sprites[s.name] = s;
    }
}

const UISprite* UIAtlas::Find(const std::string& name) const {
    auto it = _sprites.find(name);
    if (it != _sprites.end()) return &it->second;
    // The insert succeeds only the first time, so a picture asked for every frame is logged once.
    // An Image given the null result draws its plain colour.
    if (_reportedMissing.insert(name).second) Log::Error("UI picture missing: " + name);
    return nullptr;
}

}  // namespace engine

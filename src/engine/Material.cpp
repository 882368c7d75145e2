/*
 * Describes pictures as pixel rectangles within a texture page and keeps them in a registry by
 * name. Add stores or replaces a picture and Find looks it up; both hand out pointers into the one
 * shared store.
 */
#include "engine/Material.h"

#include <deque>
#include <unordered_map>

#include "engine/Texture.h"

namespace engine {

Picture Picture::InPage(std::string name, const Texture& page, int x, int y, int width, int height) {
    // An empty page counts as one pixel wide or high, which avoids dividing by zero.
    float w = static_cast<float>(page.width > 0 ? page.width : 1);
    float h = static_cast<float>(page.height > 0 ? page.height : 1);
    Picture p;
    p.name = std::move(name);
    p.page = &page;
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    // Page rows run from the top; texture coordinates run from the bottom.
    p.uvMin = {x / w, 1.0f - (y + height) / h};
    // On a 256 by 128 page, a 64 by 32 picture at (64, 32) gets uvMin (0.25, 0.5) and uvMax (0.5,
    // 0.75).
    p.uvMax = {(x + width) / w, 1.0f - y / h};
    return p;
}

Picture Picture::Whole(std::string name, const Texture& texture) {
    return InPage(std::move(name), texture, 0, 0, texture.width, texture.height);
}

namespace Pictures {
namespace {
// A deque keeps addresses stable as pictures are added.
struct Store {
    std::deque<Picture> pictures;
    std::unordered_map<std::string, Picture*> byName;
};
Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

const Picture* Add(Picture picture) {
    Store& store = TheStore();
    // A known name is overwritten in place, so pointers handed out earlier stay valid and show the
    // new picture.
    if (auto it = store.byName.find(picture.name); it != store.byName.end()) {
        *it->second = std::move(picture);
        return it->second;
    }
    Picture& added = store.pictures.emplace_back(std::move(picture));
    // The key is read from the stored picture, since the parameter has been moved from.
    store.byName[added.name] = &added;
    return &added;
}

const Picture* Find(const std::string& name) {
    auto it = TheStore().byName.find(name);
    return it == TheStore().byName.end() ? nullptr : it->second;
}
}  // namespace Pictures

}  // namespace engine

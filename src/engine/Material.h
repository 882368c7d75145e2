// Pictures and materials. A picture is a rectangle of a texture (a sprite sheet packed on an atlas
// page, or a whole texture); a material is what a renderer draws with: a picture, a render queue
// that orders drawing (higher draws later, on top) and a colour that tints it.
#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {

struct Texture;

struct Picture {
    std::string name;
    const Texture* page = nullptr;
    int x = 0, y = 0, width = 0, height = 0;  // pixel rectangle in the page, top-left origin
    Vector2 uvMin{0, 0}, uvMax{1, 1};         // the same rectangle in texture coordinates (bottom-left origin)

    // A rectangle of a page; the texture coordinates follow from the page size.
    static Picture InPage(std::string name, const Texture& page, int x, int y, int width, int height);
    // The whole texture (what a tiled renderer needs, since tiling wraps around the texture's edges).
    static Picture Whole(std::string name, const Texture& texture);

    // Texture coordinates within the picture (0..1 each) to coordinates on the page.
    Vector2 MapUV(Vector2 uv) const {
        return {uvMin.x + (uvMax.x - uvMin.x) * uv.x, uvMin.y + (uvMax.y - uvMin.y) * uv.y};
    }
};

// Pictures by name for the whole run (atlas contents, thumbnails); addresses stay valid.
namespace Pictures {
// Adds or replaces the picture of that name and returns its lasting address.
const Picture* Add(Picture picture);
const Picture* Find(const std::string& name);
}  // namespace Pictures

class Material {
public:
    Material() = default;
    Material(std::string name, const Picture* mainTexture, int renderQueue)
        : name(std::move(name)), mainTexture(mainTexture), renderQueue(renderQueue) {}

    std::string name;
    const Picture* mainTexture = nullptr;  // none draws the colour alone
    int renderQueue = 2000;
    Color color{1, 1, 1, 1};
};

}  // namespace engine

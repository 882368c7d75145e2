// A line of text drawn in the world, in its object's x-y plane and centred on the object (labels
// over the things in the world). Glyphs are rasterised at the size the text takes on screen, so
// they stay crisp at any zoom.
#pragma once

#include <string>

#include "engine/Material.h"
#include "engine/Renderer.h"

namespace engine {

class Font;

class TextMesh : public Renderer {
public:
    std::string text;
    Font* font = nullptr;      // none uses the interface's default font
    float characterSize = 1;   // local units from the top of the ascent to the bottom of the descent
    Color color{1, 1, 1, 1};
    Material material{"text", nullptr, 3000};  // its queue orders the text among the world's quads

    Font* usedFont() const;
    // The width of the line in local units.
    float Width() const;

    void CollectQuads(const Camera& camera, std::vector<WorldQuad>& out) const override;
};

}  // namespace engine

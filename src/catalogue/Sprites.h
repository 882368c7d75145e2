// The sprite registry: the definitions of the loaded sprite catalogue by sprite id, and the
// material cache that gives every picture one shared material, so that all quads showing a
// picture draw with the same material.
#pragma once

#include <cstddef>

#include "catalogue/SpriteCollection.h"

namespace engine {
class Material;
struct Picture;
}  // namespace engine

namespace gridhold::Sprites {

// Replaces the registry with the definitions of the "SpriteCollection" resource, after making its
// atlas pages and pictures known (a page's pixels are read only when a window draws it).
void LoadSprites();
// Starts reading and parsing the catalogue on a thread of its own, for the next LoadSprites (a
// start-up's, while the window is made); that load then takes it instead of reading it again.
void ReadAhead();
// The definition with that id, or none.
const SpriteCollection::SpriteData* GetSprite(int spriteId);

// The material every new cached material copies (the scene's transparent, unlit quad material).
void SetRenderQuadMaterial(const engine::Material& material);
// The shared material of a picture, made on first request as a copy of the render-quad material.
// Every request sets its render queue to 3000 + 100 * layer + order, so the last request wins for
// every quad that shows the picture.
engine::Material* GetTextureMaterial(const engine::Picture* texture, Common::RenderingLayer layer, int order);
// How many pictures have a material so far (the cache is never emptied).
std::size_t materialCount();

}  // namespace gridhold::Sprites

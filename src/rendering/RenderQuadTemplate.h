// The scene content of item drawing: the template every render quad is copied from (a quad mesh,
// its renderer, RenderQuadScript and TextureSheetAnimationScript) and the transparent, textured,
// unlit material that the sprite catalogue copies for each picture.
#pragma once

#include "engine/World.h"

namespace engine {
class Material;
}

namespace gridhold {

const engine::Template& RenderQuadTemplate();
const engine::Material& RenderQuadMaterial();

}  // namespace gridhold

// Flat pictures that lie on the ground: building ground patches, soft shadows, and the grass and
// border textures the game tiles over its 44 x 44 field.
#pragma once

#include <string>
#include <vector>

#include "Image.h"
#include "Mesh.h"
#include "Rasteriser.h"

namespace spritebaker {

// Screen bounds of a square ground area of side `size` centred on the origin.
Bounds GroundSquareBounds(double size);

// A ground patch under a building: "dirt", "paving", "camp", "water" or "sand".
Image PaintGroundPatch(const std::string& style, double gridSize, const Frame& frame, uint32_t seed);
Bounds GroundPatchBounds(const std::string& style, double gridSize);

// The soft ground shadow a mesh throws.
Image PaintCastShadow(const Mesh& mesh, const Frame& frame, int supersample);
Bounds CastShadowBounds(const Mesh& mesh);

// A round soft shadow under a character's feet.
Image PaintBlobShadow(double radius, const Frame& frame);
Bounds BlobShadowBounds(double radius);

Image PaintGrassTexture(int size, uint32_t seed);
// A strip for the edge of the field: grass on the field side at the top, paving over the lower
// 60 % toward the outside; it tiles left to right.
Image PaintBorderTexture(int width, int height, uint32_t seed);

}  // namespace spritebaker

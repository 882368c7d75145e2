// The small flat pictures Gridhold's particle effects are made of: sparkles, drops, dust, debris, glow.
#pragma once

#include <functional>

#include <string>
#include <vector>

#include "Image.h"

namespace spritebaker {

// Names of the effect pictures, in bake order ("spark", "drop", ...).
const std::vector<std::string>& EffectNames();
// A picture's colour and coverage at a point of its -1..1 square, given the size of a pixel there.
using PixelShape = std::function<Rgba(double x, double y, double pixel)>;
// Paints the shape's -1..1 square inside a transparent margin, 4 x 4 samples per pixel, in
// straight alpha (effects and projectiles).
Image PaintSupersampled(int size, const PixelShape& shape);

// Paints one effect picture; size is its side in pixels.
Image PaintEffect(const std::string& name, int size);

}  // namespace spritebaker

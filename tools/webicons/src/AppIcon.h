// Gridhold's app icon: one building of the village, drawn by the sprite baker's renderer at the
// icon's own size (not scaled from the atlas) on a grass backdrop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Image.h"
#include "ModelLibrary.h"

namespace webicons {

// How one icon frames the building.
struct IconShape {
    int size = 192;
    // Full-bleed squares are for launchers that cut their own shape (maskable, Apple); the others
    // bring rounded corners of their own.
    bool fullBleed = false;
    // The largest circle, as a fraction of the size, the building must stay inside: a maskable
    // icon keeps it in the central 80% that every launcher's mask leaves visible.
    double contentDiameter = 0.84;
};

spritebaker::Image PaintAppIcon(spritebaker::ModelLibrary& models, const std::string& model, const IconShape& shape);

// A PNG file's bytes.
std::vector<uint8_t> EncodePng(const spritebaker::Image& image);
// An .ico file holding each picture as a PNG (every browser reads that form).
std::vector<uint8_t> EncodeIco(const std::vector<spritebaker::Image>& pictures);

}  // namespace webicons

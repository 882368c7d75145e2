// Gridhold's UI house style: the warm palette and the "bold" look every picture shares —
// a dark outline, a gradient body, a soft top gloss, a darker bottom edge and a gentle drop shadow.
#pragma once

#include "Canvas.h"

namespace uiart {

namespace palette {
inline const Color INK = Hex(0x3B2314);
inline const Color WHITE = Hex(0xFFFFFF);
inline const Color SHADOW = Hex(0x1A0E06, 0.38f);
}

// Colours of one gradient body: top and bottom of the face, and the darker lip under buttons.
struct Tint {
    Color top, bottom, lip;
};

namespace tints {
inline const Tint CREAM{Hex(0xFFF7E0), Hex(0xF1D7A0), Hex(0xC99A5B)};
inline const Tint ORANGE{Hex(0xFFD84D), Hex(0xF7981F), Hex(0xC0620F)};
inline const Tint GREEN{Hex(0xA6E86A), Hex(0x4DB53A), Hex(0x2C7A22)};
inline const Tint RED{Hex(0xFF8466), Hex(0xE2452F), Hex(0x9C2A1C)};
inline const Tint GREY{Hex(0xD9D6D0), Hex(0xAAA59D), Hex(0x75706A)};
inline const Tint BLUE{Hex(0x86D8FF), Hex(0x3C95E2), Hex(0x215F9E)};
inline const Tint GOLD{Hex(0xFFEB7A), Hex(0xF4A721), Hex(0xB86E0C)};
inline const Tint PURPLE{Hex(0xF59BFF), Hex(0x9A2FD8), Hex(0x5E1590)};
inline const Tint GEM{Hex(0x9DFFE2), Hex(0x17B596), Hex(0x0B6E5C)};
inline const Tint NAVY{Hex(0x5A5FC0), Hex(0x2E3178), Hex(0x1B1D4D)};
inline const Tint STEEL{Hex(0xF4F7FA), Hex(0xA3AFBE), Hex(0x6B7685)};
inline const Tint WOOD{Hex(0xD79A5A), Hex(0xA0612B), Hex(0x6B3D17)};
inline const Tint SKIN{Hex(0xFFD9B0), Hex(0xF0B07D), Hex(0xC47F50)};
}

struct Look {
    Tint tint;
    float outline = 5.0f;   // width of the dark outline drawn outside the shape
    bool gloss = true;      // soft white band over the upper part
    bool shade = true;      // darker crescent along the bottom inside edge
    bool shadow = true;     // drop shadow under the whole element
    Color ink = palette::INK;
};

// Paints shape (whose extent is bounds) in the house style.
void DrawBold(Canvas& canvas, const Sdf& shape, Box bounds, const Look& look);

// Only the gloss band of the house style, for parts painted by hand.
void DrawGloss(Canvas& canvas, const Sdf& shape, Box bounds, float strength = 0.55f);

} // namespace uiart

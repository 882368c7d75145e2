// The house look shared by every Gridhold UI picture.
#include "Style.h"

namespace uiart {

void DrawGloss(Canvas& canvas, const Sdf& shape, Box bounds, float strength) {
    // A rim of body colour stays around the gloss, at least 2 px even on small shapes. At height
    // 100 the inset is 6 px and the band ends 45 px down.
    const float inset = std::max(2.0f, bounds.Height() * 0.06f);
    const float line = bounds.top + bounds.Height() * 0.45f;
    canvas.Fill(Intersect(Grow(shape, -inset), HalfPlaneAbove(line)),
                Vertical(bounds.top, palette::WHITE.WithAlpha(strength), line, palette::WHITE.WithAlpha(0.04f)));
}

void DrawBold(Canvas& canvas, const Sdf& shape, Box bounds, const Look& look) {
    // Later fills cover earlier ones: the body hides the inside of this grown shape, so only its
    // rim shows as the outline.
    const Sdf outlined = Grow(shape, look.outline);
    if (look.shadow) canvas.Shadow(outlined, {0.0f, 4.0f}, 2.5f, palette::SHADOW);
    if (look.outline > 0.0f) canvas.Fill(outlined, look.ink);
    canvas.Fill(shape, Vertical(bounds.top, look.tint.top, bounds.bottom, look.tint.bottom));
    if (look.shade) {
        // Cutting away a copy moved up leaves just the bottom edge, 9 px deep at height 100.
        const Sdf crescent = Subtract(shape, Move(shape, {0.0f, -bounds.Height() * 0.09f}));
        canvas.Fill(crescent, look.tint.lip.WithAlpha(0.55f));
    }
    if (look.gloss) DrawGloss(canvas, shape, bounds);
}

} // namespace uiart

// Painters for Gridhold's UI frames: panels, buttons, bars, plates, toggles, grid cells, stars,
// the result ribbon and the transition cover. Sliced pictures keep everything that must not
// stretch (corners, glints) inside their nine-slice borders and are uniform in between.
#include "Pictures.h"
#include "Style.h"

#include <cmath>

namespace uiart {

namespace {

Box Full(const Canvas& c) { return {0.0f, 0.0f, static_cast<float>(c.Width()), static_cast<float>(c.Height())}; }

// A chunky button: outline, a darker lip under the face, a glossy face and a small glint.
void PaintButton(Canvas& canvas, const Tint& tint, bool pressed, bool round) {
    const Box box = Full(canvas).Inset(8.0f);
    const Box outer{box.left, box.top, box.right, box.bottom - 3.0f};
    const float radius = round ? outer.Width() / 2 : 30.0f;
    const Sdf outline = round ? Circle(outer.Centre(), radius) : RoundRect(outer, radius);
    const Sdf body = Grow(outline, -5.0f);
    const float lip = pressed ? 3.0f : 11.0f;
    canvas.Shadow(outline, {0.0f, pressed ? 2.0f : 4.0f}, 2.5f, palette::SHADOW);
    canvas.Fill(outline, palette::INK);
    canvas.Fill(body, tint.lip);
    const Sdf face = Intersect(body, Move(body, {0.0f, -lip}));
    const Box faceBox{outer.left + 5, outer.top + 5 + (pressed ? lip : 0.0f), outer.right - 5, outer.bottom - 5 - lip};
    const float darken = pressed ? 0.38f : 0.0f;
    canvas.Fill(face, Vertical(faceBox.top, tint.top.Mix(tint.lip, darken), faceBox.bottom, tint.bottom.Mix(tint.lip, darken)));
    DrawGloss(canvas, face, faceBox, pressed ? 0.2f : 0.55f);
    // A pressed face sits in the shadow of the rim.
    if (pressed) canvas.Fill(Subtract(face, Move(face, {0.0f, 6.0f})), Hex(0x000000, 0.22f));
    if (!pressed) {
        const Vec2 glint{outer.left + (round ? outer.Width() * 0.28f : 20.0f), faceBox.top + 9.0f};
        canvas.Fill(Capsule(glint, glint + Vec2{10.0f, -2.0f}, 3.0f), palette::WHITE.WithAlpha(0.85f));
    }
}

void PaintPanel(Canvas& canvas) {
    const Box box = Full(canvas).Inset(16.0f);
    const Sdf shape = RoundRect(box, 34.0f);
    DrawBold(canvas, shape, box, {tints::CREAM, 6.0f, false, false, true});
    // An inner frame line gives the window a carved border.
    canvas.Fill(Ring(Grow(shape, -12.0f), 3.0f), Hex(0xD9B77A, 0.9f));
    canvas.Fill(Ring(Grow(shape, -15.0f), 2.0f), Hex(0xFFFFFF, 0.6f));
}

void PaintPanelDark(Canvas& canvas) {
    const Box box = Full(canvas).Inset(6.0f);
    const Sdf shape = RoundRect(box, 26.0f);
    canvas.Fill(Grow(shape, 3.0f), Hex(0x0C0812, 0.55f));
    canvas.Fill(shape, Vertical(box.top, Hex(0x2A2240, 0.78f), box.bottom, Hex(0x17122A, 0.78f)));
    canvas.Fill(Ring(Grow(shape, -3.0f), 2.0f), Hex(0xFFFFFF, 0.14f));
}

// A capsule-shaped bar back (dark, outlined) or fill (white, so the game can tint it).
void PaintBar(Canvas& canvas, bool fill, float margin, float outline) {
    const Box box = Full(canvas).Inset(margin);
    const Sdf shape = RoundRect(box, box.Height() / 2);
    if (fill) {
        canvas.Fill(shape, Vertical(box.top, Hex(0xFFFFFF), box.bottom, Hex(0xC9C9C9)));
        canvas.Fill(Intersect(Grow(shape, -box.Height() * 0.14f), HalfPlaneAbove(box.top + box.Height() * 0.42f)),
                    Hex(0xFFFFFF));
        return;
    }
    canvas.Fill(Grow(shape, outline), palette::INK);
    canvas.Fill(shape, Vertical(box.top, Hex(0x1D1424), box.bottom, Hex(0x3A2C45)));
}

void PaintNotice(Canvas& canvas) {
    const Box box = Full(canvas).Inset(16.0f);
    DrawBold(canvas, RoundRect(box, 28.0f), box, {tints::RED, 6.0f});
}

void PaintTile(Canvas& canvas) {
    const Box box = Full(canvas).Inset(16.0f);
    const Sdf shape = RoundRect(box, 26.0f);
    DrawBold(canvas, shape, box, {{Hex(0xFFFDF4), Hex(0xEEDDB8), Hex(0xC9A46A)}, 5.0f, true, true, true});
}

// Tileable sky with soft clouds: every cloud is painted nine times, shifted by the tile size,
// so the pattern wraps seamlessly on both axes.
void PaintCover(Canvas& canvas) {
    const float size = static_cast<float>(canvas.Width());
    canvas.Fill([](Vec2) { return -1.0f; }, Hex(0x86CFF5));
    struct Puff { float x, y, r; };
    const Puff puffs[] = {{40, 60, 34}, {78, 48, 42}, {118, 64, 32}, {180, 150, 40}, {222, 138, 46},
                          {258, 160, 34}, {60, 210, 30}, {96, 200, 38}, {132, 216, 28}, {200, 20, 26}, {230, 34, 30}};
    std::vector<Sdf> clouds;
    for (const auto& puff : puffs)
        for (float dx : {-size, 0.0f, size})
            for (float dy : {-size, 0.0f, size}) clouds.push_back(Circle({puff.x + dx, puff.y + dy}, puff.r));
    const Sdf cloud = Union(std::move(clouds));
    canvas.Fill(Grow(cloud, 6.0f), Hex(0xB6E3FA));
    canvas.Fill(Move(cloud, {0.0f, 5.0f}), Hex(0xD6EEFA));
    canvas.Fill(cloud, Hex(0xFFFFFF));
}

// The result banner: a navy band with gold trim between two folded tails. The band in the
// middle is the same in every column so it stretches cleanly.
void PaintRibbon(Canvas& canvas) {
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    const Box band{48.0f, 18.0f, w - 48.0f, h - 46.0f};
    const auto tail = [&](bool left) {
        const float x0 = left ? 10.0f : w - 10.0f, x1 = left ? 120.0f : w - 120.0f, notch = left ? 40.0f : w - 40.0f;
        return Polygon({{x0, band.top + 28}, {x1, band.top + 28}, {x1, h - 14}, {x0, h - 14}, {notch, (band.top + 28 + h - 14) / 2}});
    };
    const Look tailLook{{tints::NAVY.lip.Mix(tints::NAVY.bottom, 0.5f), tints::NAVY.lip, tints::NAVY.lip}, 5.0f, false, false, true};
    for (bool left : {true, false}) DrawBold(canvas, tail(left), {0, band.top + 28, w, h - 14}, tailLook);
    // The folds where the band turns under into the tails.
    canvas.Fill(Polygon({{48, band.bottom}, {120, band.bottom}, {120, band.bottom + 16}}), Hex(0x101234));
    canvas.Fill(Polygon({{w - 48, band.bottom}, {w - 120, band.bottom}, {w - 120, band.bottom + 16}}), Hex(0x101234));
    const Sdf bandShape = RoundRect(band, 10.0f);
    DrawBold(canvas, bandShape, band, {tints::NAVY, 5.0f, true, false, true});
    for (float y : {band.top + 9.0f, band.bottom - 9.0f})
        canvas.Fill(Intersect(Capsule({band.left, y}, {band.right, y}, 2.5f), Grow(bandShape, -6.0f)), tints::GOLD.top);
}

void PaintToggle(Canvas& canvas, bool on) {
    const Box box = Full(canvas).Inset(13.0f);
    const Sdf track = RoundRect(box, box.Height() / 2);
    DrawBold(canvas, track, box, {on ? tints::GREEN : tints::GREY, 5.0f, false, true, true});
    canvas.Fill(Intersect(Grow(track, -4.0f), HalfPlaneAbove(box.top + 10.0f)), Hex(0x000000, 0.18f));
    const float r = box.Height() / 2 - 4.0f;
    const float cy = box.Centre().y;
    const float knobX = on ? box.right - r - 4.0f : box.left + r + 4.0f;
    // On and off carry the power symbols, so the state reads without colour: "I" on, "O" off.
    const float markX = on ? box.left + box.Height() * 0.55f : box.right - box.Height() * 0.55f;
    if (on) canvas.Fill(Capsule({markX, cy - 11}, {markX, cy + 11}, 4.0f), palette::WHITE);
    else canvas.Fill(Ring(Circle({markX, cy}, 10.0f), 6.0f), Hex(0x5C5750));
    DrawBold(canvas, Circle({knobX, cy}, r), {knobX - r, cy - r, knobX + r, cy + r}, {tints::STEEL, 4.0f, true, true, true});
}

void PaintGridCell(Canvas& canvas, bool placeable) {
    const Box box = Full(canvas).Inset(3.0f);
    const Sdf cell = RoundRect(box, 8.0f);
    const Color colour = placeable ? Hex(0x4CFF5A) : Hex(0xFF3B30);
    canvas.Fill(cell, colour.WithAlpha(0.28f));
    canvas.Fill(Ring(Grow(cell, -2.5f), 5.0f), colour.WithAlpha(0.95f));
    canvas.Fill(Ring(Grow(cell, -6.0f), 1.5f), palette::WHITE.WithAlpha(0.55f));
    if (placeable) return;
    // A blocked cell is crossed out, so it reads without colour.
    const Box inner = box.Inset(16.0f);
    const Sdf cross = Union({Capsule({inner.left, inner.top}, {inner.right, inner.bottom}, 4.5f),
                             Capsule({inner.right, inner.top}, {inner.left, inner.bottom}, 4.5f)});
    canvas.Fill(Grow(cross, 2.0f), Hex(0x5A0A05, 0.8f));
    canvas.Fill(cross, Hex(0xFFD6D0));
}

void PaintStar(Canvas& canvas, bool full) {
    const Box box = Full(canvas).Inset(12.0f);
    const Vec2 centre{box.Centre().x, box.Centre().y + 4.0f};
    const float outer = box.Width() / 2;
    const Sdf star = Grow(Star(centre, outer - 6.0f, outer * 0.45f, 5), 4.0f);
    if (full) {
        DrawBold(canvas, star, box, {tints::GOLD, 6.0f});
        return;
    }
    DrawBold(canvas, star, box, {{Hex(0x6E6660), Hex(0x4A433E), Hex(0x2E2925)}, 6.0f, false, false, true});
    canvas.Fill(Grow(star, -8.0f), Hex(0x2E2925, 0.6f));
}

// The marker shown at each corner of a selected item; drawn pointing up, the game turns it.
void PaintSelectionArrow(Canvas& canvas) {
    const Box box = Full(canvas).Inset(8.0f);
    const float cx = box.Centre().x;
    const Sdf arrow = Grow(Polygon({{cx, box.top + 4}, {box.right - 4, box.bottom - 14}, {cx, box.bottom - 24}, {box.left + 4, box.bottom - 14}}), 2.0f);
    DrawBold(canvas, arrow, box, {{Hex(0xFFFFFF), Hex(0xFFE066), Hex(0xC8A020)}, 4.0f, false, true, true});
}

} // namespace

void AddWidgetPainters(PainterMap& painters) {
    painters["panel"] = PaintPanel;
    painters["panel_dark"] = PaintPanelDark;
    painters["button"] = [](Canvas& c) { PaintButton(c, tints::ORANGE, false, false); };
    painters["button_pressed"] = [](Canvas& c) { PaintButton(c, tints::ORANGE, true, false); };
    painters["button_disabled"] = [](Canvas& c) { PaintButton(c, tints::GREY, false, false); };
    painters["button_green"] = [](Canvas& c) { PaintButton(c, tints::GREEN, false, false); };
    painters["button_red"] = [](Canvas& c) { PaintButton(c, tints::RED, false, false); };
    painters["button_round"] = [](Canvas& c) { PaintButton(c, tints::ORANGE, false, true); };
    painters["bar_bg"] = [](Canvas& c) { PaintBar(c, false, 8.0f, 4.0f); };
    painters["bar_fill"] = [](Canvas& c) { PaintBar(c, true, 4.0f, 0.0f); };
    painters["health_bg"] = [](Canvas& c) { PaintBar(c, false, 5.0f, 3.0f); };
    painters["health_fill"] = [](Canvas& c) { PaintBar(c, true, 3.0f, 0.0f); };
    painters["notice_busy"] = PaintNotice;
    painters["tile"] = PaintTile;
    painters["cover"] = PaintCover;
    painters["ribbon"] = PaintRibbon;
    painters["toggle_on"] = [](Canvas& c) { PaintToggle(c, true); };
    painters["toggle_off"] = [](Canvas& c) { PaintToggle(c, false); };
    painters["white"] = [](Canvas& c) { c.Fill([](Vec2) { return -1.0f; }, palette::WHITE); };
    painters["grid_cell_ok"] = [](Canvas& c) { PaintGridCell(c, true); };
    painters["grid_cell_bad"] = [](Canvas& c) { PaintGridCell(c, false); };
    painters["star_full"] = [](Canvas& c) { PaintStar(c, true); };
    painters["star_empty"] = [](Canvas& c) { PaintStar(c, false); };
    painters["selection_arrow"] = PaintSelectionArrow;
}

} // namespace uiart

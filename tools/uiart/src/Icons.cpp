// Painters for Gridhold's icons and troop portraits. Each is laid out on a 100 x 100 design grid
// and scaled to its canvas; parts share one drop shadow and each keeps its bold outline.
#include "Pictures.h"
#include "Style.h"

#include <cmath>

namespace uiart {

namespace {

// Three tones from white down to a warm grey, for the plain symbols here such as the note, the
// cross and the clock face.
const Tint CHALK{Hex(0xFFFFFF), Hex(0xE4DDD2), Hex(0xB5AC9E)};

// One outlined piece of a picture. Shape and bounds are both in design units and are written
// separately: nothing derives the box from the shape, so a change to one needs the matching change
// to the other.
struct Part {
    Sdf shape;
    Box bounds; // on the design grid
    Tint tint;
    // Turned off for small or thin pieces, and where flat details will cover the piece anyway.
    bool gloss = true;
};

// Paints parts back to front on the 100-unit design grid, which is mapped inside a margin that
// leaves room for the outline and the drop shadow.
class Sticker {
public:
    // In canvas pixels, not design units. A shape touching the grid's bottom edge needs 5 for the
    // default outline and 3.5 more for the shadow's offset, 8.5 in all before the blur.
    static constexpr float MARGIN = 10.0f;
    // Keeps a reference, so the canvas must outlive the sticker. The scale comes from the width
    // alone: a canvas 120 pixels wide gives (120 - 20) / 100 = 1, and one 220 wide gives 2.
    explicit Sticker(Canvas& canvas)
        : _canvas(canvas), _scale((static_cast<float>(canvas.Width()) - 2 * MARGIN) / 100.0f) {}

    // Scales first and moves second; the other way round the margin would be scaled too.
    Sdf Px(const Sdf& shape) const { return Move(Scale(shape, _scale), {MARGIN, MARGIN}); }
    // The same mapping as for shapes, so a part's box stays over its shape. At scale 2, x = 50
    // lands on 10 + 50 * 2 = 110.
    Box Px(Box b) const {
        return {MARGIN + b.left * _scale, MARGIN + b.top * _scale, MARGIN + b.right * _scale, MARGIN + b.bottom * _scale};
    }

    // The outline is in canvas pixels because shapes are grown after mapping; the line keeps its
    // width whatever the canvas size. Later parts cover earlier ones, so the order of the list is
    // the depth order.
    void Paint(const std::vector<Part>& parts, float outline = 5.0f) {
        std::vector<Sdf> silhouettes;
        for (const auto& part : parts) silhouettes.push_back(Grow(Px(part.shape), outline));
        // One shadow from the union of all outlined silhouettes, laid down before any part.
        // Casting it part by part would darken overlaps and drop shadows onto the parts behind.
        _canvas.Shadow(Union(silhouettes), {0.0f, 3.5f}, 2.5f, palette::SHADOW);
        for (const auto& part : parts)
            DrawBold(_canvas, Px(part.shape), Px(part.bounds), {part.tint, outline, part.gloss, true, false});
    }
    // Flat detail over the parts (no outline, no shadow).
    void Detail(const Sdf& shape, Color color) { _canvas.Fill(Px(shape), color); }

private:
    // Borrowed, not owned: two stickers may paint on one canvas in turn, as the ticked box does.
    Canvas& _canvas;
    float _scale;
};

// Carries the centre to the origin, scales there and carries it back, so the centre stays put.
// With factor 0.8 about y = 50, a point at y = 4 moves to 50 - 46 * 0.8 = 13.2.
Sdf ScaleAbout(const Sdf& shape, Vec2 centre, float factor) {
    return Move(Scale(Move(shape, centre * -1.0f), factor), centre);
}

// A pie slice for cutting rings. The y axis points down, so 0 degrees is right, -90 is up and 90
// is down.
Sdf Wedge(Vec2 apex, float fromDegrees, float toDegrees) {
    const auto at = [&](float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        return Vec2{apex.x + 200.0f * std::cos(r), apex.y + 200.0f * std::sin(r)};
    };
    // The middle point bends the far edge outward so that it stays off the picture: for a 90
    // degree slice the edge comes no nearer than 200 * cos(22.5°), about 185 units, to the apex.
    return Polygon({apex, at(fromDegrees), at((fromDegrees + toDegrees) / 2), at(toDegrees)});
}

void PaintGold(Canvas& canvas) {
    Sticker s(canvas);
    s.Paint({{Circle({50, 50}, 38), {12, 12, 88, 88}, tints::GOLD}});
    s.Detail(Ring(Circle({50, 50}, 28), 3.5f), tints::GOLD.lip.WithAlpha(0.75f));
    // The pale star goes down first, 1.5 units lower, so only a thin light rim shows under the
    // darker star and it looks pressed into the coin.
    s.Detail(Move(Star({50, 51}, 17, 7.5f, 5), {0.0f, 1.5f}), Hex(0xFFF6C0, 0.9f));
    s.Detail(Star({50, 51}, 17, 7.5f, 5), tints::GOLD.lip.WithAlpha(0.85f));
}

void PaintElixir(Canvas& canvas) {
    Sticker s(canvas);
    // The polygon's side corners sit on the circle's rim: 23.7 across and 16.6 up from its centre
    // is 28.9 away, against a radius of 29. The point therefore runs into the round without a
    // step.
    const Sdf drop = Union({Circle({50, 62}, 29), Polygon({{50, 6}, {73.7f, 45.4f}, {50, 62}, {26.3f, 45.4f}})});
    s.Paint({{drop, {21, 6, 79, 91}, tints::PURPLE}});
    s.Detail(Rotate(Ellipse({37, 62}, {6, 12}), {37, 62}, -20), palette::WHITE.WithAlpha(0.7f));
}

void PaintDiamond(Canvas& canvas) {
    Sticker s(canvas);
    // Corners shared by the outline and the facets. Moving one here moves every facet that meets
    // it, so no gaps open between them.
    const Vec2 tl{28, 20}, tr{72, 20}, r{92, 40}, bottom{50, 90}, l{8, 40}, ml{36, 40}, mr{64, 40};
    s.Paint({{Polygon({tl, tr, r, bottom, l}), {8, 20, 92, 90}, tints::GEM, false}});
    s.Detail(Polygon({tl, tr, mr, ml}), Hex(0xD8FFF3, 0.9f));
    s.Detail(Polygon({tl, ml, l}), Hex(0x6BF0CF, 0.9f));
    s.Detail(Polygon({tr, r, mr}), Hex(0x3FD4B1, 0.9f));
    s.Detail(Polygon({l, ml, bottom}), Hex(0x2CC7A4, 0.9f));
    s.Detail(Polygon({ml, mr, bottom}), Hex(0x7AF5D8, 0.9f));
    s.Detail(Polygon({mr, r, bottom}), Hex(0x0E8A73, 0.9f));
    s.Detail(Star({34, 30}, 7, 2, 4), palette::WHITE);
}

// The round badge behind a troop portrait, and the clipping of shoulders to it.
Sdf Badge() { return Circle({50, 50}, 44); }

// Shared by both troops. It draws flat details only, so it must follow the Paint call that lays
// down the head, or the head would cover it.
void PaintFace(Sticker& s) {
    for (float x : {42.0f, 58.0f}) s.Detail(Circle({x, 60}, 3.2f), palette::INK);
    // A shape function is negative inside, so 67 - y keeps what lies below y = 67: the bottom arc
    // of the circle, which makes a smile.
    s.Detail(Intersect(Ring(Circle({50, 64}, 8), 2.6f), [](Vec2 p) { return 67.0f - p.y; }), palette::INK);
    for (float x : {36.0f, 64.0f}) s.Detail(Circle({x, 68}, 4), Hex(0xFF8A7A, 0.45f));
}

void PaintSwordMan(Canvas& canvas) {
    Sticker s(canvas);
    // The shoulders are clipped to the badge shrunk by 5 units, which leaves a blue rim around
    // them. Helmet, brim and nose guard come after the head to cover it; the guard ends at x = 53,
    // clear of the right eye, which starts at 54.8.
    s.Paint({{Badge(), {6, 6, 94, 94}, tints::BLUE},
             {Intersect(Ellipse({50, 100}, {34, 24}), Grow(Badge(), -5)), {16, 76, 84, 100}, tints::RED},
             {Circle({50, 60}, 21), {29, 39, 71, 81}, tints::SKIN, false},
             {Ellipse({50, 22}, {6, 11}), {44, 11, 56, 33}, tints::RED},
             {Intersect(Circle({50, 52}, 25), HalfPlaneAbove(50)), {25, 27, 75, 50}, tints::STEEL},
             {RoundRect({22, 44, 78, 54}, 4), {22, 44, 78, 54}, tints::STEEL, false},
             {RoundRect({47, 50, 53, 66}, 2.5f), {47, 50, 53, 66}, tints::STEEL, false}});
    PaintFace(s);
}

void PaintArcher(Canvas& canvas) {
    Sticker s(canvas);
    // The ellipse cuts the opening for the face. It is 17 wide to each side against the head's 19,
    // so the hood overlaps the cheeks.
    const Sdf hood = Subtract(Union({Circle({50, 54}, 28), Polygon({{50, 10}, {70, 34}, {30, 34}})}), Ellipse({50, 63}, {17, 19}));
    // Keeps only the part of the ring right of x = 76, a shallow arc at the badge's edge.
    const Sdf bow = Intersect(Ring(Circle({44, 56}, 42), 5), [](Vec2 p) { return 76.0f - p.x; });
    s.Paint({{Badge(), {6, 6, 94, 94}, tints::GREEN},
             {Intersect(Ellipse({50, 100}, {34, 24}), Grow(Badge(), -5)), {16, 76, 84, 100}, tints::WOOD},
             {Intersect(bow, Grow(Badge(), -6)), {76, 20, 90, 92}, tints::WOOD, false},
             {Circle({50, 61}, 19), {31, 42, 69, 80}, tints::SKIN, false},
             {hood, {22, 10, 78, 82}, {Hex(0x7BC94A), Hex(0x2F7A2A), Hex(0x1B4D18)}}});
    // Clipping to a radius of 38 shortens the string: at x = 82 it shows from about y = 29 to 71,
    // not the full 24 to 88.
    s.Detail(Intersect(Capsule({82, 24}, {82, 88}, 1.0f), Grow(Badge(), -6)), Hex(0xF4EBD0));
    PaintFace(s);
}

void PaintShop(Canvas& canvas) {
    Sticker s(canvas);
    std::vector<Sdf> awningParts{RoundRect({8, 14, 92, 42}, 7)};
    // Five scallops at x = 16, 33, 50, 67 and 84. The step of 17 is twice the radius, so
    // neighbours just touch.
    for (float x = 16; x <= 84; x += 17) awningParts.push_back(Circle({x, 42}, 8.5f));
    const Sdf awning = Union(awningParts);
    s.Paint({{Union({Capsule({20, 40}, {20, 66}, 3.5f), Capsule({80, 40}, {80, 66}, 3.5f)}), {16, 40, 84, 66}, tints::WOOD, false},
             {RoundRect({12, 60, 88, 90}, 6), {12, 60, 88, 90}, tints::WOOD},
             {awning, {8, 14, 92, 51}, tints::RED}});
    // Two stripes, at x = 25 and 59; the next would be 93, past the limit. Intersecting with the
    // awning gives them its scalloped hem.
    for (float x = 25; x < 92; x += 34) s.Detail(Intersect(awning, RoundRect({x - 8.5f, 0, x + 8.5f, 100}, 0)), Hex(0xFFF4E0));
    // The flat stripes have covered the awning's gloss, so it is laid on again over both colours.
    // This call bypasses the sticker's own methods, hence the explicit mapping to pixels.
    DrawGloss(canvas, s.Px(awning), s.Px(Box{8, 14, 92, 51}), 0.35f);
    s.Detail(RoundRect({36, 68, 64, 82}, 3), tints::GOLD.top);
}

// One sword standing upright with its point at the top, centred on x = 50.
std::vector<Part> Sword(float degrees) {
    // Every piece turns about the grid's centre, not its own, so the sword stays in one piece. The
    // boxes remain those of the upright sword at any angle.
    const Vec2 pivot{50, 50};
    const auto turn = [&](Sdf shape) { return Rotate(std::move(shape), pivot, degrees); };
    return {{turn(Polygon({{50, 4}, {57, 14}, {57, 64}, {43, 64}, {43, 14}})), {43, 4, 57, 64}, tints::STEEL},
            {turn(Capsule({50, 66}, {50, 86}, 4.5f)), {45, 66, 55, 86}, tints::WOOD, false},
            {turn(RoundRect({34, 62, 66, 70}, 4)), {34, 62, 66, 70}, tints::GOLD, false},
            {turn(Circle({50, 90}, 5.5f)), {44, 84, 56, 96}, tints::GOLD, false}};
}

void PaintAttack(Canvas& canvas) {
    Sticker s(canvas);
    auto parts = Sword(-40);
    // The second sword's parts all follow the first's, so it lies wholly on top instead of
    // interleaving with it.
    for (auto& part : Sword(40)) parts.push_back(part);
    s.Paint(parts, 4.5f);
}

void PaintHome(Canvas& canvas) {
    Sticker s(canvas);
    // The chimney comes first so that the roof hides its foot.
    s.Paint({{RoundRect({64, 14, 76, 40}, 2), {64, 14, 76, 40}, tints::RED, false},
             {RoundRect({18, 44, 82, 88}, 4), {18, 44, 82, 88}, tints::CREAM},
             {Grow(Polygon({{50, 12}, {90, 48}, {10, 48}}), 2), {8, 10, 92, 50}, tints::RED},
             {RoundRect({42, 60, 58, 88}, 3), {42, 60, 58, 88}, tints::WOOD, false},
             {RoundRect({24, 56, 36, 68}, 2), {24, 56, 36, 68}, tints::BLUE, false},
             {RoundRect({64, 56, 76, 68}, 2), {64, 56, 76, 68}, tints::BLUE, false}});
}

void PaintNext(Canvas& canvas) {
    Sticker s(canvas);
    // Growing by 3 units widens the polygon's 14..88 by 18..82 to the 11..91 by 15..85 given as
    // its box.
    s.Paint({{Grow(Polygon({{14, 38}, {52, 38}, {52, 18}, {88, 50}, {52, 82}, {52, 62}, {14, 62}}), 3), {11, 15, 91, 85}, tints::ORANGE}});
}

// A round arrow about a play mark: the raid shown again, not the next one.
void PaintReplay(Canvas& canvas) {
    Sticker s(canvas);
    const Vec2 centre{50, 52};
    // Cuts a 68 degree gap, from just left of straight up round to the upper right. The wedge
    // shares the ring's centre, so the cut ends are square to the loop.
    const Sdf loop = Subtract(Ring(Circle(centre, 31), 11), Wedge(centre, -108, -40));
    // The head at the loop's end near the top right, pointing on round the loop into the gap.
    const Sdf head = Polygon({{88, 20}, {62, 42}, {60, 12}});
    // Loop and head form one part, so a single outline runs round both with no line where they
    // join. The middle of the head's back edge, (75, 31), sits on the loop's end.
    s.Paint({{Union({loop, head}), {8, 10, 92, 92}, CHALK}, {Grow(Polygon({{42, 36}, {66, 52}, {42, 68}}), 2), {40, 34, 68, 70}, tints::GREEN}});
}

void PaintUpgrade(Canvas& canvas) {
    Sticker s(canvas);
    s.Paint({{Grow(Polygon({{50, 12}, {86, 48}, {63, 48}, {63, 86}, {37, 86}, {37, 48}, {14, 48}}), 3), {11, 9, 89, 89}, tints::GREEN}});
}

void PaintSettings(Canvas& canvas) {
    Sticker s(canvas);
    std::vector<Sdf> gear{Circle({50, 50}, 30)};
    // The same tooth turned in steps of 45 degrees. It reaches down to y = 30 while the disc
    // starts at y = 20, so the teeth are rooted well inside it.
    for (int i = 0; i < 8; ++i) gear.push_back(Rotate(RoundRect({42, 8, 58, 30}, 4), {50, 50}, 45.0f * static_cast<float>(i)));
    // The hole is cut after the union, or a later piece could fill it again.
    s.Paint({{Subtract(Union(gear), Circle({50, 50}, 12)), {8, 8, 92, 92}, tints::STEEL}});
}

void PaintMusic(Canvas& canvas) {
    Sticker s(canvas);
    const Sdf note = Union({Rotate(Ellipse({30, 76}, {13, 9.5f}), {30, 76}, -20), Rotate(Ellipse({70, 68}, {13, 9.5f}), {70, 68}, -20),
                            Capsule({41, 74}, {41, 24}, 3.5f), Capsule({81, 66}, {81, 16}, 3.5f),
                            Polygon({{38, 18}, {84, 8}, {84, 24}, {38, 34}})});
    s.Paint({{note, {16, 8, 85, 86}, CHALK}});
}

void PaintSound(Canvas& canvas) {
    Sticker s(canvas);
    // Two rings around the speaker's mouth, cut to the quarter that faces right.
    const Sdf waves = Intersect(Union({Ring(Circle({50, 50}, 18), 7), Ring(Circle({50, 50}, 33), 7)}), Wedge({50, 50}, -45, 45));
    s.Paint({{Grow(Polygon({{12, 38}, {28, 38}, {50, 18}, {50, 82}, {28, 62}, {12, 62}}), 2), {10, 16, 52, 84}, CHALK},
             {waves, {60, 20, 88, 80}, CHALK}});
}

void PaintOff(Canvas& canvas) {
    Sticker s(canvas);
    // Paints the stroke and its shadow alone and leaves the rest of the canvas as it was.
    s.Paint({{Capsule({20, 20}, {80, 80}, 8), {12, 12, 88, 88}, tints::RED}});
}

void PaintClose(Canvas& canvas) {
    Sticker s(canvas);
    s.Paint({{Union({Capsule({24, 24}, {76, 76}, 10), Capsule({76, 24}, {24, 76}, 10)}), {14, 14, 86, 86}, CHALK}});
}

void PaintInfo(Canvas& canvas) {
    Sticker s(canvas);
    s.Paint({{Circle({50, 50}, 40), {10, 10, 90, 90}, tints::BLUE}});
    s.Detail(Circle({50, 29}, 7.5f), palette::WHITE);
    s.Detail(Union({RoundRect({43, 41, 57, 76}, 3), RoundRect({37, 70, 63, 78}, 3), RoundRect({37, 41, 50, 48}, 3)}), palette::WHITE);
}

// A shield with a sword laid over it: where troops are trained.
void PaintTrain(Canvas& canvas) {
    Sticker s(canvas);
    auto parts = std::vector<Part>{{Grow(Polygon({{18, 16}, {82, 16}, {82, 50}, {50, 88}, {18, 50}}), 3), {15, 13, 85, 91}, tints::RED}};
    // Shrunk so that the sword, 4..96 tall, spans about 13..87 and shows past the shield by less.
    for (auto& part : Sword(0)) parts.push_back({ScaleAbout(part.shape, {50, 50}, 0.8f), part.bounds, part.tint, part.gloss});
    s.Paint(parts, 4.0f);
}

void PaintRemove(Canvas& canvas) {
    Sticker s(canvas);
    // The lid comes last and hides the lower part of the handle, from y = 16 to 20.
    s.Paint({{Grow(Polygon({{24, 30}, {76, 30}, {70, 88}, {30, 88}}), 2), {22, 28, 78, 90}, tints::RED},
             {RoundRect({40, 8, 60, 20}, 4), {40, 8, 60, 20}, tints::RED, false},
             {RoundRect({16, 16, 84, 28}, 4), {16, 16, 84, 28}, tints::RED}});
    for (float x : {39.0f, 50.0f, 61.0f}) s.Detail(Capsule({x, 42}, {x, 78}, 3), tints::RED.lip);
}

void PaintTimer(Canvas& canvas) {
    Sticker s(canvas);
    s.Paint({{RoundRect({43, 6, 57, 18}, 3), {43, 6, 57, 18}, tints::RED, false},
             {Circle({50, 55}, 36), {14, 19, 86, 91}, CHALK}});
    // Every third mark is longer and thicker: the quarters of the dial. They turn about the dial's
    // centre at y = 55, not the grid's.
    for (int i = 0; i < 12; ++i)
        s.Detail(Rotate(Capsule({50, 26}, {50, i % 3 == 0 ? 31.0f : 28.0f}, i % 3 == 0 ? 2.5f : 1.5f), {50, 55}, 30.0f * static_cast<float>(i)), palette::INK);
    s.Detail(Union({Capsule({50, 55}, {50, 33}, 3.2f), Capsule({50, 55}, {65, 62}, 3.2f)}), palette::INK);
    // Drawn last to cover the joint of the hands.
    s.Detail(Circle({50, 55}, 4.5f), tints::RED.bottom);
}

void PaintHammer(Canvas& canvas) {
    Sticker s(canvas);
    // The head turns about its own centre, (63, 27), so it tilts in place over the end of the
    // handle.
    s.Paint({{Capsule({26, 84}, {58, 40}, 6.5f), {20, 34, 64, 90}, tints::WOOD, false},
             {Rotate(RoundRect({36, 16, 90, 38}, 5), {63, 27}, 36), {36, 6, 90, 50}, tints::STEEL}});
}

// A gold cup with two handles on a wooden foot: the trophies a raid wins.
void PaintTrophy(Canvas& canvas) {
    Sticker s(canvas);
    const Sdf handles = Union({Ring(Circle({24, 34}, 13), 6), Ring(Circle({76, 34}, 13), 6)});
    // The handles are full rings; the cup, painted last, hides their inner sides.
    s.Paint({{handles, {5, 15, 95, 53}, tints::GOLD, false},
             {RoundRect({44, 54, 56, 74}, 2), {44, 54, 56, 74}, tints::GOLD, false},
             {RoundRect({28, 72, 72, 90}, 4), {28, 72, 72, 90}, tints::WOOD},
             {Grow(Polygon({{26, 12}, {74, 12}, {70, 42}, {58, 58}, {42, 58}, {30, 42}}), 3), {23, 9, 77, 61}, tints::GOLD}});
    s.Detail(Polygon({{50, 22}, {54, 31}, {63, 31}, {56, 37}, {59, 46}, {50, 40}, {41, 46}, {44, 37}, {37, 31}, {46, 31}}),
             tints::GOLD.lip);
}

// The consent screen's tick box: an empty cream box, and the same box with a green tick.
void PaintTickBoxOff(Canvas& canvas) {
    Sticker s(canvas);
    s.Paint({{RoundRect({10, 10, 90, 90}, 14), {10, 10, 90, 90}, tints::CREAM, false}});
    s.Detail(RoundRect({20, 20, 80, 80}, 8), Hex(0xFFFDF6));
}

void PaintTickBoxOn(Canvas& canvas) {
    // Reuses the empty box so the two states match exactly outside the tick and its shadow.
    PaintTickBoxOff(canvas);
    Sticker s(canvas);
    // A second Paint call gives the tick its own shadow on the box. As a part of the box's call it
    // would share the shadow behind everything, and the pale inner square would then cover it.
    s.Paint({{Union({Capsule({24, 52}, {44, 72}, 8), Capsule({44, 72}, {80, 26}, 8)}), {16, 18, 88, 80}, tints::GREEN}});
}

// The promoted apps' pictures: a farm under the sun, a stack of blocks, a kart's wheel and flag.
void PaintPromoFarm(Canvas& canvas) {
    Sticker s(canvas);
    // The hill is an ellipse wider than the tile, x from -10 to 110, so it is cut with the tile's
    // own rounded rectangle; the two must keep the same corners and radius.
    s.Paint({{RoundRect({6, 6, 94, 94}, 20), {6, 6, 94, 94}, tints::BLUE, false},
             {Circle({70, 32}, 14), {56, 18, 84, 46}, tints::GOLD},
             {Intersect(Ellipse({50, 100}, {60, 36}), RoundRect({6, 6, 94, 94}, 20)), {6, 64, 94, 94}, tints::GREEN},
             {Polygon({{22, 70}, {22, 50}, {34, 38}, {46, 50}, {46, 70}}), {22, 38, 46, 70}, tints::RED}});
}

void PaintPromoBlocks(Canvas& canvas) {
    Sticker s(canvas);
    s.Paint({{RoundRect({14, 58, 48, 90}, 6), {14, 58, 48, 90}, tints::RED},
             {RoundRect({52, 58, 86, 90}, 6), {52, 58, 86, 90}, tints::BLUE},
             {RoundRect({33, 24, 67, 56}, 6), {33, 24, 67, 56}, tints::GOLD}});
}

void PaintPromoKart(Canvas& canvas) {
    Sticker s(canvas);
    // The wheel follows the pole and hides its foot.
    s.Paint({{Capsule({50, 14}, {50, 60}, 3), {47, 14, 53, 60}, tints::STEEL, false},
             {Polygon({{52, 14}, {84, 24}, {52, 34}}), {52, 14, 84, 34}, tints::RED},
             {Circle({50, 70}, 22), {28, 48, 72, 92}, tints::NAVY},
             {Circle({50, 70}, 9), {41, 61, 59, 79}, tints::STEEL}});
}

} // namespace

// The one way out of this file for the painters above. Each key must equal a picture's name in the
// list, since building the atlas throws for a name without a painter; a repeated key replaces the
// earlier entry.
void AddIconPainters(PainterMap& painters) {
    painters["icon_gold"] = PaintGold;
    painters["icon_elixir"] = PaintElixir;
    painters["icon_diamond"] = PaintDiamond;
    painters["icon_swordman"] = PaintSwordMan;
    painters["icon_archer"] = PaintArcher;
    painters["icon_shop"] = PaintShop;
    painters["icon_attack"] = PaintAttack;
    painters["icon_home"] = PaintHome;
    painters["icon_next"] = PaintNext;
    painters["icon_replay"] = PaintReplay;
    painters["icon_settings"] = PaintSettings;
    painters["icon_music"] = PaintMusic;
    painters["icon_sound"] = PaintSound;
    painters["icon_off"] = PaintOff;
    painters["icon_close"] = PaintClose;
    painters["icon_info"] = PaintInfo;
    painters["icon_upgrade"] = PaintUpgrade;
    painters["icon_train"] = PaintTrain;
    painters["icon_remove"] = PaintRemove;
    painters["icon_timer"] = PaintTimer;
    painters["icon_hammer"] = PaintHammer;
    painters["icon_trophy"] = PaintTrophy;
    painters["tickbox_off"] = PaintTickBoxOff;
    painters["tickbox_on"] = PaintTickBoxOn;
    painters["promo_farm"] = PaintPromoFarm;
    painters["promo_blocks"] = PaintPromoBlocks;
    painters["promo_kart"] = PaintPromoKart;
}

} // namespace uiart

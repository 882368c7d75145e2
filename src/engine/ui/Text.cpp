/*
 * Turns a label's string into coloured glyph rectangles and adds them to the UI draw list.
 * Populate compares the text and a key of settings with those of the cached layout, and calls
 * Layout only on a difference. Layout splits the text into lines, picks a pixel size and runs
 * LayOutLines once per effect offset and once for the text itself. Measuring and placing use the
 * same advances and kerning, so alignment agrees with what is drawn.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/Font.h"
#include "engine/UIDrawList.h"

namespace engine {
namespace {
Font* g_defaultFont = nullptr;
}  // namespace

void Text::SetDefaultFont(Font* f) { g_defaultFont = f; }
Font* Text::DefaultFont() { return g_defaultFont; }

std::vector<Text::Line> Text::Lines() const {
    std::vector<TextRun> runs = richText ? ParseRichText(text, color) : std::vector<TextRun>{{text, color}};
    // Starting with one line means empty text still gives one line, and a trailing '\n' adds an
    // empty one that counts towards the height.
    std::vector<Line> lines(1);
    for (const TextRun& run : runs)
        for (char32_t c : DecodeUtf8(run.text)) {
            if (c == U'\n')
                lines.emplace_back();
            else
                lines.back().push_back({c, run.color});
        }
    return lines;
}

// Needs a font: Measure and Populate check for one before this is reached.
float Text::LineWidth(const Line& line, float size) const {
    const Font* f = usedFont();
    float width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += f->Advance(line[i].code, size);
        if (i + 1 < line.size()) width += f->Kerning(line[i].code, line[i + 1].code, size);
    }
    return width;
}

Vector2 Text::Measure(const std::vector<Line>& lines, float size) const {
    const Font* f = usedFont();
    if (!f || text.empty()) return {0, 0};
    float width = 0;
    for (const Line& line : lines) width = std::max(width, LineWidth(line, size));
    // With ascent 20, descent 5 and line height 30, three lines are 25 + 60 = 85 high.
    float height = f->Ascent(size) + f->Descent(size) + f->LineHeight(size) * static_cast<float>(lines.size() - 1);
    return {width, height};
}

Vector2 Text::MeasureAt(float size) const { return Measure(Lines(), size); }

// Scales by the tighter of the two directions. Text 200 wide in a box 100 wide, with its height
// fitting, goes from size 28 to 14. The floor at minFontSize wins over the box, so long text can
// still stick out.
float Text::FittedFontSize(Vector2 box) const {
    if (!bestFit) return fontSize;
    Vector2 natural = MeasureAt(fontSize);
    float factor = 1;
    if (natural.x > box.x && natural.x > 0) factor = std::min(factor, box.x / natural.x);
    if (natural.y > box.y && natural.y > 0) factor = std::min(factor, box.y / natural.y);
    return std::max(minFontSize, fontSize * factor);
}

void Text::LayOutLines(const std::vector<Line>& lines, const UIRect& rect, float pixelSize, Vector2 offset,
                       bool effectPass) {
    Font* f = usedFont();
    // Glyphs are rasterised at whole pixel sizes and stretched by what is left over.
    int rasterSize = std::max(1, static_cast<int>(std::lround(pixelSize)));
    // A pixel size of 20.4 uses glyphs rasterised at 20, stretched by 1.02.
    float stretch = pixelSize / static_cast<float>(rasterSize);
    Vector2 block = Measure(lines, pixelSize);
    // Screen y grows upwards here: the block hangs from yMax, lowered by the alignment's share of
    // the spare height.
    float top = rect.yMax() - (rect.height - block.y) * VerticalFactor(alignment);
    float baseline = std::round(top - f->Ascent(pixelSize) + offset.y);
    for (const Line& line : lines) {
        float pen = rect.x + (rect.width - LineWidth(line, pixelSize)) * HorizontalFactor(alignment) + offset.x;
        for (std::size_t i = 0; i < line.size(); ++i) {
            Font::GlyphQuad q = f->Glyph(line[i].code, rasterSize);
            if (!q.empty) {
                // Only the drawn edge is rounded to a whole pixel; pen keeps its fraction, so
                // rounding errors do not add up along the line.
                float x0 = std::round(pen + q.left * stretch);
                _glyphs.push_back({x0, baseline + q.bottom * stretch, (q.right - q.left) * stretch,
                                   (q.top - q.bottom) * stretch, q.uv0, q.uv1, line[i].color, effectPass});
            }
            // Empty glyphs move the pen too, which is what makes room for a space.
            pen += f->Advance(line[i].code, pixelSize);
            if (i + 1 < line.size()) pen += f->Kerning(line[i].code, line[i + 1].code, pixelSize);
        }
        baseline -= std::round(f->LineHeight(pixelSize));
    }
}

// The effect colour is left out because Populate applies it when drawing; the text colour is in
// because it is stored in each glyph.
Text::LayoutKey Text::CurrentKey(const UIPlacement& placement) const {
    const Font* f = usedFont();
    return {f, f->atlasGeneration(), fontSize, minFontSize, bestFit, richText, alignment, effect, effectDistance, color,
            placement};
}

void Text::Layout(const UIPlacement& placement) {
    ++_layoutCount;
    _glyphs.clear();
    const UIRect rect = placement.ScreenRect();
    const float pixelSize = FittedFontSize(placement.size) * placement.scale.y;
    // Too small to draw: the glyph list stays empty, and Populate caches that result like any
    // other.
    if (pixelSize < 1) return;
    std::vector<Line> lines = Lines();
    Vector2 d{effectDistance.x * placement.scale.x, effectDistance.y * placement.scale.y};
    // Effect glyphs go into the list ahead of the text, so the text is added over them.
    if (effect == Effect::Shadow) LayOutLines(lines, rect, pixelSize, d, true);
    if (effect == Effect::Outline)
        for (Vector2 o : {Vector2{d.x, d.y}, Vector2{-d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, -d.y}})
            LayOutLines(lines, rect, pixelSize, o, true);
    LayOutLines(lines, rect, pixelSize, {0, 0}, false);
}

void Text::Populate(UIDrawList& list, const UIPlacement& placement, float alpha) {
    Font* f = usedFont();
    if (!f || text.empty()) return;
    // Laying out may fill the atlas and start it again, so the key is taken after the layout.
    if (!_laidOut || text != _laidOutText || !(CurrentKey(placement) == _laidOutFor)) {
        Layout(placement);
        _laidOutFor = CurrentKey(placement);
        _laidOutText = text;
        _laidOut = true;
    }
    for (const GlyphRect& g : _glyphs)
        list.AddRect(f->atlas(), g.x, g.y, g.width, g.height, g.uv0, g.uv1,
                     Faded(g.effectPass ? effectColor : g.color, alpha));
}

}  // namespace engine

// A text label: a string drawn with an anti-aliased font, aligned in its rectangle, with an
// optional shadow or outline and the <color=#RRGGBBAA> markup. Lines break only at '\n'; with
// bestFit the text shrinks (down to minFontSize) until it fits its rectangle. The glyph rectangles
// are laid out again only when what they depend on changes (the text and its settings, the
// rectangle, the scale, the font's atlas); a fade only recolours them.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class Font;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
// Where an anchor sits across a span: 0 left, 0.5 centre, 1 right.
inline float HorizontalFactor(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Where an anchor sits down a span: 0 top, 0.5 middle, 1 bottom.
inline float VerticalFactor(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

class Text : public Graphic {
public:
    enum class Effect { None, Shadow, Outline };

    Text() { raycastTarget = false; }

    std::string text;
    Font* font = nullptr;  // none uses the default font
    float fontSize = 28;   // canvas units from the top of the ascent to the bottom of the descent
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    Effect effect = Effect::None;
    Color effectColor{0, 0, 0, 0.6f};
    Vector2 effectDistance{2, -2};  // canvas units
    bool bestFit = false;
    float minFontSize = 10;

    // The font texts use when they name none (set once by the game).
    static void SetDefaultFont(Font* font);
    static Font* DefaultFont();
    Font* usedFont() const { return font ? font : DefaultFont(); }

    // The extent of the text in canvas units at a font size: widest line by the lines' height.
    Vector2 MeasureAt(float size) const;
    Vector2 PreferredSize() const { return MeasureAt(fontSize); }
    // The size the text is drawn at inside a box of the given size.
    float FittedFontSize(Vector2 box) const;

    void Populate(UIDrawList& list, const UIPlacement& placement, float alpha) override;
    // How many times this label has been laid out.
    int layoutCount() const { return _layoutCount; }

private:
    struct Glyph {
        char32_t code;
        Color color;
    };
    using Line = std::vector<Glyph>;
    std::vector<Line> Lines() const;
    float LineWidth(const Line& line, float size) const;
    Vector2 Measure(const std::vector<Line>& lines, float size) const;
    // Lays the text out into _glyphs, shadow or outline passes first.
    void Layout(const UIPlacement& placement);
    void LayOutLines(const std::vector<Line>& lines, const UIRect& rect, float pixelSize, Vector2 offset, bool effectPass);

    // Everything a layout depends on besides the text, compared each frame with what the cached
    // one was made from (the text is compared in place, so that the check copies nothing).
    struct LayoutKey {
        const Font* font = nullptr;
        unsigned atlasGeneration = 0;
        float fontSize = 0, minFontSize = 0;
        bool bestFit = false, richText = false;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        Effect effect = Effect::None;
        Vector2 effectDistance;
        Color color;
        UIPlacement placement;
        bool operator==(const LayoutKey&) const = default;
    };
    LayoutKey CurrentKey(const UIPlacement& placement) const;
    std::string _laidOutText;
    // One glyph's rectangle on the screen and the atlas; effect glyphs take effectColor when drawn.
    struct GlyphRect {
        float x, y, width, height;
        Vector2 uv0, uv1;
        Color color;
        bool effectPass;
    };
    std::vector<GlyphRect> _glyphs;
    LayoutKey _laidOutFor;
    bool _laidOut = false;
    int _layoutCount = 0;
};

}  // namespace engine

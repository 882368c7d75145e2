// A TrueType font and the glyph atlas its text is drawn from. Glyphs are rasterised with
// anti-aliasing on first use, at whole pixel sizes, into one texture shared by every size; the
// metrics scale linearly, so text measured at one size lays out the same at any other.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct Texture;

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads (once) a font from the asset folder; none when it is missing or unreadable (logged once).
    static Font* Load(const std::string& assetPath);
    // Replaces the font by these bytes; false (logged) when they are not a sound TrueType font.
    bool LoadFromMemory(std::string bytes, std::string name);

    // Metrics for text whose line of ascent plus descent is size units tall.
    float Ascent(float size) const;
    float Descent(float size) const;  // below the baseline, as a positive length
    float LineHeight(float size) const;
    float Advance(char32_t c, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;
    float MeasureWidth(std::u32string_view text, float size) const;

    // A glyph's box relative to the pen on the baseline (y up) at a pixel size, and where it is
    // on the atlas. Empty for spaces.
    struct GlyphQuad {
        float left = 0, bottom = 0, right = 0, top = 0;
        Vector2 uv0, uv1;
        bool empty = true;
    };
    GlyphQuad Glyph(char32_t c, int pixelSize);
    const Texture* atlas() const { return _texture; }
    // Counts the atlas's fresh starts: glyph places laid out before one are no longer valid.
    unsigned atlasGeneration() const { return _atlasGeneration; }
    // Sends newly rasterised glyphs to the atlas texture; call once per frame after laying out text.
    void Flush();
    // Sends what every loaded font rasterised this frame.
    static void FlushAll();

private:
    struct CachedGlyph {
        int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, row 0 at the top
        float left = 0, top = 0;                   // pixels from the pen, y up
    };
    bool Pack(int width, int height, int& x, int& y);
    void ClearAtlas();
    float UnitScale(float size) const;
    int GlyphIndex(char32_t c) const;

    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _bytes;
    std::string _name;
    std::map<std::pair<char32_t, int>, CachedGlyph> _glyphs;
    mutable std::map<char32_t, int> _advances;  // font units
    mutable std::map<std::pair<char32_t, char32_t>, int> _kerning;  // font units
    std::vector<std::uint8_t> _coverage;        // one byte per atlas pixel
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    int _rowsSent = 0;  // of the atlas, to its texture
    bool _dirty = false;
    unsigned _atlasGeneration = 0;
    Texture* _texture = nullptr;
};

}  // namespace engine

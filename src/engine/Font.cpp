#include "engine/Font.h"

#include <algorithm>
#include <cstring>
#include <cmath>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "engine/TrueTypeCheck.h"

namespace engine {
namespace {
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 1;  // keeps neighbouring glyphs from bleeding into each other when filtered
constexpr int kLargestPixelSize = 256;
// The atlas texture holds the shelves filled so far, in steps of this many rows: the rows below
// are transparent, and neither made nor uploaded.
constexpr int kRowStep = 64;

std::vector<Font*>& LoadedFonts() {
    static std::vector<Font*> fonts;
    return fonts;
}
}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
        bool truncated = extra > 0 && i + static_cast<std::size_t>(extra) >= text.size();
        if (extra < 0 || truncated) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (next & 0x3F);
        }
        out.push_back(valid ? c : U'\uFFFD');
        i += valid ? extra + 1 : 1;
    }
    return out;
}

struct Font::Impl {
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

// The registry of loaded fonts must outlive every font: made before the font, it is destroyed
// after it, also when the font is a static made before any font was loaded.
Font::Font() : _impl(std::make_unique<Impl>()) { LoadedFonts(); }
Font::~Font() { std::erase(LoadedFonts(), this); }

Font* Font::Load(const std::string& assetPath) {
    LoadedFonts();  // before the map below, so that the fonts in it go first
    static std::map<std::string, std::unique_ptr<Font>> fonts;
    if (auto it = fonts.find(assetPath); it != fonts.end()) return it->second.get();
    auto font = std::make_unique<Font>();
    auto bytes = Resources::ReadAsset(assetPath);
    if (!bytes || !font->LoadFromMemory(std::move(*bytes), assetPath)) {
        Log::Error("Missing font " + assetPath + ": texts are not drawn");
        font.reset();
    }
    return (fonts[assetPath] = std::move(font)).get();
}

bool Font::LoadFromMemory(std::string bytes, std::string name) {
    // Whatever an earlier load left is forgotten first, so that no cache outlives its bytes.
    *_impl = Impl{};
    _glyphs.clear();
    _advances.clear();
    _shelfX = _shelfY = _shelfHeight = 0;
    _bytes = std::move(bytes);
    _name = std::move(name);
    std::string error;
    if (!CheckTrueType(_bytes, error)) {
        Log::Error("The font " + _name + " is broken (" + error + ")");
        return false;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(_bytes.data());
    if (!stbtt_InitFont(&_impl->info, data, 0)) return false;
    // Kerning comes from the kern table, whose length is checked; the positioning table is not read.
    _impl->info.gpos = 0;
    stbtt_GetFontVMetrics(&_impl->info, &_impl->ascent, &_impl->descent, &_impl->lineGap);
    _coverage.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    _dirty = true;
    if (std::find(LoadedFonts().begin(), LoadedFonts().end(), this) == LoadedFonts().end()) LoadedFonts().push_back(this);
    return true;
}

int Font::GlyphIndex(char32_t c) const {
    // A character map may name glyphs the font does not have; those draw as the missing glyph.
    int glyph = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(c));
    return glyph >= 0 && glyph < _impl->info.numGlyphs ? glyph : 0;
}

float Font::UnitScale(float size) const {
    int span = _impl->ascent - _impl->descent;
    return span > 0 ? size / static_cast<float>(span) : 0.0f;
}

float Font::Ascent(float size) const { return static_cast<float>(_impl->ascent) * UnitScale(size); }
float Font::Descent(float size) const { return static_cast<float>(-_impl->descent) * UnitScale(size); }
float Font::LineHeight(float size) const {
    return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) * UnitScale(size);
}

float Font::Advance(char32_t c, float size) const {
    auto it = _advances.find(c);
    if (it == _advances.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&_impl->info, GlyphIndex(c), &advance, &bearing);
        it = _advances.emplace(c, advance).first;
    }
    return static_cast<float>(it->second) * UnitScale(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    // Pairs are looked up once each (labels are laid out again as they change); glyph indices are the
    // checked ones, so a broken font draws its missing glyph rather than reading past its tables.
    auto it = _kerning.find({left, right});
    if (it == _kerning.end())
        it = _kerning.emplace(std::make_pair(left, right),
                              stbtt_GetGlyphKernAdvance(&_impl->info, GlyphIndex(left), GlyphIndex(right)))
                 .first;
    return static_cast<float>(it->second) * UnitScale(size);
}

float Font::MeasureWidth(std::u32string_view text, float size) const {
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += Advance(text[i], size);
        if (i + 1 < text.size()) width += Kerning(text[i], text[i + 1], size);
    }
    return width;
}

void Font::ClearAtlas() {
    std::fill(_coverage.begin(), _coverage.end(), 0);
    _glyphs.clear();
    _shelfX = _shelfY = _shelfHeight = 0;
    _dirty = true;
    ++_atlasGeneration;
}

bool Font::Pack(int width, int height, int& x, int& y) {
    if (width + kPadding > kAtlasSize || height + kPadding > kAtlasSize) return false;
    if (_shelfX + width + kPadding > kAtlasSize) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    if (_shelfY + height + kPadding > kAtlasSize) return false;
    x = _shelfX + kPadding;
    y = _shelfY + kPadding;
    _shelfX += width + kPadding;
    _shelfHeight = std::max(_shelfHeight, height + kPadding);
    return true;
}

Font::GlyphQuad Font::Glyph(char32_t c, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    auto key = std::make_pair(c, pixelSize);
    auto it = _glyphs.find(key);
    if (it == _glyphs.end()) {
        float scale = UnitScale(static_cast<float>(pixelSize));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const int glyph = GlyphIndex(c);
        stbtt_GetGlyphBitmapBox(&_impl->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
        CachedGlyph g;
        g.width = x1 - x0;
        g.height = y1 - y0;
        g.left = static_cast<float>(x0);
        g.top = static_cast<float>(-y0);
        if (g.width > 0 && g.height > 0) {
            if (!Pack(g.width, g.height, g.x, g.y)) {
                // Full: start over; the glyphs still in use are rasterised again as they are asked for.
                Log::Info("Glyph atlas of " + _name + " is full; it starts again");
                ClearAtlas();
                if (!Pack(g.width, g.height, g.x, g.y)) return {};
            }
            stbtt_MakeGlyphBitmap(&_impl->info, _coverage.data() + g.y * kAtlasSize + g.x, g.width, g.height,
                                  kAtlasSize, scale, scale, glyph);
            _dirty = true;
        }
        it = _glyphs.emplace(key, g).first;
    }
    const CachedGlyph& g = it->second;
    GlyphQuad q;
    if (g.width <= 0 || g.height <= 0) return q;
    q.empty = false;
    q.left = g.left;
    q.top = g.top;
    q.right = g.left + static_cast<float>(g.width);
    q.bottom = g.top - static_cast<float>(g.height);
    const float size = kAtlasSize;
    q.uv0 = {static_cast<float>(g.x) / size, 1.0f - static_cast<float>(g.y + g.height) / size};
    q.uv1 = {static_cast<float>(g.x + g.width) / size, 1.0f - static_cast<float>(g.y) / size};
    if (!_texture) Flush();  // the texture must exist while quads are being made
    return q;
}

void Font::Flush() {
    if (!_dirty && _texture) return;
    // Rows once sent stay sent (cleared, after a fresh start), so that no old glyph stays behind them.
    const int filled = std::clamp((_shelfY + _shelfHeight + kRowStep - 1) / kRowStep * kRowStep, kRowStep, kAtlasSize);
    _rowsSent = std::max(_rowsSent, filled);
    // White glyphs, premultiplied: every channel is the coverage (one 32-bit store a pixel).
    const std::size_t pixels = static_cast<std::size_t>(kAtlasSize) * _rowsSent;
    std::vector<std::uint8_t> rgba(pixels * 4);
    std::uint8_t* out = rgba.data();
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t pixel = _coverage[i] * 0x01010101u;
        std::memcpy(out + 4 * i, &pixel, 4);
    }
    if (_texture)
        Textures::UpdatePremultiplied(*_texture, kAtlasSize, kAtlasSize, std::move(rgba));
    else if ((_texture = Textures::CreatePremultiplied("glyphs:" + _name, kAtlasSize, kAtlasSize, std::move(rgba))))
        Textures::JoinArray(*_texture, Textures::kInterfaceArrayGroup);
    _dirty = false;
}

void Font::FlushAll() {
    for (Font* font : LoadedFonts()) font->Flush();
}

}  // namespace engine

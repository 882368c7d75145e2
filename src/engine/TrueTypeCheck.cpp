/*
 * Walks a font from its table directory down to single glyphs and refuses it at the first length
 * or offset that does not fit. CheckTables proves the directory first, since the table lookups
 * rely on it, then the metrics, the character map, the glyph index, the glyphs and any kerning
 * pairs. A broken rule throws a Failure from whatever depth, and CheckTrueType turns it into false
 * and a message. The number readers do not test bounds themselves, so a Has check must come before
 * the reads it covers.
 */
#include "engine/TrueTypeCheck.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
namespace {
constexpr int kMaxCompositeDepth = 8;

// A bounds-checked view of part of the font; every read outside it fails.
struct Span {
    std::string_view bytes;
    std::uint64_t offset = 0, length = 0;

    // Written as a subtraction so that a huge count cannot wrap around. With length 10, Has(8, 2)
    // holds, while Has(8, 3) and Has(12, 0) fail.
    bool Has(std::uint64_t at, std::uint64_t count) const { return at <= length && count <= length - at; }
    std::uint32_t U8(std::uint64_t at) const { return static_cast<unsigned char>(bytes[offset + at]); }
    std::uint32_t U16(std::uint64_t at) const { return U8(at) << 8 | U8(at + 1); }
    std::uint32_t U32(std::uint64_t at) const { return U16(at) << 16 | U16(at + 2); }
    // Offsets add up while bytes stays the whole file, so a view of a view still reads from the
    // right place. The new range is not tested here; callers check it before or after.
    Span Sub(std::uint64_t at, std::uint64_t count) const { return {bytes, offset + at, count}; }
};

struct Failure {
    std::string what;
};

void Need(bool holds, const char* what) {
    if (!holds) throw Failure{what};
}

// The first directory entry with the tag, as the rasteriser looks tables up.
std::optional<Span> FindTable(const Span& font, const char* tag) {
    const std::uint32_t count = font.U16(4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t record = 12 + 16 * static_cast<std::uint64_t>(i);
        if (font.bytes.compare(record, 4, tag, 4) == 0) return font.Sub(font.U32(record + 8), font.U32(record + 12));
    }
    return std::nullopt;
}

// The minimum covers the fixed fields the caller reads next without another check: 54 bytes of
// head, for instance, allow the read at 50.
Span RequireTable(const Span& font, const char* tag, std::uint64_t minimum) {
    auto table = FindTable(font, tag);
    Need(table.has_value(), "a required table is missing");
    Need(table->length >= minimum, "a table is shorter than its header");
    return *table;
}

// The encoding the rasteriser picks: the last Unicode one in the list.
void CheckCharacterMap(const Span& cmap) {
    const std::uint32_t count = cmap.U16(2);
    Need(cmap.Has(4, 8ull * count), "the character map's list runs past its table");
    // Offset 0 would be the table's own header, so it can stand for "none found".
    std::uint64_t chosen = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t record = 4 + 8ull * i;
        const std::uint32_t platform = cmap.U16(record), encoding = cmap.U16(record + 2);
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) chosen = cmap.U32(record + 4);
    }
    Need(chosen != 0, "the font has no Unicode character map");
    Need(cmap.Has(chosen, 4), "the character map lies outside its table");
    const std::uint32_t format = cmap.U16(chosen);
    Span map = cmap.Sub(chosen, cmap.length - chosen);
    if (format == 0) {
        Need(map.Has(0, 6 + 256), "the byte character map is cut short");
    } else if (format == 6) {
        Need(map.Has(0, 10), "the trimmed character map is cut short");
        Need(map.Has(10, 2ull * map.U16(8)), "the trimmed character map is cut short");
    } else if (format == 4) {
        Need(map.Has(0, 14), "the segment character map is cut short");
        // The field holds twice the segment count. The four arrays take 2 bytes per segment each,
        // with a 2-byte pad after the first, which gives the 8 * segments + 2 below.
        const std::uint32_t segments = map.U16(6) / 2;
        Need(segments > 0 && map.Has(14, 8ull * segments + 2), "the segment character map is cut short");
        // The rasteriser's binary search trusts these three; they must be the ones the count implies.
        std::uint32_t power = 1, log = 0;
        while (power * 2 <= segments) power *= 2, ++log;
        // With 5 segments the largest power of two that fits is 4, so the fields must be 8, 2 and
        // 2.
        Need(map.U16(8) == 2 * power && map.U16(10) == log && map.U16(12) == 2 * segments - 2 * power,
             "the segment character map's search fields are wrong");
        const std::uint64_t ends = 14, starts = 16 + 2ull * segments, rangeOffsets = 16 + 6ull * segments;
        for (std::uint32_t s = 0; s < segments; ++s) {
            const std::uint32_t start = map.U16(starts + 2 * s), end = map.U16(ends + 2 * s);
            const std::uint32_t rangeOffset = map.U16(rangeOffsets + 2 * s);
            if (rangeOffset == 0 || start > end) continue;
            // A range offset counts from its own position in the table, not from the start of the
            // map. A segment from 65 to 90 needs 26 glyph numbers of 2 bytes there, 52 in all.
            // Offset 0 means the glyph comes from the delta alone, so there is nothing to look up.
            Need(map.Has(rangeOffsets + 2 * s + rangeOffset, 2ull * (end - start + 1)),
                 "a segment of the character map points outside it");
        }
    } else if (format == 12 || format == 13) {
        // The first test must hold before the group count at 12 is read. A group takes 12 bytes.
        Need(map.Has(0, 16) && map.Has(16, 12ull * map.U32(12)), "the group character map is cut short");
    } else {
        Need(format == 2, "the character map has an unknown format");  // read as "no glyph"
    }
}

class GlyphCheck {
public:
    // The nesting list is sized from the member _offsets, as the parameter has been moved from by
    // then; this relies on _offsets being declared before _nesting.
    GlyphCheck(const Span& glyf, std::vector<std::uint64_t> offsets)
        : _glyf(glyf), _offsets(std::move(offsets)), _nesting(_offsets.size(), kUnknown) {}

    void CheckAll() {
        // The offsets hold one entry more than there are glyphs, the last being the end of the
        // last glyph.
        for (std::uint32_t g = 0; g + 1 < _offsets.size(); ++g) Nesting(g, 0);
    }

private:
    static constexpr int kUnknown = -1, kInProgress = -2;

    // How deep composite glyphs nest below this one (0 for an outline), each glyph checked once.
    int Nesting(std::uint32_t glyph, int level) {
        // Bounds the recursion itself, counted from the glyph where the walk began.
        Need(level <= kMaxCompositeDepth, "composite glyphs nest too deep");
        Need(glyph + 1 < _offsets.size(), "a composite glyph names a glyph the font lacks");
        int& nesting = _nesting[glyph];
        // Meeting a glyph whose check is still running means the chain of parts has come back to
        // it.
        Need(nesting != kInProgress, "a composite glyph contains itself");
        if (nesting != kUnknown) return nesting;
        nesting = kInProgress;
        const std::uint64_t begin = _offsets[glyph], end = _offsets[glyph + 1];
        int depth = 0;
        if (begin != end) {  // an empty glyph is a space
            Span g = _glyf.Sub(begin, end - begin);
            Need(g.Has(0, 10), "a glyph is shorter than its header");
            const auto contours = static_cast<std::int16_t>(g.U16(0));
            if (contours >= 0)
                CheckSimple(g, static_cast<std::uint32_t>(contours));
            else
                depth = CompositeNesting(g, level);
        }
        // The level test alone misses results that were remembered: a glyph using a part already
        // known to nest 8 deep gets 1 + 8 = 9 and is refused here, though the walk went down only
        // one level.
        Need(depth <= kMaxCompositeDepth, "composite glyphs nest too deep");
        return _nesting[glyph] = depth;
    }

    static void CheckSimple(const Span& g, std::uint32_t contours) {
        if (contours == 0) return;
        Need(g.Has(10, 2ull * contours + 2), "a glyph's contour list runs past it");
        std::uint32_t previous = 0;
        for (std::uint32_t c = 0; c < contours; ++c) {
            const std::uint32_t last = g.U16(10 + 2ull * c);
            // Strictly rising end points make the last one the highest, so the point count can be
            // taken from it.
            Need(c == 0 || last > previous, "a glyph's contours are out of order");
            previous = last;
        }
        const std::uint32_t points = previous + 1;
        std::uint64_t at = 10 + 2ull * contours;
        // This may carry the position past the glyph. The flag loop catches that, since there is
        // at least one point and Has fails for a position beyond the length.
        at += 2 + g.U16(at);  // the hinting instructions, skipped
        std::vector<std::uint8_t> flags;
        flags.reserve(points);
        while (flags.size() < points) {
            Need(g.Has(at, 1), "a glyph's flags run past it");
            const std::uint8_t flag = static_cast<std::uint8_t>(g.U8(at++));
            std::uint32_t repeat = 1;
            if (flag & 8) {
                Need(g.Has(at, 1), "a glyph's flags run past it");
                repeat += g.U8(at++);
            }
            // A repeat count that overshoots is cut off at the number of points.
            for (std::uint32_t r = 0; r < repeat && flags.size() < points; ++r) flags.push_back(flag);
        }
        std::uint64_t coordinates = 0;
        for (std::uint8_t flag : flags) {
            // A coordinate takes 1 byte when short, none when it repeats the previous one,
            // otherwise 2. Flag 0 costs 4 bytes for x and y, flag 18 costs 1 + 2 = 3, and flag 48
            // costs none.
            coordinates += (flag & 2) ? 1 : (flag & 16) ? 0 : 2;
            coordinates += (flag & 4) ? 1 : (flag & 32) ? 0 : 2;
        }
        Need(g.Has(at, coordinates), "a glyph's points run past it");
    }

    int CompositeNesting(const Span& g, int level) {
        std::uint64_t at = 10;
        int deepest = 0;
        while (true) {
            Need(g.Has(at, 4), "a composite glyph runs past its end");
            const std::uint32_t flags = g.U16(at), component = g.U16(at + 2);
            at += 4;
            // Components placed by matching points are not supported by the rasteriser.
            Need(flags & 2, "a composite glyph places a part by matching points");
            // Offsets are two words or two bytes, followed by no scale, one scale, two scales or a
            // 2x2 matrix. Flags 35 give 4 + 4 = 8 bytes with another part to follow.
            at += (flags & 1) ? 4 : 2;
            at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            Need(g.Has(0, at), "a composite glyph runs past its end");
            deepest = std::max(deepest, 1 + Nesting(component, level + 1));
            // Bit 32 announces another part. The loop ends even if it stays set, because each
            // round moves at least 6 bytes on and must stay inside the glyph.
            if (!(flags & 32)) return deepest;
        }
    }

    Span _glyf;
    std::vector<std::uint64_t> _offsets;
    std::vector<int> _nesting;
};

void CheckTables(const Span& font) {
    Need(font.Has(0, 12), "the file is shorter than a font header");
    const std::uint32_t version = font.U32(0);
    Need(version == 0x00010000 || version == 0x74727565 /* 'true' */, "it is not a TrueType font");
    const std::uint32_t tables = font.U16(4);
    Need(font.Has(12, 16ull * tables), "the table list runs past the end of the file");
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::uint64_t record = 12 + 16ull * i;
        Need(font.Has(font.U32(record + 8), font.U32(record + 12)), "a table runs past the end of the file");
    }
    const Span head = RequireTable(font, "head", 54);
    const Span hhea = RequireTable(font, "hhea", 36);
    const Span maxp = RequireTable(font, "maxp", 6);
    const std::uint32_t glyphs = maxp.U16(4);
    const std::uint32_t metrics = hhea.U16(34);
    // Keeps glyphs - metrics below from wrapping around. With 3 full metrics and 5 glyphs the
    // table needs 12 + 4 = 16 bytes.
    Need(metrics >= 1 && metrics <= glyphs, "the horizontal metrics count is wrong");
    const Span hmtx = RequireTable(font, "hmtx", 0);
    Need(hmtx.Has(0, 4ull * metrics + 2ull * (glyphs - metrics)), "the horizontal metrics are cut short");
    CheckCharacterMap(RequireTable(font, "cmap", 4));

    const std::uint32_t locaFormat = head.U16(50);
    Need(locaFormat <= 1, "the glyph index format is unknown");
    const Span loca = RequireTable(font, "loca", 0);
    const Span glyf = RequireTable(font, "glyf", 0);
    Need(loca.Has(0, (glyphs + 1ull) * (locaFormat ? 4 : 2)), "the glyph index is cut short");
    std::vector<std::uint64_t> offsets(glyphs + 1ull);
    for (std::uint32_t g = 0; g <= glyphs; ++g) {
        // The short format stores half the offset, so 50 means byte 100.
        offsets[g] = locaFormat ? loca.U32(4ull * g) : 2ull * loca.U16(2ull * g);
        // Offsets may repeat, which marks an empty glyph, but never fall, so that a glyph's
        // length, end minus begin, cannot wrap around.
        Need(offsets[g] <= glyf.length && (g == 0 || offsets[g] >= offsets[g - 1]), "the glyph index points outside the glyphs");
    }
    GlyphCheck(glyf, std::move(offsets)).CheckAll();

    // Kerning is optional. Only the first subtable is looked at, and its pairs only when its
    // coverage field is exactly 1; 100 pairs need 18 + 600 bytes.
    if (auto kern = FindTable(font, "kern")) {
        Need(kern->Has(0, 4), "the kerning table is cut short");
        if (kern->U16(2) >= 1) {
            Need(kern->Has(0, 18), "the kerning table is cut short");
            if (kern->U16(8) == 1) Need(kern->Has(18, 6ull * kern->U16(10)), "the kerning pairs run past their table");
        }
    }
}
}  // namespace

bool CheckTrueType(std::string_view bytes, std::string& error) {
    try {
        CheckTables({bytes, 0, bytes.size()});
        return true;
    } catch (const Failure& failure) {
        // On success error keeps whatever it held before.
        error = failure.what;
        return false;
    }
}

}  // namespace engine

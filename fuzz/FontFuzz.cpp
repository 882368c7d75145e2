// A font file: loaded, measured and rasterised for a line of the game's text. A broken font is
// refused, never read past its end.
#include "engine/Font.h"
#include "fuzz/FuzzGame.h"

using namespace gridhold::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One font loaded again for each input: it keeps its one atlas texture instead of making another.
    static engine::Font font;
    if (!font.LoadFromMemory(Text(data, size), "fuzzed")) return 0;
    const std::u32string line = engine::DecodeUtf8("Gold 1,250 · Élixir ÀW");
    font.MeasureWidth(line, 24);
    for (char32_t c : line) font.Glyph(c, 24);
    font.Glyph(U'\uFFFD', 48);
    return 0;
}

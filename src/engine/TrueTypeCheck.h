// Checks a TrueType font's tables against the length of its bytes before the rasteriser, which
// trusts every offset it reads, looks at them: a truncated or corrupted font is refused whole.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// True when every table, glyph outline and character map the rasteriser reads lies inside bytes;
// otherwise error says what is broken. Only single TrueType-outline fonts are accepted.
bool CheckTrueType(std::string_view bytes, std::string& error);

}  // namespace engine

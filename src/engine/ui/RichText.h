// The rich-text markup of UI labels: "<color=#RRGGBBAA>...</color>" (or #RRGGBB) colours the
// text between the tags; tags nest. Anything else that looks like a tag, and a colour tag that
// is malformed or never opened, is shown as it is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs of one colour each (adjacent runs of the same colour merged).
std::vector<TextRun> ParseRichText(std::string_view markup, Color baseColor);
// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseHexColor(std::string_view hex, Color& out);

}  // namespace engine

/*
 * Splits marked-up text into runs of one colour each. ParseRichText scans once, keeping the open
 * colours on a stack and the start of the text not yet emitted; at each valid tag it emits that
 * text and then changes the stack. Anything that is not a valid tag stays visible as text.
 */
#include "engine/ui/RichText.h"

namespace engine {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Joins text to the previous run when the colour is the same, so neighbouring runs always differ
// in colour.
void Append(std::vector<TextRun>& runs, std::string_view text, Color color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), color});
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";
}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
    // Six digits leave alpha at 1, eight set it too. out is written only once every digit has
    // proved valid.
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        int hi = HexDigit(hex[1 + i * 2]), lo = HexDigit(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::vector<TextRun> ParseRichText(std::string_view markup, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{baseColor};
    std::size_t literalStart = 0, i = 0;
    // Uses the colour on top of the stack, so it must run before a tag pushes or pops.
    auto flushTo = [&](std::size_t end) { Append(runs, markup.substr(literalStart, end - literalStart), stack.back()); };
    while (i < markup.size()) {
        if (markup[i] != '<') {
            ++i;
            continue;
        }
        std::string_view rest = markup.substr(i);
        // The base colour is never popped: a closing tag with nothing open is kept as text.
        if (rest.starts_with(kClose) && stack.size() > 1) {
            flushTo(i);
            stack.pop_back();
            i += kClose.size();
            literalStart = i;
            continue;
        }
        if (rest.starts_with(kOpen)) {
            std::size_t end = rest.find('>');
            Color color;
            if (end != std::string_view::npos && ParseHexColor(rest.substr(kOpen.size(), end - kOpen.size()), color)) {
                flushTo(i);
                stack.push_back(color);
                i += end + 1;
                literalStart = i;
                continue;
            }
        }
        ++i;  // not a tag we know: it stays part of the text
    }
    // Emits the tail; colours still open here need no closing tag.
    flushTo(markup.size());
    return runs;
}

}  // namespace engine

/*
 * Turns the command line into an Options value in one pass from left to right. Flags set a bool,
 * while options with a value take the next argument and check it before storing it. The first bad
 * argument stops the pass with a reason, and no partly filled Options is returned. Numbers go
 * through the ParseNumber overloads, which accept a text only as a whole. When an option is
 * repeated the last one counts, and the one rule that joins two options is checked after the pass.
 */
#include "app/Options.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace gridhold {
namespace {
// Used for the integer types. from_chars stops at the first character it cannot use, so comparing
// ptr with end refuses "12x", while an empty text, a leading space, a plus sign or a number too
// large for T fails outright. An unsigned T also refuses "-1".
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The browser build's standard library (libc++ 14) has no from_chars for floating point.
bool ParseNumber(const std::string& text, float& out) {
    // strtod would skip leading spaces and accept a plus sign, "inf" and "nan"; looking at the
    // first character keeps those out.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' ||
                          text.front() == '.'))
        return false;
    char* stop = nullptr;
    double value = std::strtod(text.c_str(), &stop);
    // The comparison is negated so that NaN, for which it is false, is refused too, as "-nan"
    // passes the first-character test. "1e39" fits a double but lies beyond the largest float, and
    // is refused before the cast.
    if (stop != text.c_str() + text.size() || !(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(value);
    return true;
}

// "ID" or "ID@X,Z".
bool ParsePurchase(const std::string& text, Options::Purchase& out) {
    // "7@3,-2" gives item 7 at cell (3, -2), and "7" gives item 7 without a cell. Without an '@',
    // find returns npos and substr takes the whole text as the id.
    auto at = text.find('@');
    if (!ParseNumber(text.substr(0, at), out.itemId)) return false;
    if (at == std::string::npos) return true;
    std::string cell = text.substr(at + 1);
    auto comma = cell.find(',');
    int x = 0, z = 0;
    // "7@3" fails for want of a comma, and "7@3,4,5" because "4,5" is no whole number. The cell is
    // stored only after both halves have parsed, so it is never half set.
    if (comma == std::string::npos || !ParseNumber(cell.substr(0, comma), x) || !ParseNumber(cell.substr(comma + 1), z))
        return false;
    out.cell = std::pair{x, z};
    return true;
}
}  // namespace

// One string literal joined from its lines. The window size and the option list are written out by
// hand, so a change to the defaults in Options or to the branches of ParseOptions has to be made
// here as well.
const char* Usage() {
    return "usage: gridhold [options]\n"
           "  --help               show this help and exit\n"
           "  --headless           run without a window, GL, sound or input device\n"
           "  --data-dir DIR       keep the saved village and settings in DIR\n"
           "  --seed N             seed every random choice (reproducible runs)\n"
           "  --frames N           quit after N frames\n"
           "  --fixed-dt SECONDS   advance game time by exactly SECONDS each frame\n"
           "  --dump-state FILE    at exit, write the live world as JSON to FILE (outside the data folder)\n"
           "  --script FILE        feed timed pointer events from FILE (see InputScript.h)\n"
           "  --screenshot FILE    at exit, write the last frame as a PNG (outside the data folder)\n"
           "  --stats              print per-frame draw statistics at exit\n"
           "  --unbatched          one draw call per quad (to measure what batching saves)\n"
           "  --decode-blocks      decode the BC3 sprite pages to RGBA, as on a GPU without S3TC\n"
           "  --startup-report     print when the first frame showing the village was presented and the\n"
           "                       peak resident memory; quit there unless --frames asks for more\n"
           "  --village FILE       start with FILE as the saved village: a file that reads as a village\n"
           "                       replaces the base file, the old one is kept as db.json.replaced-N\n"
           "  --enemy-base FILE    debug: every raid attacks the base in FILE (a base-file document)\n"
           "  --replay FILE        play the raid recorded in FILE (a file of the data folder's replays/)\n"
           "  --fps                show the frames-per-second counter\n"
           "  --show-nodes         debug: mark every grid cell green (walkable) or red (blocked)\n"
           "  --buy ID[@X,Z]       debug: once the village stands, buy item ID as the shop does (at cell\n"
           "                       X,Z or a random free spot) and save it in the village; a free builder\n"
           "                       walks out to build it\n"
           "  --width W --height H window size in pixels (default 1280 x 720)\n"
           "  --policy-agreed      store the privacy policy as accepted before the game starts, as if the\n"
           "                       player had accepted it (tests and scripted runs on a fresh data folder)\n"
           "  --no-ads             show no banner and no interstitial in this run\n"
           "  --rules sandbox|progression\n"
           "                       play this rule set in this run (the stored choice stays); without it a\n"
           "                       run plays the player's choice, and a --policy-agreed run the sandbox\n";
}

// Nothing is opened or looked up here: file and folder names are stored as given, and an item id
// is checked only for being a number.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value, so the loop does not read it again as an option. The value is
        // taken as it stands, even when it starts with dashes: "--script --stats" names a file
        // called "--stats". As the last argument, an option that needs a value is refused.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later in the line is still refused.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--fps") {
            o.fps = true;
        } else if (a == "--show-nodes") {
            o.showNodes = true;
        } else if (a == "--unbatched") {
            o.unbatched = true;
        } else if (a == "--decode-blocks") {
            o.decodeBlocks = true;
        } else if (a == "--policy-agreed") {
            o.policyAgreed = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--startup-report") {
            o.startupReport = true;
        } else if (a == "--rules") {
            if (!value(v)) return std::nullopt;
            o.rules = ParseRulesKind(v);
            // An empty result from ParseRulesKind means the name is not a known rule set.
            if (!o.rules) {
                error = "--rules needs sandbox or progression, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--village") {
            if (!value(o.village)) return std::nullopt;
        } else if (a == "--replay") {
            if (!value(o.replay)) return std::nullopt;
        } else if (a == "--enemy-base") {
            if (!value(o.enemyBase)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            // The one file or folder option that refuses an empty value; the others store it,
            // which leaves them as if they had not been given.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--seed") {
            // Parsed into a local first, so o.seed is set only by a valid number. Being optional,
            // it tells "--seed 0" from no seed at all.
            unsigned long long seed = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, seed)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--frames") {
            long long frames = 0;
            if (!value(v)) return std::nullopt;
            // Zero is accepted; the sign needs its own test because the type is signed.
            if (!ParseNumber(v, frames) || frames < 0) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = frames;
        } else if (a == "--fixed-dt") {
            float dt = 0;
            if (!value(v)) return std::nullopt;
            // The range excludes 0 and includes 1, so time moves forward on each frame. A value
            // such as "1e-60" becomes 0 when narrowed to float and is refused here.
            if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0 || dt > 1) {
                error = "--fixed-dt needs seconds between 0 and 1, not '" + v + "'";
                return std::nullopt;
            }
            o.fixedDt = dt;
        } else if (a == "--buy") {
            if (!value(v)) return std::nullopt;
            // emplace starts from a fresh Purchase and hands out a reference for the parser to
            // fill. In "--buy 5@1,2 --buy 6" the second purchase therefore has no cell left over
            // from the first.
            if (!ParsePurchase(v, o.buy.emplace(Options::Purchase{}))) {
                error = "--buy needs an item id, optionally followed by @X,Z, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--width" || a == "--height") {
            // Both options share one check, with 64 and 16384 themselves allowed, and a names the
            // one at fault in the message.
            int size = 0;
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, size) || size < 64 || size > 16384) {
                error = a + " needs a size in pixels, not '" + v + "'";
                return std::nullopt;
            }
            (a == "--width" ? o.width : o.height) = size;
        } else {
            // Bare words end here too, since the program takes no positional arguments.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window: a headless run draws nothing";
        return std::nullopt;
    }
    return o;
}

}  // namespace gridhold

// The command line of the game binary.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "rules/Rules.h"

namespace gridhold {

struct Options {
    bool help = false;
    bool headless = false;
    bool stats = false;
    bool fps = false;
    bool showNodes = false;
    bool unbatched = false;
    bool decodeBlocks = false;  // as a GPU without S3TC draws: block pages decoded to RGBA
    bool policyAgreed = false;  // store the privacy acceptance before the first scene starts
    bool noAds = false;
    bool startupReport = false;
    std::string dataDir;
    std::optional<unsigned long long> seed;
    std::optional<long long> frames;
    std::optional<float> fixedDt;
    std::string dumpState;
    std::string script;
    std::string screenshot;
    std::string village;
    std::string enemyBase;
    std::string replay;  // a raid record to play once the village stands  // the base every raid attacks (debug, play tests, benchmarks)
    std::optional<RulesKind> rules;  // the rule set of this run, instead of the stored choice
    // A purchase the game makes once the village stands, as the shop would (debug and e2e tests).
    struct Purchase {
        int itemId = 0;
        std::optional<std::pair<int, int>> cell;  // a random free spot without one
    };
    std::optional<Purchase> buy;
    int width = 1280;
    int height = 720;
};

// Parses argv (without the program name). On a bad option returns nullopt and a one-line reason.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace gridhold

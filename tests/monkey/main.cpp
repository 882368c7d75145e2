// The monkey run: the whole headless game played at random for a stretch of game time at a fixed
// step, every rule of MonkeyChecks checked after every frame. A broken rule stops the run with
// its seed, which replays the same session exactly.
//   gridhold_monkey [--seed N] [--minutes M] [--fixed-dt S]
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "MonkeyChecks.h"
#include "MonkeyPlayer.h"
#include "app/GameApp.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "persistence/DataBaseManager.h"

namespace {

struct Run {
    // Drawn afresh for a run without --seed; the messages below print it, so such a run can be
    // repeated too.
    unsigned long long seed = std::random_device{}();
    double minutes = 5;
    float fixedDt = 1.0f / 30.0f;
};

// Reads option and value in pairs. False for an unknown option, trailing characters after a number
// ("12x" stops at the x) or a value out of range; run may then be partly filled in.
bool ParseRun(int argc, char** argv, Run& run) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        char* end = nullptr;
        if (option == "--seed") run.seed = std::strtoull(value.c_str(), &end, 10);
        else if (option == "--minutes") run.minutes = std::strtod(value.c_str(), &end);
        else if (option == "--fixed-dt") run.fixedDt = std::strtof(value.c_str(), &end);
        else return false;
        if (!end || *end != '\0') return false;
    }
    // argc counts the program name, so whole pairs make it odd: "--seed 7" gives 3, while a lone
    // "--seed" gives 2, never enters the loop and is rejected here.
    return argc % 2 == 1 && run.minutes > 0 && run.fixedDt > 0 && run.fixedDt <= 0.1f;
}

// Found from the executable's own path, so the run does not depend on the directory it is started
// from.
std::string AssetFolder() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../assets").string();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace gridhold;
    Run run;
    if (!ParseRun(argc, argv, run)) {
        std::fprintf(stderr, "usage: gridhold_monkey [--seed N] [--minutes M] [--fixed-dt S (at most 0.1)]\n");
        return 2;
    }
    // The process id keeps runs going on side by side out of each other's saves.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("gridhold-monkey-" + std::to_string(::getpid()));
    // Process ids are reused, and a base file left under the same name would start this run from
    // an old village.
    std::filesystem::remove_all(data);

    Options options;
    options.headless = true;
    options.dataDir = data.string();
    // The game and the player below get the same seed, so one number fixes both.
    options.seed = run.seed;
    options.fixedDt = run.fixedDt;
    options.policyAgreed = true;
    options.noAds = true;
    engine::Log::SetQuiet(true);

    int status = 0;
    {
        // This block ends the game's life before the folder is removed below, so nothing it writes
        // while closing can bring the folder back.
        GameApp app(options, engine::CreateNullPlatform(), AssetFolder());
        std::string error;
        if (!app.Init(error)) {
            std::fprintf(stderr, "monkey: the game did not start: %s\n", error.c_str());
            return 1;
        }
        monkey::MonkeyPlayer player(run.seed);
        // Holds the player by reference, so no frame may be stepped after the player is gone.
        app.SetInputSource([&player] { player.FeedFrame(); });
        monkey::MonkeyChecks checks(data.string() + DataBaseManager::kGameDataFilePath);
        // Rounded, not cut: the default step as a float is slightly more than 1/30, so 5 minutes
        // come to just under 9000 frames and truncation would give 8999.
        const long long frames = std::llround(run.minutes * 60.0 / run.fixedDt);
        long long frame = 0;
        for (; frame < frames; ++frame) {
            if (!app.StepFrame()) {
                std::fprintf(stderr, "monkey: seed %llu: the game ended by itself at frame %lld\n", run.seed, frame);
                status = 1;
                break;
            }
            // Checked after every frame, so the frame reported is the first one at which a rule
            // was seen broken.
            if (std::string broken = checks.AfterFrame(); !broken.empty()) {
                std::fprintf(stderr,
                             "monkey: seed %llu broke a rule at frame %lld (game time %.2f s): %s\n"
                             "replay: gridhold_monkey --seed %llu --minutes %g --fixed-dt %g\n",
                             run.seed, frame, engine::Time::timeAsDouble(), broken.c_str(), run.seed, run.minutes,
                             static_cast<double>(run.fixedDt));
                status = 1;
                break;
            }
        }
        // Printed after a failure as well. frame is then the index of the failing frame, which
        // equals the number of frames completed before it.
        const monkey::MonkeyChecks::Tally& tally = checks.tally();
        std::printf("monkey: seed %llu, %.1f game minutes in %lld frames, %lld gestures; %lld saves (%lld placements "
                    "added, %lld removed), %lld collections, %lld elixir spends, %lld raids, %lld results; "
                    "%d invariant failures\n",
                    run.seed, frame * static_cast<double>(run.fixedDt) / 60.0, frame, player.gesturesMade(), tally.saves,
                    tally.placementsAdded, tally.placementsRemoved, tally.collections, tally.elixirSpends, tally.raids,
                    tally.results, status);
    }
    std::filesystem::remove_all(data);
    return status;
}

/*
 * Each input passes through a fresh data folder, a set of options and one whole game. The
 * constructor picks the folder and hooks the process-wide log and asset reader, so later runs draw
 * their assets through replacedAssets first. Run then builds a new app for each call, so only the
 * folder and the replacements carry over between runs until the caller changes them.
 */
#include "fuzz/FuzzGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/GameApp.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "scene/SceneManager.h"

namespace gridhold::fuzz {
namespace fs = std::filesystem;

// The explicit size keeps zero bytes inside the input.
std::string Text(const std::uint8_t* data, std::size_t size) { return {reinterpret_cast<const char*>(data), size}; }

void Require(bool holds, std::string_view what) {
    if (holds) return;
    // A string_view need not end in a zero, so its length is passed as the precision.
    std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

FuzzGame::FuzzGame() {
    // Memory-backed when the machine has it: every input writes a base file or two.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's folders.
    _dataDir = (base / ("gridhold-fuzz-" + std::to_string(::getpid()))).string();
    engine::Log::SetSink([](const engine::LogLine&) {});
    // The reader holds this object's address, so the object must outlive the asset reads.
    engine::Resources::SetReader([this](const std::string& full, std::size_t limit) -> std::optional<std::string> {
        const std::string& folder = engine::Resources::assetFolder();
        std::optional<std::string> text;
        // Guards the substr below: with folder "a/b", "a/b/x.json" gives the key "x.json".
        if (full.size() > folder.size() + 1) {
            auto it = replacedAssets.find(full.substr(folder.size() + 1));
            if (it != replacedAssets.end()) text = it->second;
        }
        if (!text) text = engine::Files::ReadAllText(full);
        // Replaced bytes obey the caller's limit just as real files do.
        if (text && text->size() > limit) text->resize(limit);
        return text;
    });
}

FuzzGame::~FuzzGame() {
    std::error_code ec;
    fs::remove_all(_dataDir, ec);
}

void FuzzGame::ResetDataDir() {
    std::error_code ec;
    fs::remove_all(_dataDir, ec);
    fs::create_directories(_dataDir, ec);
}

Options FuzzGame::RunOptions(long long frames) const {
    Options options;
    options.headless = true;
    options.dataDir = _dataDir;
    options.seed = 1;
    // 24 frames make 6 seconds of game time.
    options.fixedDt = 0.25f;  // coarse steps: the opening transition and a few seconds of play in few frames
    options.frames = frames;
    options.policyAgreed = true;  // straight to the village: the consent screen would wait for a tap
    options.noAds = true;
    return options;
}

int FuzzGame::Run(const Options& options, const std::function<void()>& onceItStands) {
    GameApp app(options, engine::CreateNullPlatform(), GRIDHOLD_FUZZ_ASSET_DIR);
    std::string error;
    if (!app.Init(error)) return 1;
    // An empty callback counts as done, since calling it would throw.
    bool acted = !onceItStands;
    while (app.StepFrame()) {
        SceneManager* scene = SceneManager::instance.get();
        if (!acted && scene && !scene->GetItemInstances().empty()) {
            acted = true;
            onceItStands();
        }
    }
    return app.Shutdown() ? 0 : 1;
}

}  // namespace gridhold::fuzz

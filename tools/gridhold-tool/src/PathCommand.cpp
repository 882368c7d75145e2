/*
 * Answers a route query by running the game itself on a village: the base file's text goes into a
 * temporary data folder, the engine is pointed there, and the game scene is loaded and stepped
 * until its items stand. GroundManager then searches its grid, and the nodes it returns are
 * printed as one JSON array. RunPath depends on this order, because the search needs the grid that
 * the scene load builds. Bad arguments give kUsage, while an unreadable village, a failed load or
 * an empty route gives kFailed.
 */
#include "PathCommand.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "grid/GroundManager.h"
#include "scene/SceneManager.h"

namespace gridhold::tool {

namespace {
namespace fs = std::filesystem;

struct PathRequest {
    std::string village;
    engine::Vector3 from, to;
    bool walls = false;
    std::string assets;
};

// "X,Z" as the point (X, 0, Z).
std::optional<engine::Vector3> ParsePoint(const std::string& text) {
    // The split is at the first comma, so "3,4.5" gives (3, 0, 4.5), while "1,2,3" is refused
    // because "2,3" is no number.
    auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    auto x = ParseFloat(text.substr(0, comma)), z = ParseFloat(text.substr(comma + 1));
    if (!x || !z) return std::nullopt;
    return engine::Vector3{*x, 0, *z};
}

std::optional<PathRequest> ParseRequest(std::vector<std::string> args, std::ostream& err) {
    PathRequest request;
    auto village = TakeOption(args, "--village", "");
    auto from = TakeOption(args, "--from", "");
    auto to = TakeOption(args, "--to", "");
    auto assets = TakeOption(args, "--assets", DefaultAssetFolder());
    if (auto walls = std::find(args.begin(), args.end(), "--walls"); walls != args.end()) {
        request.walls = true;
        args.erase(walls);
    }
    // An absent option comes back as the empty fallback and one without a value as none. The tests
    // for none stand first because the later ones dereference.
    if (!village || !from || !to || !assets || village->empty() || from->empty() || to->empty()) {
        err << "path needs --village FILE, --from X,Z and --to X,Z\n";
        return std::nullopt;
    }
    // Leftovers are refused, which also catches a repeated --from, since TakeOption removes one
    // occurrence per call.
    if (!args.empty()) {
        err << "path: unexpected '" << args.front() << "'\n";
        return std::nullopt;
    }
    auto start = ParsePoint(*from), end = ParsePoint(*to);
    if (!start || !end) {
        err << "path: --from and --to take two numbers, X,Z\n";
        return std::nullopt;
    }
    request.village = *village;
    request.from = *start;
    request.to = *end;
    request.assets = *assets;
    return request;
}

// A data folder of its own, holding the village as the base file, for as long as the search runs.
class ScratchDataFolder {
public:
    // Only the name is chosen here; Install creates the folder and the destructor removes it with
    // its contents.
    ScratchDataFolder() {
        std::random_device entropy;
        path = fs::temp_directory_path() / ("gridhold-path-" + std::to_string(entropy()));
    }
    ~ScratchDataFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    bool Install(const std::string& baseFileText) const {
        return engine::Files::CreateDirectory((path / "StreamingAssets").string()) &&
               engine::Files::WriteAllText((path / "StreamingAssets" / "db.json").string(), baseFileText);
    }
    fs::path path;
};
// The village is built at the switch point of the opening transition, a few frames in. Items never
// move in these frames: only characters walk, and they take no cells.
bool PlayUntilTheVillageStands(engine::World& world) {
    constexpr float kFrameSeconds = 0.05f;
    // 200 frames of 0.05 s give the load 10 s of game time before it counts as failed.
    constexpr int kMaxFrames = 200;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        SceneManager* scene = SceneManager::instance.get();
        // A village without item instances does not pass this test and ends as a failed load.
        // GroundManager is tested too because RunPath dereferences its instance.
        if (scene && !scene->GetItemInstances().empty() && GroundManager::instance) return true;
        engine::Time::BeginFrame(kFrameSeconds);
        world.Step();
    }
    return false;
}
}  // namespace

std::string PathUsage() {
    return "gridhold-tool path --village FILE --from X,Z --to X,Z [--walls] [--assets DIR]\n"
           "    prints the route from one cell to another as a JSON array of [x, z] cells, on the grid\n"
           "    that loading the base file FILE builds; --walls searches the map in which walls block.\n"
           "    Exit status 1 when there is no route (the array is then empty).\n";
}

int RunPath(std::vector<std::string> args, ToolIo& io) {
    auto request = ParseRequest(std::move(args), io.err);
    if (!request) return kUsage;
    auto village = engine::Files::ReadAllText(request->village);
    if (!village) {
        io.err << "cannot read the village " << request->village << "\n";
        return kFailed;
    }
    // Declared before the world and so destroyed after it, which keeps the folder in place for as
    // long as the world exists.
    ScratchDataFolder data;
    if (!data.Install(*village)) {
        io.err << "cannot prepare a data folder in " << data.path << "\n";
        return kFailed;
    }

    // These settings come before the scene load, so that it finds the scratch village and the
    // requested assets.
    engine::Log::SetQuiet(true);
    engine::Resources::SetAssetFolder(request->assets);
    engine::Files::SetPersistentDataPath(data.path.string());
    engine::Time::Reset();
    engine::World world;
    RegisterGameScenes(world);
    if (!world.LoadSceneNow(GameSceneName()) || !PlayUntilTheVillageStands(world)) {
        io.err << "the village could not be loaded (assets in " << request->assets << ")\n";
        return kFailed;
    }

    GroundManager::Path path = GroundManager::instance->GetPath(request->from, request->to, request->walls);
    nlohmann::json cells = nlohmann::json::array();
    for (const engine::Vector3& point : path.nodes)
        cells.push_back({static_cast<int>(point.x), static_cast<int>(point.z)});
    io.out << cells.dump() << "\n";
    return path.nodes.empty() ? kFailed : kOk;
}

}  // namespace gridhold::tool

/*
 * Fills and queries three cell arrays that share one index: the item map and two walkability maps.
 * UpdateAllNodes resets them and replays the registry's items through UpdateBaseItemNodes, which
 * can also add or remove a single item. Placement tests read only the item map, and the searches
 * for a spot run such tests over random cells or over rings around the middle. Until the maps
 * exist, every cell counts as free.
 */
#include "grid/GroundManager.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"

namespace gridhold {

using engine::Vector3;

namespace {
constexpr int kMiddle = 22;
// Rings around 22 reach from cell 1 (22 - 21) to cell 43 (22 + 21), the last index, so no corner
// tried leaves the grid.
constexpr int kLargestRing = 21;
constexpr int kFreeCellLow = 5;    // GetRandomFreePosition keeps away from the edges:
constexpr int kFreeCellHigh = 38;  // cells 5 to 38 in x and z
constexpr float kMarkerSize = 0.4f;

int Truncate(float coordinate) { return GroundManager::CellOf(coordinate); }

// Every position (x, 0, z) with both coordinates in [low, high] for which test holds.
template <typename Test>
std::vector<Vector3> AllPositions(int low, int high, Test test) {
    std::vector<Vector3> found;
    for (int x = low; x <= high; ++x)
        for (int z = low; z <= high; ++z)
            if (test(x, z)) found.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
    return found;
}

// Draws up to kMaxRandomDraws random candidates, then falls back to a uniform pick among all
// positions that pass, so a crowded grid neither hangs nor always gives the same corner.
template <typename Test>
std::optional<Vector3> RandomPosition(int low, int high, Test test) {
    for (int draw = 0; draw < GroundManager::kMaxRandomDraws; ++draw) {
        // Range leaves out its upper bound, so high + 1 lets high itself be drawn.
        int x = engine::Random::Range(low, high + 1);
        int z = engine::Random::Range(low, high + 1);
        if (test(x, z)) return Vector3{static_cast<float>(x), 0, static_cast<float>(z)};
    }
    std::vector<Vector3> all = AllPositions(low, high, test);
    // None is returned only after the full scan has failed on each cell, not because the draws
    // were unlucky.
    if (all.empty()) return std::nullopt;
    return all[engine::Random::Range(0, static_cast<int>(all.size()))];
}
}  // namespace

void GroundManager::Awake() {
    instance = this;
    showNodes = showNodesAtStart;
}

// The arrays start zeroed, which would read as item 0 on blocked cells, so -1 and true must be
// written before the maps count as existing.
void GroundManager::CreateEmptyMaps() {
    instanceNodes.fill(-1);
    pathNodesWithoutWall.fill(true);
    pathNodesWithWall.fill(true);
    _nodesExist = true;
}

int GroundManager::CellOf(float coordinate) {
    // Written as a negated range test because a NaN fails both comparisons and so ends up here
    // too. Truncation puts -0.5 in cell 0, while -1.0 gives -1.
    if (!(coordinate > -kFarOutside && coordinate < kFarOutside)) return -1;
    return static_cast<int>(coordinate);
}

void GroundManager::UpdateAllNodes() {
    // Clearing first drops the marks of items that have moved or gone; without a scene the maps
    // exist but stay empty.
    CreateEmptyMaps();
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return;
    for (BaseItemScript* item : scene->GetAllItems())
        if (item->itemData && !item->isCharacter()) UpdateBaseItemNodes(*item, Action::ADD);
}

// REMOVE works from the item's current position and size, so it has to run before the item moves,
// with ADD after. Where footprints overlap, the last ADD owns the cell.
void GroundManager::UpdateBaseItemNodes(const BaseItemScript& item, Action action) {
    if (!_nodesExist) CreateEmptyMaps();
    Vector3 position = item.GetPosition(), size = item.GetSize();
    const int px = Truncate(position.x), pz = Truncate(position.z);
    const int sx = Truncate(size.x), sz = Truncate(size.z);
    const bool wall = item.nameKey() == "Wall";
    const bool armyCamp = item.nameKey() == "ArmyCamp";
    // Stored placements are checked on load; cells outside the grid are never written (and the
    // loops stay on the grid whatever the footprint, so nothing overflows).
    const int x0 = std::max(px, 0), z0 = std::max(pz, 0);
    // The end is exclusive: px 42 with sx 4 gives min(46, 44) = 44, so cells 42 and 43 are
    // written; px -2 with sx 3 writes just cell 0.
    const int x1 = static_cast<int>(std::min<long long>(static_cast<long long>(px) + sx, nodeWidth));
    const int z1 = static_cast<int>(std::min<long long>(static_cast<long long>(pz) + sz, nodeHeight));
    for (int x = x0; x < x1; ++x) {
        for (int z = z0; z < z1; ++z) {
            const int i = Index(x, z);
            if (action == Action::ADD) {
                instanceNodes[i] = item.instanceId;
                if (wall) {
                    pathNodesWithoutWall[i] = true;
                    pathNodesWithWall[i] = false;
                } else {
                    // Big buildings keep a walkable ring inside their edges; army camps block nothing.
                    bool border = (sx > 2 && (x == px || x == px + sx - 1)) || (sz > 2 && (z == pz || z == pz + sz - 1));
                    // A 4 by 4 building at (10, 10) has its border on cells 10 and 13 of either
                    // axis, so only the inner cells 11 and 12 are blocked. A side of 2 or less has
                    // no border.
                    pathNodesWithoutWall[i] = border || armyCamp;
                }
            } else if (instanceNodes[i] == item.instanceId) {
                // Reached only for cells that still carry this id, so a removal leaves alone what
                // another item has since covered.
                instanceNodes[i] = -1;
                pathNodesWithoutWall[i] = true;
                pathNodesWithWall[i] = true;
            }
        }
    }
}

bool GroundManager::IsPositionPlacable(Vector3 position, int sizeX, int sizeZ, int instanceId) const {
    const int px = Truncate(position.x), pz = Truncate(position.z);
    if (sizeX <= 0 || sizeZ <= 0) return true;  // an empty footprint covers nothing
    // Keeps Index below within the arrays: size 2 at cell 42 ends at 44 and fits, size 3 does not.
    if (!IsFootprintInsideGrid(px, pz, sizeX, sizeZ)) return false;
    for (int x = px; x < px + sizeX; ++x) {
        for (int z = pz; z < pz + sizeZ; ++z) {
            int holder = _nodesExist ? instanceNodes[Index(x, z)] : -1;
            if (holder != -1 && holder != instanceId) return false;
        }
    }
    return true;
}

BaseItemScript* GroundManager::GetItemInPosition(Vector3 position) const {
    const int x = Truncate(position.x), z = Truncate(position.z);
    if (!IsInsideGrid(x, z) || !_nodesExist) return nullptr;
    SceneManager* scene = SceneManager::instance.get();
    return scene ? scene->GetItemInstances().Find(instanceNodes[Index(x, z)]) : nullptr;
}

std::optional<Vector3> GroundManager::GetRandomFreePosition() const {
    return RandomPosition(kFreeCellLow, kFreeCellHigh,
                          [this](int x, int z) { return !_nodesExist || instanceNodes[Index(x, z)] == -1; });
}

std::optional<Vector3> GroundManager::GetRandomFreePositionForItem(int sizeX, int sizeZ) const {
    // One range serves both axes because the grid is square. Corners too near the far edge are
    // drawn as well and rejected by the footprint test.
    return RandomPosition(0, nodeWidth - 1, [this, sizeX, sizeZ](int x, int z) {
        return IsPositionPlacable({static_cast<float>(x), 0, static_cast<float>(z)}, sizeX, sizeZ, -1);
    });
}

Vector3 GroundManager::GetFreePositionForItem(int sizeX, int sizeZ) const {
    Vector3 candidate;
    for (int r = 0; r <= kLargestRing; ++r) {
        for (int dx = -r; dx <= r; ++dx) {
            for (int dz = -r; dz <= r; ++dz) {
                // Cells inside the ring were tested at a smaller r, so only those with dx or dz
                // equal to -r or r remain.
                if (dx != -r && dx != r && dz != -r && dz != r) continue;  // inside the ring
                candidate = {static_cast<float>(kMiddle + dx), 0, static_cast<float>(kMiddle + dz)};
                if (IsPositionPlacable(candidate, sizeX, sizeZ, -1)) return candidate;
            }
        }
    }
    // Reached when nothing fits, so a caller that needs a sure fit has to test the result itself.
    return candidate;
}

std::vector<GroundManager::NodeMarker> GroundManager::DescribeNodes() {
    std::vector<NodeMarker> markers;
    if (!showNodes || !_nodesExist) return markers;
    markers.reserve(nodeCount);
    for (int x = 0; x < nodeWidth; ++x) {
        for (int z = 0; z < nodeHeight; ++z) {
            bool walkable = pathNodesWithoutWall[Index(x, z)];
            // This writes the member, which is why the method is not const; afterwards color holds
            // the last cell's value.
            color = walkable ? engine::Color{0, 1, 0, 0.5f} : engine::Color{1, 0, 0, 0.5f};
            markers.push_back({{x + 0.5f, 0, z + 0.5f}, kMarkerSize, color});
        }
    }
    return markers;
}

nlohmann::ordered_json GroundManager::DumpMaps() const {
    nlohmann::ordered_json maps = nlohmann::ordered_json::object();
    if (!_nodesExist) return maps;
    // Printable characters that need no escaping in JSON, '.' kept for free cells.
    static constexpr std::string_view kSymbols =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&'()*+,-/:;<=>?@[]^_`{|}~";
    std::map<int, char> symbolOf;
    nlohmann::ordered_json legend = nlohmann::ordered_json::object();
    // Symbols are handed out in the order the scan first meets each id, so an item's symbol may
    // change between dumps.
    auto symbolFor = [&](int id) {
        auto it = symbolOf.find(id);
        if (it != symbolOf.end()) return it->second;
        // More items than symbols: the rest share '?'.
        char symbol = symbolOf.size() < kSymbols.size() ? kSymbols[symbolOf.size()] : '?';
        symbolOf.emplace(id, symbol);
        // A '?' can stand for several items, so it gets no legend entry.
        if (symbol != '?') legend[std::string(1, symbol)] = id;
        return symbol;
    };
    nlohmann::ordered_json instances = nlohmann::ordered_json::array(), without = instances, with = instances;
    for (int x = 0; x < nodeWidth; ++x) {
        std::string row(nodeHeight, '.'), rowWithout(nodeHeight, '.'), rowWith(nodeHeight, '.');
        for (int z = 0; z < nodeHeight; ++z) {
            const int i = Index(x, z);
            if (instanceNodes[i] != -1) row[z] = symbolFor(instanceNodes[i]);
            // Here '#' means blocked, whereas in the instance rows it can be an item's symbol.
            if (!pathNodesWithoutWall[i]) rowWithout[z] = '#';
            if (!pathNodesWithWall[i]) rowWith[z] = '#';
        }
        instances.push_back(row);
        without.push_back(rowWithout);
        with.push_back(rowWith);
    }
    maps["instanceNodes"] = instances;
    maps["instanceSymbols"] = legend;
    maps["pathNodesWithoutWall"] = without;
    maps["pathNodesWithWall"] = with;
    return maps;
}

}  // namespace gridhold

/*
 * Compares the running game with itself and with its save file after a frame, and puts the first
 * contradiction into words; an empty string means everything agreed. Two of the checks look only
 * at the present state: the ground's cells against the items' footprints, and object references
 * against the registry. The other three also compare with what the previous call remembered, so
 * one object has to follow a whole run, frame by frame. From those differences they also keep a
 * tally of collections, spends, saves and raids. Where the scene does not exist yet, checks that
 * need it pass.
 */
#include "MonkeyChecks.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "engine/Files.h"
#include "grid/GroundManager.h"
#include "items/AttackerScript.h"
#include "items/BaseItemScript.h"
#include "items/DefenderScript.h"
#include "persistence/GameData.h"
#include "scene/SceneManager.h"

namespace gridhold::monkey {

namespace {
std::string Describe(const BaseItemScript& item) {
    return "item " + std::to_string(item.instanceId) + " (" + item.nameKey() + ")";
}

// An item the player has picked up (being dragged, or left on a blocked spot) stands off the grid
// until it is dropped on a free spot: its cells are either all its own or all someone else's.
bool MayBeOffTheGrid(const SceneManager& scene, const BaseItemScript& item) {
    return scene.selectedItem.get() == &item || scene._dragItem.get() == &item;
}

// Buildings, walls and other standing items count here. The test for item data comes first because
// CheckGrid reads gridSize through it without asking again.
bool TakesCells(const BaseItemScript& item) { return item.itemData && !item.isCharacter() && !item.isDestroyed; }
}  // namespace

MonkeyChecks::MonkeyChecks(std::string baseFile) : _baseFile(std::move(baseFile)) {}

// The braced list runs all five checks, in this order, before the loop looks at any result. A
// failure in an early check therefore does not stop the later ones from updating their remembered
// values and tallies; only the first message is returned.
std::string MonkeyChecks::AfterFrame() {
    for (std::string broken : {CheckGrid(), CheckReferences(), CheckResources(), CheckBaseFile(), CheckRaidResults()})
        if (!broken.empty()) return broken;
    return {};
}

// Rebuilds the grid from the registry alone and then compares it with the ground's own cells. In
// the rebuilt grid -1 means a free cell, the same mark the ground has to use for the comparison to
// hold.
std::string MonkeyChecks::CheckGrid() const {
    const SceneManager* scene = SceneManager::instance.get();
    const GroundManager* ground = GroundManager::instance.get();
    if (!scene || !ground || !ground->nodesExist()) return {};
    std::array<int, GroundManager::nodeCount> expected;
    expected.fill(-1);
    std::vector<const BaseItemScript*> offGrid;
    for (const BaseItemScript* item : scene->GetItemInstances().Items()) {
        if (!TakesCells(*item)) continue;
        const int x0 = item->GetPositionX(), z0 = item->GetPositionZ(), size = item->itemData->gridSize;
        // A picked-up item is skipped only if its id is in no cell at all. If even one cell still
        // holds the id, the item is treated as standing, so a half-cleared footprint shows up as a
        // mismatch below.
        if (MayBeOffTheGrid(*scene, *item) && std::ranges::find(ground->instanceNodes, item->instanceId) == ground->instanceNodes.end())
            continue;  // lifted off the grid: it covers nothing
        // Has to come before the cells are filled in, because the position goes straight into an
        // array index.
        if (!GroundManager::IsFootprintInsideGrid(x0, z0, size, size))
            return Describe(*item) + " stands outside the grid at " + std::to_string(x0) + "," + std::to_string(z0);
        // The position is the footprint's lowest corner: size 3 at 10,4 covers x 10 to 12 and z 4
        // to 6, nine cells.
        for (int x = x0; x < x0 + size; ++x)
            for (int z = z0; z < z0 + size; ++z) {
                int& cell = expected[GroundManager::Index(x, z)];
                if (cell != -1)
                    return Describe(*item) + " at " + std::to_string(x0) + "," + std::to_string(z0) + " overlaps " +
                           Describe(*scene->GetItemInstances().Find(cell)) + " at cell " + std::to_string(x) + "," +
                           std::to_string(z) + (MayBeOffTheGrid(*scene, *item) ? " (the one picked up)" : "");
                cell = item->instanceId;
            }
    }
    // Looking at every cell, not just the covered ones, also finds an id left behind where no item
    // stands any more.
    for (int x = 0; x < GroundManager::nodeWidth; ++x)
        for (int z = 0; z < GroundManager::nodeHeight; ++z) {
            const int i = GroundManager::Index(x, z);
            if (ground->instanceNodes[i] != expected[i])
                return "grid cell " + std::to_string(x) + "," + std::to_string(z) + " holds " +
                       std::to_string(ground->instanceNodes[i]) + " but the registry's footprints say " +
                       std::to_string(expected[i]);
        }
    return {};
}

std::string MonkeyChecks::CheckReferences() const {
    const SceneManager* scene = SceneManager::instance.get();
    if (!scene) return {};
    const InstanceRegistry& registry = scene->GetItemInstances();
    // The entries are checked first, for an expired item or a wrong id, since the second pass
    // looks targets up by id.
    for (const InstanceRegistry::Entry& entry : registry) {
        const BaseItemScript* item = entry.item.get();
        if (!item) return "the registry holds id " + std::to_string(entry.instanceId) + " for an item that is gone";
        if (item->instanceId != entry.instanceId)
            return Describe(*item) + " is registered under id " + std::to_string(entry.instanceId);
    }
    // Whatever a live item points at must itself be registered: an item leaves the world together
    // with its registry entry, so a reference to an unregistered one is a leftover.
    auto check = [&](const BaseItemScript* holder, const BaseItemScript* target, const char* what) -> std::string {
        // Comparing the pointer, not just finding the id, also catches an unregistered item whose
        // id now belongs to another one. No target is fine.
        if (!target || registry.Find(target->instanceId) == target) return {};
        return (holder ? Describe(*holder) : std::string("the scene manager")) + "'s " + what + " is " +
               Describe(*target) + ", which is no longer registered";
    };
    for (const BaseItemScript* item : registry.Items()) {
        for (const auto& connected : item->connectedItems)
            if (auto broken = check(item, connected.get(), "connected item"); !broken.empty()) return broken;
        // Attacker and Defender are optional parts of an item; without one, the null target passes
        // the check.
        for (auto [target, what] : {std::pair{item->buildingItem.get(), "building"},
                                    std::pair{item->_randomWalkParentItem.get(), "wander centre"},
                                    std::pair{item->Attacker ? item->Attacker->currentTarget() : nullptr, "target"},
                                    std::pair{item->Defender ? item->Defender->currentTarget() : nullptr, "aim"}})
            if (auto broken = check(item, target, what); !broken.empty()) return broken;
    }
    for (auto [target, what] : {std::pair{scene->selectedItem.get(), "selected item"},
                                std::pair{scene->_dragItem.get(), "dragged item"}})
        if (auto broken = check(nullptr, target, what); !broken.empty()) return broken;
    return {};
}

std::string MonkeyChecks::CheckResources() {
    const SceneManager* scene = SceneManager::instance.get();
    if (!scene) return {};
    // The first call with a scene fixes the capacities for the rest of the run; a negative value
    // marks them as not yet taken.
    if (_goldCapacity < 0) {
        _goldCapacity = scene->goldStorageCapacity;
        _elixirCapacity = scene->elixirStorageCapacity;
    }
    if (scene->goldStorageCapacity != _goldCapacity || scene->elixirStorageCapacity != _elixirCapacity)
        return "a storage capacity changed: gold " + std::to_string(scene->goldStorageCapacity) + ", elixir " +
               std::to_string(scene->elixirStorageCapacity);
    const int gold = scene->numberOfGoldInStorage, elixir = scene->numberOfElixirInStorage;
    if (gold < 0 || gold > _goldCapacity) return "gold " + std::to_string(gold) + " is outside 0.." + std::to_string(_goldCapacity);
    if (elixir < 0 || elixir > _elixirCapacity)
        return "elixir " + std::to_string(elixir) + " is outside 0.." + std::to_string(_elixirCapacity);
    // A negative last value means there is nothing to compare with yet. Gold and elixir count
    // separately, so gold going from 100 to 150 and elixir from 80 to 90 in one step adds two
    // collections. Only the net change between two calls is seen.
    if (_lastGold >= 0) {
        _tally.collections += (gold > _lastGold) + (elixir > _lastElixir);
        _tally.elixirSpends += elixir < _lastElixir;
    }
    _lastGold = gold;
    _lastElixir = elixir;
    if (scene->numberOfDiamondsInStorage < 0) return "diamonds " + std::to_string(scene->numberOfDiamondsInStorage) + " below 0";
    if (scene->_swordManExpended < 0 || scene->_swordManExpended > scene->_swordManCount ||
        scene->_archerExpended < 0 || scene->_archerExpended > scene->_archerCount)
        return "troops dropped " + std::to_string(scene->_swordManExpended) + " sword men, " +
               std::to_string(scene->_archerExpended) + " archers of " + std::to_string(scene->_swordManCount) + " and " +
               std::to_string(scene->_archerCount);
    return {};
}

// Reads the file on every call but parses it only when its text has changed. This part runs in
// every game mode; the comparison with the village comes after it.
std::string MonkeyChecks::CheckBaseFile() {
    std::string why;
    std::optional<std::string> text = engine::Files::ReadAllText(_baseFile, engine::Files::kMaxReadBytes, &why);
    if (!text) return "the base file cannot be read (" + why + ")";
    if (*text != _lastFileText) {
        std::string error;
        std::optional<GameData> data = GameData::FromJson(*text, error);
        if (!data) return "the base file does not parse (" + error + ")";
        // The explicit clear is needed because a moved-from map is not guaranteed to be empty.
        std::map<int, Placement> before = std::move(_saved);
        _saved.clear();
        for (const ItemData& record : data->sceneData.items)
            if (!_saved.emplace(record.instanceId, Placement{record.itemId, record.posX, record.posZ}).second)
                return "the base file holds instance id " + std::to_string(record.instanceId) + " twice";
        // Remembered only after the text has parsed without duplicate ids, so a broken file is
        // reported again on the next call instead of passing as unchanged.
        _lastFileText = std::move(*text);
        ++_tally.saves;
        // Compared by id, so a moved item counts as neither added nor removed. Going from ids 1,
        // 2, 3 to 2, 3, 4 adds one of each.
        for (const auto& [id, placement] : _saved) _tally.placementsAdded += !before.contains(id);
        for (const auto& [id, placement] : before) _tally.placementsRemoved += !_saved.contains(id);
    }
    // The village stands only in normal mode once its transition is over; then every building,
    // wall and tree of the player's is in the file where it stands.
    const SceneManager* scene = SceneManager::instance.get();
    if (!scene || scene->gameMode != Common::GameMode::NORMAL || scene->_switchPending) return {};
    std::map<int, Placement> village;
    std::set<int> liftedOff;
    for (const BaseItemScript* item : scene->GetItemInstances().Items()) {
        if (!item->ownedItem || !item->itemData || item->isCharacter()) continue;
        village[item->instanceId] = {item->itemData->id, item->GetPositionX(), item->GetPositionZ()};
        // Lifted off the grid it stays saved where it stood last; only its kind must match.
        if (MayBeOffTheGrid(*scene, *item)) liftedOff.insert(item->instanceId);
    }
    if (village.empty() && _saved.empty()) return {};
    for (const auto& [id, placement] : village) {
        auto saved = _saved.find(id);
        if (saved == _saved.end()) return "item " + std::to_string(id) + " of the village is not in the base file";
        // The looser comparison applies to any selected or dragged item, even one that has not
        // moved. One saved at 5,5 and now held at 8,5 passes as long as its kind is the same.
        const bool same = liftedOff.contains(id) ? std::get<0>(saved->second) == std::get<0>(placement)
                                                 : saved->second == placement;
        if (!same)
            return "item " + std::to_string(id) + " stands at " + std::to_string(std::get<1>(placement)) + "," +
                   std::to_string(std::get<2>(placement)) + " (kind " + std::to_string(std::get<0>(placement)) +
                   ") but the base file has " + std::to_string(std::get<1>(saved->second)) + "," +
                   std::to_string(std::get<2>(saved->second)) + " (kind " + std::to_string(std::get<0>(saved->second)) + ")";
    }
    // The opposite direction: finds records whose item has left the village. As characters were
    // left out of the village map, a record for one would be reported here too.
    for (const auto& [id, placement] : _saved)
        if (!village.contains(id)) return "the base file holds item " + std::to_string(id) + ", which the village lacks";
    return {};
}

std::string MonkeyChecks::CheckRaidResults() {
    const SceneManager* scene = SceneManager::instance.get();
    if (!scene) return {};
    const bool switching = scene->_switchPending;
    // A raid begins on the call where the pending switch is first seen finished in attack mode.
    // Storing the running total of results here gives each raid its own starting point.
    if (_wasSwitching && !switching && scene->gameMode == Common::GameMode::ATTACK) {
        ++_tally.raids;
        _resultsAtRaidStart = scene->_resultsShown;
    }
    _wasSwitching = switching;
    _tally.results += scene->_resultsShown - _lastResults;
    _lastResults = scene->_resultsShown;
    // At most one result per raid: with a total of 4 at the start, 5 passes and 6 is reported as
    // two results.
    if (scene->gameMode == Common::GameMode::ATTACK && scene->_resultsShown - _resultsAtRaidStart > 1)
        return "raid " + std::to_string(_tally.raids) + " showed " + std::to_string(scene->_resultsShown - _resultsAtRaidStart) +
               " results";
    return {};
}

}  // namespace gridhold::monkey

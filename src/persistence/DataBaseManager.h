// Owns the player's stored village: reads the base file once at start-up (or creates it), hands
// the placement list to the scene manager, records single-item moves, purchases and removals and
// rewrites the whole file (atomically) after each. Also holds the default village for a player
// without placements and draws an enemy base for each raid from the ten shipped ones.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "persistence/GameData.h"

namespace gridhold {

class BaseItemScript;

class DataBaseManager : public engine::Component {
public:
    static constexpr int kEnemySceneCount = 10;

    static inline engine::Handle<DataBaseManager> instance;

    // The base file's path below the persistent data folder.
    static constexpr const char* kGameDataFilePath = "/StreamingAssets/db.json";
    const std::string gameDataFilePath = kGameDataFilePath;

    // Raised when a save fails, once for each run of failed saves (a save that succeeds ends the
    // run), and only while someone listens: the player must hear of it, the file on disk stays as it was.
    engine::Event<> OnSaveFailed;

    void Awake() override;

    void EnsureGameDataFileExists();
    // Writes the whole village; when that fails the file on disk stays as it was (see OnSaveFailed).
    // The first save that changes a file the game repaired keeps the file as it was as db.json.repaired-N.
    void SaveDataBase();
    // Writes the village after the game mended it as it was built (instance ids replaced).
    void SaveRepairedVillage();
    // The player's village (the manager's own), the default village when it has no placements.
    SceneData& GetScene();
    // A freshly read enemy base, drawn at random; the built-in one when its resource is missing or broken.
    SceneData GetEnemyScene();
    // A shipped enemy base drawn at random (0 to 9), and the base of that number.
    static int DrawEnemySceneNumber();
    SceneData GetEnemyScene(int n);
    void UpdateItemData(const BaseItemScript& item);
    void RemoveItem(const BaseItemScript& item);
    // Stores a building's level and the end of the upgrade in progress (none when there is none), and saves.
    void RecordLevel(const BaseItemScript& item, int level, std::optional<int> upgradeEnd);
    // Records the placement of every live item and writes the file once.
    void SaveScene();

    std::string BaseFilePath() const;
    // Makes the village in file the saved one (before the game scene starts): only a file that reads
    // as a village replaces the base file, and the old base file is kept as db.json.replaced-N
    // (at every moment one of the two villages is whole in db.json). False, with the reason, when
    // nothing was replaced.
    static bool ReplaceBaseFile(const std::string& file, std::string& error);
    // The built-in enemy base, a valid placement list.
    static const std::string& BuiltInEnemySceneData();
    static const std::string& DefaultSceneData();

private:
    void RecordPlacement(const BaseItemScript& item);
    // Where a save goes: the file the player linked db.json to before the start, while db.json
    // still leads there; otherwise db.json itself (a link put there later is replaced, not followed).
    std::string SavePath() const;
    // A start without a base file names the village the game kept aside last, if any: the player may want it back.
    static void ReportVillageKeptAside(const std::string& path);
    // Renames a base file that cannot be read in full out of the way (db.json.unreadable-N) so the
    // player's data survives whatever is written next.
    static void KeepFileAside(const std::string& path, const std::string& problem, const std::string& outcome);
    // The first path + "." + tag + "-N" that nothing uses yet.
    static std::string FreeAsidePath(const std::string& path, const std::string& tag);
    // Logs each field the game repairs in what it read; the file is then kept before it changes.
    void NoteRepairs(const std::string& path, const std::vector<std::string>& repairs);
    // When a repair is pending and text would change the file: writes the file as it was to
    // db.json.repaired-N. False, with the reason, when that cannot be done (nothing is saved then).
    bool KeepFileBeforeChange(const std::string& path, const std::string& text, std::string& why);
    static SceneData ParseBuiltIn(const std::string& text);

    GameData _gameData;
    std::string _defaultSceneData = DefaultSceneData();
    std::string _enemySceneData = BuiltInEnemySceneData();
    bool _failureNoticed = false;  // OnSaveFailed was raised since the last save that succeeded
    std::string _linkedVillage;      // what db.json, a symbolic link to a village at start, led to then
    std::string _fileText;           // what the base file holds: as read at start or last saved
    bool _keepBeforeChange = false;  // the game repaired what it read: _fileText goes aside before a change
};

}  // namespace gridhold

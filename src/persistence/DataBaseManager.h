// Owns the player's stored village: reads the base file once at start-up (or creates it), hands
// the placement list to the scene manager, records single-item moves, purchases and removals and
// rewrites the whole file (atomically) after each. Also holds the default village for a player
// without placements and draws an enemy base for each raid from the ten shipped ones.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "persistence/GameData.h"

namespace gridhold {

class BaseItemScript;

class DataBaseManager : public engine::Component {
public:
    static constexpr int kEnemySceneCount = 10;

    static inline engine::Handle<DataBaseManager> instance;

    // The base file's path below the persistent data folder.
    const std::string gameDataFilePath = "/StreamingAssets/db.json";

    void Awake() override;

    void EnsureGameDataFileExists();
    void SaveDataBase();
    // The player's village (the manager's own), the default village when it has no placements.
    SceneData& GetScene();
    // A freshly read enemy base, drawn at random; the built-in one when its resource is missing or broken.
    SceneData GetEnemyScene();
    void UpdateItemData(const BaseItemScript& item);
    void RemoveItem(const BaseItemScript& item);
    // Records the placement of every live item and writes the file once.
    void SaveScene();

    std::string BaseFilePath() const;
    // The built-in enemy base, a valid placement list.
    static const std::string& BuiltInEnemySceneData();
    static const std::string& DefaultSceneData();

private:
    void RecordPlacement(const BaseItemScript& item);
    // Renames an unreadable base file out of the way so the player's data survives.
    void KeepUnreadableFileAside(const std::string& path, const std::string& reason);
    static SceneData ParseBuiltIn(const std::string& text);

    GameData _gameData;
    std::string _defaultSceneData = DefaultSceneData();
    std::string _enemySceneData = BuiltInEnemySceneData();
};

}  // namespace gridhold

// A test fixture that builds Gridhold's real main scene headless, on the shipped catalogue and
// enemy bases, with the base file in a fresh data folder, and steps frames on a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/World.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "persistence/DataBaseManager.h"
#include "scene/SceneManager.h"
#include "unit/common/TempDir.h"

namespace gridhold::test {

class MainSceneFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Builds the main scene and steps through the opening transition until the village stands;
    // with a text, the base file holds it before the game starts.
    void StartGame(const std::optional<std::string>& baseFile = std::nullopt, std::uint64_t seed = 1);
    // Empties the world and the grid maps, as if the village had nothing in it.
    void EmptyWorld();
    void Frame(float seconds = 1.0f / 60.0f);
    // Steps frames until done() holds (true) or maxSeconds of game time have passed (false).
    bool StepUntil(const std::function<bool()>& done, float maxSeconds = 10);
    // Steps frames until that much game time has passed.
    void Advance(float seconds);

    SceneManager& scene() const;
    GroundManager& ground() const;
    DataBaseManager& database() const;
    std::string BaseFilePath() const;
    std::string BaseFileText() const;
    // An immediate, owned item at a cell.
    BaseItemScript* Place(int itemId, int x, int z, bool ownedItem = true);

    TempDir data;
    // Set before StartGame: false builds the world of a simulated raid, which shows no interface.
    bool showsInterface = true;
    std::unique_ptr<engine::World> world;
};

}  // namespace gridhold::test

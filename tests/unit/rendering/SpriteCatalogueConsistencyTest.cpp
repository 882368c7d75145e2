// The baked catalogues agree with each other: every sprite id an item lists exists, every kind has
// idle sprites, the wall sheet holds its four join variants, and every character is drawn in all
// five directions, in every state it acts in.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "catalogue/Items.h"
#include "catalogue/Sprites.h"
#include "engine/Files.h"
#include "engine/Material.h"
#include "engine/Resources.h"

using namespace gridhold;
using Common::State;

namespace {

// Loads the shipped item and sprite catalogues once for the suite and cross-checks them, so an
// asset that does not fit the lookups fails here. The loops over item definitions take them from a
// fresh parse of the asset and follow the sprite ids of each state into the sprite registry. The
// tests only read that shared state, so they can run in any order.
class SpriteCatalogueConsistencyTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
        Items::LoadItems();
        Sprites::LoadSprites();
    }
    // Parses the asset anew and returns its definitions by value. A missing file or a refused
    // document gives an empty list, over which the loops below would pass without checking
    // anything; the minimum size in the first test and the character count in the last one catch
    // that.
    static std::vector<ItemsCollection::ItemData> Kinds() {
        auto text = engine::Resources::LoadText("ItemsCollection");
        std::string error;
        auto collection = text ? ItemsCollection::FromJson(nlohmann::ordered_json::parse(*text), error) : std::nullopt;
        return collection ? collection->list : std::vector<ItemsCollection::ItemData>{};
    }
};

TEST_F(SpriteCatalogueConsistencyTest, TheBakedCatalogueIsThere) {
    ASSERT_TRUE(engine::Files::FileExists(std::string(GRIDHOLD_TEST_ASSET_DIR) + "/SpriteCollection.json"))
        << "the sprite baker writes it as part of the build";
    EXPECT_GT(Kinds().size(), 20u);
}

TEST_F(SpriteCatalogueConsistencyTest, EveryListedSpriteExistsAndEveryKindHasIdleSprites) {
    for (const ItemsCollection::ItemData& kind : Kinds()) {
        EXPECT_FALSE(kind.idleSprites.empty()) << kind.name;
        for (State state : {State::IDLE, State::WALK, State::ATTACK, State::DESTROYED})
            for (int id : kind.GetSprites(state)) {
                const SpriteCollection::SpriteData* sprite = Sprites::GetSprite(id);
                // ASSERT rather than EXPECT, because the next line reads through the pointer. Only
                // the idle list has to be filled: a kind with no walk or attack sprites passes.
                ASSERT_NE(sprite, nullptr) << kind.name << " " << ToString(state) << " lists sprite " << id;
                EXPECT_NE(sprite->bottomTexture.texture, nullptr) << "sprite " << id << " has no picture";
            }
    }
}

TEST_F(SpriteCatalogueConsistencyTest, TheWallSheetHoldsFourJoinVariants) {
    const ItemsCollection::ItemData* wall = Items::GetItem(7666);
    ASSERT_NE(wall, nullptr);
    ASSERT_FALSE(wall->idleSprites.empty());
    // The wall joins pick a frame of the first quad.
    const SpriteCollection::TextureData& sheet = Sprites::GetSprite(wall->idleSprites.front())->bottomTexture;
    // The product is checked, so a 4 x 1 and a 2 x 2 sheet both pass.
    EXPECT_EQ(sheet.numberOfColumns * sheet.numberOfRows, 4);
    EXPECT_EQ(sheet.framesCount, 1) << "the variant is chosen, not animated";
}

TEST_F(SpriteCatalogueConsistencyTest, EveryCharacterFacesAllFiveDirectionsInEveryState) {
    int characters = 0;
    for (const ItemsCollection::ItemData& kind : Kinds()) {
        if (!kind.configuration.isCharacter) continue;
        ++characters;
        for (State state : {State::IDLE, State::WALK, State::ATTACK}) {
            int figures = 0;
            for (int id : kind.GetSprites(state)) {
                const SpriteCollection::SpriteData* sprite = Sprites::GetSprite(id);
                // A missing sprite is skipped here because the test of the listed ids reports it.
                if (!sprite || sprite->renderingLayer != Common::RenderingLayer::SPRITE) continue;  // shadows are round
                // Counted so that a state whose list holds nothing but shadows fails below instead
                // of passing with no picture checked.
                ++figures;
                for (const SpriteCollection::TextureData* t : {&sprite->bottomTexture, &sprite->bottomRightTexture,
                                                               &sprite->rightTexture, &sprite->topRightTexture,
                                                               &sprite->topTexture})
                    EXPECT_NE(t->texture, nullptr) << kind.name << " " << ToString(state) << " sprite " << id;
            }
            EXPECT_GT(figures, 0) << kind.name << " " << ToString(state);
        }
    }
    EXPECT_EQ(characters, 4) << "sword man, archer, builder and the unit on a tower";
}

}  // namespace

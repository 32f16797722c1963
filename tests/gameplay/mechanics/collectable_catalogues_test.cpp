/*
 * Looks up collectables in the shipped data by id and by sprite name, and compares the cell values
 * and names they carry with literal ones. Gems, balloons and butterflies are spot-checked, while
 * flowers and apples are walked through lists written out here. A lookup that finds nothing gives
 * an empty result, so loops assert the result before they read through it. The values are what a
 * board cell stores, so the data and the board code must agree on them.
 */
#include "gameplay/mechanics/collectable_catalogues.h"

#include "shared/data/journey_file.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

using Catalogues = AppTest;

TEST_F(Catalogues, TheShippedCollectablesAreFoundByGuidOrIconInAnyCase) {
  // Gem values run on from 20 in the order of this list: blue, at i = 0, is 20 and gold, at i = 7,
  // is 27. Reordering the names breaks the sum.
  for (int i = 0; i < 8; ++i) {
    const std::string name = std::array{"blue", "green", "violet", "yellow", "orange", "indigo", "red", "gold"}[i];
    const auto gem = GemDataService::GetDataModelFromSpriteName("GEM_" + name);
    ASSERT_TRUE(gem) << name;
    EXPECT_EQ(gem->imageLutIdx, 20 + i);
    // Both lookups must end at the same model, one by sprite name with an upper-case prefix and
    // one by id in lower case.
    EXPECT_EQ(GemDataService::GetDataModelFromId("gem_" + name), gem);
  }
  EXPECT_EQ(BalloonDataService::GetDataModelFromId("balloon_violet")->imageLutIdx, 140);
  EXPECT_EQ(BalloonDataService::GetDataModelFromSpriteName("Balloon_Red")->imageLutIdx, 100);
  EXPECT_EQ(ButterflyDataService::GetDataModelFromId("butterfly_green")->imageLutIdx, 180);
  EXPECT_FALSE(GemDataService::GetDataModelFromId(""));
  EXPECT_FALSE(ButterflyDataService::GetDataModelFromId("butterfly_red"));
}

TEST_F(Catalogues, EveryShippedFlowerAndAppleIsFoundByEachOfItsNames) {
  struct Kind {
    std::string name;
    int cellValue;
  };
  for (const auto& [name, cellValue] : {Kind{"flower_rose", 210}, {"flower_daisy", 211}, {"flower_tulip", 212}}) {
    const auto flower = FlowerDataService::GetDataModelFromId(ToUpper(name));
    ASSERT_TRUE(flower) << name;
    // The id, icon and tile names are all the lower-case name, although the lookup above used
    // upper case.
    EXPECT_EQ(std::tuple(flower->guidReadable, flower->iconImgName, flower->tileImgName, flower->imageLutIdx),
              std::tuple(name, name, name, cellValue));
  }
  // Every kind that a crate's code can name, 220 to 224.
  for (const auto& [name, cellValue] : {Kind{"apple_red", 220},
                                        {"apple_green", 221},
                                        {"apple_yellow", 222},
                                        {"apple_orange", 223},
                                        {"apple_purple", 224}}) {
    const auto apple = AppleDataService::GetDataModelFromId(ToUpper(name));
    ASSERT_TRUE(apple) << name;
    EXPECT_EQ(std::tuple(apple->guidReadable, apple->iconImgName, apple->tileImgName, apple->imageLutIdx),
              std::tuple(name, name, name, cellValue));
    // A crate of type t releases the apples of value 220 + t, which its spawner finds at entry t.
    EXPECT_EQ(AppleDataService::GetAllDataModels().at(apple->appleCrateType), apple);
    // For example, apple_yellow has value 222, so its crate type is 2 and it must stand at entry 2
    // of the list.
    EXPECT_EQ(apple->appleCrateType, cellValue - 220);
    EXPECT_TRUE(Sprite::Exists("apples/" + name + "_spin_4")) << name;
  }
  // A butterfly of a server's record is a shipped kind, with its cell value.
  for (int i = 0; i < 4; ++i) {
    const auto record = GameServerButterflyDataModel::From(fmt::format("butterfly-{}", i));
    const auto butterfly = ButterflyDataService::GetDataModelFromId(record.guid);
    ASSERT_TRUE(butterfly) << i;
    EXPECT_EQ(butterfly->imageLutIdx, record.imageLutIdx);
  }
  // A bare prefix is no id: the lookup needs the whole name.
  EXPECT_FALSE(FlowerDataService::GetDataModelFromId("flower"));
  EXPECT_FALSE(AppleDataService::GetDataModelFromId("apple_score"));
}

}  // namespace
}  // namespace Testing

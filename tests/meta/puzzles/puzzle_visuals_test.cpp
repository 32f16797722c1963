/*
 * Checks that rarity names lead to the right sounds and colours. The fixture loads the puzzle and
 * chest tables into the shared visual database, and the queries then look entries up there by
 * name.
 */
#include "meta/puzzles/puzzle_visuals.h"

#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

struct PuzzleVisualsTest : Testing::AppTest {
  // Has to run before the first query, since the lookups search what is registered here.
  PuzzleVisualsTest() {
    auto& databases = VisualDatabaseAssetManager::Instance().visualDatabase;
    databases.push_back(IQPuzzleVisualDatabases::LoadPuzzleRarities());
    databases.push_back(IQPuzzleVisualDatabases::LoadGachaRarities());
  }
};

TEST_F(PuzzleVisualsTest, EachPuzzleRarityHasItsLandingSoundAndEachChestRarityItsColours) {
  for (const char* rarity : {"common", "rare", "legendary", "grand_prize"}) {
    const auto sound = GetSoundForRarityQry::Execute(rarity);
    ASSERT_TRUE(sound) << rarity;
    // The entry was found above; this checks that it also holds a sound.
    EXPECT_TRUE(*sound) << rarity;
  }
  EXPECT_NE(GetSoundForRarityQry::Execute("common")->Name(), GetSoundForRarityQry::Execute("legendary")->Name());
  EXPECT_FALSE(GetSoundForRarityQry::Execute("wooden")) << "a chest's rarity is no puzzle's";
  EXPECT_FALSE(GetSoundForRarityQry::Execute(""));

  const auto gold =
      GetVisualDataQry::Execute<IQPuzzleGachaRarityVisualDataModel>(IQPuzzleVisualDatabases::GachaRarity, "gold");
  ASSERT_TRUE(gold);
  EXPECT_NE(gold->baseColor, gold->shadowColor);
}

}  // namespace
}  // namespace Kestrel

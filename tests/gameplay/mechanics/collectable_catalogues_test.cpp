#include "gameplay/mechanics/collectable_catalogues.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

using Catalogues = AppTest;

TEST_F(Catalogues, TheShippedCollectablesAreFoundByGuidOrIconInAnyCase) {
  for (int i = 0; i < 8; ++i) {
    const std::string name = std::array{"blue", "green", "violet", "yellow", "orange", "indigo", "red", "gold"}[i];
    const auto gem = GemDataService::GetDataModelFromSpriteName("GEM_" + name);
    ASSERT_TRUE(gem) << name;
    EXPECT_EQ(gem->imageLutIdx, 20 + i);
    EXPECT_EQ(GemDataService::GetDataModelFromId("gem_" + name), gem);
  }
  EXPECT_EQ(BalloonDataService::GetDataModelFromId("balloon_violet")->imageLutIdx, 140);
  EXPECT_EQ(BalloonDataService::GetDataModelFromSpriteName("Balloon_Red")->imageLutIdx, 100);
  EXPECT_EQ(ButterflyDataService::GetDataModelFromId("butterfly_green")->imageLutIdx, 180);
  EXPECT_FALSE(GemDataService::GetDataModelFromId(""));
  EXPECT_FALSE(ButterflyDataService::GetDataModelFromId("butterfly_red"));
}

}  // namespace
}  // namespace Testing

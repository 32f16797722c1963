#include "shared/data/config_providers.h"

#include "engine/io/resources.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

using ConfigProvidersTest = Testing::AppTest;
using Testing::UseRemoteConfig;

TEST_F(ConfigProvidersTest, AnUpdateGivesANewRecordAndLeavesTheOldOne) {
  Resources::Override("RemoteConfig", std::nullopt);
  const auto before = CurrentConfig<GameConfig>();
  EXPECT_TRUE(Logged("Remote config not found by key: gameConfig; Return default value."));
  EXPECT_EQ(CurrentConfig<GameConfig>(), before);

  UseRemoteConfig(R"({"gameConfig": {"hoverCanvasGroupAlpha": 0.25, "gemSpawnPercentage": 0}})");
  EXPECT_EQ(CurrentConfig<GameConfig>()->hoverPreviewAlpha, 0.25f);
  EXPECT_EQ(CurrentConfig<GameConfig>()->gemSpawnPercentage, 0.9f);
  EXPECT_EQ(before->hoverPreviewAlpha, 0.5f);

  UseRemoteConfig(R"({"gameConfig": {"shapeScaleInBank": 1, "hoverCanvasGroupAlpha": []}})");
  EXPECT_EQ(CurrentConfig<GameConfig>()->shapeScaleInBank, 0.5f);
  expectedFaults = 1;
}

TEST_F(ConfigProvidersTest, RemoteReviveRulesReplaceTheBuiltInOnesWhole) {
  UseRemoteConfig(R"({"classicConfig": {}, "journeyConfig": {"reviveConfig": null}})");
  EXPECT_EQ(CurrentConfig<ClassicConfig>()->reviveConfig.maxRevive, 1);
  EXPECT_FALSE(CurrentConfig<JourneyConfig>()->reviveConfig.minimumTargetObjectivePercentageForReviveIncZero);

  UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"minimumScoreForRevive": 9}},
                      "journeyConfig": {"reviveConfig": {"minimumScoreForRevive": 9, "maxRevive": 2}}})");
  const ReviveConfig classic = CurrentConfig<ClassicConfig>()->reviveConfig,
                     journey = CurrentConfig<JourneyConfig>()->reviveConfig;
  EXPECT_FALSE(classic.enabled);
  EXPECT_EQ(classic.minimumScoreForRevive, 9);
  EXPECT_TRUE(classic.minimumTargetObjectivePercentageForReviveIncZero);
  EXPECT_EQ(journey.minimumScoreForRevive, 0);
  EXPECT_EQ(journey.maxRevive, 2);
}

}  // namespace
}  // namespace Kestrel

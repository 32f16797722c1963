/*
 * Checks how CurrentConfig turns the remote JSON into typed records, and how long each record
 * lives. A test first sets the remote text, through UseRemoteConfig or by overriding the
 * RemoteConfig resource with nothing, then reads records and compares their fields. Records are
 * built when they are asked for, not when the text changes, so a test that counts log lines has to
 * read between its updates. All providers share the one text, and a new text replaces the last one
 * whole.
 */
#include "shared/data/config_providers.h"

#include "engine/io/resources.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

using ConfigProvidersTest = Testing::AppTest;
using Testing::UseRemoteConfig;

// Whoever holds a record keeps its values when an update arrives; only a new call to CurrentConfig
// sees the change.
TEST_F(ConfigProvidersTest, AnUpdateGivesANewRecordAndLeavesTheOldOne) {
  Resources::Override("RemoteConfig", std::nullopt);
  const auto before = CurrentConfig<GameConfig>();
  EXPECT_TRUE(Logged("Remote config not found by key: gameConfig; Return default value."));
  // This compares the pointers, so the second read must give the very record of the first, not an
  // equal copy.
  EXPECT_EQ(CurrentConfig<GameConfig>(), before);

  // hoverCanvasGroupAlpha is the JSON name of hoverPreviewAlpha and is taken as given, but a
  // gemSpawnPercentage of 0 comes out as the default 0.9.
  UseRemoteConfig(R"({"gameConfig": {"hoverCanvasGroupAlpha": 0.25, "gemSpawnPercentage": 0}})");
  EXPECT_EQ(CurrentConfig<GameConfig>()->hoverPreviewAlpha, 0.25f);
  EXPECT_EQ(CurrentConfig<GameConfig>()->gemSpawnPercentage, 0.9f);
  EXPECT_EQ(before->hoverPreviewAlpha, 0.5f);

  // One member of the wrong kind spoils the whole record: the list given for the alpha also costs
  // the valid scale of 1, and the default 0.5 is served.
  UseRemoteConfig(R"({"gameConfig": {"shapeScaleInBank": 1, "hoverCanvasGroupAlpha": []}})");
  EXPECT_EQ(CurrentConfig<GameConfig>()->shapeScaleInBank, 0.5f);
  expectedFaults = 1;
}

TEST_F(ConfigProvidersTest, WithoutItsKeyAProviderServesTheDefaultsAndRebuildsOnlyWhenAsked) {
  Resources::Override("RemoteConfig", std::nullopt);
  // The count matches whole lines, so the text needs its prefix here, unlike the text given to
  // Logged.
  const auto timesLogged = [this] {
    return std::ranges::count(log, "[JQ] Remote config not found by key: gameConfig; Return default value.");
  };
  // The first read builds the record and logs; the bare read after it must find the record built,
  // so two reads log once.
  const GameConfig config = *CurrentConfig<GameConfig>();
  CurrentConfig<GameConfig>();
  EXPECT_EQ(timesLogged(), 1);
  EXPECT_EQ(std::tuple(config.unplaceableShapesCanBeDragged, config.shapesShouldHaveRandomColors,
                       config.shapeScaleInBank, config.showScorePopupOnScoresGreaterThan,
                       config.delayAfterNoPlaceableShapes, config.hoverPreviewAlpha),
            std::tuple(true, true, 0.5f, 1, 1.f, 0.5f));
  EXPECT_EQ(std::tuple(config.unplaceableShapeAlpha, config.gemSpawnPercentage, config.shapeBankSpawnDelay,
                       config.cantBePlacedColor, config.shapePadding, config.maxDragOffset),
            std::tuple(0.5f, 0.9f, 0.1f, kWhite, Vec2(288, 400), Vec2(0, 1000)));

  UseRemoteConfig("{}");
  EXPECT_EQ(timesLogged(), 1) << "An update alone builds nothing";
  CurrentConfig<GameConfig>();
  EXPECT_EQ(timesLogged(), 2);

  // Unknown members such as "extra" are passed over and members left out keep their defaults. The
  // key is there this time, so the count stays at 2.
  UseRemoteConfig(R"({"gameConfig": {"delayAfterNoPlaceableShapes": 2.5, "extra": 1}})");
  EXPECT_EQ(CurrentConfig<GameConfig>()->delayAfterNoPlaceableShapes, 2.5f);
  EXPECT_EQ(CurrentConfig<GameConfig>()->showScorePopupOnScoresGreaterThan, 1);
  EXPECT_EQ(timesLogged(), 2);
}

// All the keys stand in one text, so a provider that read its neighbour's key would show a wrong
// value.
TEST_F(ConfigProvidersTest, EachRemoteRecordIsReadFromItsOwnKey) {
  UseRemoteConfig(R"({"classicConfig": {"showTopScorePopupOnStart": true}, "journeyConfig": {"enabled": true},
      "scoreConfig": {"alternateScoreConfig": {"lineClearRewards": [1]}},
      "scoreStreakMechanic": {"streakEnabledAfterClears": 9}, "effectsConfig": {"screenTapFeedbackEnabled": true},
      "onboarding": {"modeAfterTutorial": "classic"}, "shapeScaleInBankConfig": {"bigBannerScale": 0.25},
      "gameConfig": {"shapeScaleInBank": 0.75}, "boardClearConfig": {"enabledInGameModes": ["Journey"]},
      "reviewUsConfig": {"showSystemRatePopupIfStarsGreaterOrEqualTo": 3}, "hapticConfig": {"enabled": false}})");
  EXPECT_TRUE(CurrentConfig<ClassicConfig>()->showTopScorePopupOnStart);
  EXPECT_TRUE(CurrentConfig<JourneyConfig>()->enabled);
  EXPECT_EQ(CurrentConfig<ScoreConfig>()->alternateScoreConfig.lineClearRewards, std::vector{1});
  EXPECT_EQ(CurrentConfig<ScoreStreakConfig>()->streakEnabledAfterClears, 9);
  EXPECT_TRUE(CurrentConfig<EffectsConfig>()->screenTapFeedbackEnabled);
  EXPECT_EQ(CurrentConfig<OnboardingConfig>()->modeAfterTutorial, "classic");
  EXPECT_EQ(CurrentConfig<ShapeScaleConfig>()->bigBannerScale, 0.25f);
  EXPECT_EQ(CurrentConfig<GameConfig>()->shapeScaleInBank, 0.75f);
  EXPECT_EQ(CurrentConfig<BoardClearConfig>()->enabledInGameModes, std::vector<std::string>{"Journey"});
  EXPECT_EQ(CurrentConfig<ReviewUsConfig>()->showSystemRatePopupIfStarsGreaterOrEqualTo, 3);
  EXPECT_FALSE(CurrentConfig<HapticConfig>()->enabled);
  EXPECT_FALSE(Logged("Remote config not found"));

  // The built-in ones never change.
  const auto multiplier = CurrentConfig<MultiplierConfig>();
  const auto scroll = CurrentConfig<SnappingScrollConfig>();
  // The text does have a multiplierConfig, yet the same pointer must come back.
  UseRemoteConfig(R"({"multiplierConfig": {"enabled": true}})");
  EXPECT_EQ(CurrentConfig<MultiplierConfig>(), multiplier);
  EXPECT_EQ(CurrentConfig<SnappingScrollConfig>(), scroll);
}

TEST_F(ConfigProvidersTest, RemoteReviveRulesReplaceTheBuiltInOnesWhole) {
  // A reviveConfig that is left out and one that is null both keep the mode's built-in rules.
  UseRemoteConfig(R"({"classicConfig": {}, "journeyConfig": {"reviveConfig": null}})");
  EXPECT_EQ(CurrentConfig<ClassicConfig>()->reviveConfig.maxRevive, 1);
  EXPECT_FALSE(CurrentConfig<JourneyConfig>()->reviveConfig.minimumTargetObjectivePercentageForReviveIncZero);

  UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"minimumScoreForRevive": 9}},
                      "journeyConfig": {"reviveConfig": {"minimumScoreForRevive": 9, "maxRevive": 2}}})");
  const ReviveConfig classic = CurrentConfig<ClassicConfig>()->reviveConfig,
                     journey = CurrentConfig<JourneyConfig>()->reviveConfig;
  // Given rules start from the type's own defaults and are not laid over the built-in ones, so
  // what the text leaves out is not carried over.
  EXPECT_FALSE(classic.enabled);
  EXPECT_EQ(classic.minimumScoreForRevive, 9);
  EXPECT_TRUE(classic.minimumTargetObjectivePercentageForReviveIncZero);
  // Journey takes maxRevive from the text but holds its minimum score at 0, although the text says
  // 9.
  EXPECT_EQ(journey.minimumScoreForRevive, 0);
  EXPECT_EQ(journey.maxRevive, 2);
}

}  // namespace
}  // namespace Kestrel

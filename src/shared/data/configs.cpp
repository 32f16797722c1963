/*
 * Lists, for each configuration, the fields that JSON may set; a member left out of its list keeps
 * its built-in value. Some records also correct themselves after their fields are visited, and the
 * FTUE list is filled in by its constructor.
 */
#include "shared/data/configs.h"

namespace Kestrel {

void GameConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, unplaceableShapesCanBeDragged, shapesShouldHaveRandomColors, shapeScaleInBank,
              showScorePopupOnScoresGreaterThan, delayAfterNoPlaceableShapes);
  // Named by hand because the key differs from the member's name.
  m("hoverCanvasGroupAlpha", hoverPreviewAlpha);
}

void ReviveConfig::Members(JsonMembers& m) {
  // Starting from defaults stops the owner's built-in values from showing through. ClassicConfig
  // has enabled true and maxRevive 1, but a revive object with only maxRevive 3 ends with enabled
  // false and maxRevive 3. Writing must skip this, or it would wipe the record.
  if (m.Reading()) *this = {.minimumTargetObjectivePercentageForReviveIncZero = true};
  JSON_FIELDS(m, enabled, maxRevive, minimumTargetObjectivePercentageForRevive, showReviveCountToPlay,
              revivePerfectFitBanks, reviveTerminatorIgnoreBanks, minimumScoreForRevive);
}

void ClassicConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, showTopScorePopupOnStart, enableBlockTransitionIntro, reviveConfig);
}

void JourneyConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, enabled, enableBlockTransitionIntro);
  std::optional revive = reviveConfig;
  m("reviveConfig", revive);
  if (!m.Reading()) return;
  // If the optional comes back empty, revives are off and
  // minimumTargetObjectivePercentageForReviveIncZero is false, unlike in the built-in value.
  reviveConfig = revive.value_or(ReviveConfig());
  // Journey ignores a score minimum that was read: 500 becomes 0.
  reviveConfig.minimumScoreForRevive = 0;
}

void ScoreConfigValues::Members(JsonMembers& m) { JSON_FIELDS(m, lineClearRewards); }
void ScoreConfig::Members(JsonMembers& m) { JSON_FIELDS(m, alternateScoreConfig); }

void ScoreStreakConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, streakEnabledAfterClears, resetStreakAfterNonClearPlacements,
              postFullClearResetStreakAfterNonClearPlacements, disableStreakMultiplierCap,
              pointsNumberPopupShowsClearScoreOnly);
}

void EffectsConfig::Members(JsonMembers& m) { JSON_FIELDS(m, screenTapFeedbackEnabled); }

void OnboardingConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, modeAfterTutorial, enableJourneySurfacing, showJourneyPopupAfterClassicStartCount);
}

void ShapeScaleConfig::Members(JsonMembers& m) { JSON_FIELDS(m, bigBannerScale); }
void BoardClearConfig::Members(JsonMembers& m) { JSON_FIELDS(m, enabledInGameModes, enabledInGoalTypes); }

void ReviewUsConfig::Members(JsonMembers& m) {
  JSON_FIELDS(m, showSystemRatePopupIfStarsGreaterOrEqualTo);
  // A negative value becomes 4, not the built-in 5; 0 is kept.
  if (showSystemRatePopupIfStarsGreaterOrEqualTo < 0) showSystemRatePopupIfStarsGreaterOrEqualTo = 4;
}

void HapticConfig::Members(JsonMembers& m) { JSON_FIELDS(m, enabled); }

FtueVideoConfig::FtueVideoConfig() {
  // Bundle and term are given separately because their plurals follow no single rule: "apple" goes
  // with "ftue-apples" and "Apples", but "box" with "ftue-boxes" and "Box".
  const auto add = [&](const char* mechanic, const char* bundle, const char* term) {
    configs.push_back({mechanic, bundle, fmt::format("Ftue/Mechanics/{}/Title", term),
                       fmt::format("Ftue/Mechanics/{}/Description", term)});
  };
  add("butterfly", "ftue-butterflies", "Butterfly");
  add("balloon", "ftue-balloons", "Balloon");
  add("box", "ftue-boxes", "Box");
  add("flower", "ftue-flowers", "Flower");
  add("fireworks", "ftue-fireworks", "Fireworks");
  add("apple", "ftue-apples", "Apples");
}

}  // namespace Kestrel

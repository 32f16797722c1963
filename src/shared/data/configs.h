// The game's run-time configurations, with their built-in values. The members marked "remote" can be set by the remote
// configuration; all others are fixed. Read them through config_providers.h.
#pragma once

#include "prelude.h"
#include "shared/data/mechanic_configs.h"
#include "shared/data/presentation.h"

namespace Kestrel {

struct GameConfig {
  float unplaceableShapeAlpha = 0.5f;
  bool unplaceableShapesCanBeDragged = true;  // Remote.
  float gemSpawnPercentage = 0.9f;
  bool shapesShouldHaveRandomColors = true;  // Remote.
  float shapeScaleInBank = 0.5f;             // Remote.
  float shapeBankSpawnDelay = 0.1f;
  Vec2 dragOffset{0, 16};  // Of a held shape's bottom edge from the pointer, which hides far less than a thumb.
  Color cantBePlacedColor{1, 1, 1, 1};
  Vec2 shapePadding{288, 400};
  int showScorePopupOnScoresGreaterThan = 1;  // Remote. A move that scores exactly this much shows it too.
  bool useMaxDragOffset = false;              // Lets the offset grow with the height, which saves a thumb its travel.
  float delayAfterNoPlaceableShapes = 1;      // Remote.
  float hoverPreviewAlpha = 0.5f;             // Remote.
  Vec2 maxDragOffset{0, 1000};

  void Members(JsonMembers& m);
};

struct ReviveConfig {
  bool enabled = false;
  int maxRevive = 0;
  bool showReviveCountToPlay = false;
  float minimumScoreForRevive = 0;
  float minimumTargetObjectivePercentageForRevive = 0;
  bool minimumTargetObjectivePercentageForReviveIncZero = false;  // Fixed; all the others are remote.
  int reviveTerminatorIgnoreBanks = 0;
  int revivePerfectFitBanks = 0;

  void Members(JsonMembers& m);
};

struct ClassicConfig {
  bool showTopScorePopupOnStart = false;                       // Remote.
  bool enableBlockTransitionIntro = true;                      // Remote.
  ReviveConfig reviveConfig{.enabled = true, .maxRevive = 1};  // Remote, and replaced whole.
  float noSpaceLeftDuration = 0.75f;

  void Members(JsonMembers& m);
};

struct JourneyConfig {
  bool enabled = false;                                                                 // Remote.
  bool enableBlockTransitionIntro = false;                                              // Remote.
  ReviveConfig reviveConfig{.minimumTargetObjectivePercentageForReviveIncZero = true};  // Remote.
  bool exitJourneyWhenGainingReward = true;

  void Members(JsonMembers& m);
};

struct ScoreConfigValues {
  std::vector<int> lineClearRewards{10, 20, 60, 100, 150, 250};  // Remote; by lines cleared. It may be empty.

  void Members(JsonMembers& m);
};

struct ScoreConfig {
  ScoreConfigValues alternateScoreConfig;

  void Members(JsonMembers& m);
};

// All remote.
struct ScoreStreakConfig {
  int streakEnabledAfterClears = 2;
  int resetStreakAfterNonClearPlacements = 3;
  int postFullClearResetStreakAfterNonClearPlacements = 7;
  bool disableStreakMultiplierCap = false;
  bool pointsNumberPopupShowsClearScoreOnly = false;

  void Members(JsonMembers& m);
};

// These come with the mechanics' own configuration file, and are used as they are read.
using CurtainInteractionConfig = GSCurtainInteractionConfigDTO;
using MechanicsConfig = GSMechanicsConfigDTO;

struct EffectsConfig {
  bool cameraShakeEnabled = true;
  int cameraShakeEnabledAfterClears = 3;
  bool screenTapFeedbackEnabled = false;  // Remote.
  bool shapeDropEffectEnabled = false;
  float hitStopDuration = 0.2f;
  float hitStopTimeScale = 0;

  void Members(JsonMembers& m);
};

struct OnboardingConfig {
  std::string modeAfterTutorial = "journey";       // Remote.
  bool enableJourneySurfacing = false;             // Remote.
  int showJourneyPopupAfterClassicStartCount = 4;  // Remote.
  bool hideUnplaceableShapes = true;
  bool enableBlockTransitionIntro = false;
  int showNotificationBadgeAfterJourneyGames = 4;
  int showNotificationBadgeAfterClassicGames = 2;
  bool progressKeptFromTutorialIntoJourney = false;
  bool showGoalPopupOnFirstGame = false;

  void Members(JsonMembers& m);
};

struct ShapeScaleConfig {
  float defaultScale = 0.5f;
  float bigBannerScale = 0.4f;  // Remote.

  void Members(JsonMembers& m);
};

struct BoardClearConfig {
  bool enabled = true;
  int scoreMultiplier = 0;
  int scorePerBoardClear = 300;
  int minBrc = 1;  // The lowest bank refresh count at which a clear counts.
  bool showComboTextDuringClear = true;
  std::vector<std::string> enabledInGameModes{"Classic", "Journey"};                      // Remote.
  std::vector<std::string> enabledInGoalTypes{"Gems", "Score", "Balloons", "Fireworks"};  // Remote.

  void Members(JsonMembers& m);
};

struct ReviewUsConfig {
  bool showReviewButtonInSettings = false;
  int startingStarRating = 0;
  int sendSupportIfStarsLessOrEqualTo = 2;
  std::vector<int> showReviewUsPopupAfterJourneyLevels{4,   10,  20,  35,  50,   70,   95,   120,  160,  210,
                                                       270, 360, 590, 750, 1000, 1300, 1690, 2050, 2550, 3000};
  int showReviewUsPopupAfterClassicGames = 3;
  std::vector<int> showReviewUsPopupAppStarts;
  int minutesBetweenReviewUsPopups = 720;
  int showSystemRatePopupIfStarsGreaterOrEqualTo = 5;  // Remote.

  void Members(JsonMembers& m);
};

struct Vibration {
  int durationMs;
  float scale;
};

// The app counts as an Android one everywhere, so these are the values for that platform.
struct HapticConfigValues {
  Vibration standard{7, 0.35f}, clearPreview{10, 0.3f}, bigThump{30, 0.3f};
};

struct HapticConfig {
  bool enabled = true;  // Remote.
  HapticConfigValues configValues;

  void Members(JsonMembers& m);
};

struct SnappingScrollConfig {
  bool enabled = true;
  int maxMagnitudeForSnap = 1250;
  float snapSpeed = 10;
};

struct FtueVideoConfig {
  FtueVideoConfig();

  bool enabled = false;
  std::string version = "FTUE video 1.0";
  int loopsBeforeAutoClose = 3;
  std::vector<FtueConfig> configs;
};

}  // namespace Kestrel

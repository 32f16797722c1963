// What the rest of the game asks about the current journey, without touching the journey's states. Each answers null,
// empty or false while there is no current journey.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "meta/journey/core/journey_files.h"
#include "prelude.h"

namespace Kestrel {

// Where the app stands, as the choice of a journey reads it.
struct AppStateForJourney {
  bool IsInMainMenu = false, IsInGame = false, IsInSplashScreen = false, IsInAssetsLoading = false;
  int CurrentSagaJourneyId = -1, CurrentSagaSeqIdx = -1, JourneysCompletedCount = 0, AppStartCount = 0,
      SagaJourneysCount = 0;
  bool FirstStartup = false, HasJourneyProgression = false;
  GameModes GameMode = GameModes::None;
  // From the player's saga place on; empty when no list of journeys is in force.
  std::optional<ActivationEventList> SagaJourneys;
};

struct GetCurrentJourneyQry {
  static std::shared_ptr<GameServerBaseEventDataModel> Execute();
};
struct JourneyHasBeenLoadedQry {
  static bool Execute();
};
struct GetCurrentEventIdQry {
  static std::optional<int> Execute();
};
// "Activation-7" for activation journey 7; empty for any other.
struct GetCurrentEventGuidQry {
  static std::optional<std::string> Execute();
};
// The levels file's version, from the current journey's reference to it.
struct GetCurrentLevelBankIdQry {
  static std::optional<int> Execute();
};
struct GetJourneyTitleTranslationKeyQry {
  static std::optional<std::string> Execute(int journeyId);
};
// Only an activation journey that was started has these.
struct GetCurrentStartDateQry {
  static std::optional<DateTime> Execute();
};
struct GetCurrentEndDateQry {
  static std::optional<DateTime> Execute();
};
// Whether the player has not yet been told of the current journey.
struct IsNewJourneyQry {
  static bool Execute();
};
struct GetCurrentAppStateForJourneyQry {
  static AppStateForJourney Execute();
};
// The next place of the saga that the server offers, even when places are skipped.
struct GetNextSagaJourneyQry {
  static ActivationEventPtr Execute();
};
// The main bundle of the saga's entry for the current journey.
struct GetCurrentJourneyAssetBundleIDQry {
  static std::string Execute();
};

}  // namespace Kestrel

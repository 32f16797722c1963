// What the start-up asks of the journey.
#pragma once

#include "app/startup/download_state.h"
#include "prelude.h"

namespace Kestrel {

// TODO(journey): there is no journey yet, so none is ever chosen, loading or completed.

enum class JourneyLoadingStates { None };
ENUM_NAMES(JourneyLoadingStates, None)

struct JourneyGameServerState : StaticState<JourneyGameServerState> {
  static void CheckAndSetNextJourneyOffline() {}

  JourneyLoadingStates CurrentJourneyLoadingState = JourneyLoadingStates::None;
};

struct SagaState {
  static bool HasAnyCompletedJourney() { return false; }
};

struct LoadJourneyLevelsCmd {
  // With nothing to load, the loading screen has nothing to wait for.
  static void ExecuteOffline() {
    using namespace AssetBundleConsts;
    for (const char* key : {JourneyJsonLevels, JourneyAssetBundle, JourneyRewardsBundle})
      DownloadState::UpdateProgress(key, 1);
  }
};

struct InitActivationThenProgressionEventsCmd {
  static void Execute(const std::string& /*url*/) {}
};

struct ClearCurrentJourneyAndLoadNewJourneyCmd {
  static void Execute() {}
};

}  // namespace Kestrel

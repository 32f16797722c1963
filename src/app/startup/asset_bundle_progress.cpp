/*
 * Two coroutines run side by side from OnStart: one redraws the download progress each frame, the
 * other waits for content and then loads a scene. In the online routes they share
 * processDownloads_, which CheckProgress clears once the needed entry is complete or the time is
 * up, so that both loops end. The route is chosen once, at the start: offline first, then a
 * journey load already in progress, then a normal start. The offline route does its own waiting
 * and leaves the flag alone.
 */
#include "app/startup/asset_bundle_progress.h"

#include "gameplay/core/game_states.h"
#include "gameplay/session/mode_entry.h"
#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/sdk.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/lobby/tutorial/game_tutorial.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/network_state.h"
#include "shared/services/logger.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

using namespace AssetBundleConsts;

constexpr auto kContext = LogContext::AssetBundleProgressCtrl;

// Progress is a fraction, and an entry counts as finished from 1 upwards. ProgressLine shows a
// negative value as not started, so such an entry is not done either.
bool IsDone(const char* key) { return DownloadState::GetProgressForKey(key) >= 1; }
bool IsTutorialMode() { return GameStates::Get().GameMode() == GameModes::Tutorial; }

// The tests run in order, so each one relies on those before it: -1 gives NOT STARTED, 0.25 gives
// 25 %, and 1 gives DONE.
std::string ProgressLine(const std::string& key, float value) {
  if (value < 0) return fmt::format("<color=red>{} -> NOT STARTED</color>", key);
  if (value < 1) return fmt::format("<color=orange>{} -> {} %</color>", key, ToText(value * 100));
  if (value >= 1) return fmt::format("<color=green>{} -> DONE</color>", key);
  // Only a NaN gets here, because it fails all three comparisons above. The backslash in the text
  // keeps two question marks and the following "<" from being read as a trigraph.
  return fmt::format("<color=yellow>??? {} -> {} ??\?</color>", key, ToText(value));
}

std::string DownloadList() {
  // The first heading is left out while no download has an entry; the bundle section below always
  // has its heading, even with no ids to list.
  std::string list = DownloadState::GetProgressKvp().empty() ? "" : "Downloading Progress:\n";
  for (const auto& [key, value] : DownloadState::GetProgressKvp()) list += ProgressLine(key, value) + "\n";
  list += "\nAsset Bundle Progress:\n";
  for (const std::string& id : AssetBundleState::Get().AssetBundleIds)
    list += fmt::format("{} -> {} %\n", id, ToText(Corvane::SDK::AssetBundles().BundleProgress(id) * 100));
  return list;
}

}  // namespace

void AssetBundleProgressCtrl::OnStart() {
  const JourneyLoadingStates journeyLoading = JourneyLoadingState::Get().CurrentJourneyLoadingState;
  ZentrioLogger::Log(
      fmt::format("[JQ][AssetBundleProgressCtrl][Start][QAV-2531] -> OfflineMode: {}, CurrentJourneyLoadingState: {}",
                  ToText(IsOfflineQry::Execute()), journeyLoading));
  // Not awaited: the display loop runs alongside whichever route is started below.
  ShowProgress();
  if (IsOfflineQry::Execute()) {
    ZentrioLogger::Log("[Start][QAV-2531] -> Offline!!!", kContext);
    OfflineCheckTutorialCompleted();
  } else if (journeyLoading != JourneyLoadingStates::None) {
    CheckUpdateProgress();
  } else {
    CheckAppStartupProgress();
  }
}

Routine AssetBundleProgressCtrl::ShowProgress() {
  while (processDownloads_) {
    if (txtLoadingProgress) txtLoadingProgress->text = DownloadList();
    // Chosen anew each frame, so the bar changes its measure if the network state changes while it
    // is shown. Offline it follows the blocks atlas alone.
    const float target =
        IsOfflineQry::Execute() ? DownloadState::GetProgressForKey(BlocksAtlas) : DownloadState::GetTotalProgress();
    if (progressSlider && target > 0) {
      float& shown = progressSlider->fillAmount;
      // Moves towards the target by at most 0.2 a frame, in either direction. From 0 with a target
      // of 0.5 the fill goes 0.2, 0.4, 0.5. The target is capped at 1, and one of 0 or less leaves
      // the bar where it is.
      shown += std::clamp(std::min(target, 1.f) - shown, -MAX_PROGRESS_BAR_MOVEMENT, MAX_PROGRESS_BAR_MOVEMENT);
    }
    co_await NextFrame();
  }
  // Reached when CheckProgress clears the flag, also after a timeout, so the bar ends full
  // whatever was really loaded.
  if (progressSlider) progressSlider->fillAmount = 1;
}

void AssetBundleProgressCtrl::CheckProgress() {
  loadTime_ += Time::Get().delta;
  // The time limit is tested before the downloads, so a frame that reaches 7.5 seconds ends the
  // wait with an error in the log even if the content was completed in that same frame.
  if (loadTime_ >= MAX_LOAD_TIME) {
    ZentrioLogger::LogError(fmt::format("[JQ][AssetBundleProgressCtrl][CheckProgress][QAV-2669] _loadTime ({}) >= {}",
                                        loadTime_, MAX_LOAD_TIME));
    processDownloads_ = false;
    return;
  }
  const bool poorNetwork = IsOfflineQry::Execute() || GetIsSlowConnectionQry::Execute();
  // The tutorial needs only the blocks atlas on any network. Other modes need the journey levels,
  // but settle for the atlas when the app is offline or the connection is slow. Both conditions
  // are read again each frame, so a connection that turns slow can end the wait.
  if ((poorNetwork && IsDone(BlocksAtlas)) || IsDone(IsTutorialMode() ? BlocksAtlas : JourneyJsonLevels))
    processDownloads_ = false;
}

Routine AssetBundleProgressCtrl::WaitForDownloads() {
  // Gives up one frame before the first check, so the scene is not left within the call to OnStart
  // even if everything is already there.
  co_await NextFrame();
  while (processDownloads_) {
    CheckProgress();
    co_await NextFrame();
  }
}

Routine AssetBundleProgressCtrl::CheckAppStartupProgress() {
  ZentrioLogger::Log("[CheckAppStartupProgress][QAV-2669]", kContext);
  co_await WaitForDownloads();
  // Read after the wait, so the mode that counts is the one set by the time the downloads end.
  if (IsTutorialMode())
    ContinueToTutorial();
  else
    ContinueToNextScene();
}

Routine AssetBundleProgressCtrl::CheckUpdateProgress() {
  ZentrioLogger::Log("[CheckUpdateProgress][QAV-2669]", kContext);
  // Runs before the wait, so that the polling starts from the state this command leaves. This
  // route goes on to ContinueToNextScene without looking at the tutorial mode.
  ClearCurrentJourneyAndLoadNewJourneyCmd::Execute();
  co_await WaitForDownloads();
  ContinueToNextScene();
}

Routine AssetBundleProgressCtrl::OfflineCheckTutorialCompleted() {
  constexpr std::string_view kTag = "[JQ][AssetBundleProgressCtrl][OfflineCheckTutorialCompleted]";
  co_await NextFrame();
  const bool didCompleteTutorial = DidCompleteTutorialQry::Execute();
  ZentrioLogger::Log(fmt::format("{}[QAV-2531] -> didCompleteTutorial: {}, gameMode: {}", kTag,
                                 ToText(didCompleteTutorial), GameStates::Get().GameMode()));
  if (!didCompleteTutorial) {
    // The mode is set before the scene is requested, so the tutorial scene starts in it. No
    // download is waited for here.
    GameStates::Get().SetGameMode(GameModes::Tutorial);
    co_return ContinueToTutorial();
  }
  // A player with a completed journey goes on at once. An absent list is treated like an empty
  // one, and both lead to the wait below.
  if (!SagaState::GetCompletedJourneys().value_or(std::vector<SagaJourneyPtr>()).empty())
    co_return ContinueToNextScene();

  // Measured on the real clock, while CheckProgress adds up frame times; the two limits share a
  // length but not a counter.
  const double deadline = Time::Get().real + MAX_LOAD_TIME;
  const auto hasJourney = [] {
    return IsDone(JourneyAssetBundle) && IsDone(JourneyRewardsBundle) && IsDone(JourneyJsonLevels);
  };
  co_await Until([=] { return hasJourney() || Time::Get().real >= deadline; });
  // The wait ends for either reason, so the bundles are tested again to tell a timeout from
  // success. A timeout is only logged, and start-up goes on without the journey.
  if (!hasJourney()) {
    const auto progress = DownloadState::GetProgressForKey;
    ZentrioLogger::LogError(fmt::format(
        "{}[QAV-2669] -> Max Time waited. Break. journeyBundleProgress: {}, journeyRewardsBundleProgress: {}, "
        "journeyLevelsProgress: {}",
        kTag, progress(JourneyAssetBundle), progress(JourneyRewardsBundle), progress(JourneyJsonLevels)));
  }
  ContinueToNextScene();
}

void AssetBundleProgressCtrl::ContinueToTutorial() {
  if (loadSceneCtrl) loadSceneCtrl->LoadScene(tutorialSceneName);
}

void AssetBundleProgressCtrl::ContinueToNextScene() {
  if (!loadSceneCtrl) return;
  // Chest results still to be shown keep start-up in the main menu.
  if (!CanLoadStraightToGameplayQry::Execute() || IQPuzzleProgressionState::HasPendingGachaResults())
    return loadSceneCtrl->LoadScene(mainMenu);
  // Set first, because the next line reads the mode back. For a journey the current level is then
  // chosen before the gameplay scene is requested.
  GameStates::Get().SetGameMode(StraightToGameplayState::GameplayModeToLoad());
  if (GameStates::Get().GameMode() == GameModes::Journey) JourneyState::SetCurrentLevelFromLevelIdx();
  loadSceneCtrl->LoadScene(gameplaySceneName);
}

}  // namespace Kestrel

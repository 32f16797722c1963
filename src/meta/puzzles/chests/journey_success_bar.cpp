/*
 * Shows the chest progress bar on the success screen and signals when its filling has earned a
 * chest. OnStart runs the visibility check, whose outcome in gachaShown gates the later steps,
 * then sets the chest's look and the starting amounts, and finally listens for the end of the
 * tween. The animation is started separately through BeginBarAnimation.
 */
#include "meta/puzzles/chests/journey_success_bar.h"

#include "gameplay/core/game_states.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/puzzles/chests/chest_display.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/ui/gacha_progress_bar.h"
#include "shared/services/logger.h"
#include "shared/shell/widgets.h"

namespace Kestrel {

void IQPuzzleGachaJourneyGameSuccessCtrl::OnStart() {
  ZentrioLogger::Log(fmt::format("[JQ][QAV-2597][IQPuzzleGachaJourneyGameSuccessCtrl][Start] -> GameMode: {}",
                                 EnumName(GameStates::Get().GameMode())));
  // Cleared first because the configuration branch of ShouldShowContainer returns without writing
  // this flag.
  gachaShown = false;
  SetContainerActive(ShouldShowContainer());
  SetProgressBarProgress();
  if (progressBar) progressBar->onTweenCompleted.Subscribe(*this, [this] { OnProgressBarTweenComplete(); });
}

bool IQPuzzleGachaJourneyGameSuccessCtrl::ShouldShowContainer() {
  ZentrioLogger::Log("[QAV-2597][IQPuzzleGachaJourneyGameSuccessCtrl][ShouldShowContainer]");
  if (!GetShouldShowGachaProgressBarQry::Execute() || !GetJourneyLevelReachedForGachaProgressBarRevealQry::Execute())
    return gachaShown = false;
  const auto chests = GetIQPuzzleGachaConfigQry::Execute();
  // A config that forbids earning chests is logged the same way as an absent one.
  if (!chests || !chests->journeyGachaConfig || !chests->journeyGachaConfig->canObtainGacha) {
    ZentrioLogger::LogError(
        "[JQ][QAV-2597][IQPuzzleGachaJourneyGameSuccessCtrl][ShouldShowContainer] -> gachaConfig or something else is "
        "null");
    return false;
  }
  // Every piece within reach is won: nothing more to earn, which is no fault.
  if (GetAllLockedPuzzlePiecesQry::Execute(true).empty()) return gachaShown = false;
  return gachaShown = GetGachaProgressBarEnabledForGameModeQry::Execute(gameEndReason);
}

void IQPuzzleGachaJourneyGameSuccessCtrl::SetContainerActive(bool value) {
  if (gachaProgressBarContainer) gachaProgressBarContainer->SetActive(value);
}

void IQPuzzleGachaJourneyGameSuccessCtrl::SetProgressBarProgress() {
  ZentrioLogger::Log(fmt::format(
      "[JQ][QAV-2597][IQPuzzleGachaJourneyGameSuccessCtrl][SetProgressBarProgress] => gachaShown: {}, ", gachaShown));
  if (!gachaShown) return;
  const int level = SagaState::GetLevelIdx();
  const auto entry = GetGachaRewardScheduleContainerForJourneyLevelQry::Execute(level);
  // This comes before the guided chest is considered, so that chest also needs an active schedule
  // and an entry for the level.
  if (!GetActiveJourneyGachaScheduleQry::Execute() || !entry) return;
  // True means the guided chest has configured the display, and the schedule's rarity must not
  // overwrite it. The amounts below are set in both cases.
  if (!HandleFtueCrate()) {
    ConfigureChestDisplay(entry->gachaRarity);
    if (gachaParticleColorCtrl) gachaParticleColorCtrl->Configure(entry->gachaRarity);
    if (gachaProgressBarCtrl) gachaProgressBarCtrl->Configure(entry->gachaRarity, false);
  }
  const auto chests = GetIQPuzzleGachaConfigQry::Execute();
  if (!chests || !chests->journeyGachaConfig || !progressBar) return;
  progressBar->SetProgressTextEnabled(chests->journeyGachaConfig->gachaProgressBarTextEnabled);
  // These are the amounts before the animation: a Current of 3 and a Target of 5 show 3 of 5 until
  // BeginBarAnimation adds 1.
  if (const auto bar = GetJourneyGachaProgressionQry::Execute(level)) {
    progressBar->SetTargetAmount(bar->Target);
    progressBar->SetCurrentAmount(bar->Current);
  }
}

// Tests the same unlock value, enabled flag and forced results as GetGachaRewardsQry, so that the
// chest shown matches the forced draw. Change the two together.
bool IQPuzzleGachaJourneyGameSuccessCtrl::HandleFtueCrate() {
  const auto ftue = GetFtueConfigQry::Execute();
  if (!gachaShown || IQPuzzleProgressionState::PuzzleUnlockValue() != 0 || !ftue || !ftue->enabled ||
      !ftue->ftueFirstGachaForcedResults)
    return false;
  const IQPuzzleGachaResultsDataModel& forced = *ftue->ftueFirstGachaForcedResults;
  ConfigureChestDisplay(forced.gachaRarity);
  if (gachaParticleColorCtrl) gachaParticleColorCtrl->Configure(forced.gachaRarity);
  if (gachaProgressBarCtrl) gachaProgressBarCtrl->ConfigureTutorial(static_cast<int>(forced.piecesAwarded.size()));
  return true;
}

void IQPuzzleGachaJourneyGameSuccessCtrl::ConfigureChestDisplay(const std::string& rarity) {
  ZentrioLogger::Log("[JQ][QAV-2597][IQPuzzleGachaJourneyGameSuccessCtrl][ConfigureChestDisplay] -> rarity: " + rarity);
  if (gachaShown && chestDisplay) chestDisplay->ConfigureDisplay(rarity, true);
}

void IQPuzzleGachaJourneyGameSuccessCtrl::BeginBarAnimation() {
  if (gachaShown && progressBar) progressBar->AddProgress(1);
}

// A tween that ends without a pending chest stays silent, so the results have to be stored as
// pending before the bar finishes.
void IQPuzzleGachaJourneyGameSuccessCtrl::OnProgressBarTweenComplete() {
  if (gachaShown && IQPuzzleProgressionState::HasPendingGachaResults()) progressBarTweenCompleteGachaEarned.Raise();
}

}  // namespace Kestrel

/*
 * Fills in the chest badge and moves the score bar at a game's end.
 * ClassicGachaProgressBarCtrl::OnStart decides whether the containers show and stores the stage's
 * target and the score so far; TriggerProgressBarUpdate later adds the difference from that stored
 * score, so OnStart has to come first. Configure picks the rarity of the next chest, from the
 * guided first chest or from the schedule, and hands it to the tooltips, chest displays and
 * particle tints. Lists of handles go through ForEach, which skips the empty ones.
 */
#include "meta/puzzles/ui/gacha_progress_bar.h"

#include "gameplay/presentation/visual_databases.h"
#include "meta/puzzles/chests/chest_display.h"
#include "meta/puzzles/chests/gacha_earning.h"
#include "meta/puzzles/chests/gacha_rewards.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_visuals.h"
#include "shared/data/puzzle_visuals.h"
#include "shared/shell/widgets.h"

namespace Kestrel {
namespace {

template <class T, class F>
void ForEach(const std::vector<Handle<T>>& handles, F&& action) {
  for (const auto& handle : handles)
    if (handle) action(*handle);
}

}  // namespace

// With no text to write to, or a rarity that has no chest data, the button is made unpressable and
// the visuals stay as they were. Show makes it pressable again on a later call that succeeds.
void GachaProgressBarCtrl::Configure(const std::string& rarity, bool isTutorial) {
  if (!tooltipButton) return;
  const auto* chest = GetGachaDataModelFromRarityQry::Execute(rarity);
  if (!piecesRewardedText || !chest) {
    tooltipButton->interactable = false;
    return;
  }
  ShowTutorialVisuals(isTutorial);
  const int locked = static_cast<int>(GetAllLockedPuzzlePiecesQry::Execute(true).size());
  // A chest that gives 5 pieces while 3 are still locked shows 3.
  Show(std::min(locked, chest->rewardAmount));
}

void GachaProgressBarCtrl::ConfigureTutorial(int amount) {
  if (!tooltipButton) return;
  if (!piecesRewardedText) {
    tooltipButton->interactable = false;
    return;
  }
  const auto ftue = GetFtueConfigQry::Execute();
  // The tutorial visuals are the default: the chest shows instead only when a configuration exists
  // and asks for it.
  ShowTutorialVisuals(!(ftue && ftue->ftueProgressBarShowsChest));
  Show(amount);
}

void GachaProgressBarCtrl::Show(int amount) {
  tooltipButton->interactable = true;
  if (piecesRewardedText) piecesRewardedText->text = std::to_string(amount);
  // Configuring can happen repeatedly, but the press is hooked up only the first time. A second
  // handler would flip the tooltip twice for one press and leave it as it was.
  if (std::exchange(hooked_, true)) return;
  tooltipButton->OnClick(*this, [this] { OnTooltipButtonPressed(); });
}

// The two sets exclude each other: showing one hides the other.
void GachaProgressBarCtrl::ShowTutorialVisuals(bool tutorial) {
  ForEach(chestVisuals, [tutorial](Node& node) { node.SetActive(!tutorial); });
  ForEach(tutorialVisuals, [tutorial](Node& node) { node.SetActive(tutorial); });
}

// Replaces the number in the text while results are pending. Video pieces count only once their
// entry is marked rewarded: 3 awarded pieces and 2 video entries, one of them rewarded, read "x4".
void GachaProgressBarCtrl::OnEnable() {
  const auto pending = IQPuzzleProgressionState::PendingGachaResults();
  if (!pending || !piecesRewardedText) return;
  const auto rewarded =
      std::ranges::count_if(pending->rewardedVideoPieces, [](const auto& entry) { return entry.rewarded; });
  piecesRewardedText->text = fmt::format("x{}", pending->piecesAwarded.size() + rewarded);
}

void GachaProgressBarCtrl::OnTooltipButtonPressed() {
  tooltipActive_ = !tooltipActive_;
  // The running fade is stopped first, so that a quick second press doesn't leave two fades
  // pulling the same group in opposite directions.
  fade_.Kill();
  if (tooltipFadeGroup) fade_ = Tweens::Fade(*tooltipFadeGroup, tooltipActive_ ? 1.f : 0.f, fadeTime);
}

void GachaParticleSystemColorCtrl::Configure(const std::string& rarity) {
  const auto visual =
      GetVisualDataQry::Execute<IQPuzzleGachaRarityVisualDataModel>(IQPuzzleVisualDatabases::GachaRarity, rarity);
  if (!visual) return;
  // Pairs each list, by pointer so that the vectors aren't copied, with the colour it takes.
  for (const auto& [systems, colour] : {std::pair{&highlightColorParticleSystems, visual->highlightColor},
                                        std::pair{&baseColorParticleSystems, visual->baseColor},
                                        std::pair{&shadowColorParticleSystems, visual->shadowColor}})
    ForEach(*systems, [colour](SetParticleSystemColorsCtrl& particles) { particles.SetColors(colour); });
}

// Every condition has to hold. The bar stays hidden when chests can't be obtained, when no
// probability stage applies, when no locked piece is left to win, or when the bar is off for this
// end reason.
bool ClassicGachaProgressBarCtrl::ShouldShow() const {
  const auto chests = GetIQPuzzleGachaConfigQry::Execute();
  return GetShouldShowGachaProgressBarQry::Execute() && chests && chests->classicGachaConfig &&
         chests->classicGachaConfig->canObtainGacha && GetClassicGachaCurrentProbabilityContainerQry::Execute() &&
         !GetAllLockedPuzzlePiecesQry::Execute(true).empty() &&
         GetGachaProgressBarEnabledForGameModeQry::Execute(gameEndReason);
}

void ClassicGachaProgressBarCtrl::SetContainersActive(bool active) {
  ForEach(gachaProgressBarContainer, [active](Node& node) { node.SetActive(active); });
}

void ClassicGachaProgressBarCtrl::OnStart() {
  // Set before the early returns below, so the containers are shown or hidden even when there is
  // no bar to fill.
  SetContainersActive(ShouldShow());
  if (progressBar.empty()) return;
  const auto chests = GetIQPuzzleGachaConfigQry::Execute();
  const bool text = chests && chests->classicGachaConfig && chests->classicGachaConfig->gachaProgressBarTextEnabled;
  const auto stage = GetClassicGachaCurrentProbabilityContainerQry::Execute();
  if (!stage) return;
  targetScore_ = stage->maxCumulativeScore;
  initialScore_ = IQPuzzleProgressionState::CumulativeScoreSinceLastClassicGachaReceived();
  ForEach(progressBar, [this, text](ProgressBarCtrl& bar) {
    bar.SetProgressTextEnabled(text);
    bar.SetTargetAmount(targetScore_);
    bar.SetCurrentAmount(initialScore_);
  });
}

void ClassicGachaProgressBarCtrl::Configure() {
  const auto chests = GetIQPuzzleGachaConfigQry::Execute();
  if (!chests || !chests->classicGachaConfig) return;
  if (!chests->classicGachaConfig->canObtainGacha) return SetContainersActive(false);

  const auto ftue = GetFtueConfigQry::Execute();
  std::string rarity;
  // The guided chest applies only while the unlock value is below 1, guidance is enabled and
  // forced results are configured. In all other cases the number of classic chests received so far
  // selects the entry in the active schedule.
  if (IQPuzzleProgressionState::PuzzleUnlockValue() < 1 && ftue && ftue->enabled && ftue->ftueFirstGachaForcedResults) {
    rarity = ftue->ftueFirstGachaForcedResults->gachaRarity;
    const int pieces = static_cast<int>(ftue->ftueFirstGachaForcedResults->piecesAwarded.size());
    ForEach(gachaProgressBarCtrl, [pieces](GachaProgressBarCtrl& bar) { bar.ConfigureTutorial(pieces); });
  } else {
    const auto schedule = GetActiveClassicGachaScheduleQry::Execute();
    // Leaving here, or at the missing entry below, keeps the badge, displays and tints as they
    // were.
    if (!schedule || schedule->rewardSchedule.empty()) return;
    const auto entry = GetGachaRewardScheduleContainerForClassicGachaReceivedQry::Execute(
        IQPuzzleProgressionState::TotalClassicGachaReceived(), *schedule);
    if (!entry) return;
    rarity = entry->gachaRarity;
    ForEach(gachaProgressBarCtrl, [&rarity](GachaProgressBarCtrl& bar) { bar.Configure(rarity, false); });
  }
  ForEach(chestDisplay, [&rarity](ChestDisplayCtrl& display) { display.ConfigureDisplay(rarity, true); });
  ForEach(gachaParticleColorCtrl, [&rarity](GachaParticleSystemColorCtrl& tint) { tint.Configure(rarity); });
}

void ClassicGachaProgressBarCtrl::TriggerProgressBarUpdate() {
  // Once a chest is earned, the running score no longer describes this bar, so the stored target
  // serves as its end. With a start of 60 and a target of 100, a pending chest adds 40; with none
  // pending and a score of 85, the bar gains 25.
  const int end = IQPuzzleProgressionState::HasPendingGachaResults()
                      ? targetScore_
                      : IQPuzzleProgressionState::CumulativeScoreSinceLastClassicGachaReceived();
  ForEach(progressBar, [this, end](ProgressBarCtrl& bar) { bar.AddProgress(end - initialScore_); });
}

void ClassicGachaProgressBarCtrl::OnDestroy() {
  ForEach(chestDisplay, [](ChestDisplayCtrl& display) { display.Dispose(); });
}

}  // namespace Kestrel

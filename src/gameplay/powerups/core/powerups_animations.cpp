/*
 * Two controllers react to events and fly icons to the power-up buttons, finding looks and targets
 * through the two helpers at the top. For unlocks, control passes from ShowUnlockPopups through
 * OpenPopup and RunPopup to WaitAndFly, and comes back when the icon's landing completes a
 * CompletionSource that the loop awaits. For a video's grant, OnRewardPowerupAdded works out how
 * many icons to send and SpawnIndicators staggers them. Both paths raise
 * PowerupIndicatorLandedAtHud on a landing, with a flag that tells the button whether to count it.
 */
#include "gameplay/powerups/core/powerups_animations.h"

#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/powerups/core/powerups_analytics.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/presentation/visual_databases.h"
#include "gameplay/scoring/board_clear_state.h"
#include "shared/palefern/math_utils.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

std::shared_ptr<PowerupVisualData> LookOf(const std::string& powerupID) {
  return GetVisualDataQry::Execute<PowerupVisualData>(PowerupsConstants::VisualDatabaseKey, powerupID);
}

// The centre of the id's button in the space of `container`; its centre when there is none.
Vec2 HudTarget(const std::string& powerupID, const Node* container) {
  // There may be no manager, or no button under this id. Buttons register themselves in
  // PowerupsButtonCtrl::Configure, so a target asked for before that falls back to the centre.
  const UiManager* manager = UiManager::Instance();
  const Node* target = manager ? manager->GetHudTargetRectTransform(powerupID) : nullptr;
  return target ? Palefern::VectorUtils::GetRelativePosition(target, container) : Vec2();
}

}  // namespace

void PowerupIndicatorCtrl::Spawn(Vec2 target, Sprite sprite, std::function<void()> onComplete) {
  // Stored before the move begins, since MoveCompleted is what runs it. An empty sprite leaves the
  // template's own image in place.
  onCompleteCallback_ = std::move(onComplete);
  if (sprite) SetImage(std::move(sprite));
  PlayParticleSystem(launchEffect.Get());
  WithAudio(&AudioManager::PlayGemSpawns);
  onSpawned.Raise();
  DoMove(GetNode().position, target, Vec2(goalCounterScale));
  rotation_ = DoRotation();
}

void PowerupIndicatorCtrl::MoveCompleted() {
  ArcMoveProgressIndicatorCtrl::MoveCompleted();
  // The exchange empties the member before the call, so one spawn reports at most one landing, and
  // a callback that spawns this indicator again does not get its new callback wiped.
  if (auto callback = std::exchange(onCompleteCallback_, {})) callback();
}

// Shows the icon without moving it. The callback is kept until the move that FlyToHud starts has
// ended.
void PowerupUnlockedIndicatorCtrl::Spawn(Sprite sprite, std::function<void()> onComplete) {
  onCompleteCallback_ = std::move(onComplete);
  if (sprite) SetImage(std::move(sprite));
  onSpawned.Raise();
}

void PowerupUnlockedIndicatorCtrl::FlyToHud(Vec2 target) {
  DoMove(GetNode().position, target, Vec2(goalCounterScale));
  PlayParticleSystem(launchEffect.Get());
  rotation_ = DoRotation();
}

void PowerupUnlockedIndicatorCtrl::MoveCompleted() {
  ArcMoveProgressIndicatorCtrl::MoveCompleted();
  // The callback runs while the node still exists; destroying the node comes last because nothing
  // may touch the indicator after it.
  if (auto callback = std::exchange(onCompleteCallback_, {})) callback();
  GetNode().Destroy();
}

Vec2 PowerupsUnlockedUiAnimationCtrl::GetHudTargetForPowerup(const std::string& powerupID) const {
  return HudTarget(powerupID, indicatorContainer.Get());
}

bool PowerupsUnlockedUiAnimationCtrl::PowerupNeedsToShowUnlockAnimation(const std::string& powerupID) {
  // The query gives null when no power-up is enabled at all, which counts as nothing to show.
  const auto record = GetPowerupProgressionFromIdQry::Execute(powerupID);
  return record && record->unlocked && !record->unlockWasShown;
}

bool PowerupsUnlockedUiAnimationCtrl::IsPresenting() const {
  // Asked from outside the game, so it creates no record.
  const auto& records = PowerupsProgressionState::ProgressionDataModel().powerupsSaveData;
  // The flag covers the popup under way, whose record already says shown; the records cover those
  // still to come. Until OnStart has filled activePowerups_, the second half finds nothing.
  return presenting_ || std::ranges::any_of(activePowerups_, [&](const auto& config) {
           const auto* record = records.Find(config->powerupID);
           return record && *record && (*record)->unlocked && !(*record)->unlockWasShown;
         });
}

void PowerupsUnlockedUiAnimationCtrl::OnEnable() {
  Listen(this, BoardClearEvents::Get().BoardClearExitReady, &PowerupsUnlockedUiAnimationCtrl::ShowUnlockPopups);
  // The parts start hidden whatever state they were left in. RunPopup shows the root and
  // WaitAndFly the button.
  if (rootContainer) rootContainer->SetActive(false);
  if (tapToContinueButton) tapToContinueButton->GetNode().SetActive(false);
}

void PowerupsUnlockedUiAnimationCtrl::OnDisable() {
  presenting_ = false;
  // Drops the subscription of a WaitAndFly that was still waiting for its tap.
  if (tapToContinueButton) tapToContinueButton->OnClicked.Clear();
}

void PowerupsUnlockedUiAnimationCtrl::OnStart() {
  activePowerups_ = GetActivePowerupsForCurrentJourneyLevelQry::Execute();
}

Routine PowerupsUnlockedUiAnimationCtrl::ShowUnlockPopups() {
  // A level already won or lost by the time its goal popup closes keeps its popups for the next game.
  if (AppState::GetState(AppState::DefaultContent) != "game") co_return;
  // Each is marked shown as it opens, so this covers the delay before it appears. Disabling, which stops the routine,
  // clears it too.
  presenting_ = true;
  for (const auto& config : activePowerups_) {
    // A power-up that is still locked or was already presented is passed over, without a
    // PowerupUnlocked event.
    if (!PowerupNeedsToShowUnlockAnimation(config->powerupID)) continue;
    // Each popup gets its own source. Copies share one result, so the copy held by the landing
    // callback can end the wait here.
    const CompletionSource<> closed;
    // Only a popup that opened is awaited, since nothing would complete the source of one that did
    // not. The event below follows in both cases.
    if (OpenPopup(config->powerupID, closed)) co_await closed.GetTask();
    PowerupsEvents::Get().PowerupUnlocked.Raise(config->powerupID);
  }
  presenting_ = false;
}

bool PowerupsUnlockedUiAnimationCtrl::OpenPopup(const std::string& powerupID, CompletionSource<> closed) {
  // Counted as shown once it starts, so that an interrupted popup does not come back.
  if (const auto record = GetPowerupProgressionFromIdQry::Execute(powerupID); record && record->unlocked) {
    record->unlockWasShown = true;
    PowerupsProgressionState::MarkSaveDirty();
  }
  if (!indicatorTemplate || !indicatorContainer || !LookOf(powerupID)) {
    Log::Error("[JQ][PowerupsUnlockedUiAnimationCtrl] No popup can show {}: its parts or its look are missing",
               powerupID);
    return false;
  }
  // Not awaited: the routine goes on by itself and reports its end through `closed`.
  RunPopup(powerupID, closed);
  return true;
}

// The id is taken by value because the routine outlives the call that started it. An early exit
// has to complete `closed` itself, or ShowUnlockPopups would wait on this popup and never reach
// the next.
Routine PowerupsUnlockedUiAnimationCtrl::RunPopup(std::string powerupID, CompletionSource<> closed) {
  co_await Seconds(startDelay);
  // Looked up again, because the check in OpenPopup was made before the delay.
  const auto look = LookOf(powerupID);
  if (!look) {
    closed.SetResult();
    co_return;
  }
  for (const Handle<Text>& title : titles)
    if (title) title->SetTerm(look->title);
  if (instructions) instructions->SetTerm(look->instructions);
  if (rootContainer) rootContainer->SetActive(true);
  WithAudio(&AudioManager::PlayPowerupUnlockedStinger, 0);
  onAnimationStarted.Raise();

  auto* indicator = Instantiate(*indicatorContainer, indicatorTemplate).Get<PowerupUnlockedIndicatorCtrl>();
  // Without the component there is no flight and so no landing to close the popup; it is hidden
  // and completed here instead.
  if (!indicator) {
    if (rootContainer) rootContainer->SetActive(false);
    closed.SetResult();
    co_return;
  }
  // Runs on landing, through MoveCompleted. The captures are copies and the handle is tested, as
  // this component may be gone by then. The false tells the buttons not to add to their count.
  indicator->Spawn(Sprite::Find(look->powerupSprite), [self = Handle(this), powerupID, closed] {
    PowerupsEvents::Get().PowerupIndicatorLandedAtHud.Raise(powerupID, false);
    if (self && self->rootContainer) self->rootContainer->SetActive(false);
    closed.SetResult();
  });
  WaitAndFly(powerupID, Handle(indicator));
}

Routine PowerupsUnlockedUiAnimationCtrl::WaitAndFly(std::string powerupID,
                                                    Handle<PowerupUnlockedIndicatorCtrl> indicator) {
  // The flag is shared by successive popups; left true from the last tap, it would send the next
  // icon off at once.
  buttonClicked_ = false;
  if (tapToContinueButton) {
    tapToContinueButton->GetNode().SetActive(true);
    // Unsubscribing and hiding the button on the first tap makes later taps count for nothing, and
    // leaves no handler behind for the next popup.
    tapToContinueButton->OnClicked.Subscribe(*this, [this] {
      buttonClicked_ = true;
      tapToContinueButton->OnClicked.Unsubscribe(*this);
      tapToContinueButton->GetNode().SetActive(false);
    });
    co_await Until([this] { return buttonClicked_; });
  } else {
    co_await Seconds(2);
  }
  TriggerPowerupUnlockedScreenClosedAnalyticsCmd::Execute(powerupID);
  // The target is measured only now, after the tap, so it is the button's place at take-off.
  if (indicator) indicator->FlyToHud(GetHudTargetForPowerup(powerupID));
  // Marks the start of the flight. The landing is reported separately, by the callback given to
  // Spawn.
  onAnimationCompleted.Raise();
}

std::vector<Vec2> PowerupsAddedUiAnimationCtrl::LayoutIndicatorPositions(int count) const {
  // The vector has `count` entries at the centre from the start, so the early returns below still
  // give SpawnIndicators a position for each icon. A negative count gives an empty vector.
  std::vector<Vec2> positions(std::max(count, 0));
  if (!powerupsUiPopupContainer || count <= 1) return positions;
  const float usable = powerupsUiPopupContainer->size.x - 2 * edgePadding;
  if (usable <= 0) {
    Log::Warning(
        "[JQ][PowerupsAddedUiAnimationCtrl][LayoutIndicatorPositions] Edge padding is too large, no space for "
        "indicators");
    return positions;
  }
  // The icons share the usable width but stand no further apart than maxSeparation. With a
  // container 1536 wide and the default padding of 256, 1024 is usable: 5 icons stand 256 apart,
  // from -512 to 512, while 2 icons are held to 512 apart, at -256 and 256. A count of 1 has
  // returned above, so the division is never by zero.
  const float spacing = std::min(usable / static_cast<float>(count - 1), maxSeparation);
  for (int i = 0; i < count; ++i)
    positions[i] = {-static_cast<float>(count - 1) * spacing / 2 + static_cast<float>(i) * spacing, 0};
  return positions;
}

void PowerupsAddedUiAnimationCtrl::OnEnable() {
  Listen(this, PowerupsEvents::Get().RewardPowerupAdded, &PowerupsAddedUiAnimationCtrl::OnRewardPowerupAdded);
}

void PowerupsAddedUiAnimationCtrl::OnRewardPowerupAdded(const std::string& powerupID, int amount,
                                                        PowerUpSourceType source) {
  if (source != PowerUpSourceType::Ad) return;
  // One of the granted power-ups is used at once by the button.
  const int count = testOverrideAmount >= 1 ? testOverrideAmount : amount - 1;
  // A grant of 3 flies 2 icons and a grant of 1 flies none. The default testOverrideAmount of -1
  // leaves the grant in charge.
  if (count <= 0) {
    Log::Info("[JQ][PowerupsAddedUiAnimationCtrl][OnRewardPowerupAdded][QAV-3113] -> amount <= 0");
    return;
  }
  const auto look = LookOf(powerupID);
  // Without an icon to fly, the counts arrive at once.
  if (!powerupIndicatorTemplate || !look) {
    // One landing for each missing icon, so the button's count ends where the flights would have
    // brought it.
    for (int i = 0; i < count; ++i) IndicatorLandedAtHud(powerupID);
    return;
  }
  // The target is measured here, before the delay, and every icon of the grant flies to that same
  // point.
  SpawnIndicators(powerupID, count, HudTarget(powerupID, powerupsUiPopupContainer.Get()),
                  Sprite::Find(look->powerupSprite), look->powerupsAddedDelayTime);
}

Routine PowerupsAddedUiAnimationCtrl::SpawnIndicators(std::string powerupID, int count, Vec2 target, Sprite sprite,
                                                      float delay) {
  if (delay > 0) co_await Seconds(delay);
  const std::vector<Vec2> positions = LayoutIndicatorPositions(count);
  for (int i = 0; i < count; ++i) {
    auto* indicator = powerupsUiPopupContainer
                          ? Instantiate(*powerupsUiPopupContainer, powerupIndicatorTemplate).Get<PowerupIndicatorCtrl>()
                          : nullptr;
    if (!indicator) {
      // Its count is not lost with it.
      IndicatorLandedAtHud(powerupID);
      continue;
    }
    // Set before Spawn, which starts the move from the node's current position.
    indicator->GetNode().position = positions[i];
    indicator->Spawn(target, sprite, [powerupID] { IndicatorLandedAtHud(powerupID); });
    // Also waited after the last icon, where it only delays the end of the routine.
    co_await Seconds(delayBetweenIndicators);
  }
}

void PowerupsAddedUiAnimationCtrl::IndicatorLandedAtHud(const std::string& powerupID) {
  Log::Info("[JQ][PowerupsAddedUiAnimationCtrl][IndicatorLandedAtHud][QAV-2998] -> powerupId: {}", powerupID);
  // The true marks a landing that PowerupsButtonCtrl adds to its count, one for each call.
  PowerupsEvents::Get().PowerupIndicatorLandedAtHud.Raise(powerupID, true);
}

}  // namespace Kestrel

/*
 * Each button keeps its own shown count and a set of flags fed by game events, and recomputes from
 * them whether it can be pressed. A press reads the progression record and either triggers the
 * power-up or goes through TriggerRewardedAd, OnRewardedAdComplete and UseRewardedPowerup. The
 * shown count is moved separately from the record: down at a press that uses stock, up at each
 * landing of a video's icon, and back to the record's value in SetProgressionValues. The container
 * builds the buttons from one template and configures each before announcing it.
 */
#include "gameplay/powerups/core/powerups_buttons.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/core/game_ads.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/powerups/core/powerups_analytics.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_events.h"
#include "gameplay/powerups/core/powerups_flow.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/powerups/core/powerups_rewards.h"
#include "gameplay/presentation/sound_cues.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/presentation/visual_databases.h"
#include "shared/services/logger.h"
#include "shared/shell/input_blockers.h"
#include "shared/shell/widgets.h"

namespace Kestrel {
namespace {

// The placement that the ads configuration knows for the video that grants a power-up.
constexpr const char* kRewardedPlacement = "powerups_rewarded";

void SetVisible(const Handle<Node>& node, bool visible) {
  if (node) node->SetActive(visible);
}

}  // namespace

std::string PowerupsButtonCtrl::PowerupId() const { return powerup_ ? powerup_->powerupID : ""; }

void PowerupsButtonCtrl::OnCreate() {
  // Bound at creation and not at each enabling, so that switching the button off and on does not
  // stack handlers.
  if (button) button->OnClick(*this, &PowerupsButtonCtrl::OnButtonPress);
}

void PowerupsButtonCtrl::Configure(std::shared_ptr<BasePowerupConfig> config) {
  // With a null config the button keeps its present look and registers no target.
  powerup_ = std::move(config);
  if (powerup_) {
    if (const auto look =
            GetVisualDataQry::Execute<PowerupVisualData>(PowerupsConstants::VisualDatabaseKey, powerup_->powerupID);
        look && iconImage)
      iconImage->sprite = Sprite::Find(look->powerupSprite);
    SetProgressionValues();
    SetUnlockLevelText();
  }
  // Registered under the power-up's id, which is how the icon animations find where to fly.
  // OnDestroy takes the entry out again.
  if (UiManager* manager = UiManager::Instance(); manager && powerup_)
    manager->AddHudTargetRectTransform(powerup_->powerupID, GetUiRect());
}

void PowerupsButtonCtrl::OnDestroy() {
  // Existence is tested before the instance is used, since the manager may already be gone when
  // the scene is torn down.
  if (powerup_ && UiManager::Exists()) UiManager::Instance()->RemoveHudTargetRectTransform(powerup_->powerupID);
}

void PowerupsButtonCtrl::SetProgressionValues() {
  ZentrioLogger::Log("[SetProgressionValues][QAV-2998] -> ", LogContext::PowerupsButtonCtrl);
  const auto record = powerup_ ? GetPowerupProgressionFromIdQry::Execute(powerup_->powerupID) : nullptr;
  // No record, as when no power-up is enabled, leaves the visuals as they were.
  if (!record) return;
  unlocked_ = record->unlocked;
  SetVisible(lockedParent, !unlocked_);
  if (iconImage) iconImage->GetNode().SetActive(unlocked_);
  // Replaces the shown count outright, including any steps that presses and landings have made
  // since the last call.
  currentOwnedAmount_ = record->amountOwned;
  UpdateOwnedVisuals();
}

void PowerupsButtonCtrl::SetUnlockLevelText() {
  if (unlockLevelText && powerup_) unlockLevelText->text = ToText(powerup_->journeyUnlockLevel);
}

void PowerupsButtonCtrl::UpdateOwnedVisuals() {
  // The count and the video badge exclude each other, and a locked button shows neither. Unlocked
  // with 2 owned shows the count; unlocked with 0 shows the badge.
  SetVisible(ownedAmountParent, currentOwnedAmount_ > 0 && unlocked_);
  if (ownedAmountText) ownedAmountText->text = ToText(currentOwnedAmount_);
  SetVisible(adsParent, currentOwnedAmount_ < 1 && unlocked_);
}

void PowerupsButtonCtrl::SetPressable(bool pressable) {
  if (button) button->interactable = pressable;
}

void PowerupsButtonCtrl::RefreshButtonInteractivity() {
  const auto& engine = IGameplayCompatibility::Instance();
  // Every condition must hold, so an event handler can update its own flag and call this without
  // knowing about the others. The engine may be absent, which also leaves the button disabled.
  SetPressable(canClickPowerUps_ && !gameFinished_ && !waitingForReviveConfirmation_ && !draggingShape_ &&
               !DynamicGridElementState::DynamicGridElementsUpdating() && engine && !engine->IsBoardEmpty());
}

void PowerupsButtonCtrl::OnEnable() {
  GameEvents& game = GameEvents::Get();
  PowerupsEvents& powerups = PowerupsEvents::Get();
  const auto refresh = [this] { RefreshButtonInteractivity(); };
  // No flag remembers this, so it lasts until the next refresh, for instance when the grid data
  // changes.
  Listen(this, game.RemainingShapesCantBePlaced, [this] { SetPressable(false); });
  // Sets the button directly, past the other conditions, and keeps the value as one of them. After
  // a false, refreshes leave the button disabled until a true arrives.
  Listen(this, powerups.ForcePowerupButtonsInteractive, [this](bool interactive) {
    canClickPowerUps_ = interactive;
    SetPressable(interactive);
  });
  Listen(this, powerups.TriggerPowerup, refresh);
  Listen(this, powerups.PowerupCompleted, refresh);
  Listen(this, powerups.PowerupIndicatorLandedAtHud, [this](const std::string& id, bool fromVideo) {
    // Landings reach every button, so each picks out its own id. An unlock popup's icon arrives
    // with false and is not counted.
    if (!fromVideo || id != PowerupId()) return;
    Log::Info("[JQ][PowerupsButtonCtrl][PowerupIndicatorLandedAtHud][QAV-2998] -> powerUpId: {}", id);
    ++currentOwnedAmount_;
    UpdateOwnedVisuals();
  });
  Listen(this, game.OnDynamicGridElementAdded, refresh);
  Listen(this, game.OnDynamicGridElementRemoved, refresh);
  Listen(this, game.OnShapePickedUp, [this] {
    draggingShape_ = true;
    RefreshButtonInteractivity();
  });
  // A drag ends in either of these events, and both must clear the flag or the button would stay
  // disabled after the drag.
  for (auto* event : {&game.OnShapeDropped, &game.OnShapePlaced})
    Listen(this, *event, [this] {
      draggingShape_ = false;
      RefreshButtonInteractivity();
    });
  Listen(this, game.OnGridDataInitialised, refresh);
  Listen(this, game.OnGridDataModified, refresh);
  Listen(this, game.GameFinished, [this] {
    SetPressable(false);
    // Nothing in this class clears the flag, so later refreshes keep the button disabled.
    gameFinished_ = true;
  });
  // The flag holds the button disabled through any refresh that comes while the revive is
  // undecided; only Revived lifts it.
  for (auto* event : {&game.GameFailedTriggeredPreDelay, &game.ReviveConfirmationPending})
    Listen(this, *event, [this] {
      SetPressable(false);
      waitingForReviveConfirmation_ = true;
    });
  Listen(this, game.Revived, [this] {
    waitingForReviveConfirmation_ = false;
    RefreshButtonInteractivity();
  });
  Listen(this, powerups.ForceRefreshProgressionValues, &PowerupsButtonCtrl::SetProgressionValues);
  // Events raised before the button was enabled did not reach it, so its state is worked out once
  // here.
  RefreshButtonInteractivity();
}

void PowerupsButtonCtrl::OnDisable() {
  if (iconAnimationCtrl) iconAnimationCtrl->Sequence.Kill();
}

void PowerupsButtonCtrl::OnButtonPress() {
  // The record is read afresh at each press and decides what happens, not the count on show.
  const auto record = powerup_ ? GetPowerupProgressionFromIdQry::Execute(powerup_->powerupID) : nullptr;
  if (!record) return;
  if (!record->unlocked) return TriggerPowerupPressedLockedAnalyticsCmd::Execute(powerup_->powerupID);
  WithAudio(&AudioManager::PlayButtonClick);
  if (record->amountOwned > 0) {
    if (iconAnimationCtrl) iconAnimationCtrl->Play();
    TriggerPowerupCmd::Execute(powerup_->powerupID);
    // Lowered by hand, because the shown count does not follow the record by itself.
    --currentOwnedAmount_;
    UpdateOwnedVisuals();
    return OnPowerupTapped.Raise();
  }
  // Requested before the icon animation plays; whether a video can be had is asked only after it,
  // in TriggerRewardedAd.
  IGameAds::Current()->RequestRewardedVideo();
  // Blocks input for the length of the animation. TriggerRewardedAd lifts it first thing, so both
  // ways into that method, with and without an animation, must come after this line.
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Gameplay_Powerup_Rewarded_Video, true);
  SetPressable(false);
  if (!iconAnimationCtrl) return TriggerRewardedAd();
  // The handle guards against a button that is destroyed while its animation plays.
  iconAnimationCtrl->Play([self = Handle(this)] {
    if (self) self->TriggerRewardedAd();
  });
}

void PowerupsButtonCtrl::TriggerRewardedAd() {
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Gameplay_Powerup_Rewarded_Video, false);
  // Reaches every listening button, this one included, so the button's own SetPressable(false)
  // below has to come after it.
  PowerupsEvents::Get().ForcePowerupButtonsInteractive.Raise(true);
  if (const auto ads = IGameAds::Current(); ads->RewardedVideoAvailable()) {
    TriggerPowerupPressedRewardedVideoAnalyticsCmd::Execute(powerup_->powerupID);
    SetPressable(false);
    // The answer comes after the video, when the button may no longer exist; the handle is tested
    // before use.
    return ads->ShowRewarded(kRewardedPlacement, [self = Handle(this)](bool rewarded) {
      if (self) self->OnRewardedAdComplete(rewarded);
    });
  }
  SetVisible(noAdsAvailablePopup, true);
  SetPressable(true);
}

void PowerupsButtonCtrl::OnRewardedAdComplete(bool success) {
  Log::Info("[JQ][PowerupsButtonCtrl][OnRewardedAdComplete][QAV-2998] -> success: {}", ToText(success));
  if (!success) return;
  SetPressable(false);
  // The grant is the video's, so it is kept at once; the use follows once the video has gone.
  RewardPowerupCmd::Execute(powerup_->powerupID, powerup_->amountGivenOnAdWatch, PowerUpSourceType::Ad);
  // Saved straight after the grant, so that closing the game before the delayed use does not lose
  // it.
  PowerupsProgressionState::SaveIfDirty();
  UseRewardedPowerup(powerup_->powerupID);
}

// Waits framesToWaitAfterAd frames, 8 by default, and takes the id by value because it must
// outlive the wait. The shown count is not lowered here as it is at a press: the added animation
// already leaves this one out, so a grant of 3 adds 2.
Routine PowerupsButtonCtrl::UseRewardedPowerup(std::string powerupID) {
  co_await Frames(framesToWaitAfterAd);
  TriggerPowerupCmd::Execute(powerupID);
}

PowerupsButtonCtrl* PowerupsButtonContainerCtrl::FindButton(std::string_view powerupID) const {
  // Handles may have lost their button, so each is tested before its id is read. Null means that
  // no live button has the id.
  for (const auto& button : currentButtons_)
    if (button && button->PowerupId() == powerupID) return button.Get();
  return nullptr;
}

void PowerupsButtonContainerCtrl::OnEnable() {
  // Once only: a container that is enabled again keeps its buttons.
  if (!created_) created_ = CreatePowerupButtons();
  // The optional tells "not tried yet" from "tried and refused". A refusal is kept too, so
  // enabling again neither retries nor shows the container.
  if (buttonContainerParent) buttonContainerParent->SetActive(*created_);
}

bool PowerupsButtonContainerCtrl::CreatePowerupButtons() {
  // Any of these leaves the container hidden, before a single button has been made.
  if (GameStates::Get().GameMode() != GameModes::Journey || !PowerupsConfigStateSingleton::AnyEnabled() ||
      !powerupButtonTemplate || !buttonContainerParent || !powerupsButtonParent)
    return false;
  for (const auto& config : GetActivePowerupsForCurrentJourneyLevelQry::Execute()) {
    Node& copy = Instantiate(*powerupsButtonParent, powerupButtonTemplate);
    PowerupsButtonCtrl* button = copy.Get<PowerupsButtonCtrl>();
    // All copies come from one template, so a missing component shows at the first of them, before
    // any button is listed.
    if (!button) {
      Log::Error(
          "[JQ][PowerupsButtonContainerCtrl][CreatePowerupButtons] Powerups button does not contain a "
          "PowerupsButtonCtrl component.");
      copy.Destroy();
      return false;
    }
    copy.name = config->powerupID;  // So that the player's scripts can find it.
    // Configured and listed before the event is raised, so that a listener receives a button with
    // its id set, which FindButton can already find.
    button->Configure(config);
    currentButtons_.emplace_back(button);
    OnButtonCreated.Raise(*button);
  }
  return true;
}

}  // namespace Kestrel

// The bar of power-up buttons below the bank in a journey game: one button an enabled power-up, in order. A button
// shows a padlock with the unlock level while locked, else the icon with the count owned, or a video badge when none is
// owned. A press with stock starts the power-up at once; a press without stock offers a rewarded video, whose grant is
// used at once; a press on a locked button is only reported.
#pragma once

#include "prelude.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {

class SimpleIconAnimationCtrl;
struct BasePowerupConfig;

class PowerupsButtonCtrl : public Palefern::BaseUiRectCtrl {
 public:
  // After a press that used owned stock.
  Event<> OnPowerupTapped;

  Handle<Button> button;
  Handle<Image> iconImage;
  Handle<Node> ownedAmountParent, lockedParent, adsParent;
  Handle<Text> ownedAmountText, unlockLevelText;
  // Shown when no video can be had.
  Handle<Node> noAdsAvailablePopup;
  Handle<SimpleIconAnimationCtrl> iconAnimationCtrl;
  int framesToWaitAfterAd = 8;

  std::string PowerupId() const;
  bool HasPowerup() const { return currentOwnedAmount_ > 0; }
  // The count that it shows, which drops at a press and rises as flying icons land.
  int ShownAmount() const { return currentOwnedAmount_; }
  bool Unlocked() const { return unlocked_; }
  bool Pressable() const { return button && button->interactable; }

  void Configure(std::shared_ptr<BasePowerupConfig> config);
  void SetProgressionValues();
  void SetUnlockLevelText();
  void UpdateOwnedVisuals();
  void RefreshButtonInteractivity();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetPressable(bool pressable);
  void OnButtonPress();
  void TriggerRewardedAd();
  void OnRewardedAdComplete(bool success);
  Routine UseRewardedPowerup(std::string powerupID);

  std::shared_ptr<BasePowerupConfig> powerup_;
  int currentOwnedAmount_ = 0;
  bool unlocked_ = false, draggingShape_ = false, gameFinished_ = false, waitingForReviveConfirmation_ = false,
       canClickPowerUps_ = true;
};

// Creates the buttons, once, when it is first enabled in a journey game with some power-up enabled.
class PowerupsButtonContainerCtrl : public Component {
 public:
  Event<PowerupsButtonCtrl&> OnButtonCreated;

  // Shown while there are buttons.
  Handle<Node> buttonContainerParent;
  Handle<Node> powerupsButtonParent;
  Template powerupButtonTemplate;

  const std::vector<Handle<PowerupsButtonCtrl>>& CurrentButtons() const { return currentButtons_; }
  PowerupsButtonCtrl* FindButton(std::string_view powerupID) const;

 protected:
  void OnEnable() override;

 private:
  bool CreatePowerupButtons();

  std::vector<Handle<PowerupsButtonCtrl>> currentButtons_;
  std::optional<bool> created_;
};

}  // namespace Kestrel

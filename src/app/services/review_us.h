// The prompt that asks a satisfied player for a store rating and sends an unhappy one to support. It shows at most once
// a run, never again once the player has rated, and not again within the configured minutes. A moment that falls while
// the device is offline is remembered, and the prompt shows at the next such moment online.
//
// Two roads open it: the end of a game walks the pop-up sequence, which sets the context "popups" to "reviewus"; the
// trigger components set the context "review-us" to "show". Either way the pop-up must close both when it is done.
#pragma once

#include "prelude.h"
#include "shared/data/configs.h"
#include "shared/palefern/observable.h"
#include "shared/shell/event_hubs.h"

namespace Kestrel {

class ReviewUsState : public StaticState<ReviewUsState> {
 public:
  static constexpr const char *MainMenuState = "main-menu", *GameSuccessState = "game-success";
  static constexpr const char *AppContext = "review-us", *ShowState = "show";
  static constexpr const char *HasReviewedKey = "has-reviewed", *LastSeenKey = "last-seen-review-popup-time";
  static constexpr const char* ShouldHaveShownPrefix = "should-have-shown-offline";
  static constexpr const char* ShouldHaveShownMainMenu = "should-have-shown-offline-main-menu";
  static constexpr const char* ShouldHaveShownClassic = "should-have-shown-offline-classic";
  static constexpr const char* ShouldHaveShownJourney = "should-have-shown-offline-journey";

  // Null disables the prompt.
  static std::shared_ptr<ReviewUsConfig> Config();
  static bool HasReviewed();
  static void SetHasReviewed(bool reviewed);
  static bool HasSeenRecently();

  // Whether the prompt would show at this moment of the game. The rules for a moment may remember it for later when
  // the device is offline.
  static bool WillShowReview();
  static bool WillShowAppStartReview();
  static bool WillShowInGameReview();
  static bool WillShowClassicReview();
  static bool WillShowJourneyReview();

  // True when online and the flag is set.
  static bool CheckShouldHaveShown(std::string_view key);
  static bool GetShouldHaveShown(std::string_view key);
  static void SetShouldHaveShown(std::string_view key, bool value);
  static void ClearShouldHaveShown();
  static void SetLastSeenTime();

  Palefern::GenericObservable<int> Rating{0};  // The stars chosen in the pop-up.
  bool SawThisPlaySession = false;
};

// Opens the store's own rating dialog.
struct ShowReviewCmd {
  static void Execute();
};

// Changes the context "review-us" to "show", after a delay, when the prompt is due.
class TriggerReviewUsCtrl : public Component {
 public:
  float timeDelayBeforeShow = 1;
  std::string appContext = ReviewUsState::AppContext, appState = ReviewUsState::ShowState;

 protected:
  Routine ShowIfDue(bool markSeenBeforeDelay);
};

// Answers the lobby's request.
class TriggerReviewUsOnAppStartCtrl : public TriggerReviewUsCtrl {
 private:
  void OnEnable() override;
};

// For the end of a game.
class TriggerReviewUsOnClassicTopScoreCtrl : public TriggerReviewUsCtrl {
 public:
  TriggerReviewUsOnClassicTopScoreCtrl() { timeDelayBeforeShow = 0; }
  void TriggerReviewUs() { ShowIfDue(false); }
};

class TriggerReviewUsOnJourneyLevelsCompleteCtrl : public TriggerReviewUsCtrl {
 public:
  void TriggerReviewUs() { ShowIfDue(false); }
};

// One star of the row: a button, the star that shows when it is chosen, and its glow.
class StarButtonImageCtrl : public Component {
 public:
  Handle<Button> button;
  Handle<Node> starImage, glowImage;
  Event<> OnClicked;

  void SetShown(bool shown);
  void PlayAnimation();

 private:
  void OnEnable() override;
};

class ReviewStarsCtrl : public Component {
 public:
  float starAnimStartDelay = 0.5f, perStarAnimDelay = 0.15f;
  std::vector<Handle<StarButtonImageCtrl>> stars;

  // Stops the animation, shows the stars up to the rating and tells the listeners of the rating, unless silent.
  void SetRating(int rating, bool notify = true);
  // Fills the row one by one, and walks back down to the start rating.
  void AnimateStarsToStartRating();

 private:
  void OnStart() override;
  Routine Animate();

  int startRating_ = 0;
  Routine animation_;
};

class ReviewCtrl : public Component {
 public:
  Handle<Button> submitButton, closeButton;
  Handle<Node> submitIcon;  // Only moves once a star is chosen.
  // Raised after a close or a submit has done its work, for the screen to close the pop-up.
  Event<> Finished;

  void OnScreenShown();
  void Close();
  void Submit();

 private:
  void OnEnable() override;
  void OnStart() override;
  void UpdateSubmit() const;
};

// The settings screen's review button, which only some configurations show.
class ReviewBtnVisibilityHandlerCtrl : public Component {
 public:
  Handle<Node> reviewBtnObj;

  void SetReviewBtnObj(bool shown) const;

 private:
  void OnStart() override;
};

}  // namespace Kestrel

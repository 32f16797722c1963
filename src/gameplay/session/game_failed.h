// What follows when no shape fits. The decision is the state of the context "game-failed": "revive" opens the offer to
// carry on after a video, and "game-over" or, after a new best score, "results" ends the game.
#pragma once

#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

struct ILeagueReviveProgress;

class GameFailedCtrl : public Component {
 public:
  static constexpr const char *Revive = "revive", *Results = "results", *GameOver = "game-over";

  // The best score that this game beat last.
  static ScoreTypes& ScoreTypeAchievedThisGame();
  // By the mode's rules alone: the offer also needs the network and a video.
  static bool CanRevive();
  static void SetFailState(std::string_view state);

  // A second call for the same failure does nothing.
  void HandleGameFailed();

 private:
  void OnCreate() override;
  void OnEnable() override;
  void CheckOnlineAndRevive();
  void TriggerPendingAdAndState();
  void TriggerPendingState();

  std::string pendingFailState_, pendingAdPlacementId_;
};

// The league's tile counter on the offer.
class ReviveScreenView : public Component {
 public:
  Handle<Node> container;
  Handle<Text> countText;
  Handle<Image> tile;  // Grey, for the league's colour to tint.

  // Shows the counter only when a league runs and this game has blocks for it.
  void SetupLiveOpsTiles(ILeagueReviveProgress* league);
};

class GameReviveCtrl : public Component {
 public:
  Handle<Node> reviveCanvas;  // Shown for as long as the offer stands.
  Handle<Node> artAhead;      // Shown, it has the offer's art uploaded a few bands a frame.
  Handle<Node> textsAhead;    // Shown, it has the offer's glyphs on their page and the page uploaded.
  Handle<ReviveScreenView> reviveScreenView;
  Handle<Button> btnRevive;
  Handle<Text> txtCountdown, txtRevives;
  Handle<Image> imgCountdownCircle;
  // Turns with the end of the circle. The image below it fades between these two shares of the time.
  Handle<Node> gradientPivot;
  float startFadingAt = 0.3f, fullyFadedBy = 0.1f;
  int countdownMax = 5;
  Event<> onShowRevivePopup, onCountdownValueUpdated, onRevived, onRevivePopupTimedOut;

  void OnReviveBtnClicked();
  void RewardAdCallback(bool played);
  // Also for a player who declines. It does nothing once the countdown has stopped.
  void HandleReviveTimeout();

 private:
  void Inject(Container& container) override;
  void OnCreate() override;
  void OnEnable() override;
  void OnStateChanged();
  Routine Countdown();
  void StopCountdown();
  void ShowTimeLeft(float seconds);

  Routine countdown_;
  std::shared_ptr<ILeagueReviveProgress> league_;  // Null without leagues.
  int shownSecond_ = -1;
};

}  // namespace Kestrel

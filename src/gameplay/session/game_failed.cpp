#include "gameplay/session/game_failed.h"

#include "gameplay/core/game_ads.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_reports.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/powerups_events.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_finished.h"
#include "gameplay/session/league_revive.h"
#include "shared/content/network_state.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

constexpr const char* kClassicLoseAd = "game_end_classic_lose_after_anim";
constexpr const char* kJourneyLoseAd = "game_end_journey_lose_after_anim";

struct BestOfThisGame {
  ScoreTypes type = ScoreTypes::None;
};

GameModes Mode() { return GameStates::Get().GameMode(); }

const char* FinalState() {
  return GameFailedCtrl::ScoreTypeAchievedThisGame() == ScoreTypes::None ? GameFailedCtrl::GameOver
                                                                         : GameFailedCtrl::Results;
}

// The saved game goes only after the game's end is recorded: a chest that the end earns is on disk by then, so a kill
// in between finds the game to lose again or its chest.
void FinishAsLost() { TriggerGameFinishedCmd::Execute(Corvane::GameEndReason::Lose); }

bool ScoreEarnsRevive(const ReviveConfig& config) {
  const float shareOfBest =
      config.minimumTargetObjectivePercentageForRevive / 100 * static_cast<float>(ScoreState::BestEverScore());
  return std::max(config.minimumScoreForRevive, shareOfBest) <= static_cast<float>(ScoreState::GetCurrentScore());
}

bool ProgressEarnsRevive(const ReviveConfig& config) {
  ZentrioLogger::Log("[QAV-2710][CanReviveJourney]", LogContext::GameFailedCtrl);
  const float progress = GetCurrentGoalCompletionPercentageQry::Execute();
  const bool isExempt = config.minimumTargetObjectivePercentageForReviveIncZero ? progress <= 0 : progress < 0;
  return isExempt || progress >= config.minimumTargetObjectivePercentageForRevive;
}

}  // namespace

ScoreTypes& GameFailedCtrl::ScoreTypeAchievedThisGame() { return Static<BestOfThisGame>().type; }

bool GameFailedCtrl::CanRevive() {
  const ReviveConfig config = GetReviveConfigQry::Execute(Mode());
  if (!config.enabled || ReviveState::Get().ReviveCount >= config.maxRevive) return false;
  if (Mode() == GameModes::Classic) return !GameStates::Get().IsFirstGame() && ScoreEarnsRevive(config);
  return Mode() == GameModes::Journey && ProgressEarnsRevive(config);
}

void GameFailedCtrl::SetFailState(std::string_view state) {
  // A context that has once gone back to "init" keeps no history, and "back" could not end a later offer.
  if (state == Revive) AppState::Context(AppStateConstants::GameFailed).StateStack = {"init"};
  ChangeAppStateCmd::Execute(AppStateConstants::GameFailed, std::string(state));
}

void GameFailedCtrl::OnCreate() {
  ScoreTypeAchievedThisGame() = ScoreTypes::None;
  // The context outlives the scene, and setting the state that the last game left in it would raise nothing.
  SetFailState("init");
}

void GameFailedCtrl::OnEnable() {
  Listen(this, ScoreEvents::Get().ScoreBeaten, [](ScoreTypes type) { ScoreTypeAchievedThisGame() = type; });
}

void GameFailedCtrl::HandleGameFailed() {
  const GameModes mode = Mode();
  const bool isHandled = !pendingFailState_.empty() || AppState::GetState(AppStateConstants::GameFailed) != "init";
  if (mode == GameModes::Tutorial || isHandled) return;
  GameReportEvents::Get().FirstGameEnded.Raise();
  GameEvents& events = GameEvents::Get();

  if (!IsOfflineQry::Execute() && CanRevive()) {
    ReportGameEnded("lose");
    if (mode == GameModes::Classic) GameReportEvents::Get().LostScreenShown.Raise("Game_End_Retry");
    CheckOnlineAndRevive();
  } else if (mode == GameModes::Classic) {
    // The bank reports the end and finishes the game, which puts a chest that it earns on disk, before the saved game
    // goes (as FinishAsLost above).
    events.NoMoreRevives.Raise();
    events.TriggerClearSave.Raise();
    pendingFailState_ = FinalState();
    if (!IGameAds::Current()->WillShowReview()) pendingAdPlacementId_ = kClassicLoseAd;
  } else {
    if (mode == GameModes::Journey) events.TriggerClearSave.Raise();
    ReportGameEnded("lose");
    if (mode == GameModes::Journey) {
      events.NoMoreRevives.Raise();
      pendingAdPlacementId_ = kClassicLoseAd;
    }
    pendingFailState_ = GameOver;
    FinishAsLost();
  }
  TriggerPendingAdAndState();
}

void GameFailedCtrl::CheckOnlineAndRevive() {
  const bool hasVideo = IGameAds::Current()->RewardedVideoAvailable();
  pendingFailState_ = hasVideo ? Revive : GameOver;
  if (hasVideo) return;
  FinishAsLost();
  GameEvents::Get().TriggerClearSave.Raise();
}

void GameFailedCtrl::TriggerPendingAdAndState() {
  const std::string placement = std::exchange(pendingAdPlacementId_, "");
  if (placement.empty()) return TriggerPendingState();
  IGameAds::Current()->ShowInterstitial(placement, [self = Handle(*this)] {
    if (self) self->TriggerPendingState();
  });
}

void GameFailedCtrl::TriggerPendingState() {
  if (!pendingFailState_.empty()) SetFailState(std::exchange(pendingFailState_, ""));
}

void ReviveScreenView::SetupLiveOpsTiles(ILeagueReviveProgress* league) {
  const bool show = league && league->ShouldShowGameplayProgress();
  const int tileCount = show ? league->CollectedTiles() : 0;
  const std::string colour = show ? league->ActiveLeagueColour() : std::string();
  container->SetActive(show);
  countText->SetTerm("Leagues/Revive/Tiles").SetParameter({"COUNT", tileCount});
  if (show && tile) league->Tint(*tile, colour);
}

void GameReviveCtrl::Inject(Container& container) { league_ = container.TryResolve<ILeagueReviveProgress>(); }

void GameReviveCtrl::OnCreate() {
  btnRevive->OnClick(*this, &GameReviveCtrl::OnReviveBtnClicked);
  txtRevives->GetNode().SetActive(false);
  reviveCanvas->SetActive(false);
}

void GameReviveCtrl::OnEnable() {
  Listen(this, AppState::Context(AppStateConstants::GameFailed).StateChanged, &GameReviveCtrl::OnStateChanged);
  // The offer opens once the delay after the losing drop has passed. Half a second into it, past the drop's own frames,
  // its page of art starts going up, rather than whole in the frame that the offer opens. A quarter of a second later,
  // once the art is up, its texts' glyphs go onto their page: the first offer of a run adds so many that the page goes
  // up whole, every glyph on it painted again, and that is then a frame of its own.
  Listen(this, GameEvents::Get().GameFailedTriggeredPreDelay, [this] {
    After(*this, 0.5, [this] { artAhead->SetActive(true); });
    After(*this, 0.75, [this] { textsAhead->SetActive(!reviveCanvas->IsActive()); });
  });
}

void GameReviveCtrl::OnStateChanged() {
  if (AppState::GetState(AppStateConstants::GameFailed) != GameFailedCtrl::Revive) {
    StopCountdown();
    reviveCanvas->SetActive(false);
    artAhead->SetActive(false);
    textsAhead->SetActive(false);
    return;
  }
  GameEvents::Get().ReviveConfirmationPending.Raise();
  reviveCanvas->SetActive(true);
  // Its texts draw their own glyphs from now on.
  textsAhead->SetActive(false);
  if (reviveScreenView) reviveScreenView->SetupLiveOpsTiles(league_.get());
  StopCountdown();
  btnRevive->interactable = true;
  countdown_ = Countdown();
  onShowRevivePopup.Raise();
}

Routine GameReviveCtrl::Countdown() {
  if (const ReviveConfig config = GetReviveConfigQry::Execute(Mode()); config.showReviveCountToPlay) {
    txtRevives->text =
        fmt::format("{}: {}", Term("Revive/ContinueRemaining"), config.maxRevive - ReviveState::Get().ReviveCount);
    txtRevives->GetNode().SetActive(true);
  }
  for (auto left = static_cast<float>(countdownMax); left > 0; left -= Time::Get().delta) {
    ShowTimeLeft(left);
    co_await NextFrame();
  }
  HandleReviveTimeout();
}

void GameReviveCtrl::StopCountdown() {
  countdown_.Stop();
  btnRevive->interactable = false;
}

void GameReviveCtrl::ShowTimeLeft(float seconds) {
  const float fill = seconds / static_cast<float>(countdownMax);
  imgCountdownCircle->fillAmount = fill;
  gradientPivot->rotation = fill * (imgCountdownCircle->fill == Image::Fill::Clockwise ? -360 : 360);
  if (Image* gradient = gradientPivot->Find<Image>())
    gradient->color.a = InverseLerp(fullyFadedBy, startFadingAt, fill);
  const int second = TruncateToInt(seconds);
  txtCountdown->text = ToText(second);
  if (second != std::exchange(shownSecond_, second)) onCountdownValueUpdated.Raise();
}

void GameReviveCtrl::OnReviveBtnClicked() {
  StopCountdown();
  IGameAds::Current()->ShowRewarded("revive_rewarded", [self = Handle(*this)](bool played) {
    if (self) self->RewardAdCallback(played);
  });
}

void GameReviveCtrl::RewardAdCallback(bool played) {
  WithAudio(&AudioManager::UnmuteMusicVolume);
  if (!played) {
    FinishAsLost();
    GameEvents::Get().TriggerClearSave.Raise();
    GameFailedCtrl::SetFailState(GameFailedCtrl::GameOver);
    return;
  }
  onRevived.Raise();
  GameFailedCtrl::SetFailState(AppState::BackStateName);
  ChangeAppStateCmd::Execute(AppState::DefaultContent, AppState::BackStateName);
  PowerupsEvents::Get().ForcePowerupButtonsInteractive.Raise(true);
  GameEvents::Get().Revived.Raise();
}

void GameReviveCtrl::HandleReviveTimeout() {
  if (!btnRevive->interactable) return;
  StopCountdown();
  const auto ads = IGameAds::Current();
  ads->HideBanner();
  if (Mode() == GameModes::Classic && !ads->WillShowReview()) ads->ShowInterstitial(kClassicLoseAd);
  if (Mode() == GameModes::Journey) ads->ShowInterstitial(kJourneyLoseAd);
  ReviveState::Get().DidRevive = false;
  // The chest first, since declining clears the saved game.
  TriggerGameFinishedCmd::ExecutePreAnalyticsActions(Corvane::GameEndReason::Lose);
  GameEvents::Get().DidNotRevive.Raise();
  TriggerGameFinishedCmd::ExecutePostAnalyticsActions(Corvane::GameEndReason::Lose);
  GameFailedCtrl::SetFailState(FinalState());
  onRevivePopupTimedOut.Raise();
}

}  // namespace Kestrel

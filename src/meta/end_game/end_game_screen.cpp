/*
 * Works out what the end of a game has to show, and plays it. A data provider turns the score,
 * level, chest and saga state into plain answers, and the end screen queues its animations by
 * them, in an order that depends on the game mode and on whether pop-ups are due. The steps of the
 * end-game flow call the screen in turn: the goals are kept before the journey advances, then the
 * screen opens, then pop-ups and a finished chapter follow, and the main button comes last if the
 * opening left it out. A separate banner opens ahead of the screen after a won level.
 */
#include "meta/end_game/end_game_screen.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/score_texts.h"
#include "gameplay/session/game_failed.h"
#include "meta/journey/chapter/journey_image_progression.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/leagues/core/league_state.h"
#include "meta/leagues/views/league_climb.h"
#include "meta/puzzles/chests/gacha_earning.h"
#include "meta/puzzles/chests/journey_success_bar.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"
#include "meta/puzzles/ui/gacha_progress_bar.h"
#include "shared/shell/app_state.h"
#include "shared/shell/popup_sequence.h"
#include "shared/shell/scene_loading.h"
#include "shared/shell/widgets.h"

namespace Kestrel {
namespace {

constexpr float kPauseBeforePopups = 0.75f, kProgressionStep = 0.5f, kChestBarFill = 0.4f;

// Queues an opening and plays nothing yet. The player is dereferenced here, so a caller whose
// handle may be empty tests it first.
void AddOpening(GeneralAnimationSequencer& steps, Handle<VozazozodeSequencesWrapper> player) {
  steps.AddStep<VozazozodeSequenceAnimationElement>(*player, BasicVozazozodeSequenceKeys::Open, true);
}

// Both need a chest section that can give chests, and a piece still to win.
bool CanGiveChests(bool rulesGive) {
  return GetIQPuzzleGachaConfigQry::Execute() && rulesGive && !GetAllLockedPuzzlePiecesQry::Execute(true).empty();
}

}  // namespace

// Chest progression is optional: without that service chests_ stays null, and ShouldExitGame then
// counts no chest as reached.
EndGameStateDataProvider::EndGameStateDataProvider(Container& container)
    : level_(container.Resolve<IPrecachedLevelData>()),
      puzzles_(container.Resolve<IPuzzleDataProvider>()),
      chests_(container.TryResolve<IPuzzleChestProgressionProvider>()) {}

int EndGameStateDataProvider::GetCurrentScore() const { return ScoreState::GetCurrentScore(); }

GameModes EndGameStateDataProvider::GetGameMode() const { return GameStates::Get().GameMode(); }

// One score goal is enough: a level that asks for both score and gems is a Score level. A level
// with no goals at all comes out as Gems.
JourneyGoalType EndGameStateDataProvider::GetGoalType() const {
  const auto isScore = [](const JourneyGoalTargetDataModel& goal) { return goal.targetType == "score"; };
  return std::ranges::any_of(level_->LevelGoals, isScore) ? JourneyGoalType::Score : JourneyGoalType::Gems;
}

ScoreTypes EndGameStateDataProvider::GetHighScoreType() const { return GameFailedCtrl::ScoreTypeAchievedThisGame(); }

int EndGameStateDataProvider::GetBestScoreEver() const { return ScoreState::BestEverScore(); }

// The two puzzle rules count only when the chest is exactly full, and the first of them also needs
// a tutorial level. At 5 of 5 either rule can send the player out; at 4 of 5, or with no chest,
// the level's own saga flag decides alone.
bool EndGameStateDataProvider::ShouldExitGame() const {
  const GameModes mode = GetGameMode();
  const auto chest = chests_ ? chests_->GetPuzzleChestProgression(mode) : std::nullopt;
  const bool chestReached = chest && chest->Current == chest->Target;
  if (chestReached && ((level_->IsLevelPartOfPuzzleTutorial && puzzles_->ShouldReturnToLobbyAfterFirstPuzzleChest()) ||
                       puzzles_->ShouldReturnToLobbyAfterPuzzleChest(mode)))
    return true;
  return level_->ShouldReturnToLobbyAfterSagaLevelSuccess;
}

// A missing config, or a missing section for the mode, reads as no chests to give and hides the
// bar. The end reason follows the mode: a classic game ends by being lost, a journey level by
// being won. Classic also needs a current probability, and the journey a level at which the bar is
// revealed.
bool EndGameStateDataProvider::CanShowProgressbar() const {
  if (!GetShouldShowGachaProgressBarQry::Execute()) return false;
  const auto chests = GetIQPuzzleGachaConfigQry::Execute();
  if (GetGameMode() == GameModes::Classic)
    return CanGiveChests(chests && chests->classicGachaConfig && chests->classicGachaConfig->canObtainGacha) &&
           GetClassicGachaCurrentProbabilityContainerQry::Execute() &&
           GetGachaProgressBarEnabledForGameModeQry::Execute(Corvane::GameEndReason::Lose);
  return GetJourneyLevelReachedForGachaProgressBarRevealQry::Execute() &&
         CanGiveChests(chests && chests->journeyGachaConfig && chests->journeyGachaConfig->canObtainGacha) &&
         GetGachaProgressBarEnabledForGameModeQry::Execute(Corvane::GameEndReason::Win);
}

bool EndGameStateDataProvider::ShowProgressBarText() const {
  const auto chests = GetIQPuzzleGachaConfigQry::Execute();
  if (!chests) return false;
  if (GetGameMode() == GameModes::Classic)
    return chests->classicGachaConfig && chests->classicGachaConfig->gachaProgressBarTextEnabled;
  return chests->journeyGachaConfig && chests->journeyGachaConfig->gachaProgressBarTextEnabled;
}

// Classic looks its chest up by the number already received, the journey by the saga level. With
// no active classic schedule the entry stays empty, and so does the result.
std::optional<std::string> EndGameStateDataProvider::GetGachaRarity() const {
  GachaScheduleEntry entry;
  if (GetGameMode() == GameModes::Classic) {
    if (const auto schedule = GetActiveClassicGachaScheduleQry::Execute())
      entry = GetGachaRewardScheduleContainerForClassicGachaReceivedQry::Execute(
          IQPuzzleProgressionState::TotalClassicGachaReceived(), *schedule);
  } else {
    entry = GetGachaRewardScheduleContainerForJourneyLevelQry::Execute(SagaState::GetLevelIdx());
  }
  if (!entry) return std::nullopt;
  return entry->gachaRarity;
}

// Both indices count from 0 and players count from 1, so index 0 is shown as level 1. The saga's
// index wins while the saga is enabled.
int EndGameStateDataProvider::GetLevelNumber() const {
  return (SagaState::IsSagaEnabled() ? SagaState::GetLevelIdx() : JourneyState::CurrentLevelIndex()) + 1;
}

// The last three services may be absent and then stay null, so each use of them below tests for
// that first.
void GameEndScreen::Inject(Container& container) {
  data_ = container.Resolve<IEndGameStateDataProvider>();
  level_ = container.Resolve<IPrecachedLevelData>();
  popups_ = container.Resolve<IPopupSequenceCtrl>();
  progression_ = container.TryResolve<ICurrentJourneyImageProgressionModel>();
  chests_ = container.TryResolve<IPuzzleChestProgressionProvider>();
  leagues_ = container.TryResolve<LeaderboardsModule::ILeagueStateProvider>();
}

void GameEndScreen::OnStart() {
  screenContainer->Initialize();
  // As the scene opens, since the journey has moved on by the time the screen does.
  if (levelNumberText) levelNumberText->SetParameter({"NUM", data_->GetLevelNumber()});
  // The button is switched off before its action runs, so that a second tap while the scene loads
  // does not start another load.
  const auto once = [this](Handle<Button> button, std::function<void()> action) {
    button->OnClick(*this, [button, action] {
      button->interactable = false;
      action();
    });
  };
  once(btnNextLevel, [this] { loadGameSceneCtrl->LoadScene(); });
  once(btnContinue, [this] { ReturnToJourneyInLobby(); });
  once(btnContinueClassic, [this] {
    GameStates::Get().SetGameMode(GameModes::Classic);
    loadGameSceneCtrl->LoadScene();
  });
  StartChestBar();
}

// As the game starts: the bar shows the chest that the game plays for, before its end moves the counters on.
void GameEndScreen::StartChestBar() {
  const GameModes mode = data_->GetGameMode();
  if (classicGachaProgressBar && mode == GameModes::Classic) {
    classicGachaProgressBar->SetEnabled(true);
    classicGachaProgressBar->Configure();
  }
  // Set either way, so that a classic game also switches the journey's bar off.
  if (journeyGachaProgressBar) journeyGachaProgressBar->SetEnabled(mode == GameModes::Journey);
  if (progressbarCtrl && iqPuzzleProgressBarOpenClose)
    progressbarCtrl->onTargetReached.Subscribe(*this, [this] {
      // The exchange reads the flag and sets it in one go: the first time the target is reached it
      // finds false and shakes, and later times it finds true and does nothing. ShowNextChest
      // clears it for the next chest.
      if (!std::exchange(shaken_, true)) iqPuzzleProgressBarOpenClose->PlayInstantly(ShakeAnimationId);
    });
  IQPuzzleEvents::Get().GachaRewarded.Subscribe(*this,
                                                [this](const IQPuzzleGachaResultsDataModel&) { ShowNextChest(); });
}

// Once the chest that the bar filled for is given, the bar shows the way to the next one, from where it starts.
void GameEndScreen::ShowNextChest() {
  // Without a progression taken at the start, AddChestBar has shown no bar in this game, so there
  // is none to move on.
  if (!progressbarCtrl || !chests_ || !chests_->GetPrecachedPuzzleChestProgression(data_->GetGameMode())) return;
  std::optional<Progression<int>> next;
  if (data_->GetGameMode() == GameModes::Classic) {
    next = GetClassicGachaProgressionQry::Execute();
    if (classicGachaProgressBar) classicGachaProgressBar->Configure();
  } else if (data_->GetGameMode() == GameModes::Journey) {
    next = GetJourneyGachaProgressionQry::Execute(SagaState::GetLevelIdx());
    if (journeyGachaProgressBar) journeyGachaProgressBar->SetProgressBarProgress();
  }
  if (!next) return;
  // Cleared before the new amounts go in, so that filling up to the next target can shake the bar
  // again.
  shaken_ = false;
  progressbarCtrl->SetTargetAmount(next->Target);
  // The bar restarts from empty and the progress is then added: for a next chest at 2 of 10, the
  // target becomes 10, the amount 0, and 2 are added. At 0 of 10 it simply stays empty.
  progressbarCtrl->SetCurrentAmount(0);
  if (next->Current > 0) progressbarCtrl->AddProgress(next->Current);
}

void GameEndScreen::ReturnToJourneyInLobby() {
  // Set before the load, so that the request is already there when the menu scene comes up.
  AppState::Get().ForcedState = ShowJourneyInMainId;
  loadMainMenuSceneCtrl->LoadScene();
}

// Classic opens its result, the chest bar, the league climb and then the button. The journey has
// its button ahead of the chest bar, so that the player need not wait for the bar to fill. When
// pop-ups are due the button is left out and a pause ends the sequence; the flow shows the pop-ups
// next and calls OpenMainButton later.
Task<> GameEndScreen::Open() {
  GeneralAnimationSequencer steps;
  AddOpening(steps, screenOpenClose);
  AddOpening(steps, logoOpenClose);
  const GameModes mode = data_->GetGameMode();
  const bool popupsDue = popups_->PopupSequenceWillRunOnState(PopupSequenceProvider::GameEndStateKey);
  if (mode == GameModes::Classic) {
    AddClassicResult(steps);
    AddChestBar(steps);
  }
  if (mode == GameModes::Journey) AddJourneyResult(steps);
  AddLeagueClimb(steps);
  if (!popupsDue) AddMainButton(steps);
  if (mode == GameModes::Journey) AddChestBar(steps);
  if (popupsDue) steps.AddStep<TimerAnimationSequenceElement>(nullptr, kPauseBeforePopups);
  return steps.RunSequence(*this);
}

Task<> GameEndScreen::OpenMainButton() {
  GeneralAnimationSequencer steps;
  // If Open has already set the button up, the sequence stays empty and the button does not open a
  // second time.
  if (!playButtonSetUp_) AddMainButton(steps);
  return steps.RunSequence(*this);
}

// Has to finish before AdvanceJourney, because the list is built from the goals of the current
// level.
Task<> GameEndScreen::KeepLevelGoals() {
  if (!levelGoals) co_return;
  Node& owner = levelGoals->GetNode();
  owner.SetActive(true);
  // It builds as it starts, which only a live list does. One that started later would list the next level's goals, so
  // a screen that is not live yet shows none.
  if (!levelGoals->IsActiveAndEnabled()) {
    // The row is hidden along with the list, so that no empty row is left on the screen.
    Log::Error("[GameEndScreen][KeepLevelGoals] -> the goal list is not live at the win; the screen lists no goals");
    owner.SetActive(false);
    if (levelGoals->goalsRowContainer) levelGoals->goalsRowContainer->SetActive(false);
    co_return;
  }
  co_await NextFrame();  // It starts before the frame's updates.
}

void GameEndScreen::AddClassicResult(GeneralAnimationSequencer& steps) {
  // None means that this game set no best score and gets the plain game-over sound. The value's
  // name is also the key of the animation played below, so renaming a ScoreTypes value means
  // renaming its animation.
  const ScoreTypes best = data_->GetHighScoreType();
  WithAudio(best == ScoreTypes::None ? &AudioManager::GameOverClassicStinger : &AudioManager::ClassicBestEverStingers,
            0);
  highScoreText->SetParameter({"SCORE", WithThousands(data_->GetBestScoreEver())});
  endGameScoreTickerTextCtrl->SetTargetValue(data_->GetCurrentScore());
  classicAnimations->PlayInstantly(EnumName(best));
  AddOpening(steps, classicAnimations);
}

void GameEndScreen::AddJourneyResult(GeneralAnimationSequencer& steps) {
  if (!chapterProgressionAnimation) return;
  levelScoreText->text = WithThousands(data_->GetCurrentScore());
  const auto isScore = [](const JourneyGoalTargetDataModel& goal) { return goal.targetType == "score"; };
  // The target line shows the first score goal and is hidden when the level has none, as in a
  // level of gems alone.
  const auto goal = std::ranges::find_if(level_->LevelGoals, isScore);
  levelTargetText->GetNode().SetActive(goal != level_->LevelGoals.end());
  if (goal != level_->LevelGoals.end()) levelTargetText->SetParameter({"SCORE", WithThousands(goal->targetValue)});
  // A level of score alone lists nothing, and leaves no gap.
  if (levelGoals && levelGoals->goalsRowContainer)
    levelGoals->goalsRowContainer->SetActive(std::ranges::any_of(
        levelGoals->goalHudGeneratorCtrls, [](const auto& generator) { return !generator->hudItemViewCtrls.empty(); }));
  AddOpening(steps, chapterProgressionAnimation);
  // The result above opens even when there is no chapter progress to show; only the picture is
  // skipped. Its step tests the view again as it runs, and a completed task lets the sequence go
  // on if the view is gone by then.
  if (!progression_ || !progression_->CanShowChapterProgression() || !currentJourneyImageProgressionView) return;
  currentJourneyImageProgressionView->GetNode().SetActive(true);
  // The picture fills on while the screen goes on opening.
  steps.AddStep<TaskAnimationSequenceElement>(
      [view = currentJourneyImageProgressionView] { return view ? view->AnimateProgression() : CompletedTask(); },
      kProgressionStep);
}

// Plays only after the last level of a page, and does nothing for the others.
Task<> GameEndScreen::PlayChapterCompletion(CancellationToken token) {
  if (!progression_ || !progression_->CanShowChapterProgression() || !level_->IsCurrentLevelLastInPage) co_return;
  // The picture may still be filling from the step that AddJourneyResult queued, so the reveal
  // waits for it. There is no task to wait for if that step never started one.
  if (currentJourneyImageProgressionView && currentJourneyImageProgressionView->ProgressionAnimationTask())
    co_await WithCancellation(*currentJourneyImageProgressionView->ProgressionAnimationTask(), token);
  WithAudio(&AudioManager::PlayLobby01ImageReveal);
  if (chapterProgressionAnimation)
    co_await WaitUntilFinished(chapterProgressionAnimation->PlayInstantly(CompletedAnimationKey), token);
}

void GameEndScreen::AddMainButton(GeneralAnimationSequencer& steps) {
  // The choice is a step of its own, so it is made when the sequence gets there and not while it
  // is being built. That is also when playButtonSetUp_ is set.
  steps.AddStep<TimerAnimationSequenceElement>([this] { ChooseMainButton(); }, 0.f);
  AddOpening(steps, buttonAnimations);
}

void GameEndScreen::AddChestBar(GeneralAnimationSequencer& steps) {
  const GameModes mode = data_->GetGameMode();
  if (!iqPuzzleProgressBarOpenClose || !progressbarCtrl || !chests_ || !data_->CanShowProgressbar()) return;
  // Nothing was taken as the game started, so there is nothing to show.
  const auto start = chests_->GetPrecachedPuzzleChestProgression(mode);
  if (!start) return;
  // The bar opens at the amount taken as the game started, say 3 of 5, and the last step then
  // moves it on. The live counters have changed by now and would leave no progress to see.
  progressbarCtrl->SetTargetAmount(start->Target);
  progressbarCtrl->SetCurrentAmount(start->Current);
  progressbarCtrl->SetProgressTextEnabled(data_->ShowProgressBarText());
  // Each mode has its place for the bar.
  iqPuzzleProgressBarOpenClose->PlayInstantly(EnumName(mode));
  AddOpening(steps, iqPuzzleProgressBarOpenClose);
  steps.AddStep<TimerAnimationSequenceElement>(
      [classic = classicGachaProgressBar, journey = journeyGachaProgressBar, mode] {
        // The bars are tested here because the step runs later than it is queued, when a handle
        // may have become empty.
        if (mode == GameModes::Classic && classic) classic->TriggerProgressBarUpdate();
        if (mode == GameModes::Journey && journey) journey->BeginBarAnimation();
      },
      kChestBarFill);
}

// The climb sets itself up while the screen opens; its own "Open" then plays it.
void GameEndScreen::AddLeagueClimb(GeneralAnimationSequencer& steps) {
  if (!leaguesScrollAnimation || !leaguesOpenClose || !leagues_ || !leagues_->ShouldShowGameEndAnimation()) return;
  leaguesScrollAnimation->SetAsync();
  AddOpening(steps, leaguesOpenClose);
}

void GameEndScreen::ChooseMainButton() {
  // A league that has ended, or one waiting for its start pop-up, takes the player back to the lobby from any mode.
  const bool toLobby = leagues_ && leagues_->ShouldReturnToLobbyFromGameEndFlow();
  // The first match wins: a league's return to the lobby comes before the classic button, and
  // classic before ShouldExitGame, so a full chest changes the button only outside classic. A
  // journey win gets the award button if it must exit, and otherwise the plain continue button.
  buttonAnimations->PlayInstantly(toLobby                                      ? ContinueAwardButtonId
                                  : data_->GetGameMode() == GameModes::Classic ? NewGameButtonId
                                  : data_->ShouldExitGame()                    ? ContinueAwardButtonId
                                                                               : ContinueButtonId);
  playButtonSetUp_ = true;
}

void WellDoneScreen::Inject(Container& services) { data_ = services.Resolve<IEndGameStateDataProvider>(); }

// As the scene opens, since the journey has moved on by the time the banner does.
void WellDoneScreen::OnEnable() { levelNumberText->SetParameter({"NUM", data_->GetLevelNumber()}); }

// Half a second in, once the bursts of a winning clear have faded, so that the art adds to none of their frames.
void WellDoneScreen::PrepareToOpen() {
  // Returns at once. The flow waits a second between this call and Open, so the art goes live
  // about halfway through that wait.
  After(*this, 0.5, [this] { artAhead->SetActive(true); });
}

// Ends when the opening animation does, or on cancellation; the flow keeps the goals in front of
// the banner until then.
Task<> WellDoneScreen::Open(CancellationToken token) {
  co_await WaitUntilFinished(container->PlayOpenInstantly(), token);
}

}  // namespace Kestrel

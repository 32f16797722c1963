#include "meta/end_game/end_game_flow.h"

#include "gameplay/core/game_ads.h"
#include "gameplay/core/game_reports.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/session/game_over.h"
#include "meta/end_game/end_game_screen.h"
#include "meta/journey/core/journey_state.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "shared/debug/debug_options.h"
#include "shared/services/logger.h"
#include "shared/shell/app_state.h"
#include "shared/shell/popup_sequence.h"

namespace Kestrel {
namespace {

using enum FlowExecutionResult;
using StepResult = Task<FlowExecutionResult>;

struct IqPuzzleTutorialStateProvider : IIqPuzzleTutorialStateProvider {
  // A chest waits, and the player has never been into the collection: the lobby shows the way there. That is the
  // guided first chest, and any chest on the journey's path that a player reaches without ever opening the collection.
  bool TutorialPending() const override {
    const auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel();
    return IQPuzzleProgressionState::HasPendingGachaResults() && IQPuzzleFtueState::FtueEnabled() && record &&
           !record->ftueProgression.collectionOpenedFirstTime && !record->ftueProgression.collectionExitedFirstTime;
  }
};

// The base of the steps that need the scope's services.
struct ScreenStep : IEndGameStep {
  explicit ScreenStep(Container& container)
      : screen(*container.Resolve<GameEndScreen>()), puzzles(container.Resolve<IIqPuzzleTutorialStateProvider>()) {}

  Handle<GameEndScreen> screen;
  std::shared_ptr<IIqPuzzleTutorialStateProvider> puzzles;
};

struct WaitForGameScreenAnimations : IEndGameStep {
  StepResult Execute(CancellationToken token) override {
    ZentrioLogger::Log("Waiting for animations to settle...", LogContext::Gameplay);
    const bool settled = co_await WaitForEngineAnimations(token);
    ZentrioLogger::Log(
        settled ? "Animations finished as expected."
                : fmt::format("Animations took longer than {} seconds, breaking out now.", kLongestAnimationWait),
        LogContext::Gameplay);
    co_return Continue;
  }
};

struct JourneyWinLogicStep : ScreenStep {
  using ScreenStep::ScreenStep;
  StepResult Execute(CancellationToken) override {
    co_await screen->KeepLevelGoals();
    // A level is won as its last pieces leave the board; the next one waits until they have reached their goal.
    const auto flying = [] {
      return std::ranges::any_of(
          AllMechanics(), [](const Mechanic* mechanic) { return mechanic->inFlight && mechanic->inFlight() > 0; });
    };
    while (flying()) co_await NextFrame();
    AdvanceJourney();
    co_return Continue;
  }
};

// The banner's art goes up in this second, rather than whole in the frame that the banner opens.
struct DelayWithNoAnimation : IEndGameStep {
  explicit DelayWithNoAnimation(Container& container) : wellDone(*container.Resolve<WellDoneScreen>()) {}

  StepResult Execute(CancellationToken token) override {
    wellDone->PrepareToOpen();
    co_await Seconds(1, token);
    co_return Continue;
  }

  Handle<WellDoneScreen> wellDone;
};

// The goals stay in front of the banner while it shows, so that the player sees them met.
struct WellDoneOpenAnimationStep : IEndGameStep {
  explicit WellDoneOpenAnimationStep(Container& container) : wellDone(*container.Resolve<WellDoneScreen>()) {
    if (const auto found = container.TryResolve<GoalsSortingLayerOrderer>()) goals = *found;
  }

  StepResult Execute(CancellationToken token) override {
    if (goals) goals->ShowInFront();
    co_await wellDone->Open(token);
    if (goals) goals->Reset();
    co_return Continue;
  }

  Handle<WellDoneScreen> wellDone;
  Handle<GoalsSortingLayerOrderer> goals;
};

struct ShowAdStep : IEndGameStep {
  StepResult Execute(CancellationToken token) override {
    const auto ads = IGameAds::Current();
    if (ads->WillShowReview()) co_return Continue;
    const CompletionSource<> closed;
    ads->ShowInterstitial("game_end_journey_win_after_anim", [closed] { closed.SetResult(); });
    co_await WithCancellation(closed.GetTask(), token);
    co_return Continue;
  }
};

// Waits for one of the screen's animations: the whole screen opening, or its main button.
template <Task<> (GameEndScreen::*Animation)()>
struct AnimationStep : ScreenStep {
  using ScreenStep::ScreenStep;
  StepResult Execute(CancellationToken token) override {
    co_await WithCancellation(((*screen).*Animation)(), token);
    co_return Continue;
  }
};
using ScreenOpenAnimationStep = AnimationStep<&GameEndScreen::Open>;
using ButtonOpenAnimationStep = AnimationStep<&GameEndScreen::OpenMainButton>;

struct PopupSequenceStep : ScreenStep {
  explicit PopupSequenceStep(Container& container)
      : ScreenStep(container), popups(container.Resolve<IPopupSequenceCtrl>()) {}

  StepResult Execute(CancellationToken token) override {
    if (puzzles->TutorialPending()) co_return Continue;
    popups->TryTriggerPopupSequence(PopupSequenceProvider::GameEndStateKey);
    co_await While([this] { return popups->PopupSequenceShowing; }, token);
    co_return Continue;
  }

  std::shared_ptr<IPopupSequenceCtrl> popups;
};

// A chest won while the collection has never been opened takes the player on to the lobby, where the way to the
// collection is shown. The win shows first, its button included, for a moment in which the player may go on by a tap.
struct TransitionToLobbyStep : ScreenStep {
  using ScreenStep::ScreenStep;
  static constexpr float kWinShown = 2;

  StepResult Execute(CancellationToken token) override {
    if (!puzzles->TutorialPending()) co_return Continue;
    co_await WithCancellation(screen->OpenMainButton(), token);
    co_await Seconds(kWinShown, token);
    // A tap meanwhile has already left the scene.
    if (screen) screen->ReturnToJourneyInLobby();
    co_return Break;
  }
};

struct ChapterCompletionAnimationStep : ScreenStep {
  using ScreenStep::ScreenStep;
  StepResult Execute(CancellationToken token) override {
    if (screen) co_await screen->PlayChapterCompletion(token);
    co_return Continue;
  }
};

template <class... Steps>
void RegisterSteps(Container& builder) {
  (builder.Register<Steps>().template As<IEndGameStep>(), ...);
}

}  // namespace

GameModes GameModeProvider::GetGameMode() const { return GameStates::Get().GameMode(); }

Task<> EndGameController::Run() {
  const CancellationToken token = cancellation_.Token();
  for (const auto& step : endGameSteps_)
    if (token.IsCancelled() || co_await step->Execute(token) == Break) break;
}

EndGameFlowFactory::EndGameFlowFactory(Container& container)
    : scope_(*container.Resolve<GameEndLifetimeScope>()),
      gameModeProvider_(container.Resolve<IGameModeProvider>()),
      debugConfig_(container.Resolve<IDebugConfig>()) {}

void EndGameFlowFactory::Create() {
  if (debugConfig_->GetValue(GameplayDebugCategory::PreventGameScreenWin)) return;
  Handle<GoalsSortingLayerOrderer> goals =
      scope_->GetNode().GetScene().Root().Find<GoalsSortingLayerOrderer>(Search::IncludeInactive);
  scope_->configure = [scope = scope_, goals, mode = gameModeProvider_->GetGameMode()](Container& builder) {
    builder.RegisterInstance(*scope->gameEndScreen);
    builder.Register<IqPuzzleTutorialStateProvider>().As<IIqPuzzleTutorialStateProvider>();
    if (mode == GameModes::Journey) {
      builder.RegisterInstance(*scope->wellDoneScreen);
      if (goals) builder.RegisterInstance(*goals);
      RegisterSteps<WaitForGameScreenAnimations, JourneyWinLogicStep, DelayWithNoAnimation, WellDoneOpenAnimationStep,
                    ShowAdStep, ScreenOpenAnimationStep, PopupSequenceStep, ChapterCompletionAnimationStep,
                    TransitionToLobbyStep, ButtonOpenAnimationStep>(builder);
    } else {
      RegisterSteps<WaitForGameScreenAnimations, ScreenOpenAnimationStep, PopupSequenceStep, TransitionToLobbyStep,
                    ButtonOpenAnimationStep>(builder);
    }
    builder.Register<EndGameController>(Lifetime::Scoped);
  };
  scope_->GetNode().SetActive(true);
}

void GameEndStateTracker::Start() {
  AppState::Subscribe(AppState::DefaultContent, *this, [this] {
    if (AppState::GetState(AppState::DefaultContent) == GameSuccessState) Launch();
  });
}

void GameEndStateTracker::Dispose() { AppState::Unsubscribe(AppState::DefaultContent, *this); }

bool GameEndStateTracker::TryLaunchEndGameSequence() {
  if (GameStates::Get().GameMode() != GameModes::Classic) return false;
  Launch();
  return true;
}

void GameEndStateTracker::Launch() {
  AppState::Unsubscribe(AppState::DefaultContent, *this);
  factory_->Create();
}

void AdvanceJourney() {
  JourneyState::NextLevel();
  if (JourneyState::JourneyCompleted()) GameReportEvents::Get().JourneyCompleted.Raise();
}

}  // namespace Kestrel

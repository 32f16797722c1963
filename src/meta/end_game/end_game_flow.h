// A lost classic game and a won level each end in a fixed list of steps, run one after another in a scope of their own.
// A scene runs at most one such flow, and unloading the scene cancels it wherever it is.
#pragma once

#include "engine/di/lifetime_scope.h"
#include "gameplay/session/game_over.h"
#include "prelude.h"
#include "shared/data/enums.h"

namespace Kestrel {

class GameEndScreen;
class WellDoneScreen;
struct IDebugConfig;

struct IGameModeProvider {
  virtual ~IGameModeProvider() = default;
  virtual GameModes GetGameMode() const = 0;
};

struct GameModeProvider : IGameModeProvider {
  GameModes GetGameMode() const override;
};

struct IIqPuzzleTutorialStateProvider {
  virtual ~IIqPuzzleTutorialStateProvider() = default;
  virtual bool TutorialPending() const = 0;
};

enum class FlowExecutionResult { Continue, Break };

struct IEndGameStep {
  virtual ~IEndGameStep() = default;
  // The token is cancelled when the scene goes; a step touches nothing of it afterwards.
  virtual Task<FlowExecutionResult> Execute(CancellationToken token) = 0;
};

// Runs the steps of its scope in the order of their registration.
class EndGameController : public Object, public IStartable, public IDisposable {
 public:
  explicit EndGameController(Container& container) : endGameSteps_(container.ResolveAll<IEndGameStep>()) {}

  void Start() override { Run(); }
  void Dispose() override { cancellation_.Cancel(); }

 private:
  Task<> Run();

  std::vector<std::shared_ptr<IEndGameStep>> endGameSteps_;
  CancellationSource cancellation_;
};

// The flow's scope. Its node stays inactive until the factory has given it its steps.
class GameEndLifetimeScope : public LifetimeScope {
 public:
  Handle<GameEndScreen> gameEndScreen;
  Handle<WellDoneScreen> wellDoneScreen;
};

struct IEndGameFlowFactory {
  virtual ~IEndGameFlowFactory() = default;
  virtual void Create() = 0;
};

class EndGameFlowFactory : public IEndGameFlowFactory {
 public:
  explicit EndGameFlowFactory(Container& container);
  void Create() override;

 private:
  Handle<GameEndLifetimeScope> scope_;
  std::shared_ptr<IGameModeProvider> gameModeProvider_;
  std::shared_ptr<IDebugConfig> debugConfig_;
};

// Starts the flow of a won level by itself, on the app state "game-success".
class GameEndStateTracker : public Object, public IGameEndStateTracker, public IStartable, public IDisposable {
 public:
  explicit GameEndStateTracker(Container& container) : factory_(container.Resolve<IEndGameFlowFactory>()) {}

  void Start() override;
  void Dispose() override;
  bool TryLaunchEndGameSequence() override;

 private:
  void Launch();

  std::shared_ptr<IEndGameFlowFactory> factory_;
};

// Moves on from a won level. It must run exactly once for each.
void AdvanceJourney();

}  // namespace Kestrel

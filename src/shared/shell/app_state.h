// Screens, pop-ups and the game's flow coordinate through named string states. Each lives in a named context with a
// back-stack and a change event; nothing is saved, and scene loads change nothing. An empty context name is "default".
//
//   Listen(this, AppState::Context("game-failed").StateChanged, &ReviveCtrl::OnStateChanged);
//   ChangeAppStateCmd::Execute("game-failed", "revive");
#pragma once

#include "prelude.h"

namespace Kestrel {

class AppStateContext {
 public:
  const std::string& StateValue() const { return stateValue_; }
  // Stores the state lower-cased and trimmed, or returns to the previous one for "back". Going back to "init" empties
  // the stack for good: from then on the context keeps no history.
  void SetStateValue(std::string_view state);
  void NotifyEventHandlers() const { StateChanged.Raise(); }

  std::vector<std::string> StateStack{"init"};  // The top is last.
  Event<> StateChanged;

 private:
  std::string stateValue_ = "init";
};

struct AppState : StaticState<AppState> {
  static constexpr const char* BackStateName = "back";
  static constexpr const char* DefaultContent = "default";

  // Creates the context, in "init", when it is missing.
  static AppStateContext& Context(std::string_view context);
  // Empty for a context that does not exist.
  static std::string GetState(std::string_view context);
  static void SetState(std::string_view context, std::string_view state) { Context(context).SetStateValue(state); }
  static SubscriptionId Subscribe(std::string_view context, auto& owner, auto handler) {
    return Context(context).StateChanged.Subscribe(owner, std::move(handler));
  }
  static void Unsubscribe(std::string_view context, const Object& owner);

  std::map<std::string, AppStateContext, std::less<>> StateContexts;
  // Handed across a scene load: the next scene starts in this state instead of its own, and clears it.
  std::string ForcedState;
};

struct AppStateConstants {
  static constexpr const char* GameFailed = "game-failed";
  static constexpr const char* GameOver = "game-over";
  static constexpr const char* Results = "results";
};

// Sets the state and leaves a trace of it for crash reports.
struct ChangeAppStateCmd {
  static void Execute(std::string context, std::string state);
};

struct GetAppStateQry {
  static std::string Execute(std::string_view context) { return AppState::GetState(context); }
};

struct IReadonlyAppStateMachine {
  virtual ~IReadonlyAppStateMachine() = default;
  virtual const std::string& Context() const = 0;
  virtual std::string CurrentState() const = 0;

  Event<const std::string&> AppStateChanged;
};

struct IAppStateMachine : IReadonlyAppStateMachine {
  virtual void ChangeState(std::string_view state) = 0;
};

// One context as a service that can be injected. Its changes leave no trace for crash reports.
class StaticAppStateMachine : public Object, public IAppStateMachine, public IDisposable {
 public:
  explicit StaticAppStateMachine(std::string context);

  const std::string& Context() const override { return context_; }
  std::string CurrentState() const override { return AppState::GetState(context_); }
  void ChangeState(std::string_view state) override { AppState::SetState(context_, state); }
  void Dispose() override { AppState::Unsubscribe(context_, *this); }

 private:
  std::string context_;
};

}  // namespace Kestrel

/*
 * Holds named string states with their history and tells listeners when one changes. Writes go
 * through Context(), which creates what is missing, while reads and unsubscribing go through
 * Existing(), which does not. SetStateValue() updates the history and the value before it raises
 * the event, so handlers read the new state.
 */
#include "shared/shell/app_state.h"

#include "engine/core/strings.h"
#include "kit/core/sdk.h"

namespace Kestrel {
namespace {

std::string_view OrDefault(std::string_view context) { return context.empty() ? AppState::DefaultContent : context; }

AppStateContext* Existing(std::string_view context) {
  auto& contexts = AppState::Get().StateContexts;
  const auto found = contexts.find(OrDefault(context));
  return found == contexts.end() ? nullptr : &found->second;
}

}  // namespace

void AppStateContext::SetStateValue(std::string_view state) {
  if (state == stateValue_) return;
  std::string next = Trim(ToLower(state));
  if (next == AppState::BackStateName) {
    if (StateStack.empty()) return;
    next = std::move(StateStack.back());
    StateStack.pop_back();
  } else if (!StateStack.empty() && StateStack.back() != stateValue_) {
    // From "init", going to "a" pushes nothing, as the top is already "init"; going on to "b"
    // pushes "a". Two "back" steps then give "a", and "init" with an empty stack.
    StateStack.push_back(stateValue_);
  }
  stateValue_ = std::move(next);
  NotifyEventHandlers();
}

AppStateContext& AppState::Context(std::string_view context) {
  return Get().StateContexts[std::string(OrDefault(context))];
}

std::string AppState::GetState(std::string_view context) {
  const AppStateContext* found = Existing(context);
  return found ? found->StateValue() : "";
}

void AppState::Unsubscribe(std::string_view context, const Object& owner) {
  if (AppStateContext* found = Existing(context)) found->StateChanged.Unsubscribe(owner);
}

void ChangeAppStateCmd::Execute(std::string context, std::string state) {
  AppState::SetState(context, state);
  Corvane::SDK::SetCrashMetadata("app-context-" + context, state);
}

StaticAppStateMachine::StaticAppStateMachine(std::string context) : context_(std::move(context)) {
  // Subscribing creates a missing context, so CurrentState() then gives "init" and not an empty
  // text.
  AppState::Subscribe(context_, *this, [this] { AppStateChanged.Raise(CurrentState()); });
}

}  // namespace Kestrel

/*
 * Runs a stack of layers, each of which moves between its own states. A fired trigger passes from
 * the transition to its layer and on to the machine, which only notes the destination; Tick
 * carries it out after the layers have ticked. SetState then changes the state within the top
 * layer, pops down to a layer lower in the stack, or pushes a new one. Navigation searches the
 * same transitions for a way to a state and then uses SetState.
 */
#include "kit/ui/app_flow.h"

#include "kit/core/logging.h"

namespace Corvane::Flow {
namespace {

void LogError(std::string_view text) {
  Logging::LoggerFactory::Default().GetLogger({}, "AppStateMachine").Error("{}", text);
}

}  // namespace

Task<> AppState::Load() {
  for (const auto& source : assetSources_) co_await source->GetInstanceAsync();
}

Task<> AppState::Unload() {
  for (const auto& source : assetSources_) source->DestroyInstance(nullptr);
  co_return;
}

AppStateTransition::AppStateTransition(State destination, AppStateTrigger& trigger)
    : Destination(std::move(destination)) {
  trigger.Fired.Subscribe(*this, [this] { Requested.Raise(Destination); });
}

Task<> AppStateLayer::SetState(State state) {
  if (state == current_) co_return;
  // Checked before the current state is left, so a wrong state throws and the layer stays as it
  // was.
  if (!Connections.contains(state)) throw std::logic_error("The state is not one of the layer " + DisplayName);
  co_await LeaveCurrent();
  co_await state->Load();
  previous_ = std::exchange(current_, state);
  if (previous_) co_await previous_->Unload();
  previous_ = nullptr;
  // Subscribed before Enter, so a trigger that fires during Enter counts. From LeaveCurrent up to
  // here the layer listens to no transition, and triggers that fire meanwhile are not passed on.
  for (const auto& transition : Connections.at(state))
    transition->Requested.Subscribe(*this, [this](State destination) { TransitionRequested.Raise(destination); });
  co_await state->Enter();
}

Task<> AppStateLayer::Exit() {
  const State leaving = current_;
  co_await LeaveCurrent();
  if (leaving) co_await leaving->Unload();
  // Without this, pushing the layer again would find its initial state still current if it was
  // left there, and SetState would return without loading or entering it.
  current_ = previous_ = nullptr;
}

Task<> AppStateLayer::LeaveCurrent() {
  if (!current_) return CompletedTask();
  for (const auto& transition : Connections.at(current_)) transition->Requested.Unsubscribe(*this);
  return current_->Exit();
}

void AppStateLayer::Tick(float deltaTime) {
  if (previous_) previous_->Tick(deltaTime);
  if (current_) current_->Tick(deltaTime);
}

void AppStateLayer::Suspend() {
  if (current_) current_->Suspend();
}

void AppStateLayer::Resume() {
  if (current_) current_->Resume();
}

AppStateLayerBuilder AppStateLayerBuilder::New(State initialState, std::string displayName) {
  AppStateLayerBuilder builder{initialState, std::move(displayName)};
  builder.Connections[initialState];
  return builder;
}

AppStateLayerBuilder& AppStateLayerBuilder::Connect(const State& origin, State destination, AppStateTrigger& trigger) {
  // Only the origin becomes a key. A destination without transitions of its own must be a key by
  // other means, such as being an initial state, or SetState refuses it.
  Connections[origin].push_back(std::make_shared<AppStateTransition>(std::move(destination), trigger));
  return *this;
}

Layer AppStateLayerBuilder::Build() {
  for (auto& [origin, transitions] : Connections)
    std::partition(transitions.begin(), transitions.end(),
                   [](const auto& transition) { return !transition->Destination; });
  return std::make_shared<AppStateLayer>(InitialState, Connections, DisplayName);
}

const State& AppStateMachine::Exit() {
  struct Marker {
    // A real object rather than null, because a null destination_ means that nothing is requested.
    // It is recognised by its pointer.
    const State state = std::make_shared<AppStateNone>();
  };
  return Static<Marker>().state;
}

Layer AppStateMachine::TryFindLayer(const State& state, const std::vector<Layer>& layers) {
  const auto found =
      std::ranges::find_if(layers, [&](const Layer& layer) { return layer->Connections.contains(state); });
  return found == layers.end() ? nullptr : *found;
}

Task<> AppStateMachine::Step(Task<> step) { return process_ = std::move(step); }

Task<> AppStateMachine::Start() {
  if (!Layers.empty()) return PushLayer(Layers.back());
  LogError("No layers were added to the state machine.");
  return CompletedTask();
}

void AppStateMachine::Tick(float deltaTime) {
  // A copy, since a layer's Tick may push or pop layers and so change active_ during the loop.
  tickSnapshot_ = active_;
  for (const Layer& layer : tickSnapshot_) layer->Tick(deltaTime);
  if (destination_) SetState(destination_);
}

Task<> AppStateMachine::SetState(State state) {
  // Cleared first, or the next tick would repeat the request. The parameter is a copy, so it
  // outlives this even when Tick passes destination_ itself.
  destination_ = nullptr;
  if (state == Exit()) co_return co_await Step(PopLayer());
  Layer layer = TryFindLayer(state, Layers);
  if (!layer || layer != CurrentLayer()) {
    const Layer suspended = TryFindLayer(state, active_);
    if (!suspended && !layer) throw std::logic_error("The state belongs to no layer of the machine");
    if (!suspended) co_return co_await Step(PushLayer(layer));
    // With layers A and B stacked, a state of A pops B first. The stack is checked at each turn
    // because popping the last layer starts the machine again, and the loop would otherwise never
    // end once the layer is gone.
    layer = suspended;
    while (CurrentLayer() != layer && IsSuspendedLayer(layer)) co_await Step(PopLayer());
  }
  co_await Step(layer->SetState(state));
}

Task<bool> AppStateMachine::NavigateTo(State destination) {
  if (!TryFindLayer(destination, Layers)) {
    LogError("Failed to set state. This state was not found in any layer.");
    co_return false;
  }
  for (const State& state : TryGetPathToDestination(destination)) co_await SetState(state);
  co_return true;
}

Task<> AppStateMachine::PushLayer(Layer layer) {
  if (!active_.empty()) active_.back()->Suspend();
  active_.push_back(layer);
  layer->TransitionRequested.Subscribe(*this, [this](State state) { destination_ = state ? state : Exit(); });
  // Drops a request that was noted before the push, so that it does not act on the new layer.
  destination_ = nullptr;
  // Straight to the layer: were its initial state also a key of another, looking the state up would push for ever.
  return Step(layer->SetState(layer->InitialState));
}

Task<> AppStateMachine::PopLayer() {
  if (const Layer layer = CurrentLayer()) {
    layer->TransitionRequested.Unsubscribe(*this);
    co_await Step(layer->Exit());
    // The layer stays in the stack, and is ticked, until its Exit is done. It is erased by value
    // because another layer may have been pushed on top meanwhile.
    std::erase(active_, layer);
  }
  if (active_.empty())
    co_await Start();
  else
    active_.back()->Resume();
}

Task<> AppStateMachine::RemoveLayer(Layer layer) {
  // Removed before the pop, so that a restart of the emptied machine cannot push it again. A layer
  // beneath the top one stays in the stack until it is popped.
  std::erase(Layers, layer);
  return layer == CurrentLayer() ? PopLayer() : CompletedTask();
}

std::vector<State> AppStateMachine::TryGetPathToDestination(const State& destination) const {
  std::vector<State> reached{CurrentState()};
  for (std::size_t next = 0; next < reached.size(); ++next) {
    // A copy, because push_back below may move the elements of the vector that is being searched.
    const State state = reached[next];
    if (state == destination) return {state};
    const Layer layer = TryFindLayer(state, Layers);
    if (!layer) continue;
    const auto place = std::ranges::find(active_, layer);
    // Where an exit leads: the current state of the layer beneath. If B lies on A and its state
    // has an exit, A's current state is reached in one step. For the bottom layer, or one that is
    // not stacked, an exit leads nowhere.
    const State beneath = place != active_.begin() && place != active_.end() ? place[-1]->CurrentState() : nullptr;
    for (const auto& transition : layer->Connections.at(state)) {
      const State& neighbour = transition->Destination ? transition->Destination : beneath;
      if (neighbour && !std::ranges::count(reached, neighbour)) reached.push_back(neighbour);
    }
  }
  return {};
}

}  // namespace Corvane::Flow

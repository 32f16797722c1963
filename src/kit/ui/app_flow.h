// Drives an app through states that are grouped into layers. A layer is a small graph of states; the machine stacks
// layers, of which only the top one is current. A trigger never changes a state directly: it leaves a request that the
// machine carries out at its next tick.
// The kit offers this to games; this game does not use it.
#pragma once

#include "kit/ui/asset_source.h"
#include "prelude.h"

namespace Corvane::Flow {

// The shared instances of its asset sources exist from its Load to its Unload.
class AppState : public Object {
 public:
  explicit AppState(std::vector<std::shared_ptr<Ui::IAssetSource>> assetSources = {})
      : assetSources_(std::move(assetSources)) {}

  virtual Task<> Load();
  virtual Task<> Enter() = 0;
  virtual void Tick(float /*deltaTime*/) {}
  virtual void Suspend() {}
  virtual void Resume() {}
  virtual Task<> Exit() = 0;
  virtual Task<> Unload();

 private:
  std::vector<std::shared_ptr<Ui::IAssetSource>> assetSources_;
};
using State = std::shared_ptr<AppState>;

struct AppStateNone : AppState {
  Task<> Enter() override { return CompletedTask(); }
  Task<> Exit() override { return CompletedTask(); }
};

struct AppStateTrigger {
  void Fire() const { Fired.Raise(); }

  std::string DisplayName;
  Event<> Fired;
};

struct AppStateTransition : Object {
  AppStateTransition(State destination, AppStateTrigger& trigger);

  const State Destination;  // Null asks to leave the layer.
  Event<State> Requested;
};

class AppStateLayer : public Object {
 public:
  // Every state that the layer can enter is a key.
  using Table = OrderedMap<State, std::vector<std::shared_ptr<AppStateTransition>>>;

  AppStateLayer(State initialState, Table connections, std::string displayName)
      : DisplayName(std::move(displayName)),
        InitialState(std::move(initialState)),
        Connections(std::move(connections)) {}

  const std::string DisplayName;
  const State InitialState;
  const Table Connections;
  // From the current state's transitions only.
  Event<State> TransitionRequested;

  const State& CurrentState() const { return current_; }
  // The new state is loaded after the old one's Exit and before its Unload.
  Task<> SetState(State state);
  Task<> Exit();
  void Tick(float deltaTime);
  void Suspend();
  void Resume();

 private:
  Task<> LeaveCurrent();

  State current_, previous_;
};
using Layer = std::shared_ptr<AppStateLayer>;

class AppStateLayerBuilder {
 public:
  static AppStateLayerBuilder New(State initialState, std::string displayName);

  AppStateLayerBuilder& Connect(const State& origin, State destination, AppStateTrigger& trigger);
  AppStateLayerBuilder& Connect(const State& origin, const Layer& destination, AppStateTrigger& trigger) {
    return Connect(origin, destination->InitialState, trigger);
  }
  AppStateLayerBuilder& Exit(const State& origin, AppStateTrigger& trigger) {
    return Connect(origin, State(), trigger);
  }
  // Each state's exits come first.
  Layer Build();

  State InitialState;
  std::string DisplayName;
  AppStateLayer::Table Connections;
};

// Hold it by shared_ptr, so that a change in progress keeps it alive. Changes are not serialised: one that is requested
// while another runs starts at the next tick all the same.
class AppStateMachine : public Object {
 public:
  // The marker that asks to leave the current layer.
  static const State& Exit();
  // Null when no layer has the state.
  static Layer TryFindLayer(const State& state, const std::vector<Layer>& layers);

  std::vector<Layer> Layers;

  void AddLayers(std::initializer_list<Layer> layers) { Layers.insert(Layers.end(), layers); }
  // Pushes the layer that was added last.
  Task<> Start();
  void Tick(float deltaTime);
  // A layer that has to be pushed starts in its initial state, whichever was asked for.
  Task<> SetState(State state);
  // Goes straight there if transitions lead there. False only for a state of no layer.
  Task<bool> NavigateTo(State destination);
  Task<> PushLayer(Layer layer);
  // Popping the last one starts the machine again.
  Task<> PopLayer();
  Task<> RemoveLayer(Layer layer);

  Layer CurrentLayer() const { return active_.empty() ? nullptr : active_.back(); }
  State CurrentState() const { return active_.empty() ? nullptr : active_.back()->CurrentState(); }
  bool IsTransitionInProgress() const { return process_ && !process_.IsDone(); }
  // The current layer counts too.
  bool IsSuspendedLayer(const Layer& layer) const { return std::ranges::count(active_, layer) > 0; }
  // The path is the destination alone, or empty when it cannot be reached.
  std::vector<State> TryGetPathToDestination(const State& destination) const;

 private:
  Task<> Step(Task<> step);

  std::vector<Layer> active_, tickSnapshot_;
  Task<> process_;
  State destination_;
};

struct IAppStateMachineProvider {
  virtual ~IAppStateMachineProvider() = default;
  virtual Flow::AppStateMachine& AppStateMachine() const = 0;
};

class AppStateMachineProvider : public IAppStateMachineProvider {
 public:
  explicit AppStateMachineProvider(std::shared_ptr<Flow::AppStateMachine> machine) : machine_(std::move(machine)) {}
  Flow::AppStateMachine& AppStateMachine() const override { return *machine_; }

 private:
  std::shared_ptr<Flow::AppStateMachine> machine_;
};

// A camera is the node whose rectangle is seen, such as a scene's root.
struct ICameraProvider {
  virtual ~ICameraProvider() = default;
  virtual Handle<Node> GetCamera(std::string_view name) const = 0;
};

class DefaultCameraProvider : public ICameraProvider {
 public:
  explicit DefaultCameraProvider(Node& camera) : camera_(camera) {}
  Handle<Node> GetCamera(std::string_view) const override { return camera_; }

 private:
  Handle<Node> camera_;
};

struct FlowContext : StaticState<FlowContext> {
  std::shared_ptr<IAppStateMachineProvider> AppStateMachineProvider;
  std::shared_ptr<ICameraProvider> CameraProvider;
};

}  // namespace Corvane::Flow

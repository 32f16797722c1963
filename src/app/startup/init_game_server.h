// The start-up. The game first takes the cached or built-in form of everything, so that it runs without a network, and
// whatever the server then sends overwrites that. Nothing waits here, and no failure stops the app.
#pragma once

#include "prelude.h"
#include "shared/content/game_server_state.h"

namespace Corvane {
class GameServer;
struct InitCallResponse;
}  // namespace Corvane

namespace Kestrel {

struct IDebugConfig;

// Starts the kit. Give it a node of its own: that outlives the splash, since the server may answer much later.
class InitGameServerCtrl : public Component {
 public:
  // These devices get the kit's log switched on.
  std::vector<std::string> developerDeviceIds;

 private:
  void Inject(Container& container) override;
  void OnCreate() override;

  void InitSdk();
  void OnGameServerInitCall(const Corvane::InitCallResponse& response);
  void OnRemoteConfigUpdated();
  void OnNetworkStateChanged();

  std::shared_ptr<IDebugConfig> debugConfig_;
  bool gaveUp_ = false;  // The kit's start-up call, since the network last hastened it.
};

class GameServerInitCallEmitter : public Object, public IStartable {
 public:
  explicit GameServerInitCallEmitter(Container& container);
  void Start() override;

 private:
  std::shared_ptr<Corvane::GameServer> gameServer_;
  std::vector<std::shared_ptr<IGameServerInitCallHandler>> handlers_;
};

}  // namespace Kestrel

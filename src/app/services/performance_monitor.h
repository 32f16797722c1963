// A trace of the app's life in the game's log: the stages of its start, scenes, focus, memory warnings and its end,
// each with the real seconds since the start. The active scene and the state of memory also become crash-report keys.
#pragma once

#include "prelude.h"

namespace Kestrel {

class PerformanceMonitor : public StaticState<PerformanceMonitor> {
 public:
  // The stages of the start, in order. The monitor notices the last, the first scene's arrival, by itself.
  static void SubsystemRegistration();
  static void AfterAssembliesLoaded();
  static void BeforeSplashScreen();
  static void BeforeSceneLoad();

 private:
  void SubscribeToAppEvents();
  void OnSceneLoaded(const std::string& name, LoadMode mode);
  void OnQuit();

  std::string activeScene_;
};

// Starts the kit's telemetry when the game server has answered the start-up call.
class InitTelemetryCtrl : public Component {
  void OnCreate() override;
};

}  // namespace Kestrel

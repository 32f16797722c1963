#include "app/services/performance_monitor.h"

#include "engine/scene/app.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "kit/telemetry/telemetry.h"
#include "platform/device.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

using Corvane::SDK;

std::string SecondsSinceStart() { return ToText(static_cast<float>(Time::Get().real)); }

void Trace(std::string_view moment, std::string_view details = "") {
  ZentrioLogger::Log(fmt::format("[JQ][PerformanceMonitor][{}] -> {}{}{}", moment, details, details.empty() ? "" : ", ",
                                 SecondsSinceStart()));
}

void TraceFirstScene(std::string_view moment) {
  ZentrioLogger::Log(fmt::format("[{}] -> {}", moment, SecondsSinceStart()), LogContext::PerformanceMonitor);
}

}  // namespace

void PerformanceMonitor::SubsystemRegistration() {
  Trace("SubsystemRegistration");
  ZentrioLogger::Log("[SESSION_START]");

  PerformanceMonitor& monitor = Get();
  Scenes::Get().OnLoaded.Subscribe(monitor, &PerformanceMonitor::OnSceneLoaded);
  Scenes::Get().OnUnloaded.Subscribe(
      monitor, [](const std::string& name) { Trace("SceneManagerOnSceneUnloaded", "scene: " + name); });
  monitor.SubscribeToAppEvents();
}

void PerformanceMonitor::AfterAssembliesLoaded() { Trace("AfterAssembliesLoaded"); }
void PerformanceMonitor::BeforeSplashScreen() { Trace("BeforeSplashScreen"); }
void PerformanceMonitor::BeforeSceneLoad() { TraceFirstScene("BeforeSceneLoad"); }

void PerformanceMonitor::SubscribeToAppEvents() {
  AppEvents::Get().OnFocus.Subscribe(
      *this, [](bool focused) { Trace("ApplicationOnfocusChanged", "isFocused: " + ToText(focused)); });
  AppEvents::Get().OnQuit.Subscribe(*this, &PerformanceMonitor::OnQuit);

  Platform::MemoryWarnings& memory = Platform::MemoryWarnings::Get();
  memory.OnLowMemory.Subscribe(*this, [] {
    Trace("ApplicationOnLowMemory");
    SDK::SetCrashMetadata("ApplicationOnLowMemory", SecondsSinceStart());
  });
  memory.OnUsageChanged.Subscribe(*this, [](const std::string& level) {
    Trace("ApplicationOnMemoryUsageChanged", "memoryUsageChange: " + level);
    SDK::SetCrashMetadata("ApplicationOnMemoryUsageChanged", level);
  });
}

void PerformanceMonitor::OnSceneLoaded(const std::string& name, LoadMode mode) {
  const bool alone = mode == LoadMode::Single, first = activeScene_.empty();
  if (alone) {
    Trace("SceneManagerOnActiveSceneChanged", fmt::format("sceneA: {}, sceneB: {}", activeScene_, name));
    SDK::SetCrashMetadata("ActiveScene", activeScene_ = name);
  }
  Trace("SceneManagerOnSceneLoaded", fmt::format("scene: {}, loadSceneMode: {}", name, alone ? "Single" : "Additive"));
  if (alone && first) TraceFirstScene("AfterSceneLoad");
}

// Nothing can refuse a quit, so asking for it and doing it are one moment.
void PerformanceMonitor::OnQuit() {
  Trace("ApplicationOnWantsToQuit");
  Trace("ApplicationOnQuitting");
  ZentrioLogger::Log("[SESSION_END]");
  Scenes::Get().OnUnloaded.Unsubscribe(*this);
}

void InitTelemetryCtrl::OnCreate() {
  SDK::GameServer().InitCallCompleted.Subscribe(*this, [] {
    try {
      Corvane::Telemetry::Initialize();
      Corvane::Telemetry::NotifyGameIsPlayable();
    } catch (const std::exception& error) {
      ZentrioLogger::LogError(fmt::format("[OnGameServerInitCall] -> {}", error.what()), LogContext::InitTelemetryCtrl);
    }
  });
}

}  // namespace Kestrel

/*
 * Registers the hints' objects in a scope's container, passes shown and used hints on to the
 * power-ups' events, and puts off the start to a frame update. The manager is built from the other
 * registrations, the analytics listens to the handler reached through that manager, and the
 * bootstrap holds both so that they start and stop together.
 */
#include "gameplay/powerups/hints/hint_installer.h"

#include "gameplay/core/powerups_events.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "kit/core/remote_config.h"
#include "shared/palefern/singletons.h"

namespace Kestrel {

using namespace PowerupsHints;

void PowerupHintsInstaller::Install(Container& builder) {
  builder
      .RegisterFactory<GSPowerupHintConfigProvider>([](Container& container) {
        return std::make_shared<GSPowerupHintConfigProvider>(container.Resolve<Corvane::RemoteConfig>());
      })
      .As<IPowerupHintConfigProvider>();
  builder.Register<EventManagerTicker>().As<ITicker>();
  builder.Register<StaticPowerupsStateProvider>().As<IPowerupsStateProvider>();
  const auto counters = PowerupHintsState::Instance().PowerupHints;
  builder
      .RegisterFactory<SuppressionStateProvider>(
          [counters](Container&) { return std::make_shared<SuppressionStateProvider>(counters); })
      .As<ISuppressionStateProvider>();
  builder
      .RegisterFactory<PowerupHintsManager>([](Container& container) {
        // The config provider goes in by reference because the manager's constructor reads it once
        // and does not keep it; the shared pointers are handed over to be held.
        return std::make_shared<PowerupHintsManager>(
            *container.Resolve<IPowerupHintConfigProvider>(), container.Resolve<ITicker>(),
            container.Resolve<IPowerupsStateProvider>(), container.Resolve<IPowerupsConfigState>(),
            container.Resolve<ISuppressionStateProvider>());
      })
      .As<IPowerupHintsManager>();
  builder.RegisterFactory<PowerupHintsAnalytics>([](Container& container) {
    // The analytics keeps a plain reference into the manager, so the manager must live longer. The
    // bootstrap holds both and declares the manager first, so its hold on the analytics is
    // released first.
    return std::make_shared<PowerupHintsAnalytics>(container.Resolve<IPowerupHintsManager>()->Hints());
  });
  builder.Register<PowerupHintsBootstrap>();
}

namespace PowerupsHints {

void PowerupHintsAnalytics::Start() {
  Stop();
  hints_.OnHintShow.Subscribe(*this, [](std::string id) { PowerupsEvents::Get().OnHintSeen.Raise(id); });
  hints_.OnHintComplete.Subscribe(*this, [](std::string id, bool wasUsed) {
    if (wasUsed) PowerupsEvents::Get().OnHintUsed.Raise(id);
  });
}

void PowerupHintsAnalytics::Stop() {
  hints_.OnHintShow.Unsubscribe(*this);
  hints_.OnHintComplete.Unsubscribe(*this);
}

PowerupHintsBootstrap::PowerupHintsBootstrap(Container& container)
    : hintsManager_(container.Resolve<IPowerupHintsManager>()),
      analytics_(container.Resolve<PowerupHintsAnalytics>()) {}

void PowerupHintsBootstrap::Start() {
  Palefern::FrameEventManager::Instance();
  Palefern::FrameEventManager::OnUpdate().Subscribe(*this, [this] {
    // Unsubscribing from inside the handler makes it fire once; otherwise it would be called on
    // every update.
    Palefern::FrameEventManager::OnUpdate().Unsubscribe(*this);
    StartHints();
  });
}

void PowerupHintsBootstrap::StartHints() {
  // The exchange sets the flag and returns its old value, so the first call goes on and a repeated
  // one stops here.
  if (std::exchange(isStarted_, true)) return;
  hintsManager_->Start();
  analytics_->Start();
}

void PowerupHintsBootstrap::Dispose() {
  // If the scope is disposed before the first update, this cancels the start that is still
  // waiting.
  Palefern::FrameEventManager::OnUpdate().Unsubscribe(*this);
  hintsManager_->Stop();
  analytics_->Stop();
  isStarted_ = false;
}

}  // namespace PowerupsHints
}  // namespace Kestrel

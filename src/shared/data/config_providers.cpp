/*
 * Registers a caching provider for each configuration and finds the container that serves them. A
 * provider gets a build function and perhaps an event: Get builds the record and keeps it, and the
 * event drops it, so the next Get builds anew. Remote records are built from the SDK by key, the
 * mechanics from MechanicsConfigSource, and the rest from values fixed in code.
 */
#include "shared/data/config_providers.h"

#include "engine/di/lifetime_scope.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "shared/data/server_records.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// Keeps what `build` gives until `updated` is raised. One without that event is built once.
template <class TConfig>
class BaseConfigProvider : public Object, public IConfigProvider<TConfig> {
 public:
  BaseConfigProvider(std::function<TConfig()> build, Event<>* updated) : build_(std::move(build)) {
    // An update only drops the record; building waits for the next Get, so several updates in a
    // row cost one build.
    if (updated) updated->Subscribe(*this, [this] { cached_.reset(); });
  }

  std::shared_ptr<TConfig> Get() override {
    if (!cached_) cached_ = std::make_shared<TConfig>(build_());
    return cached_;
  }

 private:
  std::function<TConfig()> build_;
  std::shared_ptr<TConfig> cached_;
};

// Made at once, so that it hears of an update before any listener that would then read it.
template <class TConfig>
void Register(Container& builder, std::function<TConfig()> build, Event<>* updated = nullptr) {
  builder.RegisterInstance<IConfigProvider<TConfig>>(
      std::make_shared<BaseConfigProvider<TConfig>>(std::move(build), updated));
}

template <class TConfig>
void RegisterRemote(Container& builder, const char* key) {
  // The lambda keeps the bare pointer and runs at each rebuild, so the key must outlive the
  // provider, as a string literal does.
  const auto read = [key] {
    if (auto config = Corvane::SDK::RemoteConfig().Get<TConfig>(key)) return *config;
    // The default is cached like a found record, so this is logged once per build, not at each
    // Get.
    ZentrioLogger::LogError(fmt::format("Remote config not found by key: {}; Return default value.", key));
    return TConfig();
  };
  Register<TConfig>(builder, read, &Corvane::SDK::RemoteConfig().Updated);
}

MechanicsConfig ReadMechanicsConfig() {
  // Both the file and its mechanics section may be null, and either case gives the default. The
  // section is returned by value, so changes to the provider's record never reach the shared file.
  const auto& current = MechanicsConfigSource::Get().Current;
  if (current && current->mechanicsConfig) return *current->mechanicsConfig;
  Log::Warning("Mechanics config not found; Return default value.");
  return {};
}

struct ProvidersWithoutScope {
  ProvidersWithoutScope() { ConfigProvidersInstaller::Install(container); }
  Container container;
};

}  // namespace

GameServerConfigsProvider::GameServerConfigsProvider(Container& container) {
  // The interface to resolve is deduced from each member's pointer type. A new member must be
  // added to the call below, or it stays null.
  const auto resolve = [&]<class... T>(std::shared_ptr<T>&... providers) {
    ((providers = container.Resolve<T>()), ...);
  };
  resolve(Classic, Journey, Score, ScoreStreak, Mechanics, Effects, Onboarding, ShapeScale, GameConfig, BoardClear,
          ReviewUs, Haptic, SnappingScroll, DownloadOrchestrator, FtueVideo, Multiplier);
}

void ConfigProvidersInstaller::Install(Container& builder) {
  // Its constructor resolves the providers registered below, so it must not be built before
  // Install has finished.
  builder.Register<GameServerConfigsProvider>();
  RegisterRemote<ClassicConfig>(builder, "classicConfig");
  RegisterRemote<JourneyConfig>(builder, "journeyConfig");
  RegisterRemote<ScoreConfig>(builder, "scoreConfig");
  RegisterRemote<ScoreStreakConfig>(builder, "scoreStreakMechanic");
  Register<MechanicsConfig>(builder, ReadMechanicsConfig, &MechanicsConfigSource::Get().Updated);
  RegisterRemote<EffectsConfig>(builder, "effectsConfig");
  RegisterRemote<OnboardingConfig>(builder, "onboarding");
  RegisterRemote<ShapeScaleConfig>(builder, "shapeScaleInBankConfig");
  RegisterRemote<GameConfig>(builder, "gameConfig");
  RegisterRemote<BoardClearConfig>(builder, "boardClearConfig");
  RegisterRemote<ReviewUsConfig>(builder, "reviewUsConfig");
  RegisterRemote<HapticConfig>(builder, "hapticConfig");
  Register<SnappingScrollConfig>(builder, [] { return SnappingScrollConfig(); });
  builder.Register<StaticDownloadOrchestratorConfigProvider>().As<IDownloadOrchestratorConfigProvider>();
  Register<FtueVideoConfig>(builder, [] { return FtueVideoConfig(); });
  Register<MultiplierConfig>(builder, [] { return MultiplierConfig{false, 2, Curve::Constant(1)}; });
}

IGameServerConfigsProvider* GameServerConfigsProviderSingleton::Instance() {
  // The raw pointer does not keep the provider alive, so it must not be used once the root scope
  // has let go of it.
  return LifetimeScope::HasRoot() ? LifetimeScope::Root().TryResolve<IGameServerConfigsProvider>().get() : nullptr;
}

Container& GameServerConfigsProviderSingleton::Providers() {
  // Testing Instance rather than HasRoot also covers a root scope that lacks the providers. The
  // fallback has its own providers, so its records are not the ones that the root hands out.
  return Instance() ? LifetimeScope::Root() : Static<ProvidersWithoutScope>().container;
}

}  // namespace Kestrel

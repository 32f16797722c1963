// Game code never reads the remote configuration's JSON. It asks a provider, which builds its record on first use and
// again after each update; whoever keeps a record keeps the old values.
//
//   float delay = CurrentConfig<GameConfig>()->shapeBankSpawnDelay;   // static code
//   configs_ = container.Resolve<IGameServerConfigsProvider>();       // or one provider, such as IScoreConfigProvider
#pragma once

#include "prelude.h"
#include "shared/data/configs.h"
#include "shared/data/download_config.h"

namespace Kestrel {

struct MechanicsConfigModel;

template <class TConfig>
struct IConfigProvider {
  virtual ~IConfigProvider() = default;
  // Never null. All callers share it, and a change to it lasts until the next rebuild.
  virtual std::shared_ptr<TConfig> Get() = 0;
};

using IClassicConfigProvider = IConfigProvider<ClassicConfig>;
using IJourneyConfigProvider = IConfigProvider<JourneyConfig>;
using IScoreConfigProvider = IConfigProvider<ScoreConfig>;
using IScoreStreakConfigProvider = IConfigProvider<ScoreStreakConfig>;
using IMechanicsConfigProvider = IConfigProvider<MechanicsConfig>;
using IEffectsConfigProvider = IConfigProvider<EffectsConfig>;
using IOnboardingConfigProvider = IConfigProvider<OnboardingConfig>;
using IShapeScaleConfigProvider = IConfigProvider<ShapeScaleConfig>;
using IGameConfigProvider = IConfigProvider<GameConfig>;
using IBoardClearConfigProvider = IConfigProvider<BoardClearConfig>;
using IReviewUsConfigProvider = IConfigProvider<ReviewUsConfig>;
using IHapticConfigProvider = IConfigProvider<HapticConfig>;
using ISnappingScrollConfigProvider = IConfigProvider<SnappingScrollConfig>;
using IFtueVideoConfigProvider = IConfigProvider<FtueVideoConfig>;
using IMultiplierConfigProvider = IConfigProvider<MultiplierConfig>;

struct GameServerConfigsProvider {
  explicit GameServerConfigsProvider(Container& container);

  std::shared_ptr<IClassicConfigProvider> Classic;
  std::shared_ptr<IJourneyConfigProvider> Journey;
  std::shared_ptr<IScoreConfigProvider> Score;
  std::shared_ptr<IScoreStreakConfigProvider> ScoreStreak;
  std::shared_ptr<IMechanicsConfigProvider> Mechanics;
  std::shared_ptr<IEffectsConfigProvider> Effects;
  std::shared_ptr<IOnboardingConfigProvider> Onboarding;
  std::shared_ptr<IShapeScaleConfigProvider> ShapeScale;
  std::shared_ptr<IGameConfigProvider> GameConfig;
  std::shared_ptr<IBoardClearConfigProvider> BoardClear;
  std::shared_ptr<IReviewUsConfigProvider> ReviewUs;
  std::shared_ptr<IHapticConfigProvider> Haptic;
  std::shared_ptr<ISnappingScrollConfigProvider> SnappingScroll;
  std::shared_ptr<IDownloadOrchestratorConfigProvider> DownloadOrchestrator;
  std::shared_ptr<IFtueVideoConfigProvider> FtueVideo;
  std::shared_ptr<IMultiplierConfigProvider> Multiplier;
};
using IGameServerConfigsProvider = GameServerConfigsProvider;

// The mechanics file in force, which gameplay hands down each time it replaces it (MechanicsState::SetCurrent): the
// mechanics' provider starts again from it before anyone hears of the change.
struct MechanicsConfigSource : StaticState<MechanicsConfigSource> {
  static void Set(std::shared_ptr<const MechanicsConfigModel> config) {
    Get().Current = std::move(config);
    Get().Updated.Raise();
  }

  std::shared_ptr<const MechanicsConfigModel> Current;  // Null until the first is loaded.
  Event<> Updated;
};

struct ConfigProvidersInstaller {
  static void Install(Container& builder);
};

struct GameServerConfigsProviderSingleton {
  // The app scope's. Null while there is no app scope that has the providers.
  static IGameServerConfigsProvider* Instance();
  // The app scope, or without one a container that has nothing but the providers.
  static Container& Providers();
};

// Never null, even before there is an app scope.
template <class TConfig>
std::shared_ptr<TConfig> CurrentConfig() {
  return GameServerConfigsProviderSingleton::Providers().Resolve<IConfigProvider<TConfig>>()->Get();
}

}  // namespace Kestrel

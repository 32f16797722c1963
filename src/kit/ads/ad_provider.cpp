/*
 * Binds a network adapter to its manager, builds the units and the rewarded slot that adapters can
 * share, and picks which adapter to create. Init must run before Config, which reads through the
 * stored manager. The rewarded slot's layout calls back into the provider on each reload, and the
 * provider then replaces its whole list of units.
 */
#include "kit/ads/ad_provider.h"

#include "engine/io/preferences.h"
#include "kit/ads/ad_manager.h"
#include "kit/ads/adapters/dummy_ad_provider.h"
#include "kit/ads/adapters/max_ad_provider.h"

namespace Corvane::Ads {

Task<> AdProvider::Init(AdManager& manager) {
  // Stored before InitNetwork starts, so that an adapter can already call Config there.
  adManager = manager;
  return InitNetwork();
}

std::shared_ptr<const AdsConfig> AdProvider::Config() const { return adManager->Config(); }

std::shared_ptr<IAdUnit> AdProvider::GetAdUnit(AdType type, std::string tag,
                                               std::shared_ptr<IAdUnitSettings> settings) {
  if (type == AdType::Interstitial)
    return std::make_shared<InterstitialAdUnit>(*this, std::move(tag), std::move(settings));
  return std::make_shared<RewardedVideoAdUnit>(*this, std::move(tag), std::move(settings));
}

void AdProvider::CreateRewardedVideoAdSlot(std::function<std::string()> defaultId) {
  // The layout refers to RewardedVideos and captures this, so it must not be used after the
  // provider is gone. Units are made at its first Reload, not here.
  RewardedVideoAdSlot = std::make_shared<ProxyAdSlotLayout>(
      RewardedVideos, [this, defaultId = std::move(defaultId)] { ReloadRewardedVideoAdUnits(defaultId); });
}

void AdProvider::ReloadRewardedVideoAdUnits(const std::function<std::string()>& defaultId) {
  for (const auto& unit : std::exchange(RewardedVideos, {})) unit->Destroy();

  const auto add = [this](const std::string& tag, AdUnitSettings settings, std::function<float()> cpmFloor) {
    const auto unit = GetAdUnit(AdType::RewardedVideo, tag, std::make_shared<AdUnitSettings>(std::move(settings)));
    unit->CpmFloorProvider = std::make_unique<SimpleCpmFloorProvider>(std::move(cpmFloor));
    RewardedVideos.push_back(unit);
  };
  const auto config = Config();
  // A missing list gives one unit without a request limit, whose floor is read from the
  // configuration at each use. A list that is present but empty gives no units.
  if (!config->MaxRewardedVideos)
    return add("default", AdUnitSettings(defaultId, {}, {{"retry_enabled", true}}),
               [this] { return Config()->RewardedCpmFloor; });
  // Id, limit and floor are copied into the lambdas, so they hold until the next reload.
  for (const MaxAdUnitData& entry : *config->MaxRewardedVideos)
    add(entry.Tag,
        AdUnitSettings([id = entry.AdUnitId()] { return id; }, [limit = entry.RequestCountLimit] { return limit; },
                       {{"retry_enabled", entry.RetryEnabled}}),
        [floor = entry.CpmFloor] { return floor; });
}

DefaultAdProviderFactory::DefaultAdProviderFactory()
    : makers{{"dummy", [] { return std::make_shared<DummyAdProvider>(); }},
             {"max", [] { return std::make_shared<MAX::MAXAdProvider>(); }}},
      defaultName("max") {}

std::shared_ptr<AdProvider> DefaultAdProviderFactory::Create(const AdsConfig& config) {
  AdsLog().Info("Available ad providers: [{}]", Join(makers, ", ", [](const auto& maker) { return maker.first; }));
  std::string name = Preferences::GetString(AdProviderNameOverridePrefsKey, config.Mediation.value_or(defaultName));
  if (!makers.contains(name)) {
    AdsLog().Error(R"(Unknown AdProvider name "{}". Falling back to "{}")", name, defaultName);
    // The default has to be a key of makers, as it is looked up without another check.
    name = defaultName;
  }
  AdsLog().Info(R"(Using AdProvider "{}")", name);
  return makers.at(name)();
}

}  // namespace Corvane::Ads

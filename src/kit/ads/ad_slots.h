// A slot is a list of units that load one at a time. Its loader tries them in order, waits a growing time when all have
// failed, and rests while one holds an ad. Its layout says which units there are, and is asked again before each pass.
#pragma once

#include "kit/ads/ad_unit.h"
#include "prelude.h"

namespace Corvane::Ads {

class AdManager;

struct IAdSlotLayout {
  virtual ~IAdSlotLayout() = default;
  virtual const AdUnitList& AdUnits() const = 0;
  virtual void Reload() = 0;
};

// Over a list that a provider keeps itself.
class ProxyAdSlotLayout : public IAdSlotLayout {
 public:
  explicit ProxyAdSlotLayout(const AdUnitList& adUnits, std::function<void()> reload = {})
      : adUnits_(adUnits), reload_(std::move(reload)) {}

  const AdUnitList& AdUnits() const override { return adUnits_; }
  void Reload() override {
    if (reload_) reload_();
  }

 private:
  const AdUnitList& adUnits_;
  std::function<void()> reload_;
};

// A slot of the configuration. While it lists the same ids the units stay, with their floor steps, and only their
// settings follow it.
class CustomAdSlotLayout : public IAdSlotLayout {
 public:
  CustomAdSlotLayout(AdManager& manager, AdType type, std::string name)
      : manager_(manager), type_(type), name_(std::move(name)) {}

  const AdUnitList& AdUnits() const override { return adUnits_; }
  void Reload() override;

 private:
  // An entry whose provider does not exist has no unit.
  struct Entry {
    std::shared_ptr<CustomAdUnitSettings> settings;
    std::shared_ptr<IAdUnit> unit;
  };

  bool ShouldReload(const AdSlotLayoutData& data) const;
  void Rebuild(const AdSlotLayoutData& data);
  void UpdateSettings(const AdSlotLayoutData& data);

  AdManager& manager_;
  const AdType type_;
  const std::string name_;
  std::vector<Entry> entries_;
  AdUnitList adUnits_;
};

struct IRequestThrottler {
  virtual ~IRequestThrottler() = default;
  virtual bool ShouldThrottle() const = 0;
};

// Holds loads back while the app uses too much memory.
struct RequestThrottler : IRequestThrottler {
  bool ShouldThrottle() const override;

  float Threshold = -1;  // MiB. Off unless it is above 0.
};

class AdSlotLoader : public Object {
 public:
  AdSlotLoader(AdManager& manager, std::string name, AdType type, std::shared_ptr<IAdSlotLayout> layout);

  // Requests the next unit, unless one is loading or loaded.
  void Load();
  // Forgets the units' failures.
  void ResetRequestLimit();
  // From now on each ad that the parent loads starts this slot, with that ad's price as the base floor.
  void FollowParent(AdSlotLoader& parent);

  const std::string Name;
  const std::shared_ptr<IAdSlotLayout> AdSlotLayout;
  std::shared_ptr<IRequestThrottler> RequestThrottler;
  int RetryCount = 0;  // Failed passes since the last load.
  Event<const AdInfo&> OnLoaded;

 private:
  static constexpr int kNoPass = -1;

  void ReloadAdUnits();
  bool MayRequest();
  bool IsWithinLimit(const IAdUnit& unit) const;
  int FailCount(const IAdUnit& unit) const;
  Routine Retry();
  void UnitLoaded(IAdUnit& unit, const AdInfo& info);
  void UnitFailed(IAdUnit& unit, const ErrorInfo& error);

  AdManager& manager_;
  const AdType type_;
  const std::shared_ptr<AdStats::RequestSlotId> requestSlotId_ = std::make_shared<AdStats::RequestSlotId>();
  OrderedMap<std::string, int> failCounts_;
  int index_ = kNoPass;  // Of the unit that was requested last.
  bool retryRequestPending_ = false;
};

using AdSlotLoaders = std::vector<std::shared_ptr<AdSlotLoader>>;

}  // namespace Corvane::Ads

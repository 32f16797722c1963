// An ad unit is one id of one provider for one format. It is idle, loading or loaded, follows what its provider reports
// about that id, and tells analytics of each step. Units are held by shared_ptr: a slot may replace one from inside its
// own event, and the remaining listeners are still called.
#pragma once

#include "kit/ads/cpm_floors.h"
#include "prelude.h"

namespace Corvane::Ads {

class AdProvider;

struct IAdUnitSettings {
  virtual ~IAdUnitSettings() = default;

  virtual std::string AdUnitId() const = 0;
  virtual int RequestCountLimit() const = 0;  // Failed requests before the unit is skipped; -1 for no limit.
  virtual double RevenueMultiplier() const = 0;
  // Throws when the value does not convert.
  template <class T>
  T Get(std::string_view key, T defaultValue) const {
    const Json* value = CustomSettings().Find(key);
    return value ? value->As<T>() : defaultValue;
  }

 private:
  virtual const JsonObject& CustomSettings() const = 0;
};

// Of a unit that an adapter makes itself. The functions are asked at each use, so they may follow the configuration.
class AdUnitSettings : public IAdUnitSettings {
 public:
  explicit AdUnitSettings(std::function<std::string()> id, std::function<int()> requestCountLimit = {},
                          JsonObject customSettings = {})
      : id_(std::move(id)), limit_(std::move(requestCountLimit)), custom_(std::move(customSettings)) {}

  std::string AdUnitId() const override { return id_(); }
  int RequestCountLimit() const override { return limit_ ? limit_() : -1; }
  double RevenueMultiplier() const override { return 1; }

 private:
  const JsonObject& CustomSettings() const override { return custom_; }

  std::function<std::string()> id_;
  std::function<int()> limit_;
  JsonObject custom_;
};

// Of a unit in a slot that the configuration lays out.
struct CustomAdUnitSettings : IAdUnitSettings {
  std::string AdUnitId() const override { return AdUnitData.AdUnit.AdUnitId(); }
  int RequestCountLimit() const override { return AdUnitData.RequestLimitCount; }
  double RevenueMultiplier() const override { return AdUnitData.RankingMultiplier; }

  AdUnitDataExtended AdUnitData;

 private:
  const JsonObject& CustomSettings() const override { return AdUnitData.AdUnit.customData; }
};

class IAdUnit : public Object {
 public:
  bool IsConfigured() const { return !Settings->AdUnitId().empty(); }
  std::string_view AnalyticsType() const;
  // What the loaded ad is expected to earn, for choosing among units.
  virtual double RankingRevenue() const;
  virtual std::string RankingRevenueDescription() const;
  std::string ToString() const;

  // Does nothing unless the unit is configured and idle.
  void Request(int retryCount);
  void CheckIfExpired();
  // Calls back when the ad is over: for a rewarded video with whether it earned its reward, else with true.
  void Show(std::function<void(bool)> callback);
  // From now on it hears nothing and raises nothing.
  void Destroy();

  const AdType Type;
  const std::shared_ptr<IAdUnitSettings> Settings;
  const std::string Tag;
  std::string Mediation;
  std::unique_ptr<Ads::CpmFloorProvider> CpmFloorProvider = std::make_unique<Ads::CpmFloorProvider>();

  // Of the slot that drives the unit.
  std::string AdSlotId;
  std::shared_ptr<AdStats::RequestSlotId> RequestSlotId = std::make_shared<AdStats::RequestSlotId>();

  // Of the current or the last request.
  bool IsLoading = false, IsLoaded = false;
  std::string AdUnitId;
  Ads::AdInfo AdInfo;
  float CpmFloor = 0;
  int FunnelId = 0;
  DateTime RequestStartedTime;

  Event<IAdUnit&, const Ads::AdInfo&> OnLoaded, OnShown, OnClicked, OnHidden;
  Event<IAdUnit&, const ErrorInfo&> OnFailedToLoad, OnFailedToDisplay;
  Event<IAdUnit&> OnExpired;

 protected:
  IAdUnit(AdType type, AdProvider& provider, std::string tag, std::shared_ptr<IAdUnitSettings> settings);

  Handle<AdProvider> provider_;

 private:
  virtual void RequestInternal() = 0;
  virtual void ShowInternal(std::function<void(bool)> callback) = 0;

  template <class Notice>
  void Follow(Event<const Notice&>& event, auto handler);
  void Loaded(const Ads::AdInfo& info);
  void FailedToLoad(const ErrorInfo& error);
  void ForgetAd(std::string_view why);
  void LogEvent(std::string_view stem, JsonObject payload) const;
  double MillisecondsSinceRequest() const { return (DateTime::UtcNow() - RequestStartedTime).TotalMilliseconds(); }

  int requestCount_ = 0;
};

using AdUnitList = std::vector<std::shared_ptr<IAdUnit>>;

class InterstitialAdUnit : public IAdUnit {
 public:
  InterstitialAdUnit(AdProvider& provider, std::string tag, std::shared_ptr<IAdUnitSettings> settings)
      : IAdUnit(AdType::Interstitial, provider, std::move(tag), std::move(settings)) {}

  double RankingRevenue() const override { return IAdUnit::RankingRevenue() * NetworkMultiplier(); }
  std::string RankingRevenueDescription() const override;

 private:
  void RequestInternal() override;
  void ShowInternal(std::function<void(bool)> callback) override;
  float NetworkMultiplier() const;
};

class RewardedVideoAdUnit : public IAdUnit {
 public:
  RewardedVideoAdUnit(AdProvider& provider, std::string tag, std::shared_ptr<IAdUnitSettings> settings)
      : IAdUnit(AdType::RewardedVideo, provider, std::move(tag), std::move(settings)) {}

 private:
  void RequestInternal() override;
  void ShowInternal(std::function<void(bool)> callback) override;
};

}  // namespace Corvane::Ads

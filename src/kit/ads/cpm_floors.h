// A CPM floor is the lowest price at which a unit asks its network for an ad; one below 0 is no floor. A unit asks its
// floor provider just before each request, and the slot's loader tells the provider how that went.
#pragma once

#include "kit/ads/ads_config.h"
#include "prelude.h"

namespace Corvane::Ads {

inline constexpr float kNoFloor = -1;

namespace CpmHelper {

float CalculateCpmRangeMultiplier(int adjustmentSteps, const PostBidCpmRange& range);
// The step count stays where it is once the multiplier is held at a bound.
int UpdateCpmRangeAdjustment(int current, int step, const std::optional<PostBidCpmRange>& range);
// No floor for a range whose bounds are reversed.
float CalculateRangeCpm(float cpm, int adjustmentSteps, const PostBidCpmRange& range);
// The lines count from the dearest. No floor for a waterfall without a usable line.
float CalculateWaterfallCpm(float cpm, int line, const PostBidCpmWaterfall& waterfall);
float CalculateNewcomersRestrictionCpm(const NewcomersCpmRestriction& config, int step);

}  // namespace CpmHelper

struct CpmFloorProvider {
  virtual ~CpmFloorProvider() = default;

  virtual float CpmFloor() const { return kNoFloor; }
  virtual void OnLoaded() {}
  virtual void OnFailedToLoad() {}

  float BaseCpmFloor = kNoFloor;  // The price of the ad that the parent slot loaded last.
};

class SimpleCpmFloorProvider : public CpmFloorProvider {
 public:
  explicit SimpleCpmFloorProvider(std::function<float()> cpmFloor) : cpmFloor_(std::move(cpmFloor)) {}
  float CpmFloor() const override { return cpmFloor_(); }

 private:
  std::function<float()> cpmFloor_;
};

// A waterfall steps down with each failure and returns to its top after a load. A range, which counts only where there
// is no waterfall, steps up with each load and down with each failure.
class CustomAdSlotLayoutCpmFloorProvider : public CpmFloorProvider {
 public:
  // The unit's name is for the log.
  explicit CustomAdSlotLayoutCpmFloorProvider(std::string adUnit) : adUnit_(std::move(adUnit)) {}

  float CpmFloor() const override;
  void OnLoaded() override;
  void OnFailedToLoad() override;

  CpmFloorSettings Settings;

 private:
  std::string adUnit_;
  int waterfallLine_ = 0, rangeAdjustmentSteps_ = 0;
};

}  // namespace Corvane::Ads

/*
 * Turns a base price and the history of loads and failures into the floor for the next request.
 * The provider keeps two counters, which the load callbacks move and `CpmFloor()` only reads. The
 * helpers hold no state.
 */
#include "kit/ads/cpm_floors.h"

#include "kit/ads/reporting.h"

namespace Corvane::Ads {

float CpmHelper::CalculateCpmRangeMultiplier(int adjustmentSteps, const PostBidCpmRange& range) {
  // With Min 0.5, Initial 1, Max 2 and Step 0.25, two steps give 1.5 and ten give 2.
  return std::max(range.Min, std::min(range.Initial + range.Step * adjustmentSteps, range.Max));
}

int CpmHelper::UpdateCpmRangeAdjustment(int current, int step, const std::optional<PostBidCpmRange>& range) {
  if (!range) return current;
  const float now = CalculateCpmRangeMultiplier(current, *range);
  const float next = CalculateCpmRangeMultiplier(current + step, *range);
  // Steps counted past a bound would have to be undone before the floor moved again.
  return Approximately(now, next) ? current : current + step;
}

float CpmHelper::CalculateRangeCpm(float cpm, int adjustmentSteps, const PostBidCpmRange& range) {
  return range.Min > range.Max ? kNoFloor : cpm * CalculateCpmRangeMultiplier(adjustmentSteps, range);
}

float CpmHelper::CalculateWaterfallCpm(float cpm, int line, const PostBidCpmWaterfall& waterfall) {
  std::vector<float> floors;
  for (const auto& [type, value] : waterfall.Lines) {
    if (type == "fixed") floors.push_back(value);
    if (type == "multiplier") floors.push_back(value * cpm);
  }
  if (floors.empty()) return kNoFloor;
  std::ranges::sort(floors, std::greater());
  return floors[line % floors.size()];
}

float CpmHelper::CalculateNewcomersRestrictionCpm(const NewcomersCpmRestriction& config, int step) {
  if (step >= config.AppliesForFirstNAdChecks) return 0;
  // From a floor of 10, with decrease 1 and multiplier 0.5, step 2 gives (10 - 2) * 0.25 = 2.
  const float decay = std::pow(static_cast<double>(config.MultiplierDecrease), step);
  return std::max((config.InitialFloor - config.StaticDecrease * step) * decay, 0.f);
}

float CustomAdSlotLayoutCpmFloorProvider::CpmFloor() const {
  const auto& log = AdsLog("CpmFloorProvider");
  float floor = BaseCpmFloor;
  if (Settings.Waterfall) {
    floor = CpmHelper::CalculateWaterfallCpm(BaseCpmFloor, waterfallLine_, *Settings.Waterfall);
    log.Info("Waterfall cpm floor: line {} -> {} {}", waterfallLine_, floor, adUnit_);
  } else if (Settings.Range) {
    floor = CpmHelper::CalculateRangeCpm(BaseCpmFloor, rangeAdjustmentSteps_, *Settings.Range);
    log.Info("Range cpm floor: {} -> {} {}", rangeAdjustmentSteps_, floor, adUnit_);
  } else {
    log.Info("Fixed cpm floor: {} {}", floor, adUnit_);
  }
  return floor;
}

void CustomAdSlotLayoutCpmFloorProvider::OnLoaded() {
  rangeAdjustmentSteps_ = CpmHelper::UpdateCpmRangeAdjustment(rangeAdjustmentSteps_, 1, Settings.Range);
  waterfallLine_ = 0;
}

void CustomAdSlotLayoutCpmFloorProvider::OnFailedToLoad() {
  rangeAdjustmentSteps_ = CpmHelper::UpdateCpmRangeAdjustment(rangeAdjustmentSteps_, -1, Settings.Range);
  ++waterfallLine_;
  if (Settings.Waterfall && !Settings.Waterfall->Lines.empty()) waterfallLine_ %= Settings.Waterfall->Lines.size();
}

}  // namespace Corvane::Ads

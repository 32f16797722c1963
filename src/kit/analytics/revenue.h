// Where earnings are reported: the module `IRevenueTracker`.
#pragma once

#include "prelude.h"

namespace Corvane {

struct AdRevenueData {
  double Revenue = 0;
  std::string CurrencyCode, AdProviderName, NetworkName, AdUnitId, AdFormat;
};

// TODO(trackers): the tracker itself. Until one is registered, revenue is reported nowhere.
struct IRevenueTracker {
  virtual ~IRevenueTracker() = default;
  virtual void TrackAdRevenue(const AdRevenueData& data) = 0;
};

}  // namespace Corvane

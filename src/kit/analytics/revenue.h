// Where earnings are reported: each paid ad impression goes to both attribution vendors and the analytics vendor, in
// that order, and each purchase that is not a test to the attribution vendors.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "engine/core/decimal.h"
#include "prelude.h"

namespace Corvane {

struct AdRevenueData {
  Decimal Revenue;  // In US dollars.
  std::string CurrencyCode, AdProviderName, NetworkName, AdUnitId, AdFormat;
};

struct IapRevenueData {
  Decimal Revenue;
  std::string CurrencyCode, TransactionId;
  bool Sandbox = false;  // Test purchases are not reported.
};

// The module `IRevenueTracker`.
struct IRevenueTracker {
  virtual ~IRevenueTracker() = default;
  virtual void TrackAdRevenue(const AdRevenueData& data) = 0;
  virtual void TrackIapRevenue(const IapRevenueData& data) = 0;

  static IRevenueTracker& Instance();
};

struct RevenueTracker : IRevenueTracker {
  void TrackAdRevenue(const AdRevenueData& data) override;
  void TrackIapRevenue(const IapRevenueData& data) override;
};

// The module `IAdRevenueTracker`, replaceable in the kit.
struct IAdRevenueTracker {
  virtual ~IAdRevenueTracker() = default;
  virtual void ProcessAdRevenue(const std::string& adProviderName, const std::string& networkName,
                                const std::string& adUnit, const std::string& adFormat, double revenue) = 0;

  static IAdRevenueTracker& Instance();
};

struct AdRevenueTracker : IAdRevenueTracker {
  void ProcessAdRevenue(const std::string& adProviderName, const std::string& networkName, const std::string& adUnit,
                        const std::string& adFormat, double revenue) override;
};

}  // namespace Corvane

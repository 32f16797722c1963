/*
 * Passes what the game earns on to the vendors' trackers. Ad impressions enter through
 * AdRevenueTracker, which packs them into one record and hands it to the IRevenueTracker that the
 * service lookup gives, while purchases go to RevenueTracker directly.
 */
#include "kit/analytics/revenue.h"

#include "kit/analytics/adjust_manager.h"
#include "kit/analytics/apps_flyer_manager.h"
#include "kit/analytics/firebase_analytics_tracker.h"
#include "kit/core/sdk.h"

namespace Corvane {

IRevenueTracker& IRevenueTracker::Instance() { return SDKCore::Service<IRevenueTracker, RevenueTracker>(); }
IAdRevenueTracker& IAdRevenueTracker::Instance() { return SDKCore::Service<IAdRevenueTracker, AdRevenueTracker>(); }

// CurrencyCode is not read here, so the amount has to be in US dollars before it arrives.
void RevenueTracker::TrackAdRevenue(const AdRevenueData& data) {
  const double revenue = data.Revenue.ToDouble();
  AppsFlyerManager::Instance().SendAdRevenue(data.AdProviderName, data.NetworkName, data.AdUnitId, data.AdFormat,
                                             revenue);
  IAdjustManager::Instance().SendAdRevenue(data.AdProviderName, data.NetworkName, data.AdUnitId, data.AdFormat,
                                           revenue);
  FirebaseAnalyticsTracker::SendAdRevenue(data.AdProviderName, data.NetworkName, data.AdUnitId, data.AdFormat, revenue);
}

void RevenueTracker::TrackIapRevenue(const IapRevenueData& data) {
  if (data.Sandbox) return;
  AppsFlyerManager::Instance().SendPurchaseEvent(data.CurrencyCode, data.Revenue, "");
  IAdjustManager::Instance().SendPurchaseEvent(data.CurrencyCode, data.Revenue, data.TransactionId);
}

void AdRevenueTracker::ProcessAdRevenue(const std::string& adProviderName, const std::string& networkName,
                                        const std::string& adUnit, const std::string& adFormat, double revenue) {
  // The braces fill AdRevenueData by position, and its last five members are all strings: swapping
  // two of them still compiles and reports them under the wrong names.
  IRevenueTracker::Instance().TrackAdRevenue(
      {Decimal::FromDouble(revenue), "", adProviderName, networkName, adUnit, adFormat});
}

}  // namespace Corvane

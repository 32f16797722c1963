/*
 * Picks one number out of the configuration's JSON and sets it on the network's first-party data.
 */
#include "kit/ads/adapters/first_party_data.h"

#include "kit/ads/reporting.h"
#include "platform/ad_networks.h"

namespace Corvane::Ads::FirstParty {
namespace {

// Takes a number as it is and also one written as text: "12.5" gives 12.5, while "abc" gives
// nothing. Text that parses to infinity or to no number is turned away by the finite check.
std::optional<double> NumberOf(const Json& value) {
  if (value.IsNumber()) return value.As<double>();
  if (!value.IsString()) return std::nullopt;
  const auto number = ParseDouble(value.As<std::string>());
  return number && std::isfinite(*number) ? number : std::nullopt;
}

}  // namespace

void FirstPartyDataHelper::SetFirstPartyData(const FirstPartyDataSettings& settings) {
  Platform::FirstPartyData& network = Platform::FirstPartyData::Get();
  network.ClearAll();
  if (!settings.FirstPartyData) return;
  const Json* value = settings.FirstPartyData->Find("ltv_normalised_360");
  if (!value) return;
  // A server's mistake here must not stop the ads from starting.
  if (const auto number = NumberOf(*value))
    network.SetLast30DaysUserPltvUsd(*number);
  else
    AdsLog().Warning(R"(First party data "ltv_normalised_360" is no number: {})", value->Dump());
}

}  // namespace Corvane::Ads::FirstParty

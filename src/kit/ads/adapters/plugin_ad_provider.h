// The base of the adapters whose network is reached through one of the maker's plug-ins. A plug-in answers in JSON
// texts sent to a named callback object; this base turns the interstitial ones into the provider's events and ends
// each show once. A completion is taken from its field before it runs: it may start the next ad, whose own completion
// must not be erased.
#pragma once

#include "kit/ads/ad_provider.h"
#include "kit/ads/reporting.h"
#include "prelude.h"

namespace Corvane::Ads {

class PluginAdProvider : public AdProvider {
 protected:
  PluginAdProvider(std::string name, std::string logTag) : AdProvider(std::move(name)), logTag_(std::move(logTag)) {}

  const Logging::ILogger& Log() const { return AdsLog(logTag_); }
  // A message that is no object, or lacks what its action needs, is lost with the reason in the log.
  void ProcessCallback(const std::string& json);
  // For the actions of other formats; false when it does not know the action either.
  virtual bool ProcessOther(std::string_view /*action*/, const Json& /*message*/) { return false; }
  virtual AdInfo ConvertAdInfo(const Json& message) const;
  static ErrorInfo ConvertError(const Json& message);
  // The text of a member that must be there; empty when its value is no text.
  static std::string Required(const Json& message, std::string_view key);

  // Runs and clears the completion of the interstitial being shown, if any. A later show replaces a pending one.
  void CompleteInterstitial();

  std::function<void()> interstitialCallback;

 private:
  std::string logTag_;
};

}  // namespace Corvane::Ads

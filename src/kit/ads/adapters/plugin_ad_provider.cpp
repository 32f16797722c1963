/*
 * Turns each plug-in message into at most one provider event: its "action" picks the branch, and
 * the data is converted from that same message. Actions that are not listed here go to
 * ProcessOther, where a derived adapter adds its own formats. When an ad ends, the event goes out
 * before the completion runs, so listeners hear of the end before the caller does.
 */
#include "kit/ads/adapters/plugin_ad_provider.h"

namespace Corvane::Ads {

std::string PluginAdProvider::Required(const Json& message, std::string_view key) {
  const Json* value = message.Find(key);
  if (!value) throw std::runtime_error(fmt::format(R"(The message has no "{}")", key));
  return value->IsString() ? value->As<std::string>() : "";
}

AdInfo PluginAdProvider::ConvertAdInfo(const Json& message) const {
  const Json* creative = message.Find("creative_id");
  const Json* revenue = message.Find("revenue");
  // A revenue of -1 marks a price that is missing or no number, which keeps it apart from a real
  // price of 0.
  return {Required(message, "adunit_id"), Required(message, "network_name"),
          creative && creative->IsString() ? creative->As<std::string>() : "null",
          revenue && revenue->IsNumber() ? revenue->As<double>() : -1};
}

ErrorInfo PluginAdProvider::ConvertError(const Json& message) {
  const Json* error = message.Find("error_message");
  return {Required(message, "adunit_id"), error && error->IsString() ? error->As<std::string>() : ""};
}

void PluginAdProvider::CompleteInterstitial() {
  // A second end message for one show finds the field null and does nothing.
  if (const auto callback = std::exchange(interstitialCallback, nullptr)) Guarded(callback);
}

void PluginAdProvider::ProcessCallback(const std::string& json) {
  Log().Verbose(R"(MessageFromNative "{}")", json);
  try {
    const Json message = Json::Parse(json);
    if (!message.IsObject()) throw std::runtime_error("The message is no object");
    const std::string action = Required(message, "action");
    AdEvents& events = InterstitialAd;
    if (action == "OnInterstitialLoadedEvent") {
      events.Loaded.RaiseGuarded(ConvertAdInfo(message));
    } else if (action == "OnInterstitialLoadFailedEvent") {
      events.FailedToLoad.RaiseGuarded(ConvertError(message));
    } else if (action == "OnInterstitialAdFailedToDisplayEvent") {
      events.FailedToDisplay.RaiseGuarded(ConvertError(message));
      // A failed display ends the show as well, or its caller would go on waiting for a Hidden
      // message.
      CompleteInterstitial();
    } else if (action == "OnInterstitialAdHiddenEvent") {
      events.Hidden.RaiseGuarded(ConvertAdInfo(message));
      CompleteInterstitial();
    } else if (action == "OnInterstitialAdRevenuePaidEvent") {
      events.Shown.RaiseGuarded(ConvertAdInfo(message));
    } else if (action == "OnInterstitialAdClickedEvent") {
      events.Clicked.RaiseGuarded(ConvertAdInfo(message));
    } else {
      ProcessOther(action, message);
    }
  } catch (const std::exception&) {
    Log().Exception();
  }
}

}  // namespace Corvane::Ads

/*
 * Plays the start-up of two attribution vendors without a network. InitSdk stores the receiver
 * that StartSdk's report needs a frame later, while Start stores its configuration and calls back
 * before it returns. Both device ids come from KeptId, which makes an id on first use and
 * afterwards reads it from the preferences.
 */
#include "platform/attribution.h"

#include "engine/core/random.h"
#include "engine/core/wait.h"
#include "engine/io/preferences.h"

namespace Engine::Platform {
namespace {

std::string KeptId(std::string_view key) {
  if (!Preferences::HasKey(key)) Preferences::SetString(key, ToLower(Replace(NewGuid(), "-", "")));
  return Preferences::GetString(key);
}

// As a vendor's answer comes from its servers, never inside the call that starts it.
Task<> ReportOrganicInstall() {
  co_await NextFrame();
  const AppsFlyerVendor& vendor = AppsFlyerVendor::Get();
  // Checked after the wait, so a receiver set between StartSdk and the next frame still gets the
  // report.
  if (vendor.started && vendor.receiver.conversionDataSuccess)
    vendor.receiver.conversionDataSuccess(
        R"({"af_status":"Organic","af_message":"organic install","is_first_launch":true})");
}

}  // namespace

void AppsFlyerVendor::InitSdk(std::string key, std::string otherStoreId, Receiver callbacks) {
  devKey = std::move(key);
  appId = std::move(otherStoreId);
  receiver = std::move(callbacks);
}

void AppsFlyerVendor::StartSdk() {
  started = true;
  ReportOrganicInstall();
}

std::string AppsFlyerVendor::GetAppsFlyerId() const { return KeptId("Platform_AppsFlyerId"); }

void AdjustVendor::Start(Config started) {
  config = std::move(started);
  // The configuration is already stored here, so a callback that calls GetAdid gets its answer.
  if (config->attributionChanged)
    config->attributionChanged({.trackerToken = "organic", .trackerName = "Organic", .network = "Organic"});
}

void AdjustVendor::GetAdid(std::function<void(const std::string&)> answer) {
  if (config) answer(KeptId("Platform_AdjustId"));
}

void AdjustVendor::ProcessAndResolveDeeplink(const std::string& link,
                                             const std::function<void(const std::string&)>& answer) {
  resolvedLinks.push_back(link);
  answer(link);
}

}  // namespace Engine::Platform

// The fixture of the ads tests: the real kit over the mediation's stand-in, with everything that it reports recorded.
#pragma once

#include "kit/ads/ad_manager.h"
#include "kit/analytics/pipeline.h"
#include "kit/analytics/revenue.h"
#include "kit/core/lifecycle.h"
#include "platform/mediation.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Testing {

using namespace Corvane::Ads;
using Platform::Mediation;
using testing::ElementsAre;
using testing::IsEmpty;

class AdsTest : public AppTest {
 protected:
  struct Recorder : Corvane::IAnalytics, Corvane::IEventCounter, Corvane::IRevenueTracker, IAdBlocker {
    IEventCounter& EventCounter() override { return *this; }
    void Init() override {}
    void SendEvent(Corvane::AnalyticsEvent event) override { events.push_back(std::move(event)); }
    void AddDecorators(std::vector<std::shared_ptr<Corvane::IAnalyticsDecorator>>,
                       const Corvane::Categories*) override {}
    void AddSinks(std::vector<std::shared_ptr<Corvane::IAnalyticsSink>>, const Corvane::Categories*) override {}
    void AddPreprocessors(std::vector<std::shared_ptr<Corvane::IAnalyticsPreprocessor>>,
                          const Corvane::Categories*) override {}
    void AddPostprocessors(std::vector<std::shared_ptr<Corvane::IAnalyticsPostprocessor>>,
                           const Corvane::Categories*) override {}
    void IncrementCount(const std::string& name) override { ++counts[name]; }
    bool TryGetEventCount(const std::string& name, int& count) override {
      count = counts.contains(name) ? counts[name] : 0;
      return counts.contains(name);
    }
    void SetEventCount(const std::string& name, int count) override { counts[name] = count; }
    void TrackAdRevenue(const Corvane::AdRevenueData& data) override { revenue.push_back(data); }
    void TrackIapRevenue(const Corvane::IapRevenueData&) override {}
    void Enable() override { blocking = true; }
    void Disable() override { blocking = false; }

    std::vector<Corvane::AnalyticsEvent> events;
    std::map<std::string, int> counts;
    std::vector<Corvane::AdRevenueData> revenue;
    bool blocking = false;
  };

  static AdManager& Ads() { return dynamic_cast<AdManager&>(Corvane::SDK::Ads()); }
  static Mediation& Library() { return Mediation::Get(); }

  // An entry of a slot, with any further members.
  static std::string Unit(std::string_view id, std::string_view more = "", std::string_view mediation = "max") {
    return fmt::format(R"({{"adunit": {{"mediation": "{}", "android_adunit_id": "{}"}}{}{}}})", mediation, id,
                       more.empty() ? "" : ",", more);
  }
  static std::string Slot(std::string_view name, const std::vector<std::string>& units, std::string_view more = "") {
    return fmt::format(R"("{}": {{"adunits": [{}]{}{}}})", name, Join(units, ","), more.empty() ? "" : ",", more);
  }
  static std::string Slots(const std::vector<std::string>& slots, std::string_view format = "interstitial") {
    return fmt::format(R"("{}_adslots": {{"adslots": {{{}}}}})", format, Join(slots, ","));
  }
  // One slot for each id.
  static std::string Interstitials(const std::vector<std::string>& ids) {
    std::vector<std::string> slots;
    for (const std::string& id : ids) slots.push_back(Slot("slot_" + id, {Unit(id)}));
    return Slots(slots);
  }

  // Takes the members of "ad_remote_config". The rewarded unit is "video" and the banner's "strip".
  void Configure(std::vector<std::string> members) const {
    members.push_back(R"("rewarded_video_prefetch_delay": 0)");
    UseRemoteConfig(fmt::format(R"({{"ads_max_android_rewarded_video_id": "video", "ads_max_android_banner_id": "strip",
                                     "debug": {{"enabled": {}}}, "ad_remote_config": {{{}}}}})",
                                debugInstall, Join(members, ",")));
  }
  // Starts the kit, and lets the server's answer arrive unless told not to.
  void Start(std::vector<std::string> members = {}, bool serverAnswers = true) {
    recorder = std::make_shared<Recorder>();
    Corvane::SDKCore::SetModule<Corvane::IAnalytics>(recorder);
    Corvane::SDKCore::SetModule<Corvane::IRevenueTracker>(recorder);
    Configure(std::move(members));
    Ads().AdBlocker = recorder;
    Corvane::SDK::Init();
    if (!serverAnswers) return RunFrames();
    Corvane::SDK::RemoteConfig().NewValuesFetched(JsonObject());
    RunFrames(2);
  }

  // The library answers a start, a load or a refused show on a later frame, as a real one does. So each of these lets
  // the next frame pass, and with it the answers to what it asked for: a refusal, a load, a banner, the slot's
  // replacement of an ad that the player closed, or of one that expired while the app was away.
  AdShowResult ShowInterstitial(const std::string& placement) { return AfterAFrame(Ads().ShowInterstitial(placement)); }
  AdShowResult ShowRewardedVideo(const std::string& placement) {
    return AfterAFrame(Ads().ShowRewardedVideo(placement));
  }
  void RequestInterstitial() { Ads().RequestInterstitial(), RunFrames(); }
  void ShowBanner(std::optional<BannerPosition> position = {}) {
    position ? Ads().ShowBanner(*position) : Ads().ShowBanner();
    RunFrames();
  }
  void CloseAd() { Library().CloseAd(), RunFrames(); }
  void Background(double seconds) {
    app->SetPaused(true);
    app->Sleep(seconds);
    app->SetPaused(false);
    RunFrames();
  }

  // The names of the events since the last call.
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> names;
    for (const auto& event : std::exchange(recorder->events, {})) names.push_back(event.Name);
    return names;
  }
  Json LastPayload(std::string_view name) const {
    const auto& events = recorder->events;
    const auto found = std::ranges::find(events.rbegin(), events.rend(), name, &Corvane::AnalyticsEvent::Name);
    return found == events.rend() || !found->Payload ? Json() : Json(*found->Payload);
  }
  // The library's calls since the last time that begin so, without that beginning.
  static std::vector<std::string> TakeCalls(std::string_view prefix) {
    std::vector<std::string> found;
    for (const std::string& call : std::exchange(Library().calls, {}))
      if (call.starts_with(prefix)) found.push_back(call.substr(prefix.size()));
    return found;
  }
  bool IsIdle() const { return !recorder->blocking && !Ads().IsShowingAd; }

  AdShowResult AfterAFrame(AdShowResult shown) {
    RunFrames();
    return shown;
  }

  std::shared_ptr<Recorder> recorder;
  bool debugInstall = false;
};

}  // namespace Testing

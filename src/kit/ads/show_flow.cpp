// The ad manager's full-screen shows: choose a unit, hand the ad over, block input, and finish when the unit calls
// back.
#include "kit/ads/ad_manager.h"
#include "kit/ads/adapters/fake_ads.h"

namespace Corvane::Ads {
namespace {

AdShowResult Fail(AdType type, std::string_view reason) {
  AdsLog().Warning("Show{} failed. Reason: {}", type, reason);
  return AdShowResult::Fail();
}

void LogCandidates(const AdUnitList& units) {
  for (const auto& unit : units) {
    const std::string state = unit->IsLoaded
                                  ? fmt::format("{} -> {}", unit->RankingRevenueDescription(), unit->RankingRevenue())
                                  : "Not Loaded";
    AdsLog().Info(R"({} "{}" - {} {})", unit == units.front() ? '>' : ' ', unit->AdSlotId, unit->ToString(), state);
  }
}

JsonArray DescribeLoaded(const AdUnitList& units) {
  JsonArray loaded;
  for (const auto& unit : units)
    if (unit->IsLoaded)
      loaded.push_back(JsonObject{{"adunit", unit->AdUnitId},
                                  {"ad_slot_id", unit->AdSlotId},
                                  {"network", unit->AdInfo.NetworkName},
                                  {"revenue", unit->AdInfo.Revenue},
                                  {"ranking_revenue", unit->RankingRevenue()}});
  return loaded;
}

}  // namespace

AdUnitList AdManager::Select(Format& format) {
  if (!Initialized) return {};
  JsonObject unused;
  // This is a lookup without a show, so the swap reason that the selector may write is dropped.
  return format.selector->Select(unused);
}

bool AdManager::HasCached(Format& format) {
  const AdUnitList units = Select(format);
  // Selectors put loaded units first, so the front unit answers for the whole list.
  return !units.empty() && units.front()->IsLoaded;
}

AdManager::AdData AdManager::CreateAdData(AdType type, const std::string& placement) {
  AdsLog().Info("Show{}({})", type, placement);
  if (fakeAdProvider) fakeAdProvider->CurrentPlacement(type) = placement;
  AdData data{type, placement};
  if (Initialized) {
    AdsLog().Info("Selecting {} adunit", FormatNames::Of(type).analytics);
    data.AdUnits = FormatOf(type).selector->Select(data.CustomAnalyticsParams);
    LogCandidates(data.AdUnits);
  }
  CheckIfAdsExpired();
  return data;
}

bool AdManager::MayShowInterstitial(const AdData& data) {
  const auto unit = data.AdUnit();
  return InterstitialController->ShouldShowForPlacement(data.Placement, unit ? &unit->AdInfo : nullptr);
}

AdShowResult AdManager::ShowInterstitial(const std::string& placement, std::shared_ptr<IAdUnit> overrideAdUnit) {
  AdData data = CreateAdData(AdType::Interstitial, placement);
  if (!MayShowInterstitial(data)) return Fail(data.type, "ShouldShowForPlacement returned false");
  // The override comes after the rules have been asked and leaves a list of one. A back-to-back
  // pair needs two units, so an override cannot start one.
  if (overrideAdUnit) data.AdUnits = {overrideAdUnit};
  return Show(std::move(data), {});
}

AdShowResult AdManager::ShowRewardedVideo(const std::string& placement, std::shared_ptr<IAdUnit> overrideAdUnit) {
  AdData data = CreateAdData(AdType::RewardedVideo, placement);
  if (overrideAdUnit) data.AdUnits = {overrideAdUnit};
  return Show(std::move(data), {});
}

std::optional<IDelayedAdWrapper> AdManager::TryGetDelayedInterstitialWrapper(const std::string& placement) {
  AdData data = CreateAdData(AdType::Interstitial, placement);
  // The rules are asked now, and the wrapper does not ask them again when it runs. Show does test
  // once more that the unit is loaded, so a wrapper kept for long can still fail with "No ad to
  // show".
  if (!MayShowInterstitial(data) || !HasCachedInterstitial()) return std::nullopt;
  return Delay(std::move(data));
}

std::optional<IDelayedAdWrapper> AdManager::TryGetDelayedRewardedWrapper(const std::string& placement) {
  AdData data = CreateAdData(AdType::RewardedVideo, placement);
  if (!HasCachedRewardedVideo()) return std::nullopt;
  return Delay(std::move(data));
}

// Each run passes a copy of the data and a fresh Progress, so that runs do not share a result. The
// unit list stays the one chosen when the wrapper was made.
IDelayedAdWrapper AdManager::Delay(AdData data) {
  return {[self = Handle(this), data = std::move(data)] { return self->Show(data, {}); }};
}

// Runs one ad from the first analytics event to the unit's callback. Until input is blocked, a
// failure simply returns; from then on the show has to end in Finish, which completes the returned
// task. Both ads of a back-to-back pair share one Progress: its list collects them, and its task
// covers the two.
AdShowResult AdManager::Show(AdData data, Progress progress) {
  const AdType type = data.type;
  const std::string& placement = data.Placement;
  const auto unit = data.AdUnit();
  Format& format = FormatOf(type);

  // Replaces the map of the format's last show. It is kept in the format because the later unit
  // events add to it and send it. The count rises before the checks, so after two failed calls and
  // one success it is 3, while ShowSuccessCount is 1.
  format.analyticsParams = data.CustomAnalyticsParams;
  Merge(format.analyticsParams, {{"count", ++Stats.Of(type).ShowCount},
                                 {"placement", placement},
                                 {"funnel_id", unit ? Json(unit->FunnelId) : Json()}});
  LogShowEvent("Ad_Call", format);
  if (!Initialized) {
    LogShowEvent("Ad_Call_Fail_NotInitialized", format);
    return Fail(type, "Not initialized");
  }
  if (!unit || !unit->IsLoaded) {
    LogShowEvent(unit && unit->IsLoading ? "Ad_Call_Fail_StillLoading" : "Ad_Call_Fail_NoAdToShow", format);
    Request(format);
    return Fail(type, "No ad to show");
  }

  const AdInfo info = unit->AdInfo;
  Announce(data);
  format.shownTime = DateTime::UtcNow();
  ++Stats.Of(type).ShowSuccessCount;
  AdBlocker->Enable();
  IsShowingAd = true;
  // Has to happen before the unit shows, since Finish reads the last entry of this list.
  progress.ads->push_back(info);
  Watch(*unit, format);

  bool isFirstOfPair = false;
  if (type == AdType::Interstitial) {
    // The configured frequency is only the starting value; afterwards the stored counter goes on.
    // With 2, the shows find 2, 1 and 0, and the third becomes a pair. With -1 the counter never
    // reaches 0. At 0 with a single unit it stays 0, so the pair waits for a show with two.
    const int counter =
        impressionsBeforeBackToBack_.try_emplace(placement, BackToBackFrequency(placement)).first->second;
    AdsLog().Info("Back to back interstitial counter is {}", counter);
    isFirstOfPair = counter == 0 && data.AdUnits.size() >= 2;
  }
  AdsLog().Info("Show adunit {}", unit->ToString());

  // Input is blocked by now, so even an exception has to end in Finish.
  try {
    if (type == AdType::Interstitial) rules.InterstitialWillBeShown(placement);
    // The capture copies the placement and the progress, because the callback may come after Show
    // has returned and its locals are gone.
    unit->Show([=, this](bool result) {
      if (isFirstOfPair) return ShowSecondOfPair(placement, progress);
      Finish(type, placement, progress, result);
    });
  } catch (const std::exception&) {
    AdsLog().Exception();
    Finish(type, placement, progress, false);
  }
  return {true, info, progress.ads, progress.done.GetTask()};
}

// Tells the game, analytics and crash reports of the ad that is about to show.
void AdManager::Announce(const AdData& data) {
  const IAdUnit& unit = *data.AdUnit();
  Format& format = FormatOf(data.type);
  const AdWillBeShownEventArgs args{data.Placement};
  AdWillBeShown.RaiseGuarded(args);
  (data.type == AdType::Interstitial ? InterstitialWillBeShown : RewardedVideoWillBeShown).RaiseGuarded(args);

  AnalyticsHelper::SetAdUnitAnalyticsPayload(format.analyticsParams, unit);
  analytics.LogEvent("Ad_Cached", data.type,
                     {{"count", Stats.Of(data.type).ShowCount},
                      {"funnel_id", unit.FunnelId},
                      {"cached_adunits", DescribeLoaded(data.AdUnits)}});
  LogShowEvent("Ad_Call_Success", format);

  const std::string adType(FormatNames::Of(data.type).analytics);
  Proxy->SetCrashMetadata("ad_type", adType);
  Proxy->SetCrashMetadata(adType + "_ts", TimestampForCrashMetadata());
  Proxy->SetCrashMetadata("network", unit.AdInfo.NetworkName);
  Proxy->SetCrashMetadata("creative_id", unit.AdInfo.CreativeId);
}

// The format is that of the show, which for a substitute is not the unit's own.
void AdManager::Watch(IAdUnit& unit, Format& format) {
  // Without the unsubscribing, a unit shown a second time would have two listeners, and one
  // impression would count twice.
  const auto watch = [this](auto& event, auto listener) {
    event.Unsubscribe(*this);
    event.Subscribe(*this, listener);
  };
  watch(unit.OnShown, [this, &format](IAdUnit& shown, const AdInfo& info) {
    AnalyticsHelper::SetAdInfoAnalyticsPayload(format.analyticsParams, info);
    LogShowEvent("Ad_Impression", format);
    analytics.ProcessAdRevenue(info, shown.Mediation, FormatNames::Of(format.type).revenue);
    Stats.Of(format.type).CountImpression();
    SendAdEvent(*Proxy, "Ad_Impression");
  });
  watch(unit.OnClicked, [this, &format] { LogShowEvent("Ad_Click", format); });
  watch(unit.OnHidden, [this, &format] {
    // Measured from just before the unit was told to show, so the time the ad took to appear is
    // included.
    format.analyticsParams["time"] = (DateTime::UtcNow() - format.shownTime).TotalMilliseconds();
    LogShowEvent("Ad_Close", format);
  });
  // Only reports the failure. Ending the show is left to the callback that Show gives to the unit.
  watch(unit.OnFailedToDisplay, [this, &format](IAdUnit&, const ErrorInfo& error) {
    format.analyticsParams["error"] = error.Message;
    ++Stats.Of(format.type).DisplayFailureCount;
    LogShowEvent("Ad_FailedToDisplay", format);
  });
}

void AdManager::LogShowEvent(std::string_view stem, const Format& format) const {
  analytics.LogEvent(stem, format.type, format.analyticsParams);
}

int AdManager::BackToBackFrequency(const std::string& placement) const {
  const PlacementConfig* config = Config()->FindPlacement(placement);
  return config ? config->BackToBackFrequency : -1;
}

// The units are chosen afresh, but the placement rules are not asked again. When the second ad
// cannot show, Show has returned before adding to the list, so Finish still finds the first ad at
// its end. With a frequency of 2 the counter becomes 3 here and 2 after Finish, which starts the
// same cycle.
void AdManager::ShowSecondOfPair(const std::string& placement, const Progress& progress) {
  AdsLog().Info("Only first interstitial finished");
  // One above its starting value, since the end of the pair counts down.
  const int frequency = std::min(BackToBackFrequency(placement), std::numeric_limits<int>::max() - 1);
  impressionsBeforeBackToBack_[placement] = frequency >= 0 ? frequency + 1 : frequency;
  if (!Show(CreateAdData(AdType::Interstitial, placement), progress).WasShown)
    Finish(AdType::Interstitial, placement, progress, true);
}

void AdManager::Finish(AdType type, const std::string& placement, const Progress& progress, bool result) {
  // A unit may call back and then throw, which leads here twice; the completed task stops the
  // second run.
  if (progress.done.Status() != TaskStatus::Pending) return;
  const bool isInterstitial = type == AdType::Interstitial;
  const AdWasShownEventArgs args{placement, *progress.ads};
  const AdInfo& info = args.Ads.back();

  AdsLog().Info("Show{} finished with result: {}", type, ToText(result));
  AdBlocker->Disable();
  if (isInterstitial) {
    // Stops at 0, where the next pair is due, and leaves negative values, which mean no pairs,
    // alone.
    if (int& counter = impressionsBeforeBackToBack_[placement]; counter >= 1) --counter;
    rules.InterstitialShown(placement, info.NetworkName);
  } else {
    // It calls the game's counters.
    Guarded([&] { rules.RewardedVideoShown(placement, info.NetworkName); });
  }
  Proxy->SetCrashMetadata("successful_creative_id", info.CreativeId);
  AdWasShown.RaiseGuarded(args);
  (isInterstitial ? InterstitialWasShown : RewardedVideoWasShown).RaiseGuarded(args);
  IsShowingAd = false;
  // Comes last, so that whoever waits finds the rules, the crash metadata and IsShowingAd up to
  // date. An interstitial counts as a success even when its unit reported failure; for a rewarded
  // video the unit's result decides.
  progress.done.SetResult(isInterstitial || result);
}

}  // namespace Corvane::Ads

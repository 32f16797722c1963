/*
 * Serves interstitials and rewarded videos from one configured list of creatives, using only those
 * whose video is already on disk. A request selects a creative, has the player open its file and
 * raises Loaded at once; a show plays that selection, and the player's callbacks then raise the
 * click, close and error events and run the caller's completion. InitNetwork must come first, as
 * it makes the downloader and the player. A configuration update can drop a selection between
 * request and show, in which case the show selects again.
 */
#include "kit/ads/own/corvane_ad_provider.h"

#include "kit/ads/ad_manager.h"
#include "kit/ads/cpm_floors.h"
#include "kit/core/sdk.h"

namespace Corvane::Ads::CorvaneAds {
namespace {

constexpr std::string_view kNoCreative = "No valid creative selected";

// A type of its own lets the shows tell a missing creative, which is only reported to the caller,
// from an unexpected exception, which also goes to the engine's log.
struct NoCreative : std::runtime_error {
  NoCreative() : runtime_error(std::string(kNoCreative)) {}
};

}  // namespace

std::shared_ptr<const CorvaneAdsConfig> CorvaneAdProvider::OwnConfig() const {
  return adManager ? CorvaneAdsConfig::Of(Config()) : nullptr;
}

bool CorvaneAdProvider::IsConfigured() const {
  const auto config = OwnConfig();
  return config && config->HasCreatives();
}

Task<> CorvaneAdProvider::InitNetwork() {
  IProxy& proxy = *adManager->Proxy;
  proxy.RemoteConfig().Updated().Subscribe(*this, [this] { OnRemoteConfigUpdated(); });
  proxy.SessionStarted().Subscribe(*this, [this] { OnSessionStart(); });
  videoDownloader = std::make_unique<VideoDownloader>(*adManager, adManager->Proxy);
  videoPlayer = std::make_unique<VideoPlayer>(*adManager);

  // The id is handed over as a function and not as text, so each call of it answers for the
  // configuration then in force: the unit's id while creatives are listed, an empty one otherwise.
  const auto unit = [this](Ads::AdType type, std::function<std::string()> id) {
    std::shared_ptr<IAdUnit> made = GetAdUnit(type, "default", std::make_shared<AdUnitSettings>(std::move(id)));
    made->CpmFloorProvider = std::make_unique<SimpleCpmFloorProvider>([] { return -1.f; });
    return made;
  };
  Interstitials.push_back(unit(Ads::AdType::Interstitial, [this] { return InterstitialAdUnitId(); }));
  RewardedVideos.push_back(unit(Ads::AdType::RewardedVideo, [this] { return RewardedVideoAdUnitId(); }));
  InterstitialAdSlot = std::make_shared<ProxyAdSlotLayout>(Interstitials);
  RewardedVideoAdSlot = std::make_shared<ProxyAdSlotLayout>(RewardedVideos);

  SDK::Logger().Info("[CRVSDK][Ads][Corvane] Initialized CorvaneAdProvider");
  Initialized = true;
  // Nothing waits for the downloads, so the provider counts as initialized before a video is
  // ready. Until the first one has been fetched and checked, requests fail with "No suitable
  // creative available".
  videoDownloader->StartPreDownloadingVideos();
  return CompletedTask();
}

// Only the impression count starts anew. The counter that takes creatives in turn is left alone,
// so the rotation carries on from one session to the next.
void CorvaneAdProvider::OnSessionStart() {
  interstitialImpressionsThisSession = 0;
  SDK::Logger().Info("[CRVSDK][Ads][Corvane] Reset session impression counter");
}

void CorvaneAdProvider::OnRemoteConfigUpdated() {
  SDK::Logger().Info("[CRVSDK][Ads][Corvane] Remote config updated");
  // Selections that are no longer listed go before the downloader deletes the files of dropped
  // videos, so no selection is left on a creative whose file this update removes for that reason.
  InvalidateExpiredCreatives();
  videoDownloader->StartPreDownloadingVideos();
}

// A selection stays while its Id is still in the list, and both formats are checked against the
// same list. A dropped one is not replaced here; PrepareShow selects again when the ad is shown.
void CorvaneAdProvider::InvalidateExpiredCreatives() {
  const auto config = OwnConfig();
  const auto keep = [&](std::optional<CorvaneCreative>& selected) {
    if (!selected) return;
    if (!config || !config->HasCreatives() ||
        std::ranges::none_of(*config->Interstitials->Creatives,
                             [&](const CorvaneCreative& creative) { return creative.Id == selected->Id; }))
      selected.reset();
  };
  keep(selectedInterstitialCreative);
  keep(selectedRewardedVideoCreative);
}

// Returns a copy, so a selection outlives the configuration it came from. The result is empty
// before InitNetwork has made the downloader, without creatives, or while none of their videos is
// on disk.
std::optional<CorvaneCreative> CorvaneAdProvider::SelectCreativeByProbability() {
  const auto config = OwnConfig();
  if (!config || !config->HasCreatives() || !videoDownloader) return std::nullopt;
  const auto& downloaded = videoDownloader->DownloadedVideos;
  // These pointers lead into the configuration's own list, which the local config keeps alive
  // until the function returns.
  std::vector<const CorvaneCreative*> available;
  for (const CorvaneCreative& creative : *config->Interstitials->Creatives)
    if (!creative.VideoUrl.empty() && std::ranges::find(downloaded, creative.VideoUrl) != downloaded.end())
      available.push_back(&creative);
  if (available.empty()) return std::nullopt;

  const auto& logger = SDK::Logger();
  std::size_t index = 0;
  if (config->Interstitials->EnableProbability) {
    // The weights are relative and need not add up to 1. With weights 1 and 3 the total is 4; a
    // draw of 2.5 is above the first running sum, 1, but not above the second, 4, so the second
    // creative is taken. Creatives whose video is missing do not count towards the total.
    float total = 0;
    for (const CorvaneCreative* creative : available) total += creative->Probability;
    if (!random_) random_.emplace();
    const float r = random_->Range(0.f, total);
    logger.Info("[CRVSDK][Ads][Corvane] Selected corvane ad by probability {0} from (0, {1}) range", r, total);
    float sum = 0;
    index = available.size() - 1;  // When rounding leaves none.
    for (std::size_t i = 0; i < available.size(); ++i) {
      sum += available[i]->Probability;
      if (r <= sum) {
        index = i;
        break;
      }
    }
  } else {
    logger.Info("[CRVSDK][Ads][Corvane] Selected corvane ad by index {0}", selectCreativeCounter);
    // The counter moves on with each selection made in turn, shown or not, and both formats share
    // it. It is brought into range below: a count of 4 with three creatives available gives index
    // 1. An index drawn by weight is in range already and stays as it is.
    index = static_cast<std::size_t>(selectCreativeCounter++);
  }
  index %= available.size();
  // The check spares the loop over the creatives when its lines would not be logged.
  if (logger.IsEnabled(Logging::LogLevel::Verbose))
    for (std::size_t i = 0; i < available.size(); ++i)
      logger.Verbose("[CRVSDK][Ads][Corvane]  {0} {1} {2} {3}", i == index ? ">" : " ", available[i]->Id,
                     available[i]->VideoUrl, available[i]->Probability);
  return *available[index];
}

void CorvaneAdProvider::RequestInterstitial(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings&) {
  const auto& logger = SDK::Logger();
  logger.Info("[CRVSDK][Ads][Corvane] Request interstitial \"{0}\" cpm: {1}", adUnitId, cpmFloor);
  const auto config = OwnConfig();
  // The limit is tested before a creative is selected, so a refused request neither uses up a turn
  // nor replaces an earlier selection. With a limit of 3, requests pass at counts 0, 1 and 2 and
  // are refused from 3 on.
  if (config && config->Interstitials && config->Interstitials->PerSessionImpressionLimit > 0 &&
      interstitialImpressionsThisSession >= config->Interstitials->PerSessionImpressionLimit) {
    logger.Info("[CRVSDK][Ads][Corvane] Session impression limit reached: {0} >= {1}",
                interstitialImpressionsThisSession, config->Interstitials->PerSessionImpressionLimit);
    return InterstitialAd.FailedToLoad.RaiseGuarded({adUnitId, "Session impression limit reached"});
  }
  selectedInterstitialCreative = SelectCreativeByProbability();
  if (!selectedInterstitialCreative)
    return InterstitialAd.FailedToLoad.RaiseGuarded({adUnitId, "No suitable creative available"});
  PrepareVideoOf(*selectedInterstitialCreative);
  // The creative's id is taken from the selection, because currentCreativeId changes only when a
  // show is prepared.
  InterstitialAd.Loaded.RaiseGuarded({adUnitId, Name, selectedInterstitialCreative->Id, InterstitialRevenue});
}

// Draws on the same creatives and the same turn counter as interstitials, but no session limit
// applies. The floor is only logged.
void CorvaneAdProvider::RequestRewardedVideo(const std::string& adUnitId, float cpmFloor, const IAdUnitSettings&) {
  SDK::Logger().Info("[CRVSDK][Ads][Corvane] Request rewarded video \"{0}\" cpm: {1}", adUnitId, cpmFloor);
  selectedRewardedVideoCreative = SelectCreativeByProbability();
  if (!selectedRewardedVideoCreative)
    return RewardedAd.FailedToLoad.RaiseGuarded({adUnitId, "No suitable creative available"});
  PrepareVideoOf(*selectedRewardedVideoCreative);
  RewardedAd.Loaded.RaiseGuarded(InfoOf(adUnitId));
}

void CorvaneAdProvider::PrepareVideoOf(const CorvaneCreative& creative) {
  // A missing file is passed over without an error here; PrepareShow looks it up again and fails
  // the show if it is still missing.
  const auto& files = videoDownloader->DownloadedFilePaths;
  if (const auto file = files.find(creative.VideoUrl); file != files.end()) videoPlayer->Prepare(file->second);
}

std::string CorvaneAdProvider::PrepareShow(std::optional<CorvaneCreative>& selected, std::string_view invalidatedLog) {
  if (!selected) {
    SDK::Logger().Info("{}", invalidatedLog);
    selected = SelectCreativeByProbability();
    if (!selected) throw NoCreative();
  }
  // The file may have gone since the selection, for instance when the same video failed in the
  // other format and was set aside. The show then fails; no other creative is tried.
  const auto file = videoDownloader->DownloadedFilePaths.find(selected->VideoUrl);
  if (file == videoDownloader->DownloadedFilePaths.end()) throw NoCreative();
  // Both are set only once the file is known. InfoOf reports the id in the events that follow, and
  // SetAsideFailedVideo needs the address if playback fails.
  currentCreativeId = selected->Id;
  playingVideoUrl_ = selected->VideoUrl;
  return file->second;
}

void CorvaneAdProvider::SetAsideFailedVideo(const std::string& message) {
  if (message != VideoCanvas::NoFirstFrameError) videoDownloader->SetAside(playingVideoUrl_);
}

void CorvaneAdProvider::FailToShow(Ads::AdType type, const std::string& adUnitId, const std::string& reason) {
  EventsOf(type).FailedToDisplay.RaiseGuarded({adUnitId, reason});
}

void CorvaneAdProvider::ShowInterstitial(const std::string& adUnitId, std::function<void()> callback) {
  std::string reason;
  try {
    const std::string file =
        PrepareShow(selectedInterstitialCreative,
                    "[CRVSDK][Ads][Corvane] Selected interstitial creative was invalidated, selecting another one");
    const CorvaneCreative& creative = *selectedInterstitialCreative;
    SDK::Logger().Info("[CRVSDK][Ads][Corvane] Using creative: Id={0}, URL={1}, RedirectURL={2}, CloseDelay={3}",
                       creative.Id, creative.VideoUrl, creative.RedirectUrl, creative.CloseButtonDelayTime);
    // The unit and the completion are stored before Play, since the player's callbacks work from
    // these members. The completion is copied, so the failure path below can still call the local
    // one.
    currentInterstitialAdUnit = adUnitId;
    interstitialCallback = callback;
    const Handle self(this);
    videoPlayer->Play(
        file, creative.RedirectUrl, creative.CloseButtonDelayTime, [self] { self->OnInterstitialVideoClick(); },
        [self](bool watched) { self->OnInterstitialClosed(watched); },
        [self](const std::string& message) { self->OnInterstitialErrored(message); });
    InterstitialAd.Shown.RaiseGuarded(InfoOf(adUnitId));
    ++interstitialImpressionsThisSession;
    return;
  } catch (const NoCreative&) {
    reason = kNoCreative;
  } catch (const std::exception& error) {
    Log::Write(LogLevel::Exception, error.what());
    reason = "Error showing interstitial ad";
  }
  // The stored copy is cleared first, so that a later close cannot run this completion a second
  // time.
  interstitialCallback = nullptr;
  if (callback) callback();
  FailToShow(Ads::AdType::Interstitial, adUnitId, reason);
}

void CorvaneAdProvider::ShowRewardedVideo(const std::string& adUnitId, std::function<void(bool)> callback) {
  std::string reason;
  try {
    const std::string file =
        PrepareShow(selectedRewardedVideoCreative,
                    "[CRVSDK][Ads][Corvane] Selected rewarded creative was invalidated, selecting another one");
    const CorvaneCreative& creative = *selectedRewardedVideoCreative;
    SDK::Logger().Info(
        "[CRVSDK][Ads][Corvane] Using creative for rewarded: Id={0}, URL={1}, RedirectURL={2}, CloseDelay={3}",
        creative.Id, creative.VideoUrl, creative.RedirectUrl, creative.CloseButtonDelayTime);
    currentRewardedAdUnit = adUnitId;
    rewardedCallback = callback;
    // Cleared before playback, so that a reward from an earlier ad does not carry over;
    // OnRewardedClosed sets it from what the player reports.
    hasEarnedReward = false;
    const Handle self(this);
    videoPlayer->Play(
        file, creative.RedirectUrl, creative.CloseButtonDelayTime, [self] { self->OnRewardedVideoClicked(); },
        [self](bool watched) { self->OnRewardedClosed(watched); },
        [self](const std::string& message) { self->OnRewardedErrored(message); });
    RewardedAd.Shown.RaiseGuarded(InfoOf(adUnitId));
    return;
  } catch (const NoCreative&) {
    reason = kNoCreative;
  } catch (const std::exception& error) {
    Log::Write(LogLevel::Exception, error.what());
    reason = "Error showing rewarded ad";
  }
  // As for interstitials, the stored completion goes before the local one is called; false tells
  // the caller that no reward was earned.
  rewardedCallback = nullptr;
  if (callback) callback(false);
  FailToShow(Ads::AdType::RewardedVideo, adUnitId, reason);
}

// Only raises the event: the redirect address was given to the player with Play.
void CorvaneAdProvider::OnInterstitialVideoClick() {
  SDK::Logger().Info("[CRVSDK][Ads][CorvaneAd] Interstitial clicked, opening URL");
  InterstitialAd.Clicked.RaiseGuarded(InfoOf(currentInterstitialAdUnit));
}

void CorvaneAdProvider::OnRewardedVideoClicked() {
  SDK::Logger().Info("[CRVSDK][Ads][CorvaneAd] Rewarded clicked, opening URL");
  RewardedAd.Clicked.RaiseGuarded(InfoOf(currentRewardedAdUnit));
}

// The completion is taken before anything is told: a second ad may start from inside, and set its own.
void CorvaneAdProvider::OnInterstitialClosed(bool) {
  auto callback = std::exchange(interstitialCallback, nullptr);
  try {
    InterstitialAd.Hidden.Raise(InfoOf(currentInterstitialAdUnit));
    // The local completion is emptied before it runs. If a Hidden handler throws out of Raise, it
    // is still set and the catch block runs it; if the completion itself throws, it is empty by
    // then and is not run twice.
    if (const auto run = std::exchange(callback, nullptr)) run();
  } catch (const std::exception& error) {
    Log::Write(LogLevel::Exception, error.what());
    SDK::Logger().Error("[CRVSDK][Ads][Corvane] Error closing interstitial: {0}", error.what());
    if (callback) callback();
  }
}

// Follows the same steps as OnInterstitialClosed, with the completion also told whether the reward
// was earned.
void CorvaneAdProvider::OnRewardedClosed(bool userWatchedEntireAd) {
  hasEarnedReward = userWatchedEntireAd;
  auto callback = std::exchange(rewardedCallback, nullptr);
  try {
    RewardedAd.Hidden.Raise(InfoOf(currentRewardedAdUnit));
    if (const auto run = std::exchange(callback, nullptr)) run(hasEarnedReward);
  } catch (const std::exception& error) {
    Log::Write(LogLevel::Exception, error.what());
    SDK::Logger().Error("[CRVSDK][Ads][Corvane] Error closing rewarded video: {0}", error.what());
    if (callback) callback(hasEarnedReward);
  }
}

// A failure during playback ends through the normal close, so Hidden follows FailedToDisplay. A
// show that fails before playback goes through FailToShow instead and raises no Hidden.
void CorvaneAdProvider::OnInterstitialErrored(const std::string& message) {
  SetAsideFailedVideo(message);
  InterstitialAd.FailedToDisplay.RaiseGuarded({currentInterstitialAdUnit, message});
  OnInterstitialClosed(false);
}

void CorvaneAdProvider::OnRewardedErrored(const std::string& message) {
  SetAsideFailedVideo(message);
  RewardedAd.FailedToDisplay.RaiseGuarded({currentRewardedAdUnit, message});
  // Passing false means that a video which broke off earns no reward.
  OnRewardedClosed(false);
}

}  // namespace Corvane::Ads::CorvaneAds

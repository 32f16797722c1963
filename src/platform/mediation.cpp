/*
 * Acts out the life of an ad from load to close. Load marks a unit as ready, Show uses that up and
 * starts the shared placeholder, and the placeholder's end comes back through Closed, which raises
 * the reward and Hidden. Initialisation, loads and refused shows are answered later through
 * Answer, whereas RevenuePaid is raised inside Show. Banners are kept apart in `banner`, one at a
 * time.
 */
#include "platform/mediation.h"

#include "platform/device.h"

namespace Engine::Platform {

Routine Mediation::Answer(std::function<void()> answer) {
  // Waited for even without a delay, so that no answer comes inside the call that asked.
  co_await NextFrame();
  if (answerDelay > 0) co_await RealSeconds(answerDelay);
  answer();
}

Mediation::Ad Mediation::AdFor(const std::string& adUnitId) const {
  const auto found = ads.find(adUnitId);
  return found != ads.end() ? found->second : Ad{"placeholder", "placeholder", 0.01};
}

std::optional<Mediation::Error> Mediation::LoadError(const std::string& adUnitId) const {
  // Comes first, so while offline even a unit in failToLoad reports NoNetwork.
  if (!Device::IsNetworkReachable()) return Error::NoNetwork;
  if (failToLoad.contains(adUnitId)) return Error::NoFill;
  return std::nullopt;
}

void Mediation::Initialize(const std::optional<std::vector<std::string>>& adUnitIds) {
  calls.push_back("Initialize " + (adUnitIds ? Join(*adUnitIds, ",") : "all"));
  Answer([this] { OnInitialized.Raise(); });
}

void Mediation::SetExtraParameter(std::string_view key, std::string_view value) {
  calls.push_back(fmt::format("Set {}={}", key, value));
}

void Mediation::SetAdParameter(const std::string& adUnitId, std::string_view key, std::string_view value) {
  calls.push_back(fmt::format("Set {} {}={}", adUnitId, key, value));
}

void Mediation::SetLocalExtraParameter(Format format, const std::string& adUnitId, std::string_view key,
                                       std::string value) {
  calls.push_back(fmt::format("SetLocalExtra {} {} {}={}", format, adUnitId, key, value));
  localExtras[adUnitId][std::string(key)] = std::move(value);
}

void Mediation::ShowDebugger() {
  calls.push_back("ShowDebugger");
  Log::Info("The mediation stand-in has no debugger. Its calls so far: {}", Join(calls, "; "));
}

void Mediation::Load(Format format, const std::string& adUnitId) {
  calls.push_back("Load " + adUnitId);
  Answer([this, format, adUnitId] {
    // Asked when the answer is due, not when Load is called: going offline in between makes the
    // load fail.
    if (const auto error = LoadError(adUnitId)) return CallbacksOf(format).LoadFailed.Raise(adUnitId, *error);
    // Ready before Loaded is raised, so a listener can call Show at once.
    ready_.emplace(format, adUnitId);
    CallbacksOf(format).Loaded.Raise(adUnitId, AdFor(adUnitId));
  });
}

void Mediation::Show(Format format, std::string adUnitId) {
  calls.push_back("Show " + adUnitId);
  const auto refuse = [&](Error error) {
    Answer([=, this] { CallbacksOf(format).DisplayFailed.Raise(adUnitId, error); });
  };
  // Erasing uses up the load even if a check below refuses the show, so the unit must then be
  // loaded again.
  if (!ready_.erase({format, adUnitId})) return refuse(Error::NotReady);
  if (playing) return refuse(Error::AlreadyShowing);
  if (failToShow.contains(adUnitId)) return refuse(Error::CannotDisplay);
  const bool shown = PlaceholderAd::Get().Play({.roleTerm = "Ads/Role/Mediation",
                                                .rewarded = format == Format::Rewarded,
                                                .onClosed = [this](bool finished) { Closed(finished); }});
  // The placeholder is shared, so it can be busy although `playing` is empty here.
  if (!shown) return refuse(Error::AlreadyShowing);

  playing = {format, adUnitId};
  CallbacksOf(format).RevenuePaid.Raise(adUnitId, AdFor(adUnitId));
}

void Mediation::CloseAd() {
  // Without the check this could close an ad that someone else plays in the placeholder. Closed
  // does the rest when the placeholder calls back.
  if (playing) PlaceholderAd::Get().Close();
}

void Mediation::Closed(bool finished) {
  if (!playing) return;
  // Emptied before the events, so a listener to Hidden can show the next ad without being refused.
  const auto [format, adUnitId] = *std::exchange(playing, std::nullopt);
  if (format == Format::Rewarded && finished) CallbacksOf(format).ReceivedReward.Raise(adUnitId, AdFor(adUnitId));
  CallbacksOf(format).Hidden.Raise(adUnitId, AdFor(adUnitId));
}

void Mediation::ClickAd() {
  // A copy, because a listener may close the ad, which would destroy the id it was handed.
  if (const auto ad = playing) CallbacksOf(ad->format).Clicked.Raise(ad->adUnitId, AdFor(ad->adUnitId));
}

void Mediation::CreateBanner(const std::string& adUnitId, Edge edge) {
  calls.push_back(fmt::format("CreateBanner {} {}", adUnitId, edge));
  banner = {adUnitId, edge};
  Answer([this, adUnitId] {
    // The banner may have been destroyed or replaced by another unit's during the wait; then
    // neither Loaded nor LoadFailed is raised.
    if (!banner || banner->adUnitId != adUnitId) return;
    if (const auto error = LoadError(adUnitId)) return CallbacksOf(Format::Banner).LoadFailed.Raise(adUnitId, *error);
    banner->isLoaded = true;
    OnViewChanged.Raise();
    CallbacksOf(Format::Banner).Loaded.Raise(adUnitId, AdFor(adUnitId));
  });
}

void Mediation::DestroyBanner(const std::string& adUnitId) {
  calls.push_back("DestroyBanner " + adUnitId);
  if (banner && banner->adUnitId == adUnitId) banner.reset();
  OnViewChanged.Raise();
}

void Mediation::ShowBanner(const std::string& adUnitId) { SetBannerWanted(adUnitId, true); }
void Mediation::HideBanner(const std::string& adUnitId) { SetBannerWanted(adUnitId, false); }

void Mediation::SetBannerWanted(const std::string& adUnitId, bool wanted) {
  calls.push_back((wanted ? "ShowBanner " : "HideBanner ") + adUnitId);
  // Kept even before the load has finished, so a banner shown early appears once it is loaded.
  // Another unit's id changes nothing.
  if (banner && banner->adUnitId == adUnitId) banner->isWanted = wanted;
  OnViewChanged.Raise();
}

}  // namespace Engine::Platform

// The ad mediation library. Its desktop stand-in reaches no network: it is ready on the next frame, fills every request
// while the device is online and none while it is offline, as the library cannot, and plays the shared placeholder
// (platform/placeholder_ad.h) labelled as the mediation. Like the library, it never answers inside the call. A view
// draws `banner`; tests make it fail or answer late through the fields below.
#pragma once

#include "platform/placeholder_ad.h"
#include "prelude.h"

namespace Engine::Platform {

class Mediation : public StaticState<Mediation> {
 public:
  enum class Format { Interstitial, Rewarded, Banner };
  enum class Edge { Top, Bottom };
  enum class Error { NoNetwork = -1009, NotReady = 1, AlreadyShowing, CannotDisplay, NoFill = 204 };

  struct Ad {
    std::string networkName, creativeIdentifier;
    double revenue = 0;  // US dollars for one impression.
  };

  // Each names the ad unit first. A load ends in Loaded or LoadFailed, and a show in Hidden or DisplayFailed.
  struct Callbacks {
    Event<const std::string&, const Ad&> Loaded, RevenuePaid, Clicked, ReceivedReward, Hidden;
    Event<const std::string&, Error> LoadFailed, DisplayFailed;
  };

  // Without a list, for every ad unit.
  void Initialize(const std::optional<std::vector<std::string>>& adUnitIds);
  void SetExtraParameter(std::string_view key, std::string_view value);
  void SetAdParameter(const std::string& adUnitId, std::string_view key, std::string_view value);
  // An object that another library made for the ad unit, such as a bid, handed on as it is.
  void SetLocalExtraParameter(Format format, const std::string& adUnitId, std::string_view key, std::string value);
  void ShowDebugger();

  void Load(Format format, const std::string& adUnitId);
  bool IsReady(Format format, const std::string& adUnitId) const { return ready_.contains({format, adUnitId}); }
  void Show(Format format, std::string adUnitId);

  void CreateBanner(const std::string& adUnitId, Edge edge);
  void DestroyBanner(const std::string& adUnitId);
  void ShowBanner(const std::string& adUnitId);
  void HideBanner(const std::string& adUnitId);

  Callbacks& CallbacksOf(Format format) { return callbacks_[static_cast<int>(format)]; }
  Event<> OnInitialized;

  std::string userId;
  bool verboseLogging = false, muted = false, isTablet = false;

  // All that follows is the stand-in's own.

  static constexpr float kAdSeconds = PlaceholderAd::kAdSeconds;

  struct Playing {
    Format format;
    std::string adUnitId;
  };
  struct Banner {
    std::string adUnitId;
    Edge edge;
    bool isLoaded = false, isWanted = false;
  };

  bool IsBannerVisible() const { return banner && banner->isLoaded && banner->isWanted; }
  // What the player can do. A video that is closed before its end gives no reward.
  void CloseAd();
  void ClickAd();
  void ExpireAds() { ready_.clear(); }

  std::optional<Playing> playing;
  std::optional<Banner> banner;
  Event<> OnViewChanged;

  // A start, a load or a refused show is answered on a later frame, as the library answers, and this many real seconds
  // after the next.
  double answerDelay = 0;
  std::set<std::string> failToLoad, failToShow;  // Ad unit ids.
  std::map<std::string, Ad> ads;                 // What an id is filled with, in place of the placeholder's data.
  std::vector<std::string> calls;
  std::map<std::string, std::map<std::string, std::string, std::less<>>> localExtras;  // By ad unit id, then key.

 private:
  Routine Answer(std::function<void()> answer);
  Ad AdFor(const std::string& adUnitId) const;
  // Why a load that is answered now fails, if it does.
  std::optional<Error> LoadError(const std::string& adUnitId) const;
  void Closed(bool finished);
  void SetBannerWanted(const std::string& adUnitId, bool wanted);

  std::array<Callbacks, 3> callbacks_;
  std::set<std::pair<Format, std::string>> ready_;
};

ENUM_NAMES(Mediation::Format, Interstitial, Rewarded, Banner)
ENUM_NAMES(Mediation::Edge, Top, Bottom)
ENUM_NAMES(Mediation::Error, NoNetwork, NotReady, AlreadyShowing, CannotDisplay, NoFill)

}  // namespace Engine::Platform

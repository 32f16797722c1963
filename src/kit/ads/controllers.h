// The three decisions that a game may take over from the ad manager: whether an interstitial may show, whether and
// where the banner shows, and how input is kept from the game behind a full-screen ad.
#pragma once

#include "kit/ads/restriction_rules.h"
#include "prelude.h"

namespace Corvane::Ads {

struct IInterstitialController {
  virtual ~IInterstitialController() = default;
  // `adInfo` is of the ad that would be shown, or null.
  virtual bool ShouldShowForPlacement(const std::string& placementId, const AdInfo* adInfo) = 0;
};

class DefaultInterstitialController : public IInterstitialController {
 public:
  explicit DefaultInterstitialController(AdsConfigManager& rules) : rules_(rules) {}
  bool ShouldShowForPlacement(const std::string& placementId, const AdInfo* adInfo) override {
    return rules_->CheckIfInterstitialAvailableForPlacement(placementId, adInfo);
  }

 private:
  Handle<AdsConfigManager> rules_;
};

struct IBannerController {
  virtual ~IBannerController() = default;
  virtual bool BannerEnabled() const = 0;
  virtual Ads::BannerPosition BannerPosition() const = 0;
  virtual void SetBannerPosition(Ads::BannerPosition position) = 0;
};

// Once there is a configuration, its position holds over the one that is set.
class DefaultBannerController : public IBannerController {
 public:
  explicit DefaultBannerController(AdsConfigManager& rules) : rules_(rules) {}

  bool BannerEnabled() const override { return !rules_->Config || rules_->Config->EnableBanners; }
  Ads::BannerPosition BannerPosition() const override {
    return rules_->Config ? rules_->Config->BannerPosition : position_;
  }
  void SetBannerPosition(Ads::BannerPosition position) override { position_ = position; }

 private:
  Handle<AdsConfigManager> rules_;
  Ads::BannerPosition position_ = Ads::BannerPosition::Bottom;
};

struct IAdBlocker {
  virtual ~IAdBlocker() = default;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
};

// On the overlay that lies between the game and an ad.
class AdBlocker : public Component {
 public:
  // Empty when the game has no such overlay.
  static Handle<AdBlocker>& Instance() { return Static<Handle<AdBlocker>>(); }

  Handle<Button> button;  // Covers the screen, and is active only during an ad.

 private:
  void OnCreate() override;
};

struct DefaultAdBlocker : IAdBlocker {
  void Enable() override { SetBlocking(true); }
  void Disable() override { SetBlocking(false); }

 private:
  static void SetBlocking(bool blocking);
};

}  // namespace Corvane::Ads

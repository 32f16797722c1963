// The thin commands over the kit's ad manager that ask for ads to be loaded, tell whether a video is ready and move
// the banner. Showing an ad at a placement is the app's (app/services/ads.h).
#pragma once

#include "prelude.h"

namespace Corvane::Ads {
class IAdManager;
}

namespace Kestrel {

// Null until something has asked the kit for it.
std::shared_ptr<Corvane::Ads::IAdManager> AdManager();
// Notes in the crash reports when an ad was last asked for.
void LeaveAdBreadcrumb(const std::string& key);

struct RequestInterstitialCmd {
  static void Execute();
};
struct RequestRewardedVideoCmd {
  static void Execute();
};
struct GetRewardedVideoAdAvailableQry {
  static bool Execute();
};

struct ShowBannerAdCmd {
  static void Execute();
};
struct HideBannerAdCmd {
  static void Execute();
};

}  // namespace Kestrel

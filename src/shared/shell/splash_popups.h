// The game's side of the kit's start-up pop-ups. The splash waits briefly for the server's start-up call, and then
// either stops at the forced update or shows the pop-ups that are due and moves on.
// Nothing in the game reads a consent popup's texts.
#pragma once

#include "kit/core/startup_popups.h"
#include "prelude.h"

namespace Kestrel {

namespace SplashStates {
inline constexpr const char* PrivacyPopup = "privacy-popup";
inline constexpr const char* ForceUpdatePopup = "force-update-popup";
}  // namespace SplashStates

struct InitPopupManagerCtrl {
  static void OnBeforeSplashScreen();
};

// The scene must show a GdprPopupCtrl in the state PrivacyPopup. There is no refusing: it stays until the player
// agrees.
struct LumivoGdprPopup : Corvane::Popups::GDPRPopup {
  Task<> Show(std::string source) override;
};

class IncrementPopupGameStartCtrl : public Component {
  void OnStart() override { Corvane::Popups::PopupManager::Get().IncrementGameStartCount(); }
};

// A consent pop-up described by its texts.
struct DataRegulationsConsentConfig {
  bool IsNativePopup() const { return Type == "native"; }
  std::string ToString() const;
  void Members(JsonMembers& m);

  std::string Type, TitleKey, BodyKey, ButtonKey;
};

class ShowPopupsCtrl : public Component {
 public:
  // Never raised when an update is forced.
  Event<> onPopupsShown;

 private:
  void OnCreate() override;
  void OnStart() override;
  Routine AwaitInitCall();
  void OnNetworkStateChanged();
  // Only the first call does anything.
  Routine ContinueLoading();

  bool didLoad_ = false;
};

}  // namespace Kestrel

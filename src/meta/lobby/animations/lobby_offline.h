// Shows the lobby's offline set when it starts without a playable journey, and reloads the lobby once, a moment after
// the journey can show: its levels or its art arrived, the network came back, or the page list asked for it.
#pragma once

#include "prelude.h"
#include "shared/content/network_state.h"

namespace Kestrel {

class LobbyOfflineCtrl : public Component {
 public:
  std::vector<Handle<Node>> offlineObjectsToShow, offlineObjectsToHide;
  Handle<Node> offlineButton, scrollingBackground, journeyLevelButton, startJourneyButton;
  Handle<Text> offlineButtonText;
  float delayBeforeReload = 1;

  bool IsJourneyNull();
  bool IsJourneyNullAndOffline();
  void CheckOnline(bool calledFromStart);

 private:
  void OnEnable() override;
  void OnStart() override;
  void OnNetworkStateChanged();
  void OnJourneyLevelsLoaded();
  void WaitingForNewAssetBundleToBeLoaded();
  void CheckReloadForNewJourney(bool isJourneyNullAndOffline);
  void HoldBundleSubscription();
  Routine ReloadAfterDelay();

  NetworkStates networkStateOnStart = NetworkStates::None, networkStateCurrently = NetworkStates::None;
  bool isWaitingToReload = false;
  // The list reloads the lobby itself once the new journey's banner is in, and the new journey's levels arrive first.
  bool newJourneyRevealing = false;
  SubscriptionId bundleSubscription_ = SubscriptionId::None;
};

}  // namespace Kestrel

/*
 * Decides whether the current journey can be shown, switches the scene's nodes to match, and
 * funnels the reasons for a reload into ReloadAfterDelay. The handlers compare the network state
 * at start, the last one recorded and the present one to tell a real return of the network from a
 * repeated report. IsJourneyNull is more than a query: when the journey is known but its bundle is
 * not there, it also subscribes to the bundle's arrival.
 */
#include "meta/lobby/animations/lobby_offline.h"

#include "engine/ui/terms.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/lobby/list/lobby_states.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/shipped_bundles.h"
#include "shared/shell/event_hubs.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

bool Online(NetworkStates state) { return state == NetworkStates::WentOnline || state == NetworkStates::Online; }

void Show(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

void LobbyOfflineCtrl::OnEnable() {
  Listen(this, NetworkEvents::Get().OnNetworkStateChanged, [this] { OnNetworkStateChanged(); });
  auto& journey = JourneyEvents::Get();
  Listen(this, journey.OnJourneyLevelsLoaded, [this] { OnJourneyLevelsLoaded(); });
  Listen(this, journey.ForceReloadLobby, [this] { ReloadAfterDelay(); });
  Listen(this, LobbyJourneyEvents::Get().NewJourneyBeingRevealed, [this] { newJourneyRevealing = true; });
  // Forgets the id of an earlier enable, so HoldBundleSubscription does not unsubscribe with it.
  bundleSubscription_ = SubscriptionId::None;
}

void LobbyOfflineCtrl::OnStart() {
  networkStateOnStart = GetNetworkStateQry::Execute();
  CheckOnline(true);
}

void LobbyOfflineCtrl::HoldBundleSubscription() {
  if (offlineButtonText) offlineButtonText->text = Term("Lobby/LevelsComingSoon");
  auto& event = JourneyEvents::Get().WaitingForNewAssetBundleToBeLoaded;
  // This is reached several times in a single check, so the former subscription is dropped first
  // and one arrival calls the handler once.
  if (bundleSubscription_ != SubscriptionId::None) event.Unsubscribe(bundleSubscription_);
  bundleSubscription_ = Listen(this, event, [this] { WaitingForNewAssetBundleToBeLoaded(); });
}

bool LobbyOfflineCtrl::IsJourneyNull() {
  if (!JourneyState::GetJourneyDataModel() || !JourneyState::GetGameServerJourneyDataModel()) return true;
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  if (!journey) return true;
  const std::string& bundle = journey->AssetBundleMain;
  if (IsBundleCachedQry::Execute(bundle) || HasShippedBundleLoadedQry::Execute(bundle)) return false;
  HoldBundleSubscription();
  return true;
}

// True if either holds: a playable journey still gives true while offline. Being offline also
// skips IsJourneyNull, and with it the subscription.
bool LobbyOfflineCtrl::IsJourneyNullAndOffline() { return IsOfflineQry::Execute() || IsJourneyNull(); }

void LobbyOfflineCtrl::CheckOnline(bool calledFromStart) {
  // A playable journey wins over the network state, so the lobby shows it offline too.
  if (!IsJourneyNull()) {
    Show(offlineButton, false);
    Show(scrollingBackground, true);
    Show(journeyLevelButton, true);
    return;
  }
  const bool offline = IsJourneyNullAndOffline();
  // IsJourneyNull returns early, without subscribing, when the journey's data is missing; this
  // line subscribes in that case as well.
  if (IsJourneyNull() && !IsOfflineQry::Execute()) HoldBundleSubscription();
  for (const auto& node : offlineObjectsToShow) Show(node, offline);
  for (const auto& node : offlineObjectsToHide) Show(node, !offline);
  if (!calledFromStart) CheckReloadForNewJourney(offline);
}

void LobbyOfflineCtrl::CheckReloadForNewJourney(bool isJourneyNullAndOffline) {
  // A lobby that started Online and is Online still has nothing new to load; one that started
  // Offline and is now Online reloads.
  if (!isJourneyNullAndOffline && Online(networkStateCurrently) && networkStateCurrently != networkStateOnStart)
    ReloadAfterDelay();
}

void LobbyOfflineCtrl::OnNetworkStateChanged() {
  // The exchange keeps the state before this event, since the reload waits for the event after
  // WentOnline. Started Offline, a change to WentOnline only records it; the next change, to
  // Online, finds it as the previous state and goes on to the reload check.
  const NetworkStates previous = std::exchange(networkStateCurrently, GetNetworkStateQry::Execute());
  const bool offline = IsJourneyNullAndOffline();
  if (previous == NetworkStates::WentOnline &&
      (networkStateOnStart == NetworkStates::None || networkStateOnStart == NetworkStates::Offline ||
       networkStateOnStart == NetworkStates::WentOffline))
    CheckReloadForNewJourney(offline);
}

void LobbyOfflineCtrl::OnJourneyLevelsLoaded() {
  if (newJourneyRevealing) return;
  const NetworkStates previous = std::exchange(networkStateCurrently, GetNetworkStateQry::Execute());
  const bool offline = IsJourneyNullAndOffline();
  // A previous state of None means that neither handler has recorded a state yet, so these are the
  // first levels to arrive.
  if (!offline && previous == NetworkStates::None && Online(networkStateCurrently)) {
    ReloadAfterDelay();
    return;
  }
  if (networkStateOnStart == NetworkStates::Offline && Online(networkStateCurrently)) CheckReloadForNewJourney(offline);
}

void LobbyOfflineCtrl::WaitingForNewAssetBundleToBeLoaded() {
  JourneyEvents::Get().WaitingForNewAssetBundleToBeLoaded.Unsubscribe(bundleSubscription_);
  bundleSubscription_ = SubscriptionId::None;
  ReloadAfterDelay();
}

Routine LobbyOfflineCtrl::ReloadAfterDelay() {
  if (isWaitingToReload) co_return;
  // Set before the wait and not reset here, so further requests during the delay are dropped and
  // the scene reloads once.
  isWaitingToReload = true;
  co_await Seconds(delayBeforeReload);
  ReloadCurrentSceneCmd::Execute();
}

}  // namespace Kestrel

// The hub of the journey's events and of the lobby that shows it. Each part that raises or hears one says so where it
// does; an event that nobody hears is skipped.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct JourneyEvents : StaticState<JourneyEvents> {
  Event<> GameServerActivationEventsDataModelChanged;  // A new list of journeys was stored.
  Event<> CurrentJourneyDataModelChanged;              // The journey that is played was replaced.
  Event<> OnGameServerJourneyDataModelChanged;         // A levels file was installed.
  Event<> OnAwardCollected;
  Event<> OnJourneyImageRevealed;
  Event<> OnAwardRevealSequenceCompleted;
  Event<> GameServerEventsDataModelChanged;  // Another journey became current.
  Event<> ActivationJourneyStarted;          // Seen running for the first time on this install.
  Event<> OnJourneyLevelsLoaded;
  Event<> CurrentLevelSetByHand;  // The developer options moved the player to another level, won or not.
  Event<> SagaChestsPlaced;       // A file that places the saga chests was read.
  Event<> LobbyGridReveal;
  Event<> LobbyPageRevealComplete;
  Event<> LobbyAwardLanded;
  Event<> LobbyGridRevealComplete;
  Event<> LobbyRowRevealComplete;
  Event<bool> LobbyRevealAnimationActive;
  Event<bool> WaitingOnReveal;
  Event<> LobbyJourneyReveal;
  Event<> LobbyJourneyRevealComplete;
  Event<> LobbyJourneyRevealBannerInComplete;
  Event<> AwardPending;
  Event<> NewJourneyBeingRevealed;
  Event<> NewJourneyPageBeingRevealed;
  Event<> NewJourneyPageFinishedRevealing;
  Event<> LobbyAnimationBegan;
  Event<> LobbyAnimationFinished;
  Event<> TriggerLoading;
  Event<> TriggerAllMissingJourneysLoaded;
  Event<> WaitingForNewAssetBundleToBeLoaded;  // The current journey's art arrived in the lobby; its levels follow.
  Event<> ForceReloadLobby;
};

// Why the loading screen is fetching a journey rather than starting the game.
enum class JourneyLoadingStates {
  None = 0,
  CompletedActivationJourney = 1,
  CompletedProgressionJourney = 2,
  ExpiredActivationJourney = 3,
  ExpiredProgressionJourney = 4,
};
ENUM_NAMES(JourneyLoadingStates, None, CompletedActivationJourney, CompletedProgressionJourney,
           ExpiredActivationJourney, ExpiredProgressionJourney)

// Set when the lobby moves on to a new journey, and back to None by the switch itself.
struct JourneyLoadingState : StaticState<JourneyLoadingState> {
  JourneyLoadingStates CurrentJourneyLoadingState = JourneyLoadingStates::None;
};

}  // namespace Kestrel

// Which journey the player is in. The list of journeys on offer comes from the game server, or else from the copy
// stored when it last came, or else from the one shipped with the game; the current journey is chosen from it, offline
// at every start and again online. Everything that shows or plays a journey asks here for the current one.
//
// Download handlers run long after the decision that queued them: each reads the game mode and the current journey
// again when it runs.
#pragma once

#include "meta/journey/core/journey_files.h"
#include "prelude.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

class JourneyGameServerState : public StaticState<JourneyGameServerState> {
 public:
  // Reads the stored copy of the list, or the shipped one.
  void Init();

  // Null until a journey has been chosen. The games' JourneyLevel record keeps it.
  static std::shared_ptr<GameServerBaseEventDataModel> GetCurrentJourney();
  static ActivationEventPtr GetCurrentActivationJourney();
  static void ClearCurrentActivationJourney();
  // Empty without a current journey.
  static std::optional<bool> IsCurrentActivationJourney();

  // The list in force: the one received in this run, else the stored copy. Null when it has no journey.
  static std::shared_ptr<GameServerActivationEventsDataModel> GetJourneyEvents();
  static ActivationEventPtr GetActivationJourneyFromId(int id);
  // The journeys placed after `minimumSagaSeqIdx` in the saga, in its order, the highest priority of each place.
  // Empty without a list in force.
  static std::optional<ActivationEventList> GetSagaJourneys(int minimumSagaSeqIdx);
  static std::optional<ActivationEventList> GetAllSagaJourneys();

  // The journey that should be current; callers pass -1 as the override.
  static ActivationEventPtr GetActivationJourney(bool calledFromOffline, int journeyIdOverride);
  static void CheckAndSetNextJourney(bool calledFromOffline);
  static void CheckAndSetNextJourneyOffline() { CheckAndSetNextJourney(true); }
  static void CheckAndSetNextJourneyOnline();
  // For a finished journey: the next one after its place in the saga.
  static void JourneyCompletedGetNewJourney();
  static void ClearAndSetOnlineJourney();
  // The lobby shows, no game is chosen, a journey was completed and no journey game is saved.
  static bool ShouldClearAndSetNewJourney();

  static void SetGameServerActivationEventsDataModelFromDownload(
      std::shared_ptr<GameServerActivationEventsDataModel> events);
  static void SaveActivationData();
  static void SetCurrentJourneyPreferences();

  // Fetches the current journey's art that is missing, and with it its levels file again.
  static void CheckIfCurrentJourneyAssetsLoaded();
  static void OnCurrentJourneyAssetsLoaded();
  // Fetches the current levels file again, to keep a newer version for the next journey game.
  static void CheckConsecutiveLoads();
  // While the tutorial runs: the first saga journey's bundles, then that journey.
  static void DownloadNextJourneyAssets(ActivationEventPtr journey);

  bool didCompleteJourneyGetNextSagaIdx = false;

 private:
  void LoadOfflineData();
  static void HandleNotTutorialMode();

  std::shared_ptr<GameServerActivationEventsDataModel> activationJourneyEvents_, offlineEvents_;
  Palefern::PersistentStorageWithResourcesService activationJourneyDataService_{
      "", "activation-journeys.json", JourneyFiles::kOfflineDataFolder, JourneyFiles::kActivationEventsResource};
};

// When the player started the current activation journey and when it ends, and whether each journey is completed,
// all kept in the preferences.
class ActivationJourneyState : public StaticState<ActivationJourneyState> {
 public:
  static void StartActivationJourney();
  // Only once for a journey: its times never move after that.
  static void SetActivationStartTime();
  static std::optional<DateTime> GetStartTime() { return Get().startTime_; }
  static std::optional<DateTime> GetEndTime() { return Get().endTime_; }
  static void SetCompleted();
  static int GetCompleted(const GameServerBaseEventDataModel& event);
  // Also completes an expired journey while the saga is off.
  static bool HasCompletedActivationJourney(const GameServerBaseEventDataModel& event);
  static void CheckAndSetIfActivationJourneyExpired(const GameServerBaseEventDataModel& event);
  // Forgets the times and the current journey.
  static void Clear();
  // Takes each time that the preferences hold for the current journey; keeps the others.
  static void LoadPreferenceValue();

  static std::string GetEventGuidKey();
  static std::string GetEventKeyValue(const GameServerBaseEventDataModel& event);
  static std::string GetCompletedKey(const GameServerBaseEventDataModel& event);
  static std::string GetStartTimeKey(const GameServerBaseEventDataModel& event);
  static std::string GetEndTimeKey(const GameServerBaseEventDataModel& event);

 private:
  std::optional<DateTime> startTime_, endTime_;
};

struct ActiviationJourneyEvents : StaticState<ActiviationJourneyEvents> {
  Event<> PlayerStartedActivationJourney;
};

// Fetches the list of journeys.
struct InitActivationJourneyCmd {
  static void Execute(const std::string& url, std::function<void(const std::string&)> onSuccess,
                      std::function<void(const std::string&)> onError);
};

// Fetches, stores and applies the list of journeys, then chooses the current one online.
struct InitActivationThenProgressionEventsCmd {
  static void Execute(const std::string& url);
};

}  // namespace Kestrel

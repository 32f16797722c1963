// The saga: the chain of journeys that the player plays one after another, and the player's progress through it,
// saved in "player-saga/player-saga-progress.json" at every change. From it comes the general level number, counted
// across journeys; with the remote saga setting off, callers use the journey's own index instead.
#pragma once

#include "prelude.h"
#include "shared/data/game_settings.h"
#include "shared/data/journey.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

struct GameServerActivationEventDataModel;

using SagaJourneyPtr = std::shared_ptr<PlayerSagaJourney>;

class SagaState : public StaticState<SagaState> {
 public:
  void Init();

  static SagaConfigDataModel SagaConfig();
  static bool IsSagaEnabled();

  // Over all journeys; -1 before first use. The number shown to the player is this + 1.
  static int GetLevelIdx();
  // Called by the journey whenever its current level index is set; ignored while a finished journey is cleared.
  static void SetLevelIdx(int levelIdx);
  static int GetSeqIdx();
  // The saga levels of the journeys before the current one.
  static int GetSagaOffset();
  static int GetCurrentJourneyId();
  static int GetJourneysCompletedAmount();

  // Move the saga to a newly chosen journey: the first-time forms on the first start ever, the offline forms when it
  // was chosen offline.
  static void HandleNewJourneyFirstTimeOnline(const GameServerActivationEventDataModel& event);
  static void HandleNewJourneyFirstTimeOffline(const GameServerActivationEventDataModel& event);
  static void HandleNewJourneyConsecutiveOnline(const GameServerActivationEventDataModel& event);
  static void HandleNewJourneyConsecutiveOffline(const GameServerActivationEventDataModel& event);
  // Gives each journey of the list in force a record.
  static void SyncWithGameServerState();

  static SagaJourneyPtr GetSagaJourneyFromJourneyId(int journeyId);
  static SagaJourneyPtr GetSagaJourneyFromCurrentJourney();
  static void SetCurrentJourneyCompleted(bool isCompleted);
  static bool IsJourneyCompleted(int journeyId);
  // Empty before the first synchronisation, and with no journeys.
  static std::optional<std::vector<SagaJourneyPtr>> GetAllJourneys();
  static std::optional<std::vector<SagaJourneyPtr>> GetCompletedJourneys();
  static std::optional<bool> HasMoreJourneys();

  bool JustLoadedNewJourney = false;         // The lobby has just reloaded for a new journey.
  bool HACK_IsReloadWhenNewJourney = false;  // The lobby reloads for a new journey; its titles wait.
  bool IsBusyClearing = false;               // Keeps the finished journey's last index for the offset.

 private:
  enum class NewJourney { FirstTimeOnline, Other };
  static void HandleNewJourney(const GameServerActivationEventDataModel& event, NewJourney kind);
  static bool HasJourneys();
  void Load();
  // Copies the numbers that the games read into their JourneyLevel record.
  void Publish();
  void Save();

  std::optional<PlayerSagaProgressionDataModel> record_;
};

// The one file of the saga, read and written whole. A save of the text that the file holds already writes nothing: a
// load sets several values, and each saves.
class SagaService : public StaticState<SagaService> {
 public:
  static std::string LoadData();
  static void Save(const std::string& text);
  static void SetAside();

 private:
  Palefern::PersistentJsonService dataService_{"player-saga", "player-saga-progress.json"};
  std::optional<std::string> onDisk_;
};

struct SagaEvents : StaticState<SagaEvents> {
  Event<int> OnSagaJourneyLevelIdxChanged;
};

// By saga place, then the higher priority first; one journey a place.
struct OrderPlayerSagaJourneysQry {
  static std::vector<SagaJourneyPtr> Execute(const std::vector<SagaJourneyPtr>& journeys);
};

}  // namespace Kestrel

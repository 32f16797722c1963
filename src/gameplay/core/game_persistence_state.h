// The saved games, one for classic and one for the journey, in memory and on disk. Nothing else touches their files.
// When a game is saved or restored is up to GamePersistenceCtrl. A save is written on the file worker, so a frame
// pays for its text only; whatever file operation comes after it finds it written.
#pragma once

#include "prelude.h"
#include "shared/data/saved_game.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

class GamePersistenceState : public StaticState<GamePersistenceState> {
 public:
  using Record = std::shared_ptr<GamePersistenceDataModel>;

  void Init() { Load(); }
  // A file that holds no playable game is set aside, and its mode has no saved game.
  static void Load();

  // Each is null when there is none.
  static Record GetClassicGamePersistenceDataModel() { return Get().classic_; }
  static Record GetJourneyGamePersistenceDataModel() { return Get().journey_; }
  static std::shared_ptr<BankColourConfigDto> GetBankColourConfig() { return Get().bankColour_; }
  static bool HasClassicSessionData() { return Get().classic_ != nullptr; }
  static bool HasJourneySessionData() { return Get().journey_ != nullptr; }

  static void SaveClassic(Record record);
  static void SaveJourney(Record record);
  static void SaveJourneyBankColour(const GamePersistenceDataModel& record);

  static void ClearClassic();
  static void ClearJourney();
  static void ClearSaveForGameMode(GameModes mode);
  // Only classic and journey games are kept: saving or clearing another mode logs this, in the wording that log
  // readers search for.
  static void LogModeNotKept(GameModes mode);
  static void ClearBankColourConfig();

  // The player discarded the game: it is not saved again, and the next load starts a new one.
  bool PlayerCleared = false;
  std::string CurrentlySavedJourneyLevelGuid;

 private:
  static constexpr const char* kFolder = "game-session-data";

  Palefern::PersistentJsonService classicFile_{kFolder, "classic-game-session-data.json"};
  Palefern::PersistentJsonService journeyFile_{kFolder, "journey-game-session-data.json"};
  Palefern::PersistentJsonService bankColourFile_{kFolder, "journey-bank-colour-session-data.json"};
  Record classic_, journey_;
  std::shared_ptr<BankColourConfigDto> bankColour_;
};

}  // namespace Kestrel

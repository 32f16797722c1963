// The journey being played: the levels file in force, the journey converted from it, the current level and the
// player's place, saved in "user-journey-data.json" at every change. A levels file that arrives during a journey game
// is set aside; the game is switched to a newer file only when a game starts. The levels file, journey, current level
// and place are kept in the games' JourneyLevel record, which the games read in place of asking here.
#pragma once

#include "prelude.h"
#include "shared/data/journey_file.h"

namespace Kestrel {

struct JourneyState {
  // Installing a levels file makes the level at the saved index current. `journeyId` is the current journey's.
  static void SetGameServerJourneyDataModel(std::shared_ptr<GameServerJourneyDataModel> record, int journeyId,
                                            bool notifyChange, AssetLoadTypes assetLoadType);
  // While a journey game is played on the levels in force, a newer file waits for the next journey game.
  static bool LevelsWaitForNextGame();
  static void SetGameServerJourneyDataModelFromDownload(std::shared_ptr<GameServerJourneyDataModel> record,
                                                        int journeyId, bool notifyChange);
  static void SetGameServerJourneyDataModelFromCache(std::shared_ptr<GameServerJourneyDataModel> record, int journeyId,
                                                     bool notifyChange);
  static void SetGameServerJourneyDataModelFromOldOfflineData(std::shared_ptr<GameServerJourneyDataModel> record,
                                                              int journeyId, bool notifyChange);
  static void SetGameServerJourneyDataModelFromResources(std::shared_ptr<GameServerJourneyDataModel> record,
                                                         int journeyId, bool notifyChange);
  static void SetJourneyDataModel(std::shared_ptr<JourneyDataModel> journey, bool notifyChange);
  static void ClearCurrentJourneyDataModel();
  // Keeps a newer levels file of the journey for the next journey game.
  static void CheckConsecutiveLoads(int journeyId, const std::string& text,
                                    const std::optional<GameServerConfigDataModel>& config);
  // At the start of a journey game: installs the kept newer file, if its version differs.
  static void CheckAndReloadJourneyData();
  // The last levels file applied, in "journey-level-data.json".
  static std::shared_ptr<GameServerJourneyDataModel> LoadOfflineLevelData();

  // The first call reads the progress; a new journey starts from none.
  static void Init();
  static void LoadData();
  static void SaveData();
  // While one lives, the setters only mark the file as changed; the last to end writes it once.
  struct SaveBatch {
    SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    ~SaveBatch();
  };
  static void SetDefaultValues();
  static void ClearDataService();

  // Each setter saves at once. The level indexes are lowered to the last level of a loaded journey.
  static int CurrentLevelIndex();
  static void SetCurrentLevelIndex(int index);
  // -1 when it follows the current level.
  static int LastSeenLevelIndex();
  static void SetLastSeenLevelIndex(int index);
  static void SetTimeLastPlayed(std::int64_t unixSeconds);
  static void SetTimeLastPlayed();
  static bool JourneyCompleted();
  static void SetJourneyCompleted(bool completed);
  // The lobby's markers: its page, and the highest cells (page × 100 + cell) it has shown and uncovered.
  static int LobbyLastSeenPageIdx();
  static void SetLobbyLastSeenPageIdx(int index);
  static int LobbyLastSeenCellIdx();
  static void SetLobbyLastSeenCellIdx(int index);
  static int LobbyLastRevealedCellIdx();
  static void SetLobbyLastRevealedCellIdx(int index);

  // After a won level.
  static void NextLevel();
  // At the win: the file already holds the progress that NextLevel will make, while the won level stays current for
  // the rest of its game. A game ended before the end-of-game flow moves the journey on then never replays a won level.
  static void SaveWonLevel();
  // For the developer tools.
  static void GoToLevel(int index);
  // Marks the journey and its saga record completed, and goes to its last level.
  static void CompleteAllLevels();
  static void Reset();
  static void SetCurrentLevelFromLevelIdx();
  static void SetCurrentLevelData(std::shared_ptr<LevelDataModel> level);

  static std::string GetLastJourneyGuidKey();
  static void NewJourneySetLastJourneyKey();
  // The journey that the progress file was saved for; none without a readable file.
  static std::optional<int> SavedJourneyId();
  // Whether the progress files, read as they are on disk, show a level won in the journey or in the saga. Only a
  // player who has been through the tutorial gets there.
  static bool SavedProgressPastStart();

  // Null, -1, false or empty while no journey or level is loaded.
  static std::shared_ptr<GameServerJourneyDataModel> GetGameServerJourneyDataModel();
  static std::shared_ptr<JourneyDataModel> GetJourneyDataModel();
  static int GetLevelCount();
  static bool HasMoreLevels();
  static int LastCompletedLevelIndex();
  static int GetLevelsWonCount();
  static std::string GetCurrentLevelId();
  static std::string GetCurrentLevelName();
  static std::shared_ptr<const GameServerLevelDataModel> GetCurrentLevelGameServerLevelDataModel();
  static JourneyGoalType GetCurrentLevelGoalType();
  static int GetCurrentLevelScoreGoal();
  static bool IsMilestoneLevel();
  static bool IsAwardLevel();
};

}  // namespace Kestrel

// The record in which a game in progress is written down after each move. A part that the mode lacks is null, and each
// goal's progress is matched to the level's target by guid.
#pragma once

#include "prelude.h"
#include "shared/data/server_records.h"

namespace Kestrel {

struct GameStateDTO {
  int brc = 0;  // The bank-refresh count.
  int rounds = 0, shapesPlaced = 0, reviveCount = 0;
  bool didRevive = false;
  int streakCount = 0, streakResetCounter = 0, maxNonClearPlacementsForStreakReset = 0;
  int linesCleared = 0;  // Despite its name, the moves that added to the streak.
  int multiplierCells = 0;
  // A tick is 100 nanoseconds, so one second is 10000000 ticks. A 32-bit int would overflow after
  // about 214 seconds, hence the 64-bit type.
  std::int64_t gameStartedTimestamp = 0;  // In DateTime ticks.

  void Members(JsonMembers& m);
};

struct OverrideStatesDto {
  bool canGenerateTerminators = false;
  int terminatorBlockerStartedAtBrc = 0, terminatorBlockerClearingIn = 0;
  bool forcePerfectFit = false;
  int forcePerfectFitClearingIn = 0;

  void Members(JsonMembers& m);
};

struct ScoreStateDTO {
  int score = 0;

  void Members(JsonMembers& m);
};

struct LeaderboardsDTO {
  int CollectedTiles = 0;

  void Members(JsonMembers& m);
};

struct CollectedTilesColorDTO {
  OrderedMap<std::string, int> CollectedTilesByColor;

  void Members(JsonMembers& m);
};

struct GemGoalStateDTO {
  std::string gemGuid, gemId;
  int collected = 0;

  void Members(JsonMembers& m);
};

struct GemGoalsStateDTO {
  // Tells a null list from an empty one. As the whole part is optional in GamePersistenceDataModel
  // too, test both levels before going through the gems. The balloon, butterfly, flower and apple
  // goals are built the same way.
  std::optional<std::vector<GemGoalStateDTO>> gems;

  void Members(JsonMembers& m);
};

struct BalloonGoalStateDTO {
  std::string balloonGuid, balloonId;
  int collected = 0;

  void Members(JsonMembers& m);
};

struct BalloonGoalsStateDTO {
  std::optional<std::vector<BalloonGoalStateDTO>> balloons;

  void Members(JsonMembers& m);
};

struct ButterflyGoalStateDTO {
  std::string butterflyGuid, butterflyId;
  int collected = 0;

  void Members(JsonMembers& m);
};

struct ButterflyGoalsStateDTO {
  std::optional<std::vector<ButterflyGoalStateDTO>> butterflies;

  void Members(JsonMembers& m);
};

struct FlowerGoalStateDTO {
  std::string guid;
  int amountCollected = 0;

  void Members(JsonMembers& m);
};

struct FlowerGoalsStateDTO {
  std::optional<std::vector<FlowerGoalStateDTO>> flowers;

  void Members(JsonMembers& m);
};

struct AppleGoalStateDTO {
  std::string guid;
  int amountCollected = 0;

  void Members(JsonMembers& m);
};

struct AppleGoalsStateDTO {
  std::optional<std::vector<AppleGoalStateDTO>> appleGoals;

  void Members(JsonMembers& m);
};

// A single count with no guid, so a game can hold only one such goal. The box goal below is the
// same.
struct FireworksGoalStateDTO {
  int collected = 0;

  void Members(JsonMembers& m);
};

struct BoxMechanicGoalStateDto {
  int collected = 0;

  void Members(JsonMembers& m);
};

// Carries a guid like the listed goals, but the saved game holds at most one of these and not a
// list.
struct CurtainGoalStateDTO {
  std::string guid;
  int amountOnGrid = 0, amountCollected = 0;

  void Members(JsonMembers& m);
};

// A power-up that was running when the game was saved, and how many of it had ever been used before.
struct PendingPowerupUseDTO {
  std::string powerupID;
  int totalAmountUsed = 0;

  void Members(JsonMembers& m);
};

// Counts for this game, by power-up id.
struct PowerupsGameplayPersistenceDataModel {
  OrderedMap<std::string, int> PowerupsUsed, PowerupsRewarded;
  std::optional<PendingPowerupUseDTO> PendingUse;

  void Members(JsonMembers& m);
  // Relies on operator[] to enter a new id at 0, so the first use of a power-up makes its count 1.
  // PendingUse is left as it is.
  void AddPowerupUsed(const std::string& powerupID) { ++PowerupsUsed[powerupID]; }
  // Adds to what is there: rewards of 3 and then 2 of the same power-up leave 5.
  void AddPowerupRewarded(const std::string& powerupID, int amount) { PowerupsRewarded[powerupID] += amount; }
  // Empties all three fields, so a field added to this struct has to be reset here as well, or it
  // would carry over.
  void Clear() {
    PowerupsUsed.clear();
    PowerupsRewarded.clear();
    PendingUse.reset();
  }
};

struct PowerupHintsPersistenceDataModel {
  int hintGamesSupressed = 0, failedAttempts = 0;

  void Members(JsonMembers& m);
};

// The root of a saved game. Most parts are optionals that start without a value, so code that
// resumes a game has to test each part before reading it.
struct GamePersistenceDataModel {
  std::optional<GameServerConfigDataModel> journeyConfig;
  std::optional<std::string> journeyLevelGuid;
  std::optional<GameStateDTO> gameState;
  std::optional<OverrideStatesDto> overrideStates;
  std::optional<ScoreStateDTO> scoreState;
  std::optional<GemGoalsStateDTO> gemGoals;
  std::optional<BalloonGoalsStateDTO> balloonGoals;
  std::optional<FireworksGoalStateDTO> fireworksGoal;
  std::optional<ButterflyGoalsStateDTO> butterflyGoals;
  std::optional<BoxMechanicGoalStateDto> boxGoal;
  std::optional<FlowerGoalsStateDTO> flowerGoals;
  std::optional<AppleGoalsStateDTO> appleGoals;
  std::optional<CurtainGoalStateDTO> curtainGoal;
  std::optional<ShapeBankDTO> shapesBank;
  std::optional<LeaderboardsDTO> Leaderboards;
  std::optional<CollectedTilesColorDTO> collectedTilesColor;
  std::string invisibleHandConfigUrl;
  // Starts empty, so it has to be filled before the record is saved. Members passes its size to
  // CheckBoardCells.
  std::vector<int> gridData;  // 64 cells, like each of the mechanic grids.
  bool preSeededClassicGrid = false, specialShapeUnlocked = false;
  std::string specialShapeGuidUnlocked;
  // Holds one grid for each mechanic, each a flat list of cells like gridData.
  MechanicMap<std::vector<int>> mechanicGrids;
  // The one part held by shared pointer: copies of the record share the same colours, while the
  // optionals are copied with their contents.
  std::shared_ptr<ColourConfigDto> colourConfig;
  std::optional<PowerupsGameplayPersistenceDataModel> powerupsGameplayData;
  std::optional<PowerupHintsPersistenceDataModel> powerupHintsData;

  void Members(JsonMembers& m);
};

}  // namespace Kestrel

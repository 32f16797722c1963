// The attributes by which the live-operations server targets the player, and the triggers that the game sends. The
// attributes go out only when something changes them; four counters of their own are kept in a small file.
// It offers accessors for code that the container does not build; this game calls only some of them.
#pragma once

#include "liveops/game/live_ops_service.h"
#include "shared/data/scores.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

struct ISessionStorageManager;

struct LiveOpsAttributesNames {
  static constexpr std::string_view CurrentSagaLevelKey = "current_saga_level", TotalShufflesKey = "total_shuffles",
                                    TotalAnvilsKey = "total_anvils", TotalTornadosKey = "total_tornados",
                                    BestEverScoreKey = "best_ever_score",
                                    PuzzlePiecesCollectedKey = "total_puzzle_pieces_collected",
                                    PuzzlesCompletedKey = "total_puzzles_completed",
                                    TotalRevivesSeenKey = "total_revives_seen",
                                    TotalRevivesUsedKey = "total_revives_used",
                                    TotalPowerupHintsSeenKey = "powerup_hint_seen",
                                    TotalPowerupHintsUsedKey = "powerup_hint_used";
};

class ILiveOpsAttributesConfigService {
 public:
  virtual ~ILiveOpsAttributesConfigService() = default;
  virtual void SaveConfig(const LiveOpsAttributesDataModel& model) = 0;
  virtual LiveOpsAttributesDataModel GetConfig() = 0;
};

// A missing file gives zeroed counters; so does a damaged one, which is logged and set aside.
class LiveOpsAttributesConfigService final : public ILiveOpsAttributesConfigService {
 public:
  static constexpr std::string_view FileName = "liveops-attributes.json", ConfigFolder = "attributes-and-triggers";

  LiveOpsAttributesConfigService();
  void SaveConfig(const LiveOpsAttributesDataModel& model) override;
  LiveOpsAttributesDataModel GetConfig() override;
  std::string LoadCachedConfig() { return store_.LoadData(); }

 private:
  Palefern::PersistentJsonService store_;
};

class ILiveOpsAttributes {
 public:
  virtual ~ILiveOpsAttributes() = default;
  virtual void UpdateCurrentSagaLevel(int level) = 0;
};

class LiveOpsAttributes final : public ILiveOpsAttributes, public IStartable, public IDisposable, public Object {
 public:
  explicit LiveOpsAttributes(Container& container);
  static std::shared_ptr<ILiveOpsAttributes> GetLiveOpsAttributes();

  void UpdateCurrentSagaLevel(int level) override;
  void Initialize();
  void Start() override { Initialize(); }
  void Dispose() override;

 private:
  void UpdateClassicHighScore();
  void UpdatePuzzlePiecesCollected();
  void UpdatePuzzlesCompleted(const std::string& puzzleId);
  void UpdateRevivesUsed();
  void UpdateRevivesSeen();
  void UpdatePowerupsUsed(const std::string& powerupID);
  // Adds one to the counter, saves them all, and sends the new value.
  void Count(int LiveOpsAttributesDataModel::* counter, std::string_view attribute);
  void Send(std::string_view attribute, int value);

  std::shared_ptr<ILiveOpsService> liveOpsService_;
  std::shared_ptr<ILiveOpsAttributesConfigService> liveOpsAttributesConfigService_;
  LiveOpsAttributesDataModel liveOpsAttributesDataModel_;
};

class ILiveOpsTriggers {
 public:
  virtual ~ILiveOpsTriggers() = default;
  virtual void TriggerGameStart() = 0;
  virtual void TriggerLobbyView() = 0;
};

// Each trigger carries its count in this session.
class LiveOpsTriggers final : public ILiveOpsTriggers {
 public:
  static constexpr std::string_view GameStartKey = "game_start",
                                    SessionsGameCounterArgumentKey = "session_games_counter",
                                    LobbyViewKey = "lobby_view", LobbyViewCounterArgumentKey = "lobby_view_counter";

  explicit LiveOpsTriggers(Container& container);
  static std::shared_ptr<ILiveOpsTriggers> GetLiveOpsTriggers();
  // A game's start is the only trigger that a game sends: the campaign that it unlocks may show in a game, and any
  // other, the lobby's view's above all, only in the lobby, however late its answer comes.
  static bool PlacedInAGame(const Creative& creative);

  void TriggerGameStart() override;
  void TriggerLobbyView() override;

 private:
  std::shared_ptr<ILiveOpsService> liveOpsService_;
  std::shared_ptr<ISessionStorageManager> sessionStorageManager_;
};

// Sends the lobby view when the lobby starts.
class LiveOpsLobbyViewTriggerComponent final : public Component {
 public:
  void OnStart() override { Trigger(); }
  void Trigger();
};

}  // namespace Kestrel

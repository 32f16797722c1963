// A journey as the game server sends it, and how that becomes the journey that is played. It offers the `From`
// functions, which go the other way, for the editor tools that write such files: this game itself never calls them.
#pragma once

#include "prelude.h"
#include "shared/data/journey.h"
#include "shared/data/server_records.h"

namespace Kestrel {

struct GameServerGemDataModel {
  std::string guid, gemName, iconImgName, tileImgName;
  int imageLutIdx = 0;

  std::shared_ptr<GemDataModel> ToGemDataModel() const;
  void Members(JsonMembers& m);
};

struct GameServerButterflyDataModel {
  std::string guid, iconImgName, tileImgName;
  int imageLutIdx = 0;

  // One of the four known butterflies, ignoring case; an empty record for any other text.
  static GameServerButterflyDataModel From(std::string_view guid);
  std::shared_ptr<ButterflyDataModel> ToButterflyDataModel() const;
  void Members(JsonMembers& m);
};

// A file chooses the kind of goal by "$type", and only among the five below.
struct GameServerGoalDataModel : GameServerBaseDataModel {
  static JsonKinds<GameServerGoalDataModel> Kinds();
  // Null for no goal and for a box goal, which has no record of its own.
  static std::shared_ptr<GameServerGoalDataModel> From(const LevelGoalDataModel* goal);

  virtual ~GameServerGoalDataModel() = default;
  virtual std::shared_ptr<LevelGoalDataModel> ToLevelGoal() const { return nullptr; }
  virtual void Members(JsonMembers& m) { GameServerBaseDataModel::Members(m); }
};

struct GameServerGemTargetDataModel : GameServerBaseDataModel {
  int gemCount = 0;
  GameServerGemDataModel gem;

  void Members(JsonMembers& m);
};

struct GameServerButterflyTargetDataModel : GameServerBaseDataModel {
  int butterflyCount = 0;
  GameServerButterflyDataModel butterfly;

  void Members(JsonMembers& m);
};

struct GameServerScoreGoalDataModel : GameServerGoalDataModel {
  int targetScore = 0;

  std::shared_ptr<LevelGoalDataModel> ToLevelGoal() const override;
  void Members(JsonMembers& m) override;
};

struct GameServerGemGoalDataModel : GameServerGoalDataModel {
  std::vector<GameServerGemTargetDataModel> gems;

  std::shared_ptr<LevelGoalDataModel> ToLevelGoal() const override;
  void Members(JsonMembers& m) override;
};

struct GameServerBalloonGoalDataModel : GameServerGoalDataModel {
  std::vector<std::shared_ptr<BalloonTargetDataModel>> balloons;

  std::shared_ptr<LevelGoalDataModel> ToLevelGoal() const override;
  void Members(JsonMembers& m) override;
};

struct GameServerFireworksGoalDataModel : GameServerGoalDataModel {
  int targetFireworksCount = 0;

  std::shared_ptr<LevelGoalDataModel> ToLevelGoal() const override;
  void Members(JsonMembers& m) override;
};

struct GameServerButterflyGoalDataModel : GameServerGoalDataModel {
  std::vector<GameServerButterflyTargetDataModel> butterflies;

  std::shared_ptr<LevelGoalDataModel> ToLevelGoal() const override;
  void Members(JsonMembers& m) override;
};

struct GameServerLevelDataModel : GameServerBaseDataModel {
  std::string goalDataModelType;
  DifficultyRatings levelDifficulty = DifficultyRatings::None;
  std::shared_ptr<JourneyGoalsDataModel> goals;
  std::shared_ptr<GameServerGoalDataModel> goalDataModel;
  std::optional<GameServerLevelGridDataModel> gridDataModel;
  std::string invisibleHandOverrideKey;
  std::optional<X2JourneyLevelDataModel> x2Config;
  std::shared_ptr<BankColourLevelConfigDataModel> colourConfig;
  std::optional<BoxJourneyLevelDataModel> boxConfig;

  static GameServerLevelDataModel From(const LevelDataModel& level);
  // A goal record that is not of the kind that `goalDataModelType` names is logged and left out.
  std::shared_ptr<LevelDataModel> ToLevelDataModel() const;
  // The address of this level's own difficulty configuration, given the settings' map of keys to addresses.
  std::optional<std::string> GetInvHandOverrideUrl(const OrderedMap<std::string, std::string>& overrides) const;
  void Members(JsonMembers& m);
};

// HTML colours.
struct GameServerJourneyBannerColors {
  std::string mainColor, highlightColor;

  void Members(JsonMembers& m);
};

// One page of the journey in the lobby: a picture of 10 × 10 cells, row-major from the top row.
struct LobbyPaginationGridDataModel {
  static constexpr std::size_t kPageCells = 100;

  std::string awardImageName, journeyImageName;
  int levelCount = 0;
  std::vector<int> grid;

  void Members(JsonMembers& m);
};

struct GameServerJourneyDataModel : MechanicsConfigModel {
  AssetLoadTypes assetLoadType = AssetLoadTypes::Memory;
  std::string notes;
  std::optional<GameServerJourneyBannerColors> journeyBannerColors;
  std::vector<GameServerLevelDataModel> levels;
  std::optional<GameServerConfigDataModel> journeyConfig;
  std::vector<LobbyPaginationGridDataModel> lobbyPaginationGridData;
  std::vector<float> expectedAttempts;
  std::optional<InvHandDdaConfig> invHandDdaConfig;

  // Null for a journey without levels.
  std::shared_ptr<JourneyDataModel> ToJourneyDataModel() const;
  void Members(JsonMembers& m);
};

}  // namespace Kestrel

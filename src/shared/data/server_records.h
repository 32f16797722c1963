// The records that the game server's files have in common, and its lists of journey events.
// It offers each record's JSON form (its Members); this game builds the lists of journey events in code, and no program
// of this game reads or writes them. The `From` functions go the other way, for the editor tools that write such files:
// the game itself never calls them.
#pragma once

#include "prelude.h"
#include "shared/data/board.h"
#include "shared/data/difficulty.h"
#include "shared/data/mechanic_configs.h"

namespace Kestrel {

struct GameServerBaseIdDataModel {
  std::string id;

  void Members(JsonMembers& m);
};

struct GameServerBaseDataModel {
  std::string id, name, description;

  void Members(JsonMembers& m);
};

struct GameServerLevelGridDataModel : GameServerBaseDataModel {
  std::vector<int> gridData;
  std::vector<std::string> grid;
  std::vector<ShapeBankSequence> shapeBankSequences;

  // For the editor tools that write the file, not the game.
  static GameServerLevelGridDataModel From(const GridDataModel& source);
  std::shared_ptr<GridDataModel> ToGridDataModel() const;
  void Members(JsonMembers& m);
};

// The mechanics file; a journey file has the same members.
struct MechanicsConfigModel : GameServerBaseDataModel, MechanicConfigs {
  std::string version;
  std::optional<GSMechanicsConfigDTO> mechanicsConfig;

  void Members(JsonMembers& m);
};

// Where a journey's levels come from.
struct GameServerConfigDataModel {
  int LevelsFileID = 0;
  std::string JourneyLevelsURL;

  void Members(JsonMembers& m);
};

struct GameServerEventDataModel;
struct GameServerActivationEventDataModel;

struct GameServerBaseEventDataModel {
  std::string DebugNote;
  JourneyTypes JourneyType = JourneyTypes::None;
  std::int64_t Priority = 0;
  int ID = 0;
  std::string TitleTranslationKey, SubtitleTranslationKey;
  std::optional<GameServerConfigDataModel> Config;
  std::string AssetBundleMain, AssetBundleRewards, AssetBundleVideos;
  std::vector<ExpectedAttemptsDataModel> ExpectedAttempts;
  Kestrel::InvHandDdaConfigGameServer InvHandDdaConfigGameServer;

  virtual ~GameServerBaseEventDataModel() = default;
  Kestrel::InvHandDdaConfig InvHandDdaConfig() const { return InvHandDdaConfigGameServer.ToLocalConfig(); }
  // Null when it is of the other kind.
  const GameServerActivationEventDataModel* AsActivationEvent() const;
  void Members(JsonMembers& m);
};

// A journey that runs between two dates. They are compared with the local time as they stand, whatever their zone.
struct GameServerEventDataModel : GameServerBaseEventDataModel {
  DateTime CountdownStartTime, StartTime, EndTime;

  bool IsExpired() const { return DateTime::Now() > EndTime; }
  void Members(JsonMembers& m);
};

// A journey that begins when the player reaches it.
struct GameServerActivationEventDataModel : GameServerBaseEventDataModel {
  GameServerActivationEventDataModel() { JourneyType = JourneyTypes::Activation; }

  int Duration = 0;
  std::optional<int> SagaSequence = -1;

  void Members(JsonMembers& m);
};

struct GameServerEventsDataModel {
  std::vector<std::shared_ptr<GameServerEventDataModel>> events;

  void Members(JsonMembers& m);
};

struct GameServerActivationEventsDataModel {
  std::vector<std::shared_ptr<GameServerActivationEventDataModel>> events;

  void Members(JsonMembers& m);
};

struct CrvManifestCacheAssetDataModel {
  std::uint32_t CRC = 0;
  std::string Hash;

  void Members(JsonMembers& m);
};

// The asset bundles that have been downloaded, by name.
struct CrvManifestCacheDataModel {
  OrderedMap<std::string, CrvManifestCacheAssetDataModel> value;
  std::string savedAt;

  void Members(JsonMembers& m);
};

}  // namespace Kestrel

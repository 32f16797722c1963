/*
 * Maps each server record to its JSON member names and copies level grids to and from
 * GridDataModel. Members serves both reading and writing, with m.Reading() marking work that only
 * a read needs. The derived records call their base's Members first and then add their own fields.
 */
#include "shared/data/server_records.h"

namespace Kestrel {
namespace {

// Shared by both event lists, which differ only in element type. A read drops null entries, so
// later code can dereference each pointer: a list of three with a null in the middle keeps two, in
// order.
void ListEvents(JsonMembers& m, auto& events) {
  JSON_FIELDS(m, events);
  if (m.Reading()) std::erase(events, nullptr);
}

}  // namespace

// The values are matched by position, so they must follow the order of declaration. The inner
// braces fill the base, whose three strings would swap silently if reordered.
GameServerLevelGridDataModel GameServerLevelGridDataModel::From(const GridDataModel& source) {
  return {{source.Id, source.Name, source.Description}, source.gridData, source.grid, source.shapeBankSequences};
}

// The empty braces leave one GridDataModel member at its default. From does not carry that member
// either, so a round trip loses it.
std::shared_ptr<GridDataModel> GameServerLevelGridDataModel::ToGridDataModel() const {
  return std::make_shared<GridDataModel>(
      GridDataModel{{.Id = id, .Name = name, .Description = description}, gridData, grid, {}, shapeBankSequences});
}

const GameServerActivationEventDataModel* GameServerBaseEventDataModel::AsActivationEvent() const {
  return dynamic_cast<const GameServerActivationEventDataModel*>(this);
}

void GameServerEventsDataModel::Members(JsonMembers& m) { ListEvents(m, events); }
void GameServerActivationEventsDataModel::Members(JsonMembers& m) { ListEvents(m, events); }

void MechanicsConfigModel::Members(JsonMembers& m) {
  GameServerBaseDataModel::Members(m);
  JSON_FIELDS(m, version);
  MechanicConfigs::Members(m);
  JSON_FIELDS(m, mechanicsConfig);
}

void GameServerBaseIdDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, id); }

void GameServerBaseDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, id, name, description); }

void GameServerLevelGridDataModel::Members(JsonMembers& m) {
  GameServerBaseDataModel::Members(m);
  JSON_FIELDS(m, gridData, grid, shapeBankSequences);
  // The sizes are known only once the fields have been read, so the checks come last.
  CheckBoardCells(m, gridData.size());
  CheckBoardCells(m, grid.size());
}

void GameServerConfigDataModel::Members(JsonMembers& m) {
  m("levels_file_id", LevelsFileID);
  m("journey_levels_url", JourneyLevelsURL);
}

// Members is not virtual: a call through a reference to this base covers only these fields, so
// call it on the concrete event type.
void GameServerBaseEventDataModel::Members(JsonMembers& m) {
  m("debugNote", DebugNote);
  m("JourneyType", JourneyType);
  m("priority", Priority);
  m("id", ID);
  m("title_translation_key", TitleTranslationKey);
  m("subtitle_translation_key", SubtitleTranslationKey);
  m("config", Config);
  m("asset_bundle_main", AssetBundleMain);
  m("asset_bundle_rewards", AssetBundleRewards);
  m("asset_bundle_journey_movies", AssetBundleVideos);
  m("expected_attempts", ExpectedAttempts);
  m("inv_hand_dda_config", InvHandDdaConfigGameServer);
}

void GameServerEventDataModel::Members(JsonMembers& m) {
  GameServerBaseEventDataModel::Members(m);
  m("countdown_start_time", CountdownStartTime);
  m("start_time", StartTime);
  m("end_time", EndTime);
}

void GameServerActivationEventDataModel::Members(JsonMembers& m) {
  GameServerBaseEventDataModel::Members(m);
  m("duration", Duration);
  m("sequence_number", SagaSequence);
}

void CrvManifestCacheAssetDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, CRC, Hash); }

void CrvManifestCacheDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, value, savedAt); }

}  // namespace Kestrel

/*
 * Keeps the player's progress in the current journey and puts levels files in force. An install
 * goes through SetGameServerJourneyDataModel: the record becomes the levels in force, Init reads
 * the saved progress once per run, copies are written, and the journey model and current level are
 * set from the record. Setters change a value and write the whole progress as one text through
 * SaveData; a new level index also goes to SagaState, whose record of the place stands in when the
 * progress file is damaged or gone. What the games read lives in JourneyLevel, the rest in
 * JourneyStateData.
 */
#include "meta/journey/core/journey_state.h"

#include "engine/io/preferences.h"
#include "engine/scene/app.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "meta/journey/core/journey_caching_state.h"
#include "meta/journey/core/journey_events.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "platform/application.h"
#include "shared/content/download_state.h"
#include "shared/content/network_state.h"
#include "shared/palefern/persistence.h"
#include "shared/palefern/time_stamp.h"
#include "shared/services/logger.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

constexpr LogContext kContext = LogContext::JourneyState;

// The progress that games do not read, with the files and the state of their writing. The
// constructor subscribes the retry to the app's update event, so a failed write is taken up again
// without any caller's help.
struct JourneyStateData : StaticState<JourneyStateData> {
  JourneyStateData() { AppEvents::Get().OnUpdate.Subscribe(*this, &JourneyStateData::RetryFailedSave); }
  // Like the chest store: a write that failed (a full disk) is tried again each second until it lands, or a later start
  // would replay a level whose win, and chest, the chest store already holds. The text tried is kept as it was, since
  // a won level's progress is written ahead of the state.
  void RetryFailedSave() {
    if (unwritten.empty() || Time::Get().real < nextRetry) return;
    // Set before the attempt, so that one that fails again also waits a full second: a failure at
    // 10.0 is tried again from 11.0 on.
    nextRetry = Time::Get().real + 1;
    if (journeyService.TrySaveData(unwritten)) unwritten.clear();
  }
  void Save(std::string text) {
    // The newest text replaces one that still waits, and a write that lands empties it, so the
    // retry cannot put older progress over newer.
    unwritten = journeyService.TrySaveData(text) ? "" : std::move(text);
    nextRetry = Time::Get().real + 1;
  }

  // -1 means not set; LastSeenLevelIndex then answers with the current level.
  int lastSeenLevelIndex = -1;
  // Unix seconds; -1 until it is loaded or set.
  std::int64_t timeLastPlayed = -1;
  // Once true it stays so for the run: later installs keep the progress in memory and do not read
  // the file again.
  bool didInit = false;
  int lobbyLastSeenPageIdx = -1, lobbyLastSeenCellIdx = -1, lobbyLastRevealedCellIdx = -1;
  // How many SaveBatch objects are open; they may nest, and SaveData holds back its write while
  // this is above 0.
  int saveBatches = 0;
  // A save was asked for while a batch was open, and the last batch to close owes the write.
  bool unsaved = false;
  // Found empty or unreadable by whichever read it first, and set aside then.
  bool progressDamaged = false;
  // Cleared for a new journey, which starts from none.
  bool progressCleared = false;
  Palefern::PersistentJsonService journeyService{"", "user-journey-data.json"};
  Palefern::PersistentJsonService journeyLevelDataService{"", "journey-level-data.json"};
  std::string unwritten;  // The progress whose write failed.
  double nextRetry = 0;   // Real seconds.
};

JourneyStateData& D() { return JourneyStateData::Get(); }
// The levels file, journey, level and place in force, which the games read.
JourneyLevel& L() { return JourneyLevel::Get(); }

void Log(const std::string& text) { ZentrioLogger::Log(text, kContext); }

// Lowered to the last level while a journey is loaded; never raised.
int ClampToLevels(int index) {
  const int count = JourneyState::GetLevelCount();
  // With 40 levels, index 40 becomes 39. The test for a journey matters: without one the count is
  // -1, and an index from 0 up would be lowered to -2.
  return L().journey && index >= count ? count - 1 : index;
}

void HandleMultiGoalsAfterLevelSet() {
  Log("[HandleMultiGoalsAfterLevelSet] -> score goals need no set-up");
  // Each mechanic that takes targets gets the goals of its own kind. Called again for each level
  // that is set, so that no mechanic keeps the targets of the level before.
  for (const Mechanic* mechanic : AllMechanics())
    if (mechanic->setTargets) mechanic->setTargets(GetAllGoalsOfKindQry::Execute(mechanic->goalKey));
}

// None when there is no progress file. A file that is there but empty or unreadable is damage, as one that does not
// parse.
std::optional<std::string> ReadProgress() {
  std::optional<std::string> text = D().journeyService.TryLoadData();
  // The flag outlasts this read: a later one may find no file any more, and LoadData must still
  // tell damage from a first start.
  if (text && text->empty()) D().progressDamaged = true;
  return text;
}

// The saga's own record of the place in the current journey.
int SagaPlace() { return SagaState::GetLevelIdx() - SagaState::GetSagaOffset(); }

// Not always a start from zero: for a lost or damaged file the index and the completed flag come
// from the saga, and just the markers and the time are reset. The save precedes the saga's update,
// as in SetCurrentLevelIndex.
void SetDefaults(int index, bool completed) {
  Log("[SetDefaultValues]");
  JourneyStateData& d = D();
  L().index = index;
  d.lastSeenLevelIndex = -1;
  d.timeLastPlayed = Palefern::TimeStamp::NowInUnixTimeSeconds();
  L().completed = completed;
  d.lobbyLastSeenPageIdx = d.lobbyLastRevealedCellIdx = d.lobbyLastSeenCellIdx = -1;
  JourneyState::SaveData();
  SagaState::SetLevelIdx(L().index);
}

// The one path for the four setters named after their source. They differ in the load type alone,
// which decides whether the record must wait for a running game and whether copies of it are
// written.
void Install(std::shared_ptr<GameServerJourneyDataModel> record, int journeyId, bool notifyChange,
             AssetLoadTypes assetLoadType) {
  JourneyState::SetGameServerJourneyDataModel(std::move(record), journeyId, notifyChange, assetLoadType);
}

}  // namespace

void JourneyState::SetGameServerJourneyDataModel(std::shared_ptr<GameServerJourneyDataModel> record, int journeyId,
                                                 bool notifyChange, AssetLoadTypes assetLoadType) {
  JourneyStateData& d = D();
  // An override passes even during a journey game, because CheckAndReloadJourneyData sends it at
  // the moment a new game starts. Other types are turned away here, before anything has changed.
  if (assetLoadType != AssetLoadTypes::BackendApiOverride && LevelsWaitForNextGame())
    return Log("[SetGameServerJourneyDataModel] -> a journey game is being played; the levels wait for the next");
  // A file without levels gives no journey: it must not replace one that has them.
  if (!record || record->levels.empty()) {
    ZentrioLogger::LogError(fmt::format("[SetGameServerJourneyDataModel] -> journey {} has no levels", journeyId));
    return;
  }
  // In force before the calls below: SetCurrentJourneyPagination fetches the record from here, not
  // from an argument.
  L().levels = record;
  record->assetLoadType = assetLoadType;
  JourneyFiles::ValidateData(*record, journeyId);
  // Must come before the first SaveData of an install, or the values in memory would be written
  // over a saved place that nobody has read yet.
  Init();
  JourneyPaginationState::SetCurrentJourneyPagination();
  InvisibleHandConfigState::HandleInvHandForLevels(record->levels);

  // Offline, a record is written on only when it is the shipped file; online, whatever its source.
  if (assetLoadType == AssetLoadTypes::Resources || !IsOfflineQry::Execute()) {
    const std::string text = JourneyFiles::WriteLevels(*record);
    // This is the file that LoadOfflineLevelData reads back, the last one applied. It is written
    // for a cached record too, unlike the two caches below.
    d.journeyLevelDataService.SaveData(text);

    const auto journey = JourneyGameServerState::GetCurrentActivationJourney();
    const std::string url = journey && journey->Config ? journey->Config->JourneyLevelsURL : "";
    // A copy from the cache is there already.
    const bool cached = assetLoadType == AssetLoadTypes::Cache;
    // Each cache has its own try, so that a failure of the first neither skips the second nor
    // stops the install, which still has to set the journey and its level.
    for (const auto& cache : {std::function([&] { return JourneyCachingState::CacheJourney(journeyId, text, url); }),
                              std::function([&] { return JourneyCachingState::CacheJourneyLevelBank(text, url); })}) {
      if (cached) continue;
      try {
        cache();
      } catch (const std::exception& error) {
        ZentrioLogger::LogError(fmt::format("[SetGameServerJourneyDataModel] -> {}", error.what()));
      }
    }
  }
  // Raised before the journey model changes: listeners find the new levels, but
  // GetJourneyDataModel still gives the former journey or null. Whoever needs the new model
  // listens for CurrentJourneyDataModelChanged, which is raised below whatever notifyChange says.
  if (notifyChange) JourneyEvents::Get().OnGameServerJourneyDataModelChanged.Raise();

  const auto journey = record->ToJourneyDataModel();
  journey->assetLoadType = assetLoadType;
  journey->IsLoadedFromJson = true;
  SetJourneyDataModel(journey, true);
  // The write that LoadData leaves to the install: now the journey's id and level count are known
  // and go into the file with the place.
  SaveData();
  // Last, since it picks the level out of the journey model by the index. If the index lies past
  // the new levels, the level set before stays.
  SetCurrentLevelFromLevelIdx();
}

bool JourneyState::LevelsWaitForNextGame() {
  // Changing the levels under a running journey game would change what it reads. Without any
  // levels in force there is nothing to protect, so a first load goes through even then.
  return L().levels && GameStates::Get().GameMode() == GameModes::Journey && IsInGameQry::Execute();
}

void JourneyState::SetGameServerJourneyDataModelFromDownload(std::shared_ptr<GameServerJourneyDataModel> record,
                                                             int journeyId, bool notifyChange) {
  Install(std::move(record), journeyId, notifyChange, AssetLoadTypes::BackendApi);
}
void JourneyState::SetGameServerJourneyDataModelFromCache(std::shared_ptr<GameServerJourneyDataModel> record,
                                                          int journeyId, bool notifyChange) {
  Install(std::move(record), journeyId, notifyChange, AssetLoadTypes::Cache);
}
void JourneyState::SetGameServerJourneyDataModelFromOldOfflineData(std::shared_ptr<GameServerJourneyDataModel> record,
                                                                   int journeyId, bool notifyChange) {
  Install(std::move(record), journeyId, notifyChange, AssetLoadTypes::PreviousOfflineFile);
}
void JourneyState::SetGameServerJourneyDataModelFromResources(std::shared_ptr<GameServerJourneyDataModel> record,
                                                              int journeyId, bool notifyChange) {
  Install(std::move(record), journeyId, notifyChange, AssetLoadTypes::Resources);
}

void JourneyState::SetJourneyDataModel(std::shared_ptr<JourneyDataModel> journey, bool notifyChange) {
  L().journey = std::move(journey);
  if (notifyChange) JourneyEvents::Get().CurrentJourneyDataModelChanged.Raise();
}

// Drops the levels and the journey but raises no event, and leaves the index and the current level
// alone; Reset drops the level. From here on GetLevelCount is -1 and ClampToLevels lowers nothing.
void JourneyState::ClearCurrentJourneyDataModel() {
  Log("[ClearCurrentJourneyDataModel]");
  L().levels = nullptr;
  L().journey = nullptr;
}

// Keeps a further downloaded file for later and does not install it: the record goes into
// JourneyConfigState under the journey's id, where CheckAndReloadJourneyData finds it when the
// next journey game starts. A text that cannot be read is logged, and nothing is kept.
void JourneyState::CheckConsecutiveLoads(int journeyId, const std::string& text,
                                         const std::optional<GameServerConfigDataModel>& config) {
  ZentrioLogger::Log("[QAV-2669-online-3][JourneyState][CheckConsecutiveLoads]");
  std::shared_ptr<GameServerJourneyDataModel> record;
  try {
    record = JourneyFiles::ReadLevels(text);
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[CheckConsecutiveLoads] -> {}", error.what()), kContext);
  }
  if (!record) return;
  // Stored with the record because its LevelsFileID is what the reload compares to tell a newer
  // file from the one in force.
  record->journeyConfig = config;
  JourneyConfigState::AddConfig(journeyId, record);
  ZentrioLogger::Log(fmt::format(
      "[JQ][JourneyState][QAV-2669][CheckAfterCheckConsecutiveLoads] -> GameMode: {}, IsInAssetsLoading: {}, "
      "journeyJsonLevelProgress: {}",
      GameStates::Get().GameMode(), ToText(IsInAssetsLoadingScreenQry::Execute()),
      DownloadState::GetProgressForKey(AssetBundleConsts::JourneyJsonLevels)));
}

void JourneyState::CheckAndReloadJourneyData() {
  const auto current = JourneyGameServerState::GetCurrentJourney();
  const auto inForce = L().levels;
  const auto kept = current ? JourneyConfigState::GetConfig(current->ID) : nullptr;
  ZentrioLogger::Log(
      fmt::format("[JQ][JourneyState][JourneyState.CheckAndReloadJourneyData();] => {}", ToText(kept != nullptr)));
  // A kept record implies a current journey, as it was looked up by that journey's id, so
  // `current` can be used below.
  if (!inForce || !kept) return;
  // The same file id means that the kept file is in force already. If either record lacks a config
  // the two cannot be compared, and the kept one is installed.
  if (inForce->journeyConfig && kept->journeyConfig &&
      inForce->journeyConfig->LevelsFileID == kept->journeyConfig->LevelsFileID)
    return;
  SetGameServerJourneyDataModel(kept, current->ID, true, AssetLoadTypes::BackendApiOverride);
  SetCurrentLevelFromLevelIdx();
}

std::shared_ptr<GameServerJourneyDataModel> JourneyState::LoadOfflineLevelData() {
  auto& file = D().journeyLevelDataService;
  const std::string text = file.LoadData();
  if (IsBlank(text)) return nullptr;
  try {
    return JourneyFiles::ReadLevels(text);
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[LoadOfflineLevelData] -> {}", error.what()), kContext);
    // Moved out of the way, so that the next load does not fail on the same text. The caller gets
    // null, as it does for a blank file.
    file.SetAside();
    return nullptr;
  }
}

void JourneyState::Init() {
  JourneyStateData& d = D();
  if (d.didInit) return Log("[Init] -> Already initialized");
  // Set before the work, so that a call that comes back here during the load returns at once.
  d.didInit = true;
  if (IsNewJourneyQry::Execute()) {
    NewJourneySetLastJourneyKey();
    // After this LoadData finds the progress cleared and begins at level 0. Without it the place
    // reached in the previous journey would be read as the place in this one.
    ClearDataService();
  }
  LoadData();
  // Comes after LoadData, which has by then handed the loaded or default index to SagaState on
  // each of its paths.
  if (SagaState::IsSagaEnabled()) SagaState::SyncWithGameServerState();
}

void JourneyState::LoadData() {
  JourneyStateData& d = D();
  const std::optional<std::string> text = ReadProgress();
  // A damaged file goes on to the parse even when its text is gone, as an empty text, and so is
  // not taken for a first start.
  if (!text && !d.progressDamaged) {
    Log("[LoadData] -> loadedData IsNullOrEmpty");
    // A first start and a new journey start from none. A file that is gone on its own (deleted, or a first write that
    // never landed) leaves the saga's record of the place, which stands in as for a damaged file.
    if (d.progressCleared) return SetDefaultValues();
    // With the saga at level 57 and an offset of 40, the player goes on at index 17.
    return SetDefaults(SagaPlace(), SagaState::IsJourneyCompleted(SagaState::GetCurrentJourneyId()));
  }
  JourneyDto dto;
  try {
    dto = ParseJson<JourneyDto>(text.value_or(""), JsonFlags::Fields);
  } catch (const JsonError& error) {
    Log(fmt::format("[LoadData] -> {}", error.what()));
    Log("[LoadData] -> journeyDto is null");
    // The player's place is worth more than the defaults that would overwrite it; the saga keeps it too, and its
    // record stands in, so that the defaults are written over neither file.
    d.journeyService.SetAside();
    return SetDefaults(SagaPlace(), SagaState::IsJourneyCompleted(SagaState::GetCurrentJourneyId()));
  }
  // Not written here: the install that loads it writes the whole record once, with its journey. Nor lowered to a level
  // count: the journey being installed is not current yet, and the next setter lowers the index to its levels. Bounded
  // by the longest saga all the same, so that the level after it and the numbers shown from it stay ints.
  L().index = std::clamp(dto.currentLevelIndex, 0, kMostSagaLevels);
  // No play writes a place past the levels of the journey that the file itself counts: that place is damage, and the
  // saga's record of it, or else that journey's last level, stands in.
  if (dto.levelCount > 0 && L().index >= dto.levelCount) {
    const int saga = SagaPlace();
    ZentrioLogger::LogError(
        fmt::format("[LoadData] -> current level {} past the file's {} levels", dto.currentLevelIndex, dto.levelCount),
        kContext);
    // Say the file counts 40 levels but names level 55. A saga at 117 with offset 100 gives 17,
    // which is taken; one at 145 gives 45, which is past the end too, so the last index, 39, is
    // used.
    L().index = SagaState::GetSagaOffset() >= 0 && saga < dto.levelCount ? saga : dto.levelCount - 1;
  }
  // Taken as it stands: LastSeenLevelIndex brings it into range whenever it is read.
  d.lastSeenLevelIndex = dto.lastSeenLevelIndex;
  d.timeLastPlayed = dto.timeLastPlayed;
  L().completed = dto.journeyCompleted;
  // A damaged page number reads as none seen, as on a new journey: its pages are shown again.
  const bool pageSound = dto.lobbyLastSeenPageIdx >= -1 && dto.lobbyLastSeenPageIdx <= kMostSagaLevels;
  d.lobbyLastSeenPageIdx = pageSound ? dto.lobbyLastSeenPageIdx : -1;
  d.lobbyLastSeenCellIdx = dto.lobbyLastSeenCellIdx;
  d.lobbyLastRevealedCellIdx = dto.lobbyLastRevealedCellIdx;
  // The index may have been corrected above, so the saga is told the value in use and not the one
  // in the file.
  SagaState::SetLevelIdx(L().index);
}

JourneyState::SaveBatch::SaveBatch() { ++D().saveBatches; }

// The last batch to close writes once for all the saves asked for meanwhile: three setters inside
// two nested batches make one write. The count is 0 by the time SaveData runs, so the write is not
// put off again, and a batch in which nothing was saved writes nothing.
JourneyState::SaveBatch::~SaveBatch() {
  if (--D().saveBatches == 0 && std::exchange(D().unsaved, false)) SaveData();
}

void JourneyState::SaveData() {
  JourneyStateData& d = D();
  if (d.saveBatches > 0) {
    d.unsaved = true;
    return;
  }
  // The whole progress goes out each time, so no field can be left over from an older write.
  // Without a journey the id is empty and the level count -1, and LoadData then skips its check of
  // the place against that count.
  const JourneyDto dto{.journeyId = L().journey ? L().journey->Id : "",
                       .levelCount = GetLevelCount(),
                       .currentLevelIndex = L().index,
                       .lastSeenLevelIndex = LastSeenLevelIndex(),
                       .timeLastPlayed = d.timeLastPlayed,
                       .journeyCompleted = L().completed,
                       .gameServerJourneyVariantId = GetCurrentEventIdQry::Execute().value_or(-1),
                       .lobbyLastSeenPageIdx = d.lobbyLastSeenPageIdx,
                       .lobbyLastSeenCellIdx = d.lobbyLastSeenCellIdx,
                       .lobbyLastRevealedCellIdx = d.lobbyLastRevealedCellIdx};
  d.Save(ToJsonText(dto, JsonFlags::Fields));
}

void JourneyState::SetDefaultValues() { SetDefaults(0, false); }

void JourneyState::ClearDataService() {
  // A text still waiting for its retry belongs to the progress being cleared; left here, it would
  // be written back a second later.
  D().unwritten.clear();
  D().progressDamaged = false;
  // Tells LoadData that the missing file is intended, so that it starts at 0 instead of taking the
  // saga's place.
  D().progressCleared = true;
  try {
    D().journeyService.Clear();
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[ClearDataService] -> {}", error.what()), kContext);
  }
}

int JourneyState::CurrentLevelIndex() { return L().index; }

// Saves and tells the saga the lowered index, not the one passed in. The level being played does
// not change until SetCurrentLevelFromLevelIdx runs, so callers that move the player call that
// next.
void JourneyState::SetCurrentLevelIndex(int index) {
  L().index = ClampToLevels(index);
  SaveData();
  SagaState::SetLevelIdx(L().index);
}

int JourneyState::LastSeenLevelIndex() {
  const JourneyStateData& d = D();
  if (d.lastSeenLevelIndex == -1) return L().index;
  // Bounded when read, because the current level can move back after the value was stored: a
  // stored 12 with the player at index 9 reads as 9, and a negative value other than -1 reads as
  // 0.
  return std::max(0, std::min(d.lastSeenLevelIndex, L().index));
}

void JourneyState::SetLastSeenLevelIndex(int index) {
  // Bounded here by the journey's levels alone; the bound by the current level is applied on
  // reading.
  D().lastSeenLevelIndex = ClampToLevels(index);
  SaveData();
}

void JourneyState::SetTimeLastPlayed(std::int64_t unixSeconds) {
  D().timeLastPlayed = unixSeconds;
  SaveData();
}

void JourneyState::SetTimeLastPlayed() { SetTimeLastPlayed(Palefern::TimeStamp::NowInUnixTimeSeconds()); }

bool JourneyState::JourneyCompleted() { return L().completed; }

void JourneyState::SetJourneyCompleted(bool completed) {
  L().completed = completed;
  SaveData();
}

int JourneyState::LobbyLastSeenPageIdx() { return D().lobbyLastSeenPageIdx; }

void JourneyState::SetLobbyLastSeenPageIdx(int index) {
  D().lobbyLastSeenPageIdx = index;
  SaveData();
}

int JourneyState::LobbyLastSeenCellIdx() { return D().lobbyLastSeenCellIdx; }

void JourneyState::SetLobbyLastSeenCellIdx(int index) {
  D().lobbyLastSeenCellIdx = index;
  SaveData();
}

int JourneyState::LobbyLastRevealedCellIdx() { return D().lobbyLastRevealedCellIdx; }

void JourneyState::SetLobbyLastRevealedCellIdx(int index) {
  D().lobbyLastRevealedCellIdx = index;
  SaveData();
}

void JourneyState::NextLevel() {
  ZentrioLogger::Log(
      fmt::format("[JQ][QAV-3119][JourneyState][NextLevel] -> CurrentLevelIndex: {}", CurrentLevelIndex()));
  // On the last level the index stays where it is: 39 of 40 levels goes to 40 and is lowered to
  // 39. Completion is a flag of its own and is not set here.
  SetCurrentLevelIndex(CurrentLevelIndex() + 1);
  SetCurrentLevelFromLevelIdx();
  InvHandDdaState::HandleLevelCompleted();
}

// Writes the progress as if the won level were behind the player, then puts the index back, so
// that the game goes on showing the level just won: at index 7 the file says 8 and memory still 7.
// The saga is not told. Must not be called while a SaveBatch is open, as the write would then come
// later, with the index already put back.
void JourneyState::SaveWonLevel() {
  const int won = L().index;
  L().index = ClampToLevels(won + 1);
  SaveData();
  L().index = won;
}

void JourneyState::GoToLevel(int index) {
  SetCurrentLevelIndex(index);
  SetCurrentLevelFromLevelIdx();
  JourneyStateData& d = D();
  // Set directly and not through their setters: the page setter on the next line saves, and its
  // write carries all three markers.
  d.lobbyLastSeenCellIdx = d.lobbyLastRevealedCellIdx = -1;
  // The page before the one that holds the level counts as the last seen, so the level's own page
  // is still to be shown. On the first page this is -1.
  SetLobbyLastSeenPageIdx(JourneyPaginationState::GetPagination(index));
  JourneyEvents::Get().CurrentLevelSetByHand.Raise();
}

void JourneyState::CompleteAllLevels() {
  SetJourneyCompleted(true);
  SagaState::SetCurrentJourneyCompleted(true);
  // Without a journey the count is -1 and there is no level to go to; the two completed flags are
  // set all the same.
  if (const int count = GetLevelCount(); count > 0) GoToLevel(count - 1);
}

void JourneyState::Reset() { L().level = nullptr; }

void JourneyState::SetCurrentLevelFromLevelIdx() {
  const int index = L().index;
  // An index out of range or a missing journey leaves the level set before in force, and the level
  // actions do not run.
  if (index < 0 || !L().journey || index >= GetLevelCount()) return;
  const auto level = L().journey->levels[index];
  if (!level) return;
  // The level is shared with the journey model, so this clears the version there too.
  level->version.clear();
  SetCurrentLevelData(level);
  // Runs after the level and its targets are set, so that the actions meet the new level.
  TriggerJourneyLevelSetActionsCmd::Execute();
}

void JourneyState::SetCurrentLevelData(std::shared_ptr<LevelDataModel> level) {
  L().level = std::move(level);
  HandleMultiGoalsAfterLevelSet();
}

std::string JourneyState::GetLastJourneyGuidKey() {
  return fmt::format("{}-last-journey-guid", Platform::kAppIdentifier);
}

void JourneyState::NewJourneySetLastJourneyKey() {
  SetLastJourneyPreferencesKeyCmd::Execute(GetCurrentEventGuidQry::Execute().value_or(""));
}

// Reads the file and not the state in memory, so it can be asked before Init. The id is the one
// current at the last write, or -1 if there was none; a missing, blank or unreadable file gives no
// id.
std::optional<int> JourneyState::SavedJourneyId() {
  const std::string text = ReadProgress().value_or("");
  try {
    return IsBlank(text) ? std::nullopt
                         : std::optional(ParseJson<JourneyDto>(text, JsonFlags::Fields).gameServerJourneyVariantId);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

bool JourneyState::SavedProgressPastStart() {
  // Each file on its own: a damaged one hides nothing of the other.
  JourneyDto journey;
  PlayerSagaProgressionDataModel saga;
  try {
    if (const std::string text = ReadProgress().value_or(""); !IsBlank(text))
      journey = ParseJson<JourneyDto>(text, JsonFlags::Fields);
  } catch (const JsonError&) {
  }
  try {
    if (const std::string text = SagaService::LoadData(); !IsBlank(text))
      saga = ParseJson<PlayerSagaProgressionDataModel>(text);
  } catch (const JsonError&) {
  }
  // One sign in either file is enough. A finished journey counts even at index 0, and so does a
  // saga that is past its first journey while the current one is still at its start.
  return journey.currentLevelIndex > 0 || journey.journeyCompleted || saga.journeysCompleted > 0 ||
         saga.sagaLevelOffset > 0 || saga.journeyLevelIdx > 0;
}

std::shared_ptr<GameServerJourneyDataModel> JourneyState::GetGameServerJourneyDataModel() { return L().levels; }

std::shared_ptr<JourneyDataModel> JourneyState::GetJourneyDataModel() { return L().journey; }

int JourneyState::GetLevelCount() {
  const auto& journey = L().journey;
  // -1, not 0, without a journey, so callers test for a count above 0 or for the journey itself.
  return journey ? journey->GetLevelCount() : -1;
}

bool JourneyState::HasMoreLevels() { return L().HasMoreLevels(); }

int JourneyState::LastCompletedLevelIndex() {
  // At index 0 this gives 0 although no level is won yet; GetLevelsWonCount tells the two apart.
  // In a completed journey the index rests on the last level, which is won as well, hence the
  // separate case.
  return JourneyCompleted() ? GetLevelCount() - 1 : std::max(0, CurrentLevelIndex() - 1);
}

int JourneyState::GetLevelsWonCount() {
  if (!L().journey) return 0;
  if (JourneyCompleted()) return GetLevelCount();
  // Levels before the current one count as won: index 5 means five, 0 to 4. A completed journey of
  // 40 gives 40 above, where the index alone would give 39.
  return std::clamp(CurrentLevelIndex(), 0, GetLevelCount());
}

std::string JourneyState::GetCurrentLevelId() {
  const auto& level = L().level;
  return level ? level->Id : "";
}

std::string JourneyState::GetCurrentLevelName() {
  const auto& level = L().level;
  return level ? level->name : "";
}

std::shared_ptr<const GameServerLevelDataModel> JourneyState::GetCurrentLevelGameServerLevelDataModel() {
  return L().Described();
}

JourneyGoalType JourneyState::GetCurrentLevelGoalType() { return L().GoalType(); }

int JourneyState::GetCurrentLevelScoreGoal() { return L().ScoreGoal(); }

bool JourneyState::IsMilestoneLevel() {
  const auto& journey = L().journey;
  const int index = CurrentLevelIndex();
  // The first level is ruled out even if the journey has an image for it.
  return index != 0 && journey && journey->GetJourneyImageDataForLevel(index);
}

bool JourneyState::IsAwardLevel() {
  const int index = CurrentLevelIndex();
  if (index == 0) return false;
  if (const auto& record = L().levels) {
    int levels = 0;
    // The running total hits index + 1 exactly at the last level of a page: pages of 10 and 15
    // levels make indices 9 and 24 award levels. If no page ends here, the journey's own award
    // images decide below.
    for (const auto& page : record->lobbyPaginationGridData)
      if ((levels += page.levelCount) == index + 1) return true;
  }
  const auto& journey = L().journey;
  return journey && journey->GetAwardImageDataForLevel(index);
}

}  // namespace Kestrel

/*
 * Builds the played journey out of the records that the server's JSON fills, and turns goals and
 * levels back into such records. Control runs from ToJourneyDataModel to ToLevelDataModel for the
 * levels, and from there through ConvertGoal to the virtual ToLevelGoal of the goal record. The
 * table kGoalKinds ties the goal name in a level to a record type, and both directions use it. Gem
 * and butterfly pictures are looked up in the shared bundle during the conversion, so the bundle
 * has to be there first.
 */
#include "shared/data/journey_file.h"

#include "shared/content/asset_bundle_state.h"
#include "shared/palefern/utils.h"

namespace Kestrel {
namespace {

// Matching goes by levelType and record; recordName serves the log message only.
struct GoalKind {
  std::string_view levelType, recordName;
  const std::type_info& record;
};

// A new goal kind needs a row here as well as an entry in GameServerGoalDataModel::Kinds; without
// the row ConvertGoal drops the goal.
const GoalKind kGoalKinds[] = {
    {"levelScoreGoal", "GameServerScoreGoalDataModel", typeid(GameServerScoreGoalDataModel)},
    {"levelGemGoalDataModel", "GameServerGemGoalDataModel", typeid(GameServerGemGoalDataModel)},
    {"levelBalloonGoalDataModel", "GameServerBalloonGoalDataModel", typeid(GameServerBalloonGoalDataModel)},
    {"levelFireworksGoalDataModel", "GameServerFireworksGoalDataModel", typeid(GameServerFireworksGoalDataModel)},
    {"levelButterflyGoalDataModel", "GameServerButterflyGoalDataModel", typeid(GameServerButterflyGoalDataModel)},
};

// The goal record has virtual methods, so typeid gives the object's actual type. The match is
// exact: a plain GameServerGoalDataModel gives null.
const GoalKind* KindOf(const GameServerGoalDataModel& goal) {
  for (const GoalKind& kind : kGoalKinds) {
    if (kind.record == typeid(goal)) return &kind;
  }
  return nullptr;
}

// Both lookups point into the same table, so comparing the pointers compares the kinds. With
// "levelGemGoalDataModel" and a score record, expected is the second row and actual the first, so
// the mismatch is logged and the level gets no goal. A levelType outside the table gives null
// without a log entry.
std::shared_ptr<LevelGoalDataModel> ConvertGoal(std::string_view levelType, const GameServerGoalDataModel& goal) {
  const GoalKind* expected = std::ranges::find(kGoalKinds, levelType, &GoalKind::levelType);
  if (expected == std::end(kGoalKinds)) return nullptr;
  const GoalKind* actual = KindOf(goal);
  if (actual == expected) return goal.ToLevelGoal();
  Log::Error("Not {}, it is {}", expected->recordName, actual ? actual->recordName : "GameServerGoalDataModel");
  return nullptr;
}

Sprite SharedImage(std::string_view name) {
  const auto shared = AssetBundleState::Get().SharedOnlineBundle;
  return shared ? shared->LoadSprite(name) : Sprite();
}

// The image names are kept beside the sprites because ToRecord writes names, not sprites. Without
// the shared bundle the sprites stay empty and the conversion still goes through.
template <class Item>
std::shared_ptr<Item> ToItem(const auto& record) {
  auto item = std::make_shared<Item>();
  item->guid = record.guid;
  item->imageLutIdx = record.imageLutIdx;
  item->iconImgName = record.iconImgName;
  item->tileImgName = record.tileImgName;
  item->icon = SharedImage(record.iconImgName);
  item->tile = SharedImage(record.tileImgName);
  return item;
}

// Designated initialisers must follow the order in which the record declares its fields. A gem
// record's gemName stays empty here and is for the caller to fill.
template <class Record>
Record ToRecord(const MechanicItem& item) {
  return {.guid = item.guid,
          .iconImgName = item.iconImgName,
          .tileImgName = item.tileImgName,
          .imageLutIdx = item.imageLutIdx};
}

}  // namespace

std::shared_ptr<GemDataModel> GameServerGemDataModel::ToGemDataModel() const {
  auto gem = ToItem<GemDataModel>(*this);
  gem->gemName = gemName;
  return gem;
}

GameServerButterflyDataModel GameServerButterflyDataModel::From(std::string_view guid) {
  // The shipped kinds, in the order of their cell values; older tools named them by that order ("Butterfly-0").
  constexpr std::array kShipped{"butterfly_blue", "butterfly_yellow", "butterfly_pink", "butterfly_green"};
  // "BUTTERFLY-2" matches at i = 2 and gives "butterfly_pink" as guid and as both image names,
  // with the index 150 + 10 * 2 = 170. The caller's spelling is not kept.
  for (int i = 0; i < std::ssize(kShipped); ++i)
    if (EqualsIgnoreCase(guid, kShipped[i]) || EqualsIgnoreCase(guid, fmt::format("Butterfly-{}", i)))
      return {kShipped[i], kShipped[i], kShipped[i], 150 + 10 * i};
  return {};
}

std::shared_ptr<ButterflyDataModel> GameServerButterflyDataModel::ToButterflyDataModel() const {
  return ToItem<ButterflyDataModel>(*this);
}

std::shared_ptr<GameServerGoalDataModel> GameServerGoalDataModel::From(const LevelGoalDataModel* goal) {
  // A box goal has to be turned away before the casts below, as the last one takes whatever is
  // left for a butterfly goal.
  if (!goal || dynamic_cast<const LevelBoxGoalDataModel*>(goal)) return nullptr;
  if (const auto* score = dynamic_cast<const LevelScoreGoalDataModel*>(goal)) {
    auto record = std::make_shared<GameServerScoreGoalDataModel>();
    record->targetScore = score->targetScore;
    return record;
  }
  if (const auto* fireworks = dynamic_cast<const LevelFireworksGoalDataModel*>(goal)) {
    auto record = std::make_shared<GameServerFireworksGoalDataModel>();
    record->targetFireworksCount = fireworks->TargetFireworksCount;
    return record;
  }
  if (const auto* balloons = dynamic_cast<const LevelBalloonGoalDataModel*>(goal)) {
    auto record = std::make_shared<GameServerBalloonGoalDataModel>();
    record->balloons = balloons->balloons;
    return record;
  }
  if (const auto* gems = dynamic_cast<const LevelGemGoalDataModel*>(goal)) {
    auto record = std::make_shared<GameServerGemGoalDataModel>();
    for (const auto& target : gems->gems) {
      auto& entry = record->gems.emplace_back();
      entry.name = target->name;
      entry.gemCount = target->targetCount;
      // A target without a gem still keeps its name and count; its gem record stays at the
      // defaults.
      if (!target->gem) continue;
      entry.gem = ToRecord<GameServerGemDataModel>(*target->gem);
      entry.gem.gemName = target->gem->gemName;
    }
    return record;
  }
  // The cast below is to a reference, so a goal of another kind throws std::bad_cast instead of
  // giving null. A new kind needs its own branch above.
  auto record = std::make_shared<GameServerButterflyGoalDataModel>();
  for (const auto& target : dynamic_cast<const LevelButterflyGoalDataModel&>(*goal).butterflies) {
    auto& entry = record->butterflies.emplace_back();
    entry.butterflyCount = target->targetCount;
    if (target->butterfly) entry.butterfly = ToRecord<GameServerButterflyDataModel>(*target->butterfly);
  }
  return record;
}

// Files carry these texts in "$type", so renaming a C++ type must leave its text alone.
JsonKinds<GameServerGoalDataModel> GameServerGoalDataModel::Kinds() {
  return JsonKinds<GameServerGoalDataModel>("$type")
      .Add<GameServerGoalDataModel>("")
      .Add<GameServerScoreGoalDataModel>("Kestrel.GameServerScoreGoalDataModel, Quendrix")
      .Add<GameServerGemGoalDataModel>("Kestrel.GameServerGemGoalDataModel, Quendrix")
      .Add<GameServerBalloonGoalDataModel>("Kestrel.GameServerBalloonGoalDataModel, Quendrix")
      .Add<GameServerFireworksGoalDataModel>("Kestrel.GameServerFireworksGoalDataModel, Quendrix")
      .Add<GameServerButterflyGoalDataModel>("Kestrel.GameServerButterflyGoalDataModel, Quendrix");
}

std::shared_ptr<LevelGoalDataModel> GameServerScoreGoalDataModel::ToLevelGoal() const {
  auto goal = std::make_shared<LevelScoreGoalDataModel>();
  goal->targetScore = targetScore;
  return goal;
}

std::shared_ptr<LevelGoalDataModel> GameServerGemGoalDataModel::ToLevelGoal() const {
  auto goal = std::make_shared<LevelGemGoalDataModel>();
  for (const auto& entry : gems) {
    // The reference is used only until the next emplace_back, which may move the elements.
    const auto& target = goal->gems.emplace_back(std::make_shared<GemTargetDataModel>());
    target->targetCount = entry.gemCount;
    target->gem = entry.gem.ToGemDataModel();
  }
  return goal;
}

std::shared_ptr<LevelGoalDataModel> GameServerBalloonGoalDataModel::ToLevelGoal() const {
  auto goal = std::make_shared<LevelBalloonGoalDataModel>();
  goal->balloons = balloons;
  // Null entries are dropped from the goal's copy of the list, while the record keeps its own:
  // three entries with one null leave two targets.
  std::erase(goal->balloons, nullptr);
  return goal;
}

std::shared_ptr<LevelGoalDataModel> GameServerFireworksGoalDataModel::ToLevelGoal() const {
  auto goal = std::make_shared<LevelFireworksGoalDataModel>();
  goal->TargetFireworksCount = targetFireworksCount;
  return goal;
}

std::shared_ptr<LevelGoalDataModel> GameServerButterflyGoalDataModel::ToLevelGoal() const {
  auto goal = std::make_shared<LevelButterflyGoalDataModel>();
  for (const auto& entry : butterflies) {
    const auto& target = goal->butterflies.emplace_back(std::make_shared<ButterflyTargetDataModel>());
    target->targetCount = entry.butterflyCount;
    target->butterfly = entry.butterfly.ToButterflyDataModel();
  }
  return goal;
}

GameServerLevelDataModel GameServerLevelDataModel::From(const LevelDataModel& level) {
  GameServerLevelDataModel record{{level.Id, level.name, level.Description}};
  // The record gets a grid and an x2 setting even where the level has none. An absent x2 setting
  // thus comes back from ToLevelDataModel as a present one that is switched off.
  record.gridDataModel = level.startingGridData ? GameServerLevelGridDataModel::From(*level.startingGridData)
                                                : GameServerLevelGridDataModel();
  record.levelDifficulty = level.levelDifficulty;
  record.x2Config = level.x2Config.value_or(X2JourneyLevelDataModel());
  record.boxConfig = level.boxConfig;
  record.goalDataModel = GameServerGoalDataModel::From(level.levelGoal.get());
  // KindOf cannot give null here, as From makes only the five kinds in the table. The name comes
  // from the record itself, so ConvertGoal accepts the pair on the way back.
  if (record.goalDataModel) record.goalDataModelType = KindOf(*record.goalDataModel)->levelType;
  return record;
}

// The grid, the x2 setting and the goal stay absent where the record has none, while a missing box
// setting becomes a default one. The colour settings are not copied: level and record point to the
// same object.
std::shared_ptr<LevelDataModel> GameServerLevelDataModel::ToLevelDataModel() const {
  auto level = std::make_shared<LevelDataModel>(LevelDataModel{{.name = name, .Id = id, .Description = description}});
  if (gridDataModel) level->startingGridData = gridDataModel->ToGridDataModel();
  level->x2Config = x2Config;
  level->colourConfig = colourConfig;
  level->boxConfig = boxConfig.value_or(BoxJourneyLevelDataModel());
  level->levelDifficulty = levelDifficulty;
  if (goalDataModel) level->levelGoal = ConvertGoal(goalDataModelType, *goalDataModel);
  return level;
}

std::optional<std::string> GameServerLevelDataModel::GetInvHandOverrideUrl(
    const OrderedMap<std::string, std::string>& overrides) const {
  // A blank key and a key missing from the map return nothing without a log entry; only a key that
  // leads to a blank address is logged.
  const std::string* address = IsBlank(invisibleHandOverrideKey) ? nullptr : overrides.Find(invisibleHandOverrideKey);
  if (!address) return std::nullopt;
  if (IsBlank(*address)) {
    Log::Error(
        "[JQ][GameServerLevelDataModel][GetInvHandOverrideUrlByKey] -> key = {}, but value is IsNullOrWhiteSpace.",
        invisibleHandOverrideKey);
    return std::nullopt;
  }
  const std::string url = Palefern::StringExtensions::SanitizeUrl(*address);
  // Tested again, so an address that sanitising leaves blank counts as absent too.
  return IsBlank(url) ? std::nullopt : std::optional(url);
}

std::shared_ptr<JourneyDataModel> GameServerJourneyDataModel::ToJourneyDataModel() const {
  if (levels.empty()) return nullptr;
  // The second initialiser copies just the MechanicConfigs part of this record. Those settings are
  // shared pointers, so journey and record refer to the same objects.
  auto journey =
      std::make_shared<JourneyDataModel>(JourneyDataModel{{.name = name, .Id = id, .Description = description}, *this});
  if (journeyBannerColors) {
    // The colours are parsed separately: one that cannot be read becomes kClear and leaves the
    // other as it is.
    journey->journeyBannerColors = {Color::Parse(journeyBannerColors->mainColor).value_or(kClear),
                                    Color::Parse(journeyBannerColors->highlightColor).value_or(kClear)};
  }
  // One played level for each record, in the same order and never null, so a level's index is the
  // same in both.
  for (const auto& level : levels) journey->levels.push_back(level.ToLevelDataModel());
  return journey;
}

void GameServerGemDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, guid, gemName, iconImgName, tileImgName, imageLutIdx);
}

void GameServerButterflyDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, guid, iconImgName, tileImgName, imageLutIdx);
}

void GameServerGemTargetDataModel::Members(JsonMembers& m) {
  GameServerBaseDataModel::Members(m);
  JSON_FIELDS(m, gemCount, gem);
}

void GameServerButterflyTargetDataModel::Members(JsonMembers& m) {
  GameServerBaseDataModel::Members(m);
  JSON_FIELDS(m, butterflyCount, butterfly);
}

// Virtual, so a goal held by its base pointer lists the fields of its actual kind. The base's
// fields take part only through the explicit call.
void GameServerScoreGoalDataModel::Members(JsonMembers& m) {
  GameServerGoalDataModel::Members(m);
  JSON_FIELDS(m, targetScore);
}

void GameServerGemGoalDataModel::Members(JsonMembers& m) {
  GameServerGoalDataModel::Members(m);
  JSON_FIELDS(m, gems);
}

void GameServerBalloonGoalDataModel::Members(JsonMembers& m) {
  GameServerGoalDataModel::Members(m);
  JSON_FIELDS(m, balloons);
}

void GameServerFireworksGoalDataModel::Members(JsonMembers& m) {
  GameServerGoalDataModel::Members(m);
  JSON_FIELDS(m, targetFireworksCount);
}

void GameServerButterflyGoalDataModel::Members(JsonMembers& m) {
  GameServerGoalDataModel::Members(m);
  JSON_FIELDS(m, butterflies);
}

// The goal's name and its record are not compared here but in ToLevelDataModel, so a mismatch
// costs the level its goal and not the file.
void GameServerLevelDataModel::Members(JsonMembers& m) {
  GameServerBaseDataModel::Members(m);
  JSON_FIELDS(m, goalDataModelType, levelDifficulty, goals, goalDataModel, gridDataModel, invisibleHandOverrideKey,
              x2Config, colourConfig, boxConfig);
}

void GameServerJourneyBannerColors::Members(JsonMembers& m) { JSON_FIELDS(m, mainColor, highlightColor); }

// The lobby indexes the grid by cell and shares out the levels by count, so a page that breaks either damages the
// whole file.
void LobbyPaginationGridDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, awardImageName, journeyImageName, levelCount, grid);
  // Writing skips the checks. They look at the values just read, so they have to follow the field
  // list. A grid of 99 cells fails with "a page has 100 cells, not 99", while a page of 0 levels
  // passes.
  if (!m.Reading()) return;
  if (grid.size() != kPageCells) m.Fail(fmt::format("a page has {} cells, not {}", kPageCells, grid.size()));
  if (levelCount < 0) m.Fail(fmt::format("a page cannot hold {} levels", levelCount));
}

void GameServerJourneyDataModel::Members(JsonMembers& m) {
  MechanicsConfigModel::Members(m);
  JSON_FIELDS(m, assetLoadType, notes, journeyBannerColors, levels, journeyConfig, lobbyPaginationGridData,
              expectedAttempts, invHandDdaConfig);
}

}  // namespace Kestrel

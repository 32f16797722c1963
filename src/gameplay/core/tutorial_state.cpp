#include "gameplay/core/tutorial_state.h"

#include "engine/core/bytes.h"
#include "engine/io/preferences.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/shape_catalogue.h"
#include "shared/data/board.h"
#include "shared/data/shape.h"

namespace Kestrel {
namespace {

// A round as it is written: shapes by name, and the board as 64 cell values from the top row.
struct RoundRecord {
  std::string roundInternalName, roundLocalizationKey;
  int score = 0;
  std::vector<int> gridData;
  std::vector<std::string> startingShapes;
  std::vector<ShapeColor> shapeColors;
  std::string targetShape;
  int cellIdx = 0;

  void Members(JsonMembers& m) {
    JSON_FIELDS(m, roundInternalName, roundLocalizationKey, score, gridData, startingShapes, shapeColors, targetShape,
                cellIdx);
  }
};

struct TutorialRecord {
  std::string version;
  float delayBetweenRounds = 2.125f;
  std::vector<RoundRecord> gameRounds;

  void Members(JsonMembers& m) { JSON_FIELDS(m, version, delayBetweenRounds, gameRounds); }
};

// The mark kept under `key`, if it holds a whole number: asked for an integer, a key holding anything else answers the
// fallback, so two fallbacks tell it from a stored value.
std::optional<int> Mark(const char* key) {
  const int value = Preferences::GetInt(key, 0);
  return value == Preferences::GetInt(key, 1) ? std::optional(value) : std::nullopt;
}

}  // namespace

bool TutorialState::DidCompleteTutorial(bool journeyPastStart) {
  const std::optional<int> older = Mark(OlderCompletedKey), newer = Mark(CompletedKey);
  if (older || newer) return older.value_or(0) >= 1 || newer.value_or(0) > 0;
  // Preferences can be lost on their own (a damaged file is set aside, a mark spoilt past a whole number). A saved game
  // is never the tutorial's board and is made only after the tutorial has begun, and a level is won only after it has
  // ended; either counts as done, and the mark is written again.
  if (!journeyPastStart && !GamePersistenceState::HasClassicSessionData() &&
      !GamePersistenceState::HasJourneySessionData())
    return false;
  SetDidCompleteTutorial(true);
  return true;
}

void TutorialState::SetDidCompleteTutorial(bool completed) {
  Preferences::SetInt(CompletedKey, completed ? 1 : 0);
  Preferences::Save();
}

const GameRoundDataModel* TutorialState::CurrentRound() {
  const auto& content = Get().CurrentTutorialDataModel;
  const int index = Get().CurrentRoundIdx.GetValue();
  if (!content || index < 0 || index >= std::ssize(content->gameRounds)) return nullptr;
  return &content->gameRounds[index];
}

void TutorialState::FinishTutorial() {
  TutorialState& state = Get();
  if (!state.CurrentTutorialDataModel) return;
  state.CurrentTutorialDataModel = nullptr;
  SetDidCompleteTutorial(true);
  state.CurrentRoundIdx.SetValue(0, true);
}

void TutorialState::ResetAfterGame() {
  if (Get().IsTutorialGame)
    Get().IsTutorialGame = false;
  else
    TutorialEvents::Get().OnNonTutorialGameReset.Raise();
}

GameModes OnboardingConfigExt::GetGameModeAfterTutorial(const OnboardingConfig& config) {
  return Trim(ToLower(config.modeAfterTutorial)) == JourneyModeName ? GameModes::Journey : GameModes::Classic;
}

std::shared_ptr<const TutorialDataModel> ReadTutorialDataModel(const Json& json) {
  const auto record = FromJson<TutorialRecord>(json);
  const auto catalogue = ShapeDatabaseService::GetDefaultShapeDatabaseFromResources();
  if (!catalogue) throw BadData("the shape catalogue is missing");
  const auto shape = [&](const std::string& name) {
    auto found = catalogue->GetShape(name);
    if (!found) throw BadData(fmt::format("the tutorial names an unknown shape \"{}\"", name));
    return found;
  };

  auto content = std::make_shared<TutorialDataModel>();
  content->version = record.version;
  content->delayBetweenRounds = record.delayBetweenRounds;
  for (const RoundRecord& round : record.gameRounds) {
    if (round.gridData.size() != kBoardCells)
      throw BadData(fmt::format("the round \"{}\" has no board of {} cells", round.roundInternalName, kBoardCells));
    auto grid = std::make_shared<GridDataModel>();
    grid->gridData = round.gridData;
    for (const std::string& name : round.startingShapes) grid->startingShapes.push_back(shape(name));
    grid->FixStartingShapes();
    content->gameRounds.push_back({.roundInternalName = round.roundInternalName,
                                   .roundLocalizationKey = round.roundLocalizationKey,
                                   .score = round.score,
                                   .startingGridData = std::move(grid),
                                   .shapeColors = round.shapeColors,
                                   .targetDataModel = {shape(round.targetShape), round.cellIdx}});
  }
  return content;
}

}  // namespace Kestrel

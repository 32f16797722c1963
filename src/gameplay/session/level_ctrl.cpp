/*
 * Fills the active engine's board and the shape bank at the start of a game. Generate,
 * GenerateTutorial and OnEnable all lead to Build, which picks one source: a journey level, a
 * tutorial round, a pre-seeded classic board, a saved record or a plain new game. A record passed
 * to Generate is kept in record_ and turns off the journey and pre-seed choices. Starting shapes,
 * sequences and colour overrides have to be in the bank before its Generate runs.
 */
#include "gameplay/session/level_ctrl.h"

#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/tutorial_state.h"
#include "shared/data/journey.h"
#include "shared/data/journey_file.h"
#include "shared/data/presentation.h"
#include "shared/data/saved_game.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

// An engine has to be registered before any board is built, as the instance is dereferenced
// without a test.
IGameplayCompatibility& ActiveEngine() { return *IGameplayCompatibility::Instance(); }

// Copying the bank copies only pointers to its shapes, hence the new record for each. Empty slots
// stay empty and keep their position: a bank of three with one gap yields two copies and two
// entries in GameStats.
ShapeBankDTO MarkedAsSaved(ShapeBankDTO bank) {
  bank.isSavedBank = true;
  for (std::shared_ptr<ShapeDTO>& shape : bank.shapes) {
    if (!shape) continue;
    // The bank writes into its records, and the saved game must stay as it was saved.
    shape = std::make_shared<ShapeDTO>(*shape);
    shape->isSavedShape = true;
    shape->debugList.push_back("SavedShape");
    shape->SetShapeType(ShapeTypes::Saved, true);
    GameStats::Get().IncOrDecShapeType(ShapeTypes::Saved, true);
  }
  return bank;
}

}  // namespace

// A null record asks for a fresh game. The flag is set first so that, if Build returns because
// there is no bank yet, a later OnEnable builds with the record kept here.
void LevelCtrl::Generate(std::shared_ptr<GamePersistenceDataModel> record) {
  generateShapesOnStart = true;
  record_ = std::move(record);
  Build();
}

// Before the first OnEnable the build is left to OnEnable, which builds in tutorial mode; the
// event is raised either way.
void LevelCtrl::GenerateTutorial() {
  if (!TutorialState::Get().CurrentTutorialDataModel) return;
  if (gridRefreshed_) Build();
  TutorialEvents::Get().OnTutorialRoundStarted.Raise();
}

void LevelCtrl::OnEnable() {
  gridRefreshed_ = true;
  if (generateShapesOnStart || GameStates::Get().GameMode() == GameModes::Tutorial) Build();
}

void LevelCtrl::Build() {
  if (didGenerate_ || !shapeBankCtrl) return;
  const GameModes mode = GameStates::Get().GameMode();
  if (const auto level = JourneyLevel::Get().level; mode == GameModes::Journey && level && !record_)
    return BuildJourneyLevel(*level);
  // A round may be built any number of times, and each time replaces board and bank.
  if (const auto& content = TutorialState::Get().CurrentTutorialDataModel; mode == GameModes::Tutorial && content) {
    // An index outside the rounds and a round without a board both throw, and end as a log line
    // with the previous board and bank untouched.
    try {
      return BuildTutorialRound(content->gameRounds.at(TutorialState::Get().CurrentRoundIdx.GetValue()));
    } catch (const std::exception& error) {
      return ZentrioLogger::LogError(fmt::format("[HandleTutorialMode] -> {}", error.what()), LogContext::LevelCtrl);
    }
  }
  // Classic games that start without a preset board are counted since the last one that had it;
  // BuildPreSeededGame sets the count back to 0. A restored game does not count.
  if (mode == GameModes::Classic && !record_) {
    if (CanPreSeedClassicGridQry::Execute()) return BuildPreSeededGame();
    ClassicState::Get().IsPreSeededClassicGame = false;
    ++ClassicState::Get().ClassicGamesSinceLastPreSeed;
  }

  // Saved and plain new games are built once: any later Build returns at its first line.
  didGenerate_ = true;
  if (record_) return BuildSavedGame(*record_);
  ActiveEngine().StartNewGame();
  shapeBankCtrl->Generate(false);
}

// Colours are calculated only for a journey game whose level has no enabled colour overrides; with
// them, the level's own are copied to the bank. In other modes the bank is told not to calculate.
void LevelCtrl::BuildSavedGame(const GamePersistenceDataModel& record) {
  const GameModes mode = GameStates::Get().GameMode();
  bool calculateColours = mode == GameModes::Journey;
  if (const auto level = JourneyLevel::Get().level; calculateColours && level) {
    if (const auto& colours = level->colourConfig; colours && colours->enabled && colours->colourConfig) {
      shapeBankCtrl->bankColourOverrides = colours->colourConfig->bankColourOverrides;
      calculateColours = false;
    }
  }
  if (mode == GameModes::Classic) ClassicState::Get().IsPreSeededClassicGame = record.preSeededClassicGrid;

  ActiveEngine().SetGridData(record.gridData, record.mechanicGrids, false);
  if (record.shapesBank) shapeBankCtrl->SetStartingShapeBank(MarkedAsSaved(*record.shapesBank));
  shapeBankCtrl->Generate(calculateColours);
}

// The described goals win over the level's own starting grid: first their text grid, then their
// integer cells, which come without special layers. The starting grid is used for the board only
// when there are no goals.
void LevelCtrl::BuildJourneyLevel(LevelDataModel& level) {
  const auto described = JourneyLevel::Get().Described();
  const JourneyGoalsDataModel* goals = described ? described->goals.get() : nullptr;
  bool calculateColours = true;
  if (!goals) {
    if (level.startingGridData) ActiveEngine().SetGridData(*level.startingGridData, true);
  } else if (!goals->grid.empty()) {
    ZentrioLogger::Log("[HandleJourneyMode][QAV-2731] -> ", LogContext::LevelCtrl);
    ZentrioLogger::Log("[QAV-2746][JourneyResetColourValues]", LogContext::LevelCtrl);
    if (level.colourConfig) level.colourConfig->colourConfig = nullptr;
    // The board takes its colours from the bank, so these come first.
    shapeBankCtrl->CalculateBankColourOverrides();
    HandleStringGridDataCmd::Execute(goals->grid, ActiveEngine(), true, shapeBankCtrl->bankColourOverrides);
    // The overrides were calculated above for the board, so the bank must not calculate them again
    // and drift from it.
    calculateColours = false;
  } else if (!goals->gridData.empty()) {
    ActiveEngine().SetGridData(goals->gridData, {}, true);
  }
  // Shape sequences come from the starting grid even when the goals supplied the board.
  if (level.startingGridData) shapeBankCtrl->shapeBankSequences = level.startingGridData->shapeBankSequences;
  shapeBankCtrl->Generate(calculateColours);
}

void LevelCtrl::BuildTutorialRound(const GameRoundDataModel& round) {
  if (!round.startingGridData) throw std::invalid_argument("The round has no board");
  ShapeBankDTO bank = ToDto(round.startingGridData->startingShapes);
  const auto& target = round.targetDataModel.shapeData;
  // Leaves forced placement untouched only on the shape the target names. With three shapes and
  // the second as target, the first and third lose it; without a target all do.
  for (const auto& shape : bank.shapes)
    if (shape && (!target || shape->shapeGuid != target->name)) shape->canBePlacedForced = false;
  shapeBankCtrl->SetStartingShapeBank(std::move(bank));
  shapeBankCtrl->SetStartingShapeColours(round.shapeColors);
  shapeBankCtrl->Generate(true);
  ActiveEngine().SetGridData(*round.startingGridData, true);
}

// Reached only after CanPreSeedClassicGridQry has agreed, so the pre-seed configuration is read
// without tests.
void LevelCtrl::BuildPreSeededGame() {
  ClassicState& classic = ClassicState::Get();
  const std::shared_ptr<GridDataModel> board =
      Random::Shared().Pick(classic.ClassicData->preSeedConfig->gridDataModels);
  classic.IsPreSeededClassicGame = true;
  classic.ClassicGamesSinceLastPreSeed = 0;
  // A board with a text grid is parsed from it; otherwise the model goes to the engine as it is.
  if (board->grid.empty())
    ActiveEngine().SetGridData(*board, true);
  else
    HandleStringGridDataCmd::Execute(board->grid, ActiveEngine(), true);
  shapeBankCtrl->shapeBankSequences = board->shapeBankSequences;
  shapeBankCtrl->Generate(true);
}

}  // namespace Kestrel

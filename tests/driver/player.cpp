#include "tests/driver/player.h"

#include "app/shell/league_nag.h"
#include "engine/di/lifetime_scope.h"
#include "engine/ui/stage.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/classic/placement.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/apples/apple_crates.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/mechanics/mechanic_states.h"
#include "gameplay/powerups/core/powerups_animations.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_failed.h"
#include "gameplay/session/layered/ground_truth_checker.h"
#include "kit/ads/own/video_player.h"
#include "liveops/game/live_ops_service.h"
#include "liveops/popups/popup_components.h"
#include "meta/end_game/end_game_screen.h"
#include "meta/journey/awards/award_views.h"
#include "meta/journey/chests/chest_rarity.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/inventory/item_containers.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/leagues/core/league_lifecycle.h"
#include "meta/leagues/views/end_screen.h"
#include "meta/leagues/views/leaderboard.h"
#include "meta/leagues/views/profile_creation.h"
#include "meta/leagues/views/start_popup.h"
#include "meta/lobby/tutorial/ftue.h"
#include "meta/puzzles/chests/chest_open_popup.h"
#include "meta/puzzles/chests/puzzle_chest_opening.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "screens/awards_screen.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/ads.h"
#include "tests/driver/powerups.h"
#include "tests/driver/puzzles.h"

namespace Kestrel {
namespace {

using Testing::BotMove, Testing::BotPosition, Testing::GoalWorth;

// Not Instance(), which would activate a bank that is hidden.
ShapeBankCtrl* FindBank() { return Scenes::Get().Find<ShapeBankCtrl>(); }

Json DescribeBank(const ShapeBankCtrl& bank) {
  Json slots = JsonArray();
  for (const auto& shape : bank.GetCurrentShapes())
    slots.Add(shape ? JsonObject{{"rows", shape->Rows}, {"cols", shape->Cols}, {"cells", ToJson(shape->Data)}}
                    : Json());
  return slots;
}

// The layered engine's clips count too: the score on the screen changes as they play.
// The classic engine moves apples, curtains, butterflies and flowers over frames of their own after the bank is done
// with a move: until they rest, a cell that looks free may be taken before a drop lands. Apples thrown by a crate wait
// on their cells for the board's evaluation after they land, which no moving part marks, before they fall.
bool HasSettled() {
  const ShapeBankCtrl* bank = FindBank();
  const auto& engine = IGameplayCompatibility::Instance();
  const bool clipsPlaying = engine && engine->AreAnimationsPlaying();
  const auto* crates = Scenes::Get().Find<AppleCrateGridRefreshCtrl>();
  return !bank || ShapeBankCtrl::LevelCompleted() ||
         (!bank->IsBusy() && !clipsPlaying && !DynamicGridElementState::DynamicGridElementsUpdating() &&
          !(crates && crates->IsEvaluating()));
}

// Which engine plays the game on the screen: null outside a game.
Json DescribeEngine() {
  const auto& engine = IGameplayCompatibility::Instance();
  if (!engine) return {};
  if (dynamic_cast<const Layered::CombinedGameplayRuntimeWithOldSystemAsGroundTruth*>(engine.Get())) return "both";
  return IGameplayCompatibility::NewGameplay() ? "layered" : "classic";
}

// The boards that the checker has compared in this game scene: null where it does not play.
Json DescribeComparisons() {
  const auto* checker = dynamic_cast<const Layered::CombinedGameplayRuntimeWithOldSystemAsGroundTruth*>(
      IGameplayCompatibility::Instance().Get());
  return checker ? Json(checker->ComparisonsMade()) : Json();
}

// Not while an input block or a dialog covers it.
bool CanPickUp(const Handle<DraggableShapeCtrl>& shape) {
  if (!shape || !shape->CanDrag || !Input::Get().uiEnabled) return false;
  return HitTest(shape->GetNode().WorldPosition()) == &shape->GetNode();
}

// With the shapes that the player may move, now or once there is room. A crate takes its cells, though the base grid
// leaves them empty.
BotPosition Position() {
  // Curtains and crates take no shape, though their cells hold no block; nor does a curtain whose last blocks are
  // still on their way to it. A curtain also holds its lines, unless the settings let them clear.
  BotPosition position{~WorkingBoard::Of(IGameplayCompatibility::Instance()->GetBoardAndLayersData()).Open()};
  if (const GridCtrl* grid = Scenes::Get().Find<GridCtrl>())
    for (const auto& row : grid->GridCells)
      for (const auto& tile : row)
        if (tile && tile->IsCoveredByCurtain) {
          position.filled |= CellMask(tile->RowIdx, tile->ColIdx);
          if (GridCtrl::CurtainsBlockLineClears()) position.held |= CellMask(tile->RowIdx, tile->ColIdx);
        }
  for (const auto& shape : FindBank()->GetCurrentShapes())
    if (shape && shape->ShapeDto->canBePlacedForced != false)
      position.bank[shape->shapeIdx] = ShapeMask(shape->Data, shape->Rows, shape->Cols);
  return position;
}

bool Misses(const CollectableGoalDataModel* target) { return target && target->CollectedCount < target->targetCount; }

// What clearing a cell that holds this value (of a layer that packs kinds and counts) brings the goals still open.
int WorthOf(int value) {
  using namespace BlockTypes;
  const int kind = GetUnderlyingBoxCell(value);
  int worth = 0;
  if (IsBoxCell(value) && BoxMechanicState::Get().CollectedCount < BoxMechanicState::GetTargetBoxCount()) ++worth;
  if (IsGemCell(value)) worth += Misses(GemsState::GetGemTargetDataModel(kind, GemsState::GetGemTargetsArr()).get());
  if (IsBalloonCell(value)) worth += Misses(BalloonState::GetBalloonTargetModel(kind).get());
  if (IsFireworksCell(value)) worth += FireworksState::Get().CollectedCount < FireworksState::GetTargetFireworksCount();
  if (IsButterflyCell(value))
    worth += Misses(ButterflyState::GetButterflyTarget(ButterflyState::GetButterflyTypeFromValue(value),
                                                       ButterflyState::GetButterflyTargets())
                        .get());
  // A vine counts once a block covers it, as the flower it grows into.
  if (IsVineOrFlowerCell(value))
    worth += Misses(GetFlowerTargetFromCellQry::Execute(IsVineCell(value) ? value + VineToFlowerOffset : value,
                                                        FlowerState::GoalTargets())
                        .get());
  return worth;
}

// The worth of every value at each cell of these layers; curtains and crates pack other things into theirs.
std::array<int, kBoardCells> WorthOfCells(const CellValueIterator& layers) {
  std::array<int, kBoardCells> worth{};
  for (int layer = 0; layer < layers.Layers; ++layer) {
    const MechanicBlockTypes type = layers.GetType(layer);
    if (type == MechanicBlockTypes::Curtain || type == MechanicBlockTypes::AppleCrate) continue;
    for (int cell = 0; cell < layers.CellsPerLayer; ++cell)
      worth[cell / layers.Cols * kBoardSize + cell % layers.Cols] += WorthOf(layers.GetCellValue(layer, cell));
  }
  return worth;
}

// An apple that a goal wants falls once the cells under it clear, and counts when it leaves the bottom row, so the
// cells under it are best cleared and kept open; a curtain takes the blocks of the lines that clear, of its colour or
// of any.
GoalWorth WorthOfGoals(const BotPosition& position) {
  const auto& engine = IGameplayCompatibility::Instance();
  GoalWorth worth{WorthOfCells(engine->GetCellValueIterator())};
  const BoardAndLayersData board = engine->GetBoardAndLayersData();
  const bool anyColour = CurtainState::GetCurtainCountForColour(0) > 0;
  for (int row = 0; row < kBoardSize; ++row)
    for (int col = 0; col < kBoardSize; ++col) {
      const int apple =
          BlockTypes::GetUnderlyingBoxCell(board.GetMechanicLayerValue(MechanicBlockTypes::Apple, row, col));
      const auto target = BlockTypes::IsAppleCell(apple) ? GetAppleTargetFromCellValueQry::Execute(apple) : nullptr;
      if (target && target->AmountCollected() < target->count)
        for (int below = row + 1; below < kBoardSize; ++below) {
          if (position.filled & CellMask(below, col))
            ++worth.board[below * kBoardSize + col];
          else
            worth.keepOpen |= CellMask(below, col);
        }
      const int colour = board.gridData[row][col];
      if (BlockTypes::IsStandardCell(colour) &&
          (anyColour || CurtainState::GetCurtainCountForColour(colour % 1000) > 0))
        ++worth.board[row * kBoardSize + col];
    }
  for (const auto& shape : FindBank()->GetCurrentShapes())
    if (shape) worth.bank[shape->shapeIdx] = WorthOfCells(shape->GetCellValueIterator());
  return worth;
}

bool NothingFits() {
  const BotPosition position = Position();
  return HasSettled() && position.bank != BotPosition().bank && position.LegalMoves().empty();
}

// Not once nothing fits: the game is then about to be lost.
bool InGameOf(GameModes mode) {
  return Scenes::Get().ActiveName() == SceneNames::Game && GameStates::Get().GameMode() == mode &&
         AppState::GetState("") == DraggableShapeCtrl::GameAppState && IsAwaitingMove() && !NothingFits();
}

bool InLobby(const Driver& driver) {
  return Scenes::Get().ActiveName() == SceneNames::Lobby && driver.CanTap("Classic");
}

// Its banners are built over the frames after it opens.
bool InAwards(const Driver& driver) {
  const AwardsCtrl* awards = Scenes::Get().Find<AwardsCtrl>();
  return Scenes::Get().ActiveName() == SceneNames::Lobby && AppState::GetState("") == kAwardsState && awards &&
         !awards->_isGenerating && driver.CanTap("Back");
}

// Its rows are made over the frames after it opens, and its Play button answers once they are.
bool InLeague(const Driver& driver) {
  const auto* board = Scenes::Get().Find<LeaderboardsModule::LeaderboardView>();
  return Scenes::Get().ActiveName() == SceneNames::Lobby && board && board->playButton && driver.CanTap("Play");
}

// The lobby's league button once its league can be opened: unlocked, and its unlock shown.
const BaseNagView* OpenLeagueButton() {
  for (const Handle<LeaderboardsModule::LeaderboardsNagView>& league :
       Scenes::Get().Active()->Root().FindAll<LeaderboardsModule::LeaderboardsNagView>()) {
    const BaseNagView* nag = league->GetNode().FindAbove<BaseNagView>();
    if (!nag) nag = league->GetNode().Get<BaseNagView>();
    if (nag && nag->Model() && nag->Model()->IsUnlocked && nag->nagButton) return nag;
  }
  return nullptr;
}

// The unlock pop-up opens a moment after the goal pop-up closes, over a board that already takes shapes.
bool UnlockPopupsPending() {
  const auto* popups = Scenes::Get().Find<PowerupsUnlockedUiAnimationCtrl>();
  return popups && popups->IsPresenting();
}

bool IsThere(const Driver& driver, Destination destination) {
  switch (destination) {
    case Destination::Lobby: return InLobby(driver);
    case Destination::Classic: return InGameOf(GameModes::Classic);
    case Destination::Journey: return InGameOf(GameModes::Journey) && !UnlockPopupsPending();
    case Destination::Awards: return InAwards(driver);
    case Destination::Puzzles: return InPuzzle();
    case Destination::League: return InLeague(driver);
  }
  return false;
}

bool TapFirst(Driver& driver, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names)
    if (driver.CanTap(name)) {
      driver.Tap(name);
      return true;
    }
  return false;
}

// The creative's pop-up on the screen, if one is.
const Corvane::LiveOps::LiveOpsPopupComponent* OpenPopup() {
  return Scenes::Get().Persistent().Find<Corvane::LiveOps::LiveOpsPopupComponent>();
}

// One thing that a player on the way there would do now. False when there is nothing to do but wait.
bool StepTowards(Driver& driver, Destination destination) {
  // An own video ad holds the whole screen until its close button shows.
  if (TapFirst(driver, {"CloseVideoAd"})) return true;
  if (Scenes::Get().Persistent().Find<Corvane::Ads::CorvaneAds::VideoCanvas>()) return false;
  // A creative's pop-up goes as Escape takes it.
  if (OpenPopup()) {
    driver.Back();
    return true;
  }
  const bool toLobby = destination != Destination::Classic && destination != Destination::Journey;
  // The league opens after games: they are played to their end, and their points banked.
  const bool forLeague = destination == Destination::League;
  // The league's start pop-up and end screen go by their buttons: the end screen's claim, then its way on. A player on
  // the way to the league fills in the profile pop-up; any other closes it.
  if (Scenes::Get().Find<LeaderboardsModule::LeaderboardsStartPopupView>() ||
      Scenes::Get().Find<LeaderboardsModule::LeagueEndView>())
    return TapFirst(driver, {"Claim", "Continue"});
  if (forLeague && Scenes::Get().Find<LeaderboardsModule::ProfileCreationPopupView>())
    return TapFirst(driver, {"Confirm"});
  const std::string scene = Scenes::Get().ActiveName();
  const GameModes mode = GameStates::Get().GameMode();
  const GameModes wanted = destination == Destination::Journey ? GameModes::Journey : GameModes::Classic;
  const bool leavingGame =
      scene == SceneNames::Game && !forLeague && (toLobby || (mode != wanted && mode != GameModes::Tutorial));
  // Whatever covers the screen first: consent, the end of an ad, then the answer that leads the right way, and else
  // the pop-up's close button (the rating prompt, the settings, a help page).
  if (TapFirst(driver, {"Agree", "CloseAd", "CloseAdWithNoReward", "PowerupContinue", "NoVideoOk", "OpenChest"}))
    return true;
  if (leavingGame ? TapFirst(driver, {"Home", "Confirm", "NoThanks"}) : TapFirst(driver, {"Deny", "NoThanks"}))
    return true;
  if (TapFirst(driver, {"Close"})) return true;
  // The developer's diagnostics, opened, cover the whole screen; a tap beside their buttons folds them.
  if (TapFirst(driver, {"DebugPanel"})) return true;

  // The awards screen covers the lobby's buttons.
  if (scene == SceneNames::Lobby && AppState::GetState("") == kAwardsState)
    return destination != Destination::Awards && TapFirst(driver, {"Back"});
  // A first-time overlay lets only the button that it lifts through, and a player presses that.
  if (scene == SceneNames::Lobby && AppState::GetState(FtueConstants::FtueUIContext) == FtueConstants::FtueUIStateShow)
    if (const FtueCtrl* ftue = Scenes::Get().Find<FtueCtrl>(); ftue && ftue->Current() && ftue->Current()->sourceObject)
      if (const Button* button = ftue->Current()->sourceObject->Find<Button>()) {
        driver.TapAt(button->GetNode().WorldRect().Center());
        return true;
      }
  // So does the puzzle screen; a finished picture is left by a tap on it.
  // One that could not open, its art missing, leaves the collection showing with no way out of its own.
  if (scene == SceneNames::Lobby && DescribeOpenPuzzle() != Json()) {
    if (destination == Destination::Puzzles) return StepTowardsPuzzle(driver);
    if (TapFirst(driver, {"Back", "TapToContinue"})) return true;
  }
  // The collection too, under the puzzle screen.
  if (scene == SceneNames::Lobby && InCollection())
    return destination != Destination::Puzzles ? TapFirst(driver, {"CloseCollection"}) : StepTowardsPuzzle(driver);
  // A journey level is started from the lobby itself, once nothing covers it.
  if (scene == SceneNames::Lobby && wanted == GameModes::Journey && !toLobby) {
    if (!JourneyState::GetJourneyDataModel()) throw std::runtime_error("there is no journey level to play");
    // Its level button shows once the lobby has the journey's place, and a finished journey's once the next is in.
    return TapFirst(driver, {"PlayLevel"});
  }
  if (scene == SceneNames::Lobby && destination == Destination::Awards) return TapFirst(driver, {"Awards"});
  if (scene == SceneNames::Lobby && destination == Destination::Puzzles) return StepTowardsPuzzle(driver);
  if (scene == SceneNames::Lobby && forLeague) {
    if (const BaseNagView* league = OpenLeagueButton()) {
      driver.TapAt(league->nagButton->GetNode().WorldRect().Center());
      return true;
    }
    return TapFirst(driver, {"Classic"});
  }
  if (scene == SceneNames::Lobby) return !toLobby && TapFirst(driver, {"Classic"});
  if (scene != SceneNames::Game) return false;
  // Home is in the settings.
  if (leavingGame) return TapFirst(driver, {"Settings"});
  if (forLeague && TapFirst(driver, {"ToLobby", "Home"})) return true;
  if (TapFirst(driver, {"PlayAgain", "Retry", "NextLevel", "ToLobby"})) return true;
  // The tutorial goes on into a classic game, and a game for the league to its end.
  if ((mode != GameModes::Tutorial && !forLeague) || !IsAwaitingMove()) return false;
  // Once nothing fits, time has to pass for the game to be lost.
  const std::optional<BotMove> move = NextMove(driver);
  if (!move) return false;
  Drag(driver, move->slot, move->row, move->col);
  return true;
}

}  // namespace

void Reach(Driver& driver, Destination destination) {
  constexpr double kPatience = 600, kPause = 0.25;
  double waited = 0;
  while (!IsThere(driver, destination)) {
    if (waited > kPatience) {
      constexpr std::array kNames{"lobby",         "classic game",  "journey level",
                                  "awards screen", "puzzle screen", "league's leaderboard"};
      throw std::runtime_error(fmt::format("could not reach the {}", kNames[static_cast<int>(destination)]));
    }
    if (!StepTowards(driver, destination)) driver.Wait(kPause);
    waited += kPause;
  }
}

// Null until a journey's levels are loaded. The levels count from 0; the general one across journeys while the saga
// numbers them.
Json DescribeJourney() {
  if (!JourneyState::GetJourneyDataModel()) return Json();
  const int level = JourneyState::CurrentLevelIndex();
  return JsonObject{{"id", GetCurrentEventIdQry::Execute().value_or(-1)},
                    {"level", level},
                    {"levels", JourneyState::GetLevelCount()},
                    {"generalLevel", SagaState::IsSagaEnabled() ? SagaState::GetLevelIdx() : level},
                    {"completed", JourneyState::JourneyCompleted()}};
}

void ReachJourneyLevel(Driver& driver, int level) {
  // The journey's levels are loaded by the time the lobby shows.
  Reach(driver, Destination::Lobby);
  if (!JourneyState::GetJourneyDataModel()) throw std::runtime_error("there is no journey");
  if (level >= JourneyState::GetLevelCount())
    throw std::runtime_error(fmt::format("the journey has no level {}", level));
  JourneyState::GoToLevel(level);
  // As the developer options do, so that the lobby's button takes the new place.
  ReloadCurrentSceneCmd::Execute();
  Reach(driver, Destination::Journey);
}

// The goals that the scene's goal HUD lists, in its order; those of the level as the scene began when it has none.
std::vector<JourneyGoalTargetDataModel> ShownGoals(const Scene& scene, Container& services) {
  for (const Handle<GoalHudCtrl>& hud : scene.Root().FindAll<GoalHudCtrl>(Search::IncludeInactive)) {
    if (hud->isGoalPopup || hud->displayGameOverInfo) continue;
    if (!hud->currentGoals.empty()) return hud->currentGoals;
    std::vector<JourneyGoalTargetDataModel> items;
    for (const Handle<GoalHudGeneratorCtrl>& generator : hud->goalHudGeneratorCtrls)
      for (const Handle<GoalHudItemViewCtrl>& item : generator->hudItemViewCtrls)
        if (item && item->goalTargetData) items.push_back(*item->goalTargetData);
    if (!items.empty()) return items;
  }
  return services.Resolve<IPrecachedLevelData>()->LevelGoals;
}

namespace {

// What the goal display's row of this goal has counted. The game's own progress query answers 0 for flowers and
// apples, whose rows count their landings.
int CountedTowards(const JourneyGoalTargetDataModel& goal) {
  switch (GetJourneyGoalsTypeQry::Execute(goal.targetType)) {
    case JourneyGoalType::Flowers: {
      const auto flower = GetFlowerTargetFromIdQry::Execute(goal.targetType);
      return flower ? flower->CollectedCount : 0;
    }
    case JourneyGoalType::Apple: {
      const auto apple = GetAppleTargetFromIdQry::Execute(goal.targetType);
      return apple ? apple->AmountCollected() : 0;
    }
    default: return GetJourneyGoalTargetProgressQry::Execute(&goal);
  }
}

}  // namespace

// Null outside a journey game; else the goals of the level in play, as its goal display lists them. A won level has
// met them all, and its display says so even once the win has set up the targets of the next level (or, after the
// last one, of the same level again).
Json DescribeGoals() {
  const Scene* scene = Scenes::Get().Active();
  Container* services = scene ? LifetimeScope::Serving(*scene) : nullptr;
  if (!services || Scenes::Get().ActiveName() != SceneNames::Game || GameStates::Get().GameMode() != GameModes::Journey)
    return Json();
  const bool won = Outcome() == "won";
  Json described = JsonArray();
  for (const JourneyGoalTargetDataModel& goal : ShownGoals(*scene, *services))
    described.Add(JsonObject{{"type", goal.targetType},
                             {"target", goal.targetValue},
                             {"left", won ? 0 : std::max(0, goal.targetValue - CountedTowards(goal))}});
  return described;
}

// Each mechanic layer that the board has, by its mechanic's name: 64 values, row by row.
Json DescribeLayers(const IGameplayCompatibility& engine) {
  Json layers = JsonObject();
  for (const auto& [mechanic, cells] : engine.GetSpecialLayerCellValuesAsLookup())
    layers.Set(EnumName(mechanic), ToJson(FlattenGrid(cells)));
  return layers;
}

// The chest-open pop-up: its chest's rarity, where it is in the opening, and its cards.
Json DescribeChestPopup() {
  const auto* controller = Scenes::Get().Active()->Root().Find<ChestOpenPopupController>();
  if (!controller) return Json();
  std::vector<std::string> cards;
  for (const auto& card : controller->rewardResultsContainer->FindAll<ItemRewardDisplayCtrl>(Search::IncludeInactive))
    cards.push_back(card->countText->PlainText());
  // A piece's card by the piece's id, while it is shown.
  for (const auto& card :
       controller->rewardResultsContainer->FindAll<GachaPuzzlePieceRewardDisplayCtrl>(Search::IncludeInactive))
    if (card->Piece() && card->GetNode().IsActiveSelf()) cards.push_back(card->Piece()->id);
  return JsonObject{{"name", std::string(ChestOpenPopupController::PopupName)},
                    {"rarity", controller->chestDisplay->Rarity()},
                    {"gacha", AppState::GetState(ChestOpenPopupController::Context)},
                    {"open", !controller->chestDisplay->IsLocked()},
                    {"cards", JsonArray(cards.begin(), cards.end())}};
}

// The picture puzzles' progress: the chest waiting to be opened, the unlock value and the pieces unlocked so far.
// The saved league and its table, or null when there is none.
Json DescribeLeague() {
  const std::optional<LeaderboardsModule::ActiveLeagueData> league =
      LeaderboardsModule::LeagueManager::GetLeagueManager()->LoadActiveLeague();
  if (!league) return Json();
  const auto state = LifetimeScope::Root().Resolve<LeaderboardsModule::ILeagueStateProvider>();
  std::vector<LeaderboardsModule::ParticipantViewData> rows;
  LifetimeScope::Root().Resolve<LeaderboardsModule::ILeagueParticipantProvider>()->LoadParticipantData(*league, rows);
  JsonArray table;
  int place = 0;
  for (const auto& row : rows) {
    if (row.IsUser) place = row.LeaguePosition;
    table.push_back(
        JsonObject{{"place", row.LeaguePosition}, {"name", row.Name}, {"score", row.Score}, {"user", row.IsUser}});
  }
  return JsonObject{{"event", league->EventId},
                    {"color", league->Color},
                    {"unlocked", state->IsUnlocked()},
                    {"started", state->IsStarted()},
                    {"ended", state->HasEnded()},
                    {"completed", league->IsCompleted},
                    {"place", place},
                    {"table", std::move(table)}};
}

Json DescribePuzzles() {
  if (!IQPuzzleConfigState::GetIQPuzzleData()) return nullptr;
  Json chest;
  if (const auto pending = IQPuzzleProgressionState::PendingGachaResults()) {
    JsonArray videoPieces;
    for (const auto& video : pending->rewardedVideoPieces)
      videoPieces.emplace_back(JsonObject{{"piece", video.piece}, {"rewarded", video.rewarded}});
    chest = JsonObject{{"rarity", pending->gachaRarity},
                       {"source", EnumName(pending->gachaSource)},
                       {"pieces", ToJson(pending->piecesAwarded)},
                       {"videoPieces", std::move(videoPieces)}};
  }
  JsonArray pieces;
  if (const auto* record = IQPuzzleProgressionState::IQPuzzleProgressionDataModel())
    for (const auto& puzzle : record->puzzleProgressions)
      for (const auto& piece : puzzle.PiecesUnlocked) pieces.emplace_back(piece);
  return JsonObject{{"pendingChest", std::move(chest)},
                    {"unlockValue", IQPuzzleProgressionState::PuzzleUnlockValue()},
                    {"pieces", std::move(pieces)}};
}

// The unopened chests, oldest first.
Json DescribeChests() {
  const auto store = LifetimeScope::HasRoot() ? LifetimeScope::Root().TryResolve<IItemContainersStorage>() : nullptr;
  if (!store) return nullptr;
  JsonArray chests;
  for (const auto& chest : store->GetContainers()) {
    JsonArray items;
    for (const auto& item : chest->Content)
      items.emplace_back(JsonObject{{"itemId", item->ItemId}, {"count", item->Count()}});
    chests.emplace_back(
        JsonObject{{"id", chest->Id},
                   {"source", EnumName(chest->Source)},
                   {"tier", chest->Tier},
                   {"rarity", ChestRarityMapper::GetRarity(ChestRarityMapper::ValidateChestTier(chest->Tier))},
                   {"content", std::move(items)}});
  }
  return chests;
}

// The game's own pop-ups of the power-ups and of the leagues, beside the creatives', in the scene or on the persistent
// root.
Node* OpenGamePopup() {
  const Scene* scene = Scenes::Get().Active();
  if (!scene) return nullptr;
  for (Node* root : {&scene->Root(), &Scenes::Get().Persistent()})
    for (const char* name :
         {"PowerupUnlocked", "NoVideo", "LeagueInfo", "LeagueProfile", "LeagueStartPopup", "LeagueEndScreen"})
      if (Node* popup = root->FindNode(name); popup && popup->IsActive()) return popup;
  return nullptr;
}

// Null, or the pop-up on the screen: a creative's (its internal name and kind), the game's own (its name, no kind)
// or the chest pop-up; with its texts, its countdown and its buttons.
Json DescribePopup() {
  const auto* creative = OpenPopup();
  const Node* popup = creative ? &creative->GetNode() : OpenGamePopup();
  if (!popup) return DescribeChestPopup();
  const auto list = [](const std::vector<std::string>& names) { return JsonArray(names.begin(), names.end()); };
  std::vector<std::string> texts, buttons;
  for (const Handle<Text>& text : popup->FindAll<Text>())
    if (!text->PlainText().empty()) texts.push_back(text->PlainText());
  for (const Handle<Button>& button : popup->FindAll<Button>())
    if (button->IsInteractable()) buttons.push_back(button->GetNode().name);
  const auto* timer = creative ? popup->Find<Corvane::LiveOps::TimerPopupElementComponent>() : nullptr;
  Json name = popup->name;
  if (creative) {
    // The creative screen shows the first creative in the list, and lets it go once its pop-up is closed.
    const auto& creatives = LiveOpsService::GetLiveOpsService()->Creatives();
    name = creatives.empty() ? Json() : Json(creatives.front()->Model()->InternalName);
  }
  return JsonObject{{"name", std::move(name)},
                    {"type", creative ? Json(EnumName(creative->Type)) : Json()},
                    {"texts", list(texts)},
                    {"timer", timer && timer->text ? Json(timer->text->PlainText()) : Json()},
                    {"buttons", list(buttons)}};
}

void DescribeGame(Json& state) {
  const auto& engine = IGameplayCompatibility::Instance();
  const ShapeBankCtrl* bank = FindBank();
  state.Set("mode", EnumName(GameStates::Get().GameMode()));
  state.Set("engine", DescribeEngine());
  state.Set("compared", DescribeComparisons());
  state.Set("score", ScoreState::GetCurrentScore());
  state.Set("board", engine ? ToJson(FlattenGrid(engine->GetBaseLayerCellValues())) : Json());
  state.Set("layers", engine ? DescribeLayers(*engine) : Json());
  state.Set("bank", bank ? DescribeBank(*bank) : Json());
  state.Set("journey", DescribeJourney());
  state.Set("goals", DescribeGoals());
  state.Set("powerups", DescribePowerups());
  state.Set("popups", DescribePopup());
  state.Set("chests", DescribeChests());
  state.Set("puzzles", DescribePuzzles());
  state.Set("league", DescribeLeague());
  state.Set("puzzle", DescribeOpenPuzzle());
  state.Set("ads", DescribeAds());
}

bool IsAwaitingMove() {
  const ShapeBankCtrl* bank = FindBank();
  if (!bank || bank->IsBusy()) return false;
  const auto& shapes = bank->GetCurrentShapes();
  return std::any_of(shapes.begin(), shapes.end(), CanPickUp);
}

std::pair<Vec2, Vec2> DragPath(int slot, int row, int col) {
  const ShapeBankCtrl* bank = FindBank();
  if (!bank) throw std::runtime_error("there is no game on the screen");
  if (slot >= ShapeBankCtrl::kSlots || !bank->GetCurrentShapes().at(slot))
    throw std::runtime_error(fmt::format("there is no shape in slot {}", slot));
  const DraggableShapeCtrl& shape = *bank->GetCurrentShapes()[slot];

  const Rect grid = IGameplayCompatibility::Instance()->GetGridWorldRect();
  const Vec2 cells = Vec2(col, row) + Vec2(shape.Cols, shape.Rows) * 0.5f;
  const Vec2 center = grid.At({cells.x / kBoardSize, 1 - cells.y / kBoardSize});
  const Vec2 from = bank->shapesContainer->WorldPosition() + Vec2((slot - 1) * bank->shapeOffset, 0);
  // The shape floats above the pointer by an offset that may grow steadily with the pointer's height.
  const Vec2 offset = shape.CalculateDragOffset(from, from);
  const Vec2 growth = (shape.CalculateDragOffset(from + Vec2(0, 100), from) - offset) / 100.f;
  const float rise = (center.y - from.y - offset.y) / (1 + growth.y);
  return {from, {center.x - offset.x - growth.x * rise, from.y + rise}};
}

void Drag(Driver& driver, int slot, int row, int col) {
  if (!driver.WaitUntil(HasSettled)) throw std::runtime_error("the bank is still being dealt");
  const auto [from, to] = DragPath(slot, row, col);
  const Handle shape = FindBank()->GetCurrentShapes()[slot];
  if (!driver.WaitUntil([&] { return CanPickUp(shape); }, 5))
    throw std::runtime_error(fmt::format("the shape in slot {} cannot be picked up", slot));
  driver.DragBetween(from, to);
  if (shape) throw std::runtime_error(fmt::format("the shape in slot {} was not placed at {} {}", slot, row, col));
  if (!driver.WaitUntil(HasSettled)) throw std::runtime_error("the board did not settle");
}

std::optional<BotMove> NextMove(Driver& driver) {
  if (!FindBank()) throw std::runtime_error("there is no game on the screen");
  const auto isPlaying = [] { return FindBank() && AppState::GetState("") == DraggableShapeCtrl::GameAppState; };
  // A power-up's pop-up over the board waits for its button, as a player would tap it, and a creative's goes as Escape
  // takes it. The move is chosen on a board at rest, since the drop waits for that.
  const auto ready = [&] {
    if (OpenPopup()) {
      driver.Back();
      return false;
    }
    return !isPlaying() ||
           (!TapFirst(driver, {"PowerupContinue", "NoVideoOk"}) && HasSettled() && (IsAwaitingMove() || NothingFits()));
  };
  if (!driver.WaitUntil(ready) || !isPlaying()) return std::nullopt;
  const BotPosition position = Position();
  if (GameStates::Get().GameMode() != GameModes::Journey) return CompetentMove(position);
  return GoalSeekingMove(position, WorthOfGoals(position));
}

std::string Outcome() {
  const std::string state = AppState::GetState(AppState::DefaultContent);
  if (state == LevelGoalCtrl::_stateOnGoal) return "won";
  const bool inGame =
      Scenes::Get().ActiveName() == SceneNames::Game && FindBank() && IGameplayCompatibility::Instance();
  return inGame && (state == AppStateConstants::GameFailed || NothingFits()) ? "lost" : "going";
}

int Play(Driver& driver, int moves) {
  for (int made = 0; made < moves; ++made) {
    const std::optional<BotMove> move = NextMove(driver);
    if (!move || Outcome() == "won") return made;
    try {
      Drag(driver, move->slot, move->row, move->col);
    } catch (const std::runtime_error&) {
      // What was still flying to the goals may win the level while the shape is on its way, and the board then
      // takes it no more.
      if (Outcome() == "won") return made;
      throw;
    }
  }
  return moves;
}

}  // namespace Kestrel

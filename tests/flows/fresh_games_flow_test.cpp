#include "app/services/analytics_state.h"
#include "engine/io/files.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/core/special_shapes.h"
#include "gameplay/core/tutorial_state.h"
#include "gameplay/mechanics/mechanic_states.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/hints/hint_config.h"
#include "gameplay/scoring/board_clear_state.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/streak_state.h"
#include "meta/journey/core/journey_state.h"
#include "shared/data/goals.h"
#include "shared/data/saved_game.h"
#include "tests/driver/player.h"
#include "tests/support/journey_flow.h"

namespace Testing {
namespace {

using namespace Kestrel;
namespace fs = std::filesystem;

// The hint counters: games still without hints, and hints that ran out unused.
Json HintCounters() {
  const PowerupHintsPersistenceDataModel& hints = *PowerupHintsState::Instance().PowerupHints;
  return JsonArray{hints.hintGamesSupressed, hints.failedAttempts};
}
constexpr std::string_view kHintCounters = "PowerupHintsState.PowerupHints";

// What a game starts from: every per-game state, one entry a field. A field that the games before have left
// differently from a fresh start shows by its name.
class Snapshot {
 public:
  // With the league running, the bank's colours are left out: a league's colour is rolled on a stream of the leagues'
  // own, made once for the run, that the seed of a game does not reach.
  explicit Snapshot(bool league) {
    Board();
    Session();
    Selection();
    Scoring();
    Shapes();
    Mechanics();
    EachMechanic();
    Others();
    Engine();
    if (league) LeaveOutTheBanksColours();
  }

  // One line for each field that differs, with both values.
  std::string Diff(const Snapshot& fresh) const {
    std::string lines;
    for (const auto& [name, value] : fields_.Entries()) {
      const Json* other = fresh.fields_.Find(name);
      if (!other || *other != value)
        lines +=
            fmt::format("  {}: {} where a fresh start has {}\n", name, value.Dump(), other ? other->Dump() : "nothing");
    }
    for (const auto& [name, value] : fresh.fields_.Entries())
      if (!fields_.Contains(name))
        lines += fmt::format("  {}: nothing where a fresh start has {}\n", name, value.Dump());
    return lines;
  }
  std::size_t Size() const { return fields_.Size(); }
  const Json& operator[](std::string_view name) const { return fields_[name]; }
  Json Take(std::string_view name) {
    Json value = fields_[name];
    fields_.Remove(name);
    return value;
  }

 private:
  template <class T>
  void Put(std::string_view name, const T& value) {
    fields_.Set(name, ToJson(value, JsonFlags::EnumNames));
  }
  template <class T>
  void Put(std::string_view name, const Traced<T>& value) {
    Put(name, *value);
  }
  template <class... T>
  static Json Row(const T&... values) {
    return JsonArray{ToJson(values, JsonFlags::EnumNames)...};
  }
  template <class Target, class Item>
  void PutTargets(std::string_view name, const std::vector<std::shared_ptr<Target>>& targets,
                  std::shared_ptr<Item> Target::* item) {
    JsonArray slots;
    for (const auto& target : targets)
      slots.push_back(!target ? Json()
                              : Json(JsonArray{((*target).*item) ? Json(((*target).*item)->guid) : Json(),
                                               target->targetCount, target->CollectedCount}));
    fields_.Set(name, slots);
  }
  static Json Names(const std::vector<std::shared_ptr<ShapeData>>& shapes) {
    JsonArray names;
    for (const auto& shape : shapes) names.push_back(shape ? Json(shape->Guid) : Json());
    return names;
  }

  // What a player sees, and what the board holds beneath it. Of the league, its state and the player's row: the bots'
  // scores move on with the clock.
  void Board() {
    Json state = JsonObject();
    DescribeGame(state);
    if (state["league"].IsObject()) {
      Json& league = state.Edit("league");
      for (const Json& row : league["table"].Items())
        if (row["user"].As<bool>()) league.Set("mine", row);
      league.Remove("table");
      league.Remove("place");
    }
    for (const auto& [name, value] : state.Entries()) fields_.Set(fmt::format("game.{}", name), value);
  }

  void Session() {
    const GameStates& s = GameStates::Get();
    Put("GameStates.GameMode", s.GameMode());
    Put("GameStates.GameStartType", s.GameStartType);
    Put("GameStates.StartedAt", s.StartedAt);
    Put("GameStates.GameEndedDt", s.GameEndedDt);
    Put("GameStates.BankRefreshCount", s.BankRefreshCount);
    Put("GameStates.BankSeqIdx", s.BankSeqIdx);
    Put("GameStates.Rounds", s.Rounds);
    Put("GameStates.ShapesPlaced", s.ShapesPlaced);
    Put("GameStates.ShapesPlacedThisSession", s.ShapesPlacedThisSession);
    Put("GameStates.MovesContributingToStreakCount", s.MovesContributingToStreakCount);
    Put("GameStates.LineClearsLastMove", s.LineClearsLastMove);
    Put("GameStates.ShapesInBank", s.ShapesInBank);
    Put("GameStates.ShapeBankHistory", s.ShapeBankHistory);
    Put("GameStates.DidUseDebug", s.DidUseDebug);
    Put("GameStates.DidUseDebugGen", s.DidUseDebugGen);
    Put("GameStates.LeaderboardCollectedTiles", s.LeaderboardCollectedTiles);
    Put("GameStates.CollectedTilesByColor", s.CollectedTilesByColor);
    Put("GameStates.MultiplierCellChance", s.MultiplierCellChance);
    Put("GameStates.MultiplierCells", s.MultiplierCells);
    Put("GameStates.CurrentColourOverrideIdx", s.CurrentColourOverrideIdx);

    const ReviveState& revive = ReviveState::Get();
    Put("ReviveState.ReviveCount", revive.ReviveCount);
    Put("ReviveState.DidRevive", revive.DidRevive);
    Put("ReviveState.GenerateReviveGameStartEvent", revive.GenerateReviveGameStartEvent);

    const GameRoundStat& round = GameStats::Get().CurrentRound;
    Put("GameRoundStat.lineClears", round.lineClears);
    Put("GameRoundStat.numberOfRevives", round.numberOfRevives);
    Put("GameRoundStat.maxCombo", round.maxCombo);
    Put("GameRoundStat.fullBoardClears", round.fullBoardClears);
    Put("GameRoundStat.startTime", round.startTime);
    Put("GameRoundStat.numberOfShapeBlockUsedCount", round.numberOfShapeBlockUsedCount);
    Put("GameRoundStat.numberOfEdgesUsedCount", round.numberOfEdgesUsedCount);
    Put("GameRoundStat.shapeTypesCount", round.shapeTypesCount);
    Put("GameRoundStat.banks", std::vector{round.banks0To20Percent, round.banks20To40Percent, round.banks40To60Percent,
                                           round.banks60To80Percent, round.banks80To100Percent, round.compFitBanks});

    const AnalyticsState& analytics = AnalyticsState::Get();
    Put("AnalyticsState.PreviousScreenShown", analytics.PreviousScreenShown);
    Put("AnalyticsState.TriggeredGameStartEvent", analytics.TriggeredGameStartEvent);

    // The tutorial's content and round are the tutorial's own: it runs once, and nothing else reads them.
    Put("TutorialState.IsTutorialGame", TutorialState::Get().IsTutorialGame);
  }

  void LeaveOutTheBanksColours() {
    // The cells of a shape are its colour where it has a block.
    const auto blocks = [](Json& shape, std::string_view cells) {
      JsonArray taken;
      for (const Json& cell : shape[cells].Items()) taken.push_back(std::min(cell.As<int>(), 1));
      shape.Set(cells, taken);
    };
    for (Json& shape : fields_.Edit("game.bank").EditItems())
      if (shape.IsObject()) blocks(shape, "cells");
    for (Json& shape : fields_.Edit("GameStates.ShapesInBank").EditItems())
      if (shape.IsObject()) {
        shape.Remove("shapeColor");
        blocks(shape, "shapeData");
      }
  }

  // Shape selection and the difficulty that steers it.
  void Selection() {
    const GameStates& s = GameStates::Get();
    Put("GameStates.SeqCompfitIterations", s.SeqCompfitIterations);
    Put("GameStates.PerfectFitRnGVal", s.PerfectFitRnGVal);
    Put("GameStates.CanPerfectFit", s.CanPerfectFit);
    Put("GameStates.SequentialTerminator", s.SequentialTerminator);
    Put("GameStates.TerminatorDdaMultiplierConfig", s.TerminatorDdaMultiplierConfig);
    Put("GameStates.PerfectFitDdaMultiplierConfig", s.PerfectFitDdaMultiplierConfig);
    Put("GameStates.HorizontalClearCurveVal", s.HorizontalClearCurveVal);
    Put("GameStates.VerticalClearCurveVal", s.VerticalClearCurveVal);
    Put("GameStates.HorizontalClearRnGVal", s.HorizontalClearRnGVal);
    Put("GameStates.VerticalClearRnGVal", s.VerticalClearRnGVal);
    Put("GameStates.ShouldPreferHorizontalClears", s.ShouldPreferHorizontalClears);
    Put("GameStates.ShouldPreferVerticalClears", s.ShouldPreferVerticalClears);
    Put("GameStates.MaxBrc", s.MaxBrc);
    fields_.Set("GameStates.SelectedShapesThisRound", Names(s.SelectedShapesThisRound));
    fields_.Set("GameStates.TerminatorShapes", Names(s.TerminatorShapes));
    Put("GameStates.SlotsOpen", s.SlotsOpen);
    Put("GameStates.SlotsUsed", s.SlotsUsed);
    Put("GameStates.BoardEmptinessVal", s.BoardEmptinessVal);
    Put("GameStates.BoardEmptinessValMod", s.BoardEmptinessValMod);
    Put("GameStates.EmptyBoardCurveVal", s.EmptyBoardCurveVal);
    Put("GameStates.PerfectFitCurveVal", s.PerfectFitCurveVal);
    Put("GameStates.MinimumPerfectFitPercentage", s.MinimumPerfectFitPercentage);
    Put("GameStates.MinimumCellsFilledPercentage", s.MinimumCellsFilledPercentage);
    Put("GameStates.PerfectFitWeightedRandomness", s.PerfectFitWeightedRandomness);
    Put("GameStates.PerfectFitIgnoreSameCellsCalculations", s.PerfectFitIgnoreSameCellsCalculations);
    Put("GameStates.PerfectFitModValue", s.PerfectFitModValue);
    Put("GameStates.PerfectFitComplexShapeBonus", s.PerfectFitComplexShapeBonus);
    Put("GameStates.PerfectFit100PercentBonus", s.PerfectFit100PercentBonus);
    Put("GameStates.SeenBeforeModValue", s.SeenBeforeModValue);
    Put("GameStates.SeenBeforeRotModValue", s.SeenBeforeRotModValue);
    Put("GameStates.SeenBeforeExactCurve", s.SeenBeforeExactCurve);
    Put("GameStates.ClearSeenBeforeModValueAfterBanks", s.ClearSeenBeforeModValueAfterBanks);
    Put("GameStates.ClearSeenBeforeRotModValueAfterBanks", s.ClearSeenBeforeRotModValueAfterBanks);
    Put("GameStates.BigShapeMultiplier", s.BigShapeMultiplier);
    Put("GameStates.BigShapeCurveVal", s.BigShapeCurveVal);
    Put("GameStates.ComplexShapeMultiplier", s.ComplexShapeMultiplier);
    Put("GameStates.ComplexShapeCurveVal", s.ComplexShapeCurveVal);
    Put("GameStates.InBankModValue", s.InBankModValue);
    Put("GameStates.AlreadyInBankCurve", s.AlreadyInBankCurve);
    Put("GameStates.CanBePlacedCurveVal", s.CanBePlacedCurveVal);
    Put("GameStates.TotalWeight", s.TotalWeight);
    Put("GameStates.MaxBlockCount", s.MaxBlockCount);
    Put("GameStates.CherryPickingOnlyFromTop", s.CherryPickingOnlyFromTop);
    Put("GameStates.TerminatorShapesThisRound", s.TerminatorShapesThisRound);
    Put("GameStates.TerminatorModValue", s.TerminatorModValue);
    Put("GameStates.TerminatorCurveVal", s.TerminatorCurveVal);
    Put("GameStates.ComplementaryFitCurveVal", s.ComplementaryFitCurveVal);
    Put("GameStates.TerminatorDdaMultiplierResult", s.TerminatorDdaMultiplierResult);
    Put("GameStates.DdaPerfectFitMultiplierResult", s.DdaPerfectFitMultiplierResult);
    Put("GameStates.FunctionUsedThisRound", s.FunctionUsedThisRound);
    Put("GameStates.IsSelectingShapes", s.IsSelectingShapes);
    Put("GameStates.InvHandDdaConfig", *s.InvHandDdaConfig);
    Put("GameStates.InvHandConfigCdnUrl", s.InvHandConfigCdnUrl);
    Put("GameStates.InvHandVersion", s.InvHandVersion);
    Put("GameStates.InhHandLoadedFrom", s.InhHandLoadedFrom);
    Put("GameStates.InvHandLoadingMechanic", s.InvHandLoadingMechanic);
    Put("GameStates.GsLoadedType", s.GsLoadedType);
    Put("GameStates.BoardStartingPosition", s.BoardStartingPosition);
    Put("GameStates.RngStrategy", s.RngStrategy);
    Put("GameStates.PerfectFitCurveRawVal", s.PerfectFitCurveRawVal);
    Put("GameStates.SeenBeforeRotatedCurve", s.SeenBeforeRotatedCurve);
    Put("GameStates.AvgShapeScore", s.AvgShapeScore);
    Put("GameStates.CurrentWeightedRnG", s.CurrentWeightedRnG);
    Put("GameStates.TerminatorDdaMultiplierRuntime", s.TerminatorDdaMultiplierRuntime);
    Put("GameStates.DdaPerfectFitMultiplierRuntime", s.DdaPerfectFitMultiplierRuntime);
    Put("GameStates.DdaDelta", s.DdaDelta);
    Put("GameStates.DdaDeltaAbs", s.DdaDeltaAbs);
    Put("GameStates.GetSequentialShapesQryLoopCount", s.GetSequentialShapesQryLoopCount);
    Put("GameStates.IsUsingStartingShapes", s.IsUsingStartingShapes);
    Put("GameStates.IsSelectingShapesSimClears", s.IsSelectingShapesSimClears);

    const OverrideStates& overrides = OverrideStates::Get();
    fields_.Set("OverrideStates", Row(overrides.CanGenerateTerminators, overrides.TerminatorBlockerStartedAtBrc,
                                      overrides.TerminatorBlockerClearingIn, overrides.ForcePerfectFit,
                                      overrides.ForcePerfectFitClearingIn, overrides.ForcedPerfectFitAmount,
                                      overrides.ForceComplimentaryFit, overrides.ForcedComplimentaryFitAmount));

    const InvisibleHandConfigState& hand = InvisibleHandConfigState::Get();
    Put("InvisibleHandConfigState.InvisibleHandCdnUrl", hand.InvisibleHandCdnUrl);
    Put("InvisibleHandConfigState.InvisibleHandUrlFromLoaded", hand.InvisibleHandUrlFromLoaded);
    Put("InvisibleHandConfigState.InvisibleHandConfigData", *hand.InvisibleHandConfigData);
    Put("ClassicState.IsPreSeededClassicGame", ClassicState::Get().IsPreSeededClassicGame);
  }

  void Scoring() {
    Put("ScoreState.CurrentScore", ScoreState::GetCurrentScore());
    Put("ScoreState.CurrentBestScoreType", ScoreState::CurrentBestScoreType());
    // The classic engine's streak; the layered engine keeps its own, which Engine() reads.
    if (!IGameplayCompatibility::NewGameplay()) {
      Put("StreakState.StreakCount", StreakState::Get().StreakCount.GetValue());
      Put("StreakState.StreakResetCounter", StreakState::Get().StreakResetCounter);
      Put("StreakState.MaxNonClearPlacementsForStreakReset", StreakState::Get().MaxNonClearPlacementsForStreakReset);
    }
    Put("BoardClearState.BoardWasCleared", BoardClearState::BoardWasCleared());
  }

  // What selection remembers of each shape, and the colour that the bank gave it.
  void Shapes() {
    const SpecialShapesState& special = SpecialShapesState::Get();
    Put("SpecialShapesState.HasUnlockedSpecialShapeThisGame", special.HasUnlockedSpecialShapeThisGame);
    Put("SpecialShapesState.ShapeGuidUnlockedThisGame", special.ShapeGuidUnlockedThisGame);
    Put("SpecialShapesState.PreviouslyUnlockedShape",
        special.PreviouslyUnlockedShape ? special.PreviouslyUnlockedShape->Guid : "");
    for (const auto& shape : ShapeState::AllShapes())
      fields_.Set(fmt::format("ShapeState.{}", shape->Guid),
                  Row(shape->Color, shape->IsUnlocked, shape->IsAvailable, shape->UsedCount, shape->UsedCountRotated,
                      shape->DidUseRotatedShape, shape->SelectedThisRoundCount, shape->MercyMod,
                      shape->ClearSeenBeforeModValueAfterBanks, shape->ClearSeenBeforeRotModValueAfterBanks,
                      shape->ForceExcludeFromSelection));
  }

  void Mechanics() {
    PutTargets("GemsState.targets", GemsState::GetGemTargetsArr(), &GemTargetDataModel::gem);
    Put("GemsState.goalCompleted", GemsState::Get().goalCompleted);
    PutTargets("BalloonState.targets", BalloonState::GetBalloonTargets(), &BalloonTargetDataModel::balloon);
    Put("BalloonState.goalCompleted", BalloonState::Get().goalCompleted);
    Put("FireworksState.CollectedCount", FireworksState::Get().CollectedCount);
    Put("FireworksState.goalCompleted", FireworksState::Get().goalCompleted);
    Put("FireworksState.TargetFireworksCount", FireworksState::GetTargetFireworksCount());
    PutTargets("ButterflyState.targets", ButterflyState::GetButterflyTargets(), &ButterflyTargetDataModel::butterfly);
    Put("ButterflyState.goalCompleted", ButterflyState::Get().goalCompleted);
    Put("BoxMechanicState.CollectedCount", BoxMechanicState::Get().CollectedCount);
    Put("BoxMechanicState.goalCompleted", BoxMechanicState::Get().goalCompleted);
    Put("BoxMechanicState.TargetBoxCount", BoxMechanicState::GetTargetBoxCount());
    PutTargets("FlowerState.targets", FlowerState::GoalTargets(), &FlowerTargetRTO::flower);
    Put("FlowerState.completed", FlowerState::DidCompleteGoal());
    JsonArray apples;
    for (const auto& target : AppleState::GoalTargets())
      apples.push_back(!target ? Json()
                               : Json(JsonArray{target->apple ? Json(target->apple->guid) : Json(), target->count,
                                                target->AmountCollected()}));
    fields_.Set("AppleState.targets", apples);
    Put("AppleState.completed", AppleState::DidTriggerCompleted());
    Put("AppleState.ApplesToCollect", AppleState::Get().ApplesToCollect);
    fields_.Set("CurtainState.totals", Row(CurtainState::Get().TotalRequired, CurtainState::Get().TotalCollected));
    std::vector<int> curtainsByColour;
    for (const ShapeColor colour : EnumValues<ShapeColor>())
      curtainsByColour.push_back(CurtainState::GetCurtainCountForColour(static_cast<int>(colour)));
    Put("CurtainState.countsByColour", curtainsByColour);
  }

  // What each mechanic of the table would save of its state, and whether it counts its goal met, so that a mechanic
  // added to the table is checked without a line of its own here.
  void EachMechanic() {
    const Json blank = ToJson(GamePersistenceDataModel());
    for (const Mechanic* mechanic : AllMechanics()) {
      const std::string name = EnumName(mechanic->layer);
      GamePersistenceDataModel saved;
      mechanic->save(saved);
      const Json written = ToJson(saved);
      for (const auto& [key, value] : written.Entries())
        if (blank[key] != value) fields_.Set(fmt::format("{}.saved.{}", name, key), value);
      if (mechanic->goalCompleted) Put(fmt::format("{}.goalCompleted", name), mechanic->goalCompleted());
    }
  }

  void Others() {
    const PowerupsGameplayState& powerups = PowerupsGameplayState::Get();
    Put("PowerupsGameplayState.PowerupsGameplayData", powerups.PowerupsGameplayData);
    Put("PowerupsGameplayState.ActivePowerup", powerups.ActivePowerup ? powerups.ActivePowerup->powerupID : "");
    Put("PowerupsGameplayState.SavingForPowerup", powerups.SavingForPowerup);
    Put("DynamicGridElementState.updating", DynamicGridElementState::DynamicElementsUpdatingAmountWithExclusion());
    fields_.Set(kHintCounters, HintCounters());
  }

  // The engine in play and what it keeps of the game beside the board: the layered one keeps a score of its own.
  void Engine() {
    const auto& engine = IGameplayCompatibility::Instance();
    if (!engine) return;
    const CompatibleSave save = engine->GetSave();
    Put("Engine.layered", IGameplayCompatibility::NewGameplay());
    Put("Engine.score", save.Score);
    fields_.Set("Engine.streak", Row(save.StreakCount, save.StreakResetCounter,
                                     save.MaxNonClearPlacementsForStreakReset, save.MovesContributingToStreakCount));
  }

  Json fields_ = JsonObject();
};

// One run plays the tutorial, then a classic game and a journey level of each board mechanic, each a while and then
// left for the lobby in a streak of cleared lines where it can (a won level in the league banks its points), and once a
// level left idle until a hint has run out. Each game after the first must start as a
// fresh start of the game on the same data does: on either engine, and with the weekly league running, whose colour the
// bank's shapes may take.
struct FreshGamesFlow : JourneyFlow, testing::WithParamInterface<bool> {
  FreshGamesFlow() {
    if (!GetParam()) return;
    leagues = true;
    Files::Write(options.remoteConfig, R"({"journeyConfig": {"enabled": true}, "new_gameplay_system_enabled": true})");
  }

  struct Game {
    std::string name, enter;
    bool idles = false;  // A saved game of the level in play whose bank holds a shape that fits nowhere, left idle.
  };
  std::vector<Game> games;

  // A classic game, the first level of the journey in play whose board holds each mechanic of the table, in the
  // table's order, and a classic game again. The first level, which unlocks the power-ups, is played again from a board
  // where a shape of the bank fits nowhere, and left idle until a hint has shown.
  void ChooseGames() {
    games = {{"a classic game", "reach classic"}};
    const auto journey = JourneyState::GetJourneyDataModel();
    ASSERT_TRUE(journey);
    for (const Mechanic* mechanic : AllMechanics()) {
      const auto holds = [&](const LevelDataModel& level) {
        if (!level.startingGridData) return false;
        for (const std::string& cell : level.startingGridData->grid)
          for (const std::string& code : Split(cell, "|"))
            for (const CellCode& codec : mechanic->cellCodes)
              if (!code.empty() && std::tolower(code.front()) == codec.letter) return true;
        return false;
      };
      const auto level =
          std::ranges::find_if(journey->levels, [&](const auto& level) { return level && holds(*level); });
      const std::string name = EnumName(mechanic->layer);
      ASSERT_NE(level, journey->levels.end()) << "no level of the journey holds " << name;
      const auto index = level - journey->levels.begin();
      games.push_back({fmt::format("the {} level ({})", name, index), fmt::format("reach journey {}", index)});
      if (games.size() == 2) games.push_back({fmt::format("the {} level with a hint", name), "reach journey", true});
    }
    games.push_back({"the classic game again", "reach classic"});
  }

  // What each game leaves as it ends: the engine's streak, which the game after must start without, and the player's
  // league row, which it must start with as the data keep it.
  struct Left {
    Json streak, row;
  };
  std::vector<Left> ends;

  fs::path Kept(std::size_t game) const { return temp.path / fmt::format("before-{}", game); }
  // The same draws from here on in either run.
  Snapshot Enter(std::size_t game) {
    Random::Seed(36 + game);
    Run(games[game].enter);
    return Snapshot(leagues);
  }
  // Plays on a while, with a power-up where there is one to use, then a move at a time until the last clears lines in
  // a streak, and leaves for the lobby, which keeps the game.
  void PlayAndLeave() {
    Run("play 12");
    if (game->CanTap("powerup-shuffle")) shuffles += game->Execute("use powerup-shuffle")["result"] == "used";
    Run("play 4");
    for (int move = 0; move < 16 && Streak() == 0 && game->Execute("play 1")["moves"].As<int>() == 1; ++move) {
    }
    Leave();
  }
  static int Streak() { return IGameplayCompatibility::Instance()->GetSave().StreakCount; }
  void Leave() {
    const Snapshot end(leagues);
    ends.push_back({end["Engine.streak"], end["game.league"]["mine"]});
    Run("reach lobby");
  }
  // Idles while a power-up's hint shows and runs out unused, which the hints' counters keep for the games after, and
  // leaves for the lobby.
  void IdleThroughAHintAndLeave() {
    const int unused = HintCounters()[1].As<int>();
    for (int step = 0; step < 20 && !Hinting(); ++step) game->Execute("wait 0.5");
    const bool shown = Hinting();
    for (int step = 0; step < 20 && Hinting(); ++step) game->Execute("wait 0.5");
    hintsRunOut += shown && !Hinting() && HintCounters()[1].As<int>() == unused + 1;
    Leave();
  }
  bool Hinting() const {
    const Json powerups = game->State()["powerups"];
    if (powerups.IsObject())
      for (const auto& [id, powerup] : powerups.Entries())
        if (powerup["hinting"].As<bool>()) return true;
    return false;
  }

  int shuffles = 0, hintsRunOut = 0;
};

TEST_P(FreshGamesFlow, EachGameStartsAsAFreshStartOnTheSameDataDoes) {
  tutorialDone = false;
  Start();
  ASSERT_TRUE(Await([] { return GameStates::Get().GameMode() == GameModes::Tutorial && IsAwaitingMove(); }));
  Run("play 2");
  Run("reach lobby");
  ChooseGames();
  if (HasFatalFailure()) return;

  std::vector<Snapshot> played;
  int leagueGames = 0, streaksLeft = 0, banked = 0;
  for (std::size_t index = 0; index < games.size(); ++index) {
    // The hint counters are the run's: they go on from game to game, and a later start has them only from a saved
    // level in play, so they are left out of the fresh start's comparison.
    const Json left = HintCounters();
    // The data as they are now, with the writes under way landed.
    if (games[index].idles) SaveALostJourneyGame();
    Files::Exists(options.dataDirectory);
    fs::copy(options.dataDirectory, Kept(index), fs::copy_options::recursive);
    played.push_back(Enter(index));
    EXPECT_EQ(played.back().Take(kHintCounters).Dump(), left.Dump())
        << games[index].name << " starts without the run's hint counters";
    const Json state = game->State();
    EXPECT_EQ(state["engine"].As<std::string>(), GetParam() ? "layered" : "classic") << games[index].name;
    leagueGames += state["league"]["started"].Or(false);
    games[index].idles ? IdleThroughAHintAndLeave() : PlayAndLeave();
    // Left for the next game, so that its start is shown to differ from what the game before left: lines cleared in a
    // streak, which a fresh start has none of, and league points banked in this game.
    if (index + 1 < games.size()) {
      streaksLeft += ends.back().streak[0].As<int>() > 0;
      banked += ends.back().row["score"].Or(0) > played.back()["game.league"]["mine"]["score"].Or(0);
    }
  }
  Quit();
  EXPECT_GT(shuffles, 0);
  EXPECT_GT(streaksLeft, 0) << "no game left lines cleared in a streak before another began";
  EXPECT_EQ(hintsRunOut, 1) << "the idle game showed no hint that ran out";
  if (GetParam()) {
    EXPECT_GT(leagueGames, 0) << "no game was played in a running league";
    EXPECT_GT(banked, 0) << "no game banked league points before another began";
  }

  tutorialDone = true;
  for (std::size_t index = 0; index < games.size(); ++index) {
    fs::remove_all(options.dataDirectory);
    fs::copy(Kept(index), options.dataDirectory, fs::copy_options::recursive);
    StartToTheLobby();
    Snapshot fresh = Enter(index);
    fresh.Take(kHintCounters);
    EXPECT_GT(fresh.Size(), 150u);
    if (index == 0)
      // The first game after the tutorial goes on from the tutorial's points.
      for (const char* score : {"game.score", "ScoreState.CurrentScore", "Engine.score"}) {
        EXPECT_GT(played[index].Take(score).As<int>(), 0);
        EXPECT_EQ(fresh.Take(score).As<int>(), 0);
      }
    const std::string diff = played[index].Diff(fresh);
    EXPECT_TRUE(diff.empty()) << games[index].name
                              << (index ? " after " + games[index - 1].name : " after the tutorial")
                              << " starts with what a game before left:\n"
                              << diff;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, FreshGamesFlow, testing::Bool(),
                         [](const auto& info) { return info.param ? "LayeredInALeague" : "Classic"; });

}  // namespace
}  // namespace Testing

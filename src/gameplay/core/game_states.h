// The state of the game being played. Its values are grouped by what resets them: the start and end of a game, the
// choosing of each bank, both, or nothing.
// It offers the analytics the difficulty adjustment's label (DdaDifficulty); no event of this game carries it yet.
#pragma once

#include "prelude.h"
#include "shared/data/difficulty.h"
#include "shared/data/shape.h"
#include "shared/shell/debug_config.h"

namespace Kestrel {

enum class GameStartTypes { New, Continue, Restart };
ENUM_NAMES(GameStartTypes, New, Continue, Restart)
enum class ConfigLoadedTypes { None, Resources, GameServer, PersistentFiles };
ENUM_NAMES(ConfigLoadedTypes, None, Resources, GameServer, PersistentFiles)

// A value whose changes appear in the game-state trace.
template <class T>
class Traced {
 public:
  explicit Traced(const char* name, T value = {}) : name_(name), value_(std::move(value)) {}
  Traced(const Traced&) = default;

  Traced& operator=(const Traced& other) { return *this = other.value_; }
  Traced& operator=(T value) {
    if (value != value_ && DebugState::IsTracing())
      DebugState::LogGameState("[GameState] Change {} field from {} to {}", name_, Text(value_), Text(value));
    value_ = std::move(value);
    return *this;
  }
  operator const T&() const { return value_; }
  const T& operator*() const { return value_; }

 private:
  static std::string Text(const T& value) {
    if constexpr (std::is_arithmetic_v<T>)
      return ToText(value);
    else if constexpr (requires { value->ToString(); })
      return value ? value->ToString() : "null";
    else
      return fmt::format("{}", value);
  }

  const char* name_;
  T value_;
};

struct ValuesResetByGame {
  // Unset until the first move.
  std::optional<DateTime> StartedAt;
  std::optional<DateTime> GameEndedDt;
  int BankRefreshCount = 0, BankSeqIdx = 0, Rounds = 0, ShapesPlaced = 0;
  int MovesContributingToStreakCount = 0, LineClearsLastMove = 0;
  // A slot is empty once its shape is placed.
  std::vector<std::shared_ptr<ShapeDTO>> ShapesInBank;
  // The shapes of every bank so far, with an empty text for an empty slot.
  std::vector<std::vector<std::string>> ShapeBankHistory;
  bool DidUseDebug = false, DidUseDebugGen = false;
  int LeaderboardCollectedTiles = 0;
  OrderedMap<std::string, int> CollectedTilesByColor;
  float MultiplierCellChance = 0;
  int MultiplierCells = 0;
  int CurrentColourOverrideIdx = 0;
  // What the last choice of a bank left, which a continued game reads until it deals one of its own: the level's
  // difficulty settings, the last comparison of the player with the level's expected attempts and what it gave.
  Traced<std::shared_ptr<Kestrel::InvHandDdaConfig>> InvHandDdaConfig{"InvHandDdaConfig"};
  Traced<float> DdaDelta{"DdaDelta"}, DdaDeltaAbs{"DdaDeltaAbs"};
  float TerminatorDdaMultiplierRuntime = 0, DdaPerfectFitMultiplierRuntime = 0;
  BoardStartingPositions BoardStartingPosition = BoardStartingPositions::TopLeft;
  RngStrategies RngStrategy = RngStrategies::Random;
  float PerfectFitCurveRawVal = 0, SeenBeforeRotatedCurve = 0, CurrentWeightedRnG = 0;
  int GetSequentialShapesQryLoopCount = 0;
};

struct ValuesResetByBank {
  int SeqCompfitIterations = 0;
  float PerfectFitRnGVal = 0;
  Traced<bool> CanPerfectFit{"CanPerfectFit"};
  bool SequentialTerminator = false;
  Traced<float> TerminatorDdaMultiplierConfig{"TerminatorDdaMultiplierConfig", 1};
  Traced<float> PerfectFitDdaMultiplierConfig{"PerfectFitDdaMultiplierConfig", 1};
  Traced<float> HorizontalClearCurveVal{"HorizontalClearCurveVal"}, VerticalClearCurveVal{"VerticalClearCurveVal"};
  float HorizontalClearRnGVal = 0, VerticalClearRnGVal = 0;
  bool ShouldPreferHorizontalClears = false, ShouldPreferVerticalClears = false;
};

struct ValuesResetByGameAndBank {
  int MaxBrc = 0;
  std::vector<std::shared_ptr<ShapeData>> SelectedShapesThisRound, TerminatorShapes;
  float SlotsOpen = 0, SlotsUsed = 0;
  float BoardEmptinessVal = 0, BoardEmptinessValMod = 0, EmptyBoardCurveVal = 0;

  Traced<float> PerfectFitCurveVal{"PerfectFitCurveVal"}, MinimumPerfectFitPercentage{"MinimumPerfectFitPercentage"};
  float MinimumCellsFilledPercentage = 0;
  bool PerfectFitWeightedRandomness = false, PerfectFitIgnoreSameCellsCalculations = false;
  float PerfectFitModValue = 0, PerfectFitComplexShapeBonus = 0, PerfectFit100PercentBonus = 0;

  float SeenBeforeModValue = 0, SeenBeforeRotModValue = 0, SeenBeforeExactCurve = 0;
  int ClearSeenBeforeModValueAfterBanks = 0, ClearSeenBeforeRotModValueAfterBanks = 0;
  Traced<float> BigShapeMultiplier{"BigShapeMultiplier"}, BigShapeCurveVal{"BigShapeCurveVal"};
  Traced<float> ComplexShapeMultiplier{"ComplexShapeMultiplier"}, ComplexShapeCurveVal{"ComplexShapeCurveVal"};
  float InBankModValue = 0, AlreadyInBankCurve = 0, CanBePlacedCurveVal = 0;
  float TotalWeight = 0;
  int MaxBlockCount = 0, CherryPickingOnlyFromTop = 0;

  int TerminatorShapesThisRound = 0;
  float TerminatorModValue = 0;
  Traced<float> TerminatorCurveVal{"TerminatorCurveVal"}, ComplementaryFitCurveVal{"ComplementaryFitCurveVal"};
  Traced<float> TerminatorDdaMultiplierResult{"TerminatorDdaMultiplierResult"};
  Traced<float> DdaPerfectFitMultiplierResult{"DdaPerfectFitMultiplierResult"};

  std::string FunctionUsedThisRound;
  bool IsSelectingShapes = false;
};

class GameStates : public StaticState<GameStates>,
                   public ValuesResetByGame,
                   public ValuesResetByBank,
                   public ValuesResetByGameAndBank {
 public:
  static constexpr int ConstantTotalSlots = 64, ConstantMaxShapesInBank = 3, Rows = 8, Cols = 8;

  GameStates() { ShapesInBank.resize(ConstantMaxShapesInBank); }

  GameModes GameMode() const { return gameMode_; }
  GameModes PreviousGameMode() const { return previousGameMode_; }
  // Also chooses the mode's difficulty configuration and starts new statistics, even when the mode stays the same.
  void SetGameMode(GameModes mode);
  void SetPreviousGameMode(GameModes mode) { previousGameMode_ = mode; }
  bool IsFirstGame() const;
  // The time at which the difficulty curves are read. It may pass 1.
  float BrcNorm() const { return MaxBrc < 1 ? 0 : static_cast<float>(BankRefreshCount) / static_cast<float>(MaxBrc); }
  bool IsDdaHarder() const { return DdaDelta <= 0; }
  std::string DdaDifficulty() const { return IsDdaHarder() ? "Harder" : "Easier"; }

  // These two also return OverrideStates to its defaults.
  void ResetBeforeGame();
  void ResetAfterGame();
  void ResetBeforeRound();

  GameStartTypes GameStartType = GameStartTypes::New;
  int ShapesPlacedThisSession = 0;  // Since the game scene opened.
  int CurrentPlaySessionCount = 0;

  Traced<std::string> InvHandConfigCdnUrl{"InvHandConfigCdnUrl"};
  Traced<std::string> InvHandVersion{"InvHandVersion"}, InhHandLoadedFrom{"InhHandLoadedFrom"};
  ConfigLoadedTypes InvHandLoadingMechanic = ConfigLoadedTypes::Resources, GsLoadedType = ConfigLoadedTypes::Resources;

  float AvgShapeScore = 0;
  bool IsUsingStartingShapes = false, IsSelectingShapesSimClears = false;

 private:
  void ResetAll();

  Traced<GameModes> gameMode_{"GameMode"}, previousGameMode_{"PreviousGameMode"};
};

struct ReviveState : StaticState<ReviveState> {
  void ResetBeforeGame() { *this = {}; }
  void ResetAfterGame() { *this = {}; }

  int ReviveCount = 0;
  bool DidRevive = false;
  bool GenerateReviveGameStartEvent = false;  // The next move reports a game start of the type "revive".
};

struct ReviveConfig;

// The revive offer's settings for the mode: classic's, or the journey's for every other mode.
struct GetReviveConfigQry {
  static ReviveConfig Execute(GameModes mode);
};

// Temporary overrides of shape selection, set by a revive or a power-up.
struct OverrideStates : StaticState<OverrideStates> {
  bool CanGenerateTerminators = true;
  int TerminatorBlockerStartedAtBrc = 0, TerminatorBlockerClearingIn = 0;
  bool ForcePerfectFit = false;
  int ForcePerfectFitClearingIn = 0, ForcedPerfectFitAmount = 0;
  bool ForceComplimentaryFit = false;
  int ForcedComplimentaryFitAmount = 0;
};

struct GameHelpers {
  static bool IsAvailableInCurrentGameMode(GameModes modes, JourneyGoalType goals);
  // Whether one of the level's enabled goals is of these kinds.
  static bool HandleMultiGoals(JourneyGoalType goals);
};

}  // namespace Kestrel

// What steers shape selection (the "invisible hand"), and the records of the difficulty adjustment ("DDA") that scales
// it for each player. The curves run over the bank-refresh count divided by `maxBrc`, which may pass 1.
// It offers each record's JSON form (its Members); this game builds the invisible hand's configuration and its
// overrides in code, and no program of this game reads or writes them.
#pragma once

#include "engine/anim/curve.h"
#include "prelude.h"
#include "shared/data/shape.h"

namespace Kestrel {

enum class RngStrategies { Random, WeightedRandom, WeightedRandomWithCherryPicking };
ENUM_NAMES(RngStrategies, Random, WeightedRandom, WeightedRandomWithCherryPicking)

enum class BoardStartingPositions { TopLeft, MostPopulated, LeastPopulated, TopRight, BottomLeft, BottomRight };
ENUM_NAMES(BoardStartingPositions, TopLeft, MostPopulated, LeastPopulated, TopRight, BottomLeft, BottomRight)

// A configuration file is applied by Reset and then OverwriteFromJson with JsonFlags::Fields, so what it leaves out
// keeps its value.
struct InvisibleHandConfigData {
  std::string version;
  int maxBrc = 25;
  float brcValueOnClear = 0.5f;  // The fraction of the count that a revive keeps.
  bool clearBankRefreshCountOnRevive = true;

  int emptyBoardMod = 100;
  Curve emptyBoardCurve;
  float inBankModValue = 100;
  Curve alreadyInBankCurve;
  float canBePlacedMod = 1000;
  Curve canBePlacedCurve;
  float bigShapeMultiplier = 1;  // For each block.
  Curve bigShapeCurve;
  float complexShapeMultiplier = 1;  // For each edge.
  Curve complexShapeCurve;
  int mercyMod = 10000;

  int terminatorMod = 1000;
  bool sequentialTerminator = false;
  Curve terminatorCurve;
  float terminatorDdaMultiplier = 1;

  Curve complementaryFitCurve;
  BoardStartingPositions boardStartingPosition = BoardStartingPositions::TopLeft;

  float perfectFitModValue = 1000, perfectFitComplexShapeBonus = 0, perfectFit100PercentBonus = 0;
  float minimumPerfectFitPercentage = 0.8f, minimumCellsFilledPercentage = 0.5f;
  bool perfectFitWeightedRandomness = false, perfectFitIgnoreSameCellsCalculations = false;
  Curve perfectFitCurve;
  float perfectFitDdaMultiplier = 1;

  float seenBeforeModValue = 1, seenBeforeRotModValue = 1;
  int clearSeenBeforeModValueAfterBanks = 3, clearSeenBeforeRotModValueAfterBanks = 3;
  Curve seenBeforeExactCurve, seenBeforeRotatedCurve;

  RngStrategies rngStrategy = RngStrategies::WeightedRandom;
  int cherryPickRange = 20;      // The percentage of the ranked shapes that are drawn from.
  std::vector<ShapeDTO> shapes;  // Overrides for the catalogue.
  Curve horizontalLineClearCurve, verticalLineClearCurve;

  // Clears what must not carry over from one configuration to the next.
  void Reset();
  void Members(JsonMembers& m);
};

// A configuration file exactly as it is written.
struct InvisibleHandConfig {
  struct Shape {
    int instanceID = 0;

    void Members(JsonMembers& m);
  };
  struct CurvePoint {
    int SerializedVersion = 0;
    float Time = 0, Value = 0, InSlope = 0, OutSlope = 0;
    int TangentMode = 0, WeightedMode = 0;
    double InWeight = 0, OutWeight = 0;

    void Members(JsonMembers& m);
  };
  struct Curve {
    int SerializedVersion = 0;
    std::vector<CurvePoint> CurvePoints;
    int PreInfinity = 0, PostInfinity = 0, RotationOrder = 0;

    void Members(JsonMembers& m);
  };

  std::string Version;
  bool ClearBandRefreshCountOnRevive = false;
  int GenerateUnplacableShapesWhenBrcIsAbove = 0, EmptyBoardMod = 0, MercyMod = 0, TerminatorMod = 0, MaxBrc = 0;
  float BrcValueOnClear = 0, CanBePlacedMod = 0, BigShapeMultiplier = 0, InBankModValue = 0, PerfectFitModValue = 0;
  float SeenBeforeModValue = 0, SeenBeforeModValye = 0;
  std::vector<Shape> OnReviveOnlyGenTheseShapes;
  int RngStrategy = 0, CherryPickRange = 0;
  std::optional<Curve> EmptyBoardCurve, TerminatorCurve, BigShapeCurve, ComplexShapeCurve, SeenBeforeExactCurve,
      PerfectFitCurve, ComplimentaryFitCurve, SeenBeforeRotatedCurve, AlreadyInBankCurve, CanBePlacedCurve;

  void Members(JsonMembers& m);
};

struct InvisibleHandConfigItemOverride {
  float chance = 0;
  std::string url;

  void Members(JsonMembers& m);
};

struct InvHandDdaConfig {
  float currentLevelWeight = 0, reviveWeight = 0;
  float modifierForHarderTerminator = 0, modifierForEasierTerminator = 0, modifierForAbsoluteDeltaAdjustment = 0;
  float minTerminatorMultiplier = 0, maxTerminatorMultiplier = 0;
  int numberOfPreviousGames = 0;
  float modifierForEasierPerfectFit = 0, modifierForHarderPerfectFit = 0;
  float minPerfectFitMultiplier = 0, maxPerfectFitMultiplier = 0;

  bool IsEmpty() const;
  std::string ToString() const;
  void Members(JsonMembers& m);
};

// The same values under the game server's names.
struct InvHandDdaConfigGameServer : InvHandDdaConfig {
  InvHandDdaConfig ToLocalConfig() const { return *this; }
  void Members(JsonMembers& m);
};

struct InvHandDdaLevelStat {
  int journeyId = -1, levelIdx = -1, sagaLevelIdx = -1, sagaSeqIdx = -1;
  std::string levelId;
  int attempts = 0, revives = 0;
  float weightedAttempts = 0;  // Never stored.

  void Members(JsonMembers& m);
};

struct InvHandDdaStats {
  int currentIdx = 0;
  std::optional<InvHandDdaLevelStat> currentLevelStats;
  std::vector<std::optional<InvHandDdaLevelStat>> levelStats;

  void Members(JsonMembers& m);
};

struct InvHandDdaClassicConfigRangeDataModel {
  float min = 0, max = 0;

  void Members(JsonMembers& m);
};

struct InvHandDdaClassicConfigItemDataModel {
  std::string name, url;
  InvHandDdaClassicConfigRangeDataModel range;

  void Members(JsonMembers& m);
};

struct InvHandDdaClassicConfigDataModel {
  bool enabled = false;
  int trackLastAttemptsCount = 0, numberOfClassicGamesBeforeActivation = 0;
  std::string calculateStrategy;
  std::vector<InvHandDdaClassicConfigItemDataModel> configRanges;

  void Members(JsonMembers& m);
};

// How many attempts the levels of a range should take.
struct ExpectedAttemptsDataModel {
  int MinLevel = 0;
  std::optional<int> MaxLevel;
  float Value = 0;

  std::string ToString() const;
  void Members(JsonMembers& m);
};

struct JourneyDifficultyTagConfigContainer {
  std::string name;
  DifficultyRatings difficulty = DifficultyRatings::None;
  bool enabled = false;

  void Members(JsonMembers& m);
};

struct JourneyDifficultyTagConfigDataModel {
  bool enabled = false;
  std::vector<JourneyDifficultyTagConfigContainer> difficultyTags;

  void Members(JsonMembers& m);
};

}  // namespace Kestrel

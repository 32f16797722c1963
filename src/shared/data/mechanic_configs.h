// The settings of the board mechanics and of the bank's colours, as the mechanics file, a journey or a level gives
// them.
#pragma once

#include "engine/anim/curve.h"
#include "prelude.h"

namespace Kestrel {

// Certain at first, and falling smoothly to never.
inline std::vector<Curve> FallingProbabilities() { return {Curve::Smooth(1, 0)}; }

struct MultiplierConfig {
  bool enabled = false;
  int maxMultiplierCellsOnBoard = 0;
  // Starts without a curve, unlike the box, butterfly, flower and apple settings, which start with
  // a falling one.
  std::optional<Curve> probability;

  void Members(JsonMembers& m);
};

// The name is data that tells the entries of a list apart. Gems and apples share this record under
// two type names.
struct BoxOnGemProbabilityDataModel {
  std::string name;
  float value = 0;

  void Members(JsonMembers& m);
};
using BoxOnAppleProbabilityDataModel = BoxOnGemProbabilityDataModel;

// Off when made, though its limit and chances are already filled in. Boxes on apples have a switch
// of their own.
struct BoxMechanicDataModel {
  bool enabled = false, boxOnAppleConfigEnabled = false;
  int maxBoxesOnScreen = 10;
  std::vector<Curve> probabilities = FallingProbabilities();
  std::vector<BoxOnGemProbabilityDataModel> boxOnGemProbabilities{
      {"probability1Gem", 0.3f}, {"probability2Gem", 0.3f}, {"probability3Gem", 0.3f}};
  std::vector<BoxOnAppleProbabilityDataModel> boxOnAppleProbabilities{
      {"probability1Apple", 0.3f}, {"probability2Apple", 0.3f}, {"probability3Apple", 0.3f}};
  float probability1Layer = 0.3f, probability2Layer = 0.3f;

  void Members(JsonMembers& m);
};

// Has no switch of its own, unlike its neighbours; a journey without these settings has a null
// MechanicConfigs::butterflyConfig.
struct ButterflyMechanicDataModel {
  int butterflyMoveDelayInMoves = 5, butterflyMoveDelayInBanks = -1, maxButterfliesOnScreen = 8;
  std::vector<Curve> probabilities = FallingProbabilities();
  bool noMoreButterfliesThanGoal = true;
  int butterflySpeed = 600;
  float flightScale = 1.75f, flyToHudSpeed = 1200, moveToHudScale = 1.85f;

  void Members(JsonMembers& m);
};

// On when made, with a radius, a limit and a curve already set.
struct FlowerConfigDataModel {
  bool enabled = true;
  int vineSpawnRadius = 2, maxOnScreen = 10;
  std::vector<Curve> vineSpawnProbabilities = FallingProbabilities();

  void Members(JsonMembers& m);
};

struct AppleCrateSpawningConfigDataModel {
  bool enabled = true;
  int minimumApplesToSpawn = 1, appleSpawnRadius = 5, maxOnScreen = 15;
  float delayBeforeBoardEvaluation = 0, delayBetweenBoardEvaluations = 0.5f;
  bool applesSpawnInBank = false;
  std::vector<Curve> appleSpawnProbabilities = FallingProbabilities();

  void Members(JsonMembers& m);
};

struct JourneyAppleSpawningDataModel {
  bool enabled = true;
  int maxOnScreen = 10;
  std::vector<Curve> probabilities = FallingProbabilities();

  void Members(JsonMembers& m);
};

// Switching this on does not supply a curve: the list starts empty, unlike that of the apples
// above.
struct JourneyGemSpawningDataModel {
  bool enabled = false;
  std::vector<Curve> probabilities;

  void Members(JsonMembers& m);
};

// Like the gem settings, off and without a curve when made.
struct BankColourJourneyConfigDataModel {
  bool enabled = false, coloursReturnAfterColourCurtainsCleared = false;
  std::vector<Curve> probabilities;

  void Members(JsonMembers& m);
};

// The settings that a journey may override, each one whole. Null where the file has none.
struct MechanicConfigs {
  // In a level the field of this name is an X2JourneyLevelDataModel, which holds just a switch.
  // Copying MechanicConfigs copies pointers, so the copies share their settings objects.
  std::shared_ptr<MultiplierConfig> x2Config;
  std::shared_ptr<ButterflyMechanicDataModel> butterflyConfig;
  std::shared_ptr<BoxMechanicDataModel> boxMechanicConfig;
  std::shared_ptr<JourneyGemSpawningDataModel> gemSpawningConfig;
  std::shared_ptr<FlowerConfigDataModel> flowerConfig;
  std::shared_ptr<JourneyAppleSpawningDataModel> appleSpawningConfig;
  std::shared_ptr<AppleCrateSpawningConfigDataModel> appleCrateSpawningConfig;
  std::shared_ptr<BankColourJourneyConfigDataModel> colourConfig;

  void Members(JsonMembers& m);
};

struct GSCurtainInteractionConfigDTO {
  bool enabled = false;
  std::string mechanic;

  void Members(JsonMembers& m);
};

struct GSMechanicsConfigDTO {
  bool curtainsBlockLineClears = true;
  std::vector<GSCurtainInteractionConfigDTO> curtainInteractionConfigs;

  void Members(JsonMembers& m);
};

// A level holds this as an optional, so absent, off and on are three separate states.
struct X2JourneyLevelDataModel {
  bool enabled = false;

  void Members(JsonMembers& m);
};

// A level record without box settings gets this default, so its boxesSpawnInBank is true.
struct BoxJourneyLevelDataModel {
  bool boxesSpawnInBank = true;

  void Members(JsonMembers& m);
};

// Where a level stands in its cycle of bank colours.
struct ColourConfigDto {
  std::vector<std::string> colours;
  std::vector<int> bankColourOverrides;  // The colour values of the current bank's shapes.
  // Starts at 0 while combinations starts empty, so the list needs a test before the index is used
  // on it.
  int combinationIdx = 0;
  std::vector<std::vector<std::string>> combinations;

  void Members(JsonMembers& m);
};

struct BankColourLevelConfigDataModel {
  bool enabled = false, setStartingGridToBankColor = false;
  int numberOfColours = 0;
  std::vector<std::string> colours;
  // The settings around this pointer are shared between a file's level and the level made from it,
  // so state put here through one shows in the other.
  std::shared_ptr<ColourConfigDto> colourConfig;  // Never in JSON.

  void Members(JsonMembers& m);
};

// Ties the state of a colour cycle to its level, which the state itself does not name.
struct BankColourConfigDto {
  int journeyId = 0, journeyLevelIdx = 0;
  std::shared_ptr<ColourConfigDto> colourConfig;

  void Members(JsonMembers& m);
};

}  // namespace Kestrel

// The enumerations of the game's data. Their numbers are stored in files and sent by servers.
#pragma once

#include "prelude.h"

namespace Kestrel {

enum class GameModes { None = 0, Classic = 2, Journey = 4, Daily = 8, Tutorial = 16, Puzzle = 32 };
ENUM_NAMES(GameModes, None, Classic, Journey, Daily, Tutorial, Puzzle)
ENUM_FLAGS(GameModes)

enum class JourneyGoalType {
  None = 0,
  Score = 2,
  Gems = 4,
  Balloons = 8,
  Fireworks = 16,
  Butterflies = 32,
  Boxes = 64,
  Flowers = 128,
  Apple = 256,
  Curtain = 512,
};
ENUM_NAMES(JourneyGoalType, None, Score, Gems, Balloons, Fireworks, Butterflies, Boxes, Flowers, Apple, Curtain)
ENUM_FLAGS(JourneyGoalType)

enum class DifficultyRatings { None, SuperEasy, Easy, Medium, Hard, SuperHard };
ENUM_NAMES(DifficultyRatings, None, SuperEasy, Easy, Medium, Hard, SuperHard)

enum class JourneyTypes { None = 0, Activation = 2 };
ENUM_NAMES(JourneyTypes, None, Activation)

enum class AssetLoadTypes {
  None = -1,
  Memory,
  Resources,
  Cache,
  PersistentData,
  BackendApi,
  ShippedAssets,
  PreviousOfflineFile,
  BackendApiOverride,
};
ENUM_NAMES(AssetLoadTypes, None, Memory, Resources, Cache, PersistentData, BackendApi, ShippedAssets,
           PreviousOfflineFile, BackendApiOverride)

enum class ShapeColor {
  None = std::numeric_limits<int>::min(),
  Open = 0,
  Blue,
  Green,
  Violet,
  Yellow,
  Orange,
  Indigo,
  Red,
  Gold,
  RedBalloon,
  GreenBalloon,
  BlueBalloon,
  OrangeBalloon,
  Total,  // The count, not a colour.
};
ENUM_NAMES(ShapeColor, None, Open, Blue, Green, Violet, Yellow, Orange, Indigo, Red, Gold, RedBalloon, GreenBalloon,
           BlueBalloon, OrangeBalloon, Total)

// Why a shape is in a bank.
enum class ShapeTypes {
  None,
  Normal,
  Terminator,
  Unplaceable,
  PerfectFit,
  ComplementaryFit,
  Saved,
  Revived,
  WeightedRandom,
  HorizontalClear,
  VerticalClear,
  Powerup,
};
ENUM_NAMES(ShapeTypes, None, Normal, Terminator, Unplaceable, PerfectFit, ComplementaryFit, Saved, Revived,
           WeightedRandom, HorizontalClear, VerticalClear, Powerup)

// Names a layer of the board, and the kind of a mechanic's value.
enum class MechanicBlockTypes {
  None,
  Normal,
  Gem,
  Balloon,
  Firework,
  Multiplier,
  Box,
  Butterfly,
  Vine,
  Flower,
  Apple,
  Curtain,
  AppleCrate,
};
ENUM_NAMES(MechanicBlockTypes, None, Normal, Gem, Balloon, Firework, Multiplier, Box, Butterfly, Vine, Flower, Apple,
           Curtain, AppleCrate)

enum class ScoreTypes { None, Daily, Weekly, Monthly, Yearly, BestEver };
ENUM_NAMES(ScoreTypes, None, Daily, Weekly, Monthly, Yearly, BestEver)

// The flags that the texts name, by exact name or by number; nothing for an empty list.
template <FlagEnum E>
std::optional<E> ConvertStringsToEnum(const std::vector<std::string>& names) {
  std::optional<E> flags;
  for (const std::string& name : names) {
    const std::optional<E> flag = ParseEnum<E>(name);
    if (!flag) throw std::invalid_argument(fmt::format("Invalid {}: {}", EnumTableOf(E()).typeName, name));
    flags = flags.value_or(E()) | *flag;
  }
  return flags;
}

}  // namespace Kestrel

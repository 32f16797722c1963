/*
 * Prints small boards with DebugGrid and compares the text line by line. Within a row the layers
 * stand one under another, the last one first, and all columns share one width, which depends on
 * the mechanics present.
 */
#include "gameplay/classic/debug_grid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Kestrel;
using enum MechanicBlockTypes;

// The text starts out non-empty to show that GetGridString appends to what it is given.
std::vector<std::string> Lines(const MechanicMap<std::vector<int>>& layers) {
  std::string text = "kept ";
  DebugGrid::GetGridString(CellValueIterator(layers, 8, 8), text);
  return Split(text, "\n");
}

TEST(DebugGridTest, DrawsEachRowsLayersLastFirstInColumnsOfOneWidth) {
  std::vector<int> base(64), gems(64);
  base[0] = 1;
  base[9] = 3999;
  gems[0] = 25;
  gems[63] = -7;
  const auto lines = Lines({{None, base}, {Gem, gems}});
  // Three lines at the top, then two layers and a rule for each of the 8 rows, and the empty piece
  // after the last newline: 28 in all.
  ASSERT_EQ(lines.size(), 3u + 8 * 3 + 1);
  EXPECT_EQ(lines[0], "kept ");
  EXPECT_EQ(lines[1], "    [   0|   1|   2|   3|   4|   5|   6|   7]");
  EXPECT_EQ(lines[2], "    |----|----|----|----|----|----|----|----|");
  EXPECT_EQ(lines[3], "[ 0]|25  |    |    |    |    |    |    |    | [1] Gem");
  EXPECT_EQ(lines[4], "    |1   |    |    |    |    |    |    |    | [1] Simple");
  EXPECT_EQ(lines[5], lines[2]);
  EXPECT_EQ(lines[7], "    |    |3999|    |    |    |    |    |    | [1] Simple");
  EXPECT_EQ(lines[24], "[ 7]|    |    |    |    |    |    |    |-7  | [1] Gem");
  EXPECT_EQ(lines[26], lines[2]);
  EXPECT_EQ(lines[27], "");
}

TEST(DebugGridTest, CurtainsAndCratesWidenEveryColumnToTen) {
  for (MechanicBlockTypes wide : {Curtain, AppleCrate}) {
    std::vector<int> values(64);
    values[1] = 2147483647;
    const auto lines = Lines({{None, std::vector<int>(64)}, {wide, values}});
    EXPECT_THAT(lines[1], testing::StartsWith("          [         0|         1|"));
    EXPECT_THAT(lines[3], testing::StartsWith("[       0]|          |2147483647|          |"));
  }
  EXPECT_EQ(DebugGrid::CountDigits(0), 1);
  // The sign is not counted, and the smallest int has no positive counterpart to count instead.
  EXPECT_EQ(DebugGrid::CountDigits(-2147483647 - 1), 10);
}

}  // namespace
}  // namespace Testing

/*
 * Checks the JSON form of layered messages: each is written as an object of its fields plus a
 * number under "t", and the reader uses that number to choose which message to build. One message
 * with arrays goes the whole way, from arena to text to a new message, to show which of its
 * contents survive.
 */
#include "gameplay/logic/layered/messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Layered;

std::string Text(const Message& message) { return WriteMessage(message).Dump(); }

TEST(MessagesTest, AreWrittenWithTheirIndexAndReadBack) {
  EXPECT_EQ(Text(Messages::FlyTileToTarget{TileId{42}, CellPosition{17}}), R"({"TileId":42,"TargetCell":17,"t":7})");
  EXPECT_EQ(Text(Messages::RemoveFigure{FigureId{3}}), R"({"FigureId":3,"t":13})");
  EXPECT_EQ(Text(Messages::EndSequence{}), R"({"ExitTime":0.0,"SequenceTag":null,"t":2})");
  EXPECT_THAT(Text(Messages::CreateTile{}), testing::HasSubstr(R"("OriginTile":null)"));

  ArrayArena arena;
  const Messages::AbsorbTiles absorb{
      .MainAbsorberTileId = TileId{5},
      .TilesToAbsorb = arena.RentFor(std::vector<TileToAbsorb>{{CellPosition{1}, TileVariant{2}}, {CellPosition{3}}}),
      .RelatedAbsorberIds = arena.RentFor(std::vector{TileId{6}, TileId{7}}),
  };
  const std::string text = Text(absorb);
  // The second tile gives no variant, so its Item2 is written as 0 rather than left out.
  EXPECT_THAT(text, testing::HasSubstr(R"("TilesToAbsorb":[{"Item1":1,"Item2":2},{"Item1":3,"Item2":0}])"));
  EXPECT_THAT(text, testing::HasSubstr(R"("RelatedAbsorberIds":{"Length":2})"));

  const auto back = ReadMessage(Json::Parse(text));
  ASSERT_TRUE(back && std::holds_alternative<Messages::AbsorbTiles>(*back));
  const auto& read = std::get<Messages::AbsorbTiles>(*back);
  EXPECT_EQ(read.MainAbsorberTileId, TileId{5});
  EXPECT_THAT(read.TilesToAbsorb.GetSpan(), testing::ElementsAreArray(absorb.TilesToAbsorb.GetSpan()));
  EXPECT_EQ(read.RelatedAbsorberIds.Length(), 0);  // Written without its items.

  // The number 18, a negative number and a missing "t" each give an empty result, not an
  // exception.
  for (const char* unknown : {R"({"t":18})", R"({"t":-1})", R"({"TileId":1})"})
    EXPECT_FALSE(ReadMessage(Json::Parse(unknown))) << unknown;
}

}  // namespace
}  // namespace Testing

// The picture puzzles without a network, on the shipped puzzles. Once a run online has cached their bundles, an offline
// run opens the collection and a puzzle with its pictures and takes a piece; a first start offline has none of it, and
// asks the bundle service about no bundle that its list does not name.
#include "engine/render/texture.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "meta/puzzles/screen/puzzle_window.h"
#include "tests/support/journey_flow.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct PuzzleOfflineFlow : JourneyFlow {
  PuzzleOfflineFlow() {
    puzzles = true;
    openChests = false;
  }
  // Whether the open puzzle's outline and every piece in play have a picture of their own.
  static bool PicturesShow() {
    const auto outlines = Scenes::Get().FindAll<ImageWithAspectRatioFilterCtrl>();
    const auto pieces = Scenes::Get().FindAll<PuzzlePieceDraggableCtrl>();
    const auto drawn = [](const std::shared_ptr<Texture>& texture) {
      return texture && texture->Size().x > 0 && texture->Size().y > 0;
    };
    return !outlines.empty() && !pieces.empty() &&
           std::ranges::all_of(outlines, [&](const auto& outline) { return drawn(outline->GetTexture2D()); }) &&
           std::ranges::all_of(pieces, [&](const auto& piece) {
             return drawn(piece->_imageWithAspectRatioFilterCtrl->GetTexture2D());
           });
  }
  // Drops the piece on the first cell, row by row, where it stays on the picture; its state there.
  std::string PlaceSomewhere(std::string_view id) {
    const Json puzzle = game->State()["puzzle"];
    for (int row = 0; row < puzzle["rows"].As<int>(); ++row)
      for (int col = 0; col < puzzle["cols"].As<int>(); ++col)
        if (const std::string state = Run(fmt::format("place {} {} {}", id, row, col))["state"].ToString();
            state != "InBank")
          return state;
    return "InBank";
  }
  std::string PieceState(std::string_view id) const {
    const Json state = game->State();
    for (const Json& piece : state["puzzle"]["pieces"].Items())
      if (piece["id"].ToString() == id) return piece["state"].ToString();
    return "absent";
  }
};

TEST_F(PuzzleOfflineFlow, OnceItsBundlesAreCachedTheCollectionAndAPuzzleWorkOffline) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  ASSERT_TRUE(EarnTheFirstPuzzleChest());
  Run("tap OpenChest");
  Run("reach puzzles");
  const std::string puzzle = PuzzleGameState::GetConfig()->id;
  const auto pieces = game->State()["puzzle"]["pieces"].Items();
  ASSERT_GE(pieces.size(), 3u);
  const std::string online = pieces[1]["id"].ToString(), offline = pieces[2]["id"].ToString();
  EXPECT_NE(PlaceSomewhere(online), "InBank");
  Run("reach lobby");

  options.offline = true;
  Start();
  ASSERT_TRUE(AwaitButton("Puzzles")) << "the revealed feature stays revealed";
  game->Tap("Puzzles");
  ASSERT_TRUE(AwaitButton("Puzzle-" + puzzle));
  game->Tap("Puzzle-" + puzzle);
  ASSERT_TRUE(Await([] { return PuzzleGameState::IsPuzzleOpen() && PicturesShow(); }));
  EXPECT_NE(PieceState(online), "InBank") << "the piece placed online lies where it was";
  EXPECT_NE(PlaceSomewhere(offline), "InBank");
  EXPECT_TRUE(PicturesShow());
  Run("reach lobby");
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(PuzzleOfflineFlow, AFirstStartOfflineHidesThePuzzlesAndAsksForNoUnlistedBundle) {
  options.offline = true;
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Wait(5);
  EXPECT_FALSE(IQPuzzleProgressionState::InitialAssetsDownloaded());
  EXPECT_FALSE(game->CanTap("Puzzles"));
  EXPECT_FALSE(Logged("is not present in config"));
}

}  // namespace
}  // namespace Testing

// The collection through the whole game, on the shipped puzzles: the first chest reveals the lobby's puzzle button
// with its dot; the button opens the collection, a card its puzzle, and each back returns one step, to the lobby.
#include "engine/ui/group.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/ui/collection_screen.h"
#include "shared/shell/app_state.h"
#include "tests/support/journey_flow.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct PuzzleCollectionFlow : JourneyFlow {
  PuzzleCollectionFlow() {
    puzzles = true;
    openChests = false;
  }
  bool Has(std::string_view button) const { return game->CanTap(button); }
};

TEST_F(PuzzleCollectionFlow, TheLobbyButtonOpensTheCollectionWhoseCardOpensThePuzzleAndBackLeadsHome) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_FALSE(Has("Puzzles")) << "not before the first chest";
  ASSERT_TRUE(EarnTheFirstPuzzleChest());
  game->Tap("OpenChest");
  ASSERT_TRUE(Await([&] { return game->State()["popups"].IsNull(); }));

  // The first pieces: the button, beside the play buttons.
  ASSERT_TRUE(AwaitButton("Puzzles"));
  EXPECT_TRUE(Has("Classic"));
  const Node* dot = Scenes::Get().Find<IQPuzzleCollectionNotificationCtrl>()->notificationObject.Get();
  ASSERT_TRUE(dot);
  // The guide's first step lifts the button over its dimming, and the caption under it with it.
  const Node& button = *dot->Parent();
  ASSERT_TRUE(Await([&] { return button.Get<Canvas>() != nullptr; }));
  const Node* caption = button.FindNode("PuzzlesCaption");
  ASSERT_TRUE(caption) << "the caption lies outside what the guide lifts";
  EXPECT_TRUE(caption->IsActive());

  game->Tap("Puzzles");
  ASSERT_TRUE(Await([&] { return Has("Puzzle-apple"); }));
  EXPECT_EQ(AppState::GetState(kPuzzleCollectionContext), "show");
  EXPECT_FALSE(Has("Classic")) << "the collection covers the lobby";

  game->Tap("Puzzle-apple");
  ASSERT_TRUE(Await([] { return PuzzleGameState::IsPuzzleOpen(); }));
  EXPECT_EQ(PuzzleGameState::GetConfig()->id, "apple");
  ASSERT_TRUE(AwaitButton("Reset"));

  game->Tap("Back");
  ASSERT_TRUE(Await([] { return !PuzzleGameState::IsPuzzleOpen(); }));
  // Back in the collection, whose first-time guide now points only at the way out.
  ASSERT_TRUE(AwaitButton("CloseCollection"));
  EXPECT_EQ(AppState::GetState(kPuzzleCollectionContext), "show");
  // At rest the cards, their rarity and their dots lie below the shelf under the grand prizes and its shade.
  game->Wait(1);
  const Node* shelf = Scenes::Get().Active()->Root().FindNode("Shelf");
  ASSERT_TRUE(shelf && shelf->FindNode("Shade"));
  const Node* view = shelf->Parent()->FindNode("Puzzles");
  const Node* grid = view ? view->FindNode("Grid") : nullptr;
  ASSERT_TRUE(grid && !grid->Children().empty());
  const float under = shelf->FindNode("Shade")->WorldRect().min.y;
  for (const auto& card : grid->Children())
    for (const Node* part : {card.get(), card->FindNode("RedDot"), card->FindNode("Rarity")})
      if (part) EXPECT_LE(part->WorldRect().max.y, under) << part->name << " of " << card->name;

  game->Tap("CloseCollection");
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_NE(AppState::GetState(kPuzzleCollectionContext), "show");
  // It lights as the collection closes: the apple's every piece waits to be placed.
  EXPECT_TRUE(dot->IsActive());
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// `reach puzzles` takes the same way, and `reach lobby` the way back.
TEST_F(PuzzleCollectionFlow, ReachPuzzlesGoesThroughTheButtonAndTheCollection) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  ASSERT_TRUE(EarnTheFirstPuzzleChest());
  Run("reach puzzles");
  EXPECT_EQ(PuzzleGameState::GetConfig()->id, "apple");
  EXPECT_EQ(AppState::GetState(kPuzzleCollectionContext), "show") << "opened from its card";
  Run("reach lobby");
  EXPECT_NE(AppState::GetState(kPuzzleCollectionContext), "show");
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

}  // namespace
}  // namespace Testing

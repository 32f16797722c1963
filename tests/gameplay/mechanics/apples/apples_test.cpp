/*
 * Covers the apple goal and the fall of apples on the classic board. AppleGoal tests drive
 * AppleState directly: counts, caps, saved progress and the one announcement a game. AppleFall
 * tests load a picture of the board, raise an event and run frames. The manager keys its apples by
 * cell and moves the keys as a step begins, while the views catch up over the following frames, so
 * state and picture are checked at different moments. The goal state is shared, hence the
 * ResetValues calls between games.
 */
#include "gameplay/mechanics/apples/apples.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/mechanic_spawners.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/apples/apple_fall.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/presentation/ui_manager.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using enum AppleMovementState;

// The value is the code the apple has in a cell; the guid made from it, such as apple_220, is the
// key of saved progress.
std::shared_ptr<AppleDataModel> Apple(int value) {
  auto apple = std::make_shared<AppleDataModel>();
  apple->imageLutIdx = value;
  apple->guid = fmt::format("apple_{}", value);
  return apple;
}

struct AppleGoal : AppTest {
  const std::shared_ptr<AppleDataModel> red = Apple(220), green = Apple(221);
};

TEST_F(AppleGoal, CountsStayWithinTargetsAndTheGoalIsMetOnceAGame) {
  int met = 0;
  AppleEvents::Get().AllApplesCollected.Subscribe(Root(), [&met] { ++met; });
  EXPECT_TRUE(AppleState::AreAllApplesCollected());  // With no apple goal.
  AppleState::SetMultiTargets({std::make_shared<AppleTargetRTO>(0, red)});
  EXPECT_EQ(met, 1);

  const auto first = std::make_shared<AppleTargetRTO>(2, red), second = std::make_shared<AppleTargetRTO>(3, red);
  const auto other = std::make_shared<AppleTargetRTO>(1, green);
  AppleState::SetMultiTargets({first, nullptr, second, other});
  AppleState::ResetValues();
  // Four reds against targets of 2 and 3: the first target takes two and the rest is dropped, not
  // passed on to the second.
  for (int i = 0; i < 4; ++i) AppleState::SetCollected(220);
  AppleState::SetCollected(1220);  // Under a box: no apple of any goal.
  EXPECT_EQ(std::tuple(first->AmountCollected(), second->AmountCollected()), std::tuple(2, 0));
  AppleState::SetCollected(220, 9);
  EXPECT_EQ(AppleState::TotalApplesCollected(), 2);
  // This makes 2 + 1 = 3 of the 6 required, so nothing is announced.
  AppleState::SetCollected(221, 1);
  EXPECT_EQ(met, 1);  // The second red target takes nothing while the first is there.

  // A saved count above its target comes back as the target, so the goal can still be met.
  AppleState::ResetValues();
  AppleState::SetMultiTargets({first, nullptr, other});
  // The 7 is cut to 2. Ids must match in case here, so APPLE_221 restores nothing, and pear
  // belongs to no target.
  AppleState::SetGoalProgress(AppleGoalsStateDTO{{{{"apple_220", 7}, {"APPLE_221", 1}, {"pear", 1}}}});
  EXPECT_EQ(std::tuple(first->AmountCollected(), other->AmountCollected()), std::tuple(2, 0));
  AppleState::SetCollected(221);
  AppleState::SetCollected(220, 3);
  EXPECT_EQ(AppleState::TotalApplesCollected(), AppleState::TotalApplesRequired());
  EXPECT_EQ(met, 2);
  // ResetCollected clears the counts only; unlike ResetValues it does not allow a second
  // announcement.
  AppleState::ResetCollected();
  AppleState::SetCollected(220, 6);
  AppleState::SetCollected(221);
  EXPECT_EQ(met, 2);  // Set back and met again, but in the same game.

  const auto saved = AppleState::GetGoalProgress();
  ASSERT_TRUE(saved && saved->appleGoals);
  EXPECT_EQ(saved->appleGoals->size(), 2u);
  // This lookup ignores case, unlike the restoring of progress above.
  EXPECT_EQ(GetAppleTargetFromIdQry::Execute("Apple_221"), other);
}

// Sets up a Journey game with one target of nine, more than a test here drops, so the goal stays
// unmet during the fall.
struct AppleFall : BoardTest {
  AppleFall() {
    GameStates::Get().SetGameMode(GameModes::Journey);
    spawner = Scenes::Get().Find<AppleSpawnCtrl>();
    target = std::make_shared<AppleTargetRTO>(9, Apple(220));
    AppleState::SetMultiTargets({target});
    AppleState::ResetValues();
    AppleEvents::Get().AppleCollected.Subscribe(
        *grid, [this](const auto&, const Cell& cell) { shown.push_back(cell.GetGridIdx()); });
  }
  // Rows from the top: "a" an apple, "b" a plain block, "x" an apple under a box.
  void Load(const Picture& rows) {
    // Cells a row does not mention stay empty, and a character outside the table makes at() throw.
    std::vector<std::string> codes(kBoardCells);
    for (int row = 0; row < std::ssize(rows); ++row)
      for (int col = 0; col < std::ssize(rows[row]); ++col)
        codes[row * kBoardSize + col] =
            std::map<char, std::string>{{'a', "ma"}, {'b', "aa"}, {'x', "ma|ga1"}, {'.', ""}}.at(rows[row][col]);
    HandleStringGridDataCmd::Execute(codes, *engine, true);
  }
  AppleGridManagerCtrl& Manager() const { return *spawner->appleGridManagerCtrl; }
  std::vector<int> ApplesAt() const {
    std::vector<int> cells;
    for (const auto& [index, apple] : Manager().Apples()) cells.push_back(index);
    return cells;
  }
  std::map<int, AppleMovementState> States() const {
    std::map<int, AppleMovementState> states;
    for (const auto& [index, apple] : Manager().Apples()) states[index] = apple.movementState;
    return states;
  }
  // Needs an apple at that cell, or at() throws, and one that has a view.
  Node& ViewAt(int index) const { return Manager().Apples().at(index)._movementCtrl->GetNode(); }
  // Expressed in the space of the view's parent, so it can be compared with the view's own
  // position.
  Vec2 CellPosition(int index) const {
    return UiHelpers::GetRelativeCellPosition(Tile(index / kBoardSize, index % kBoardSize), *ViewAt(index).Parent());
  }
  // Frame by frame, for at most that long.
  bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
    // Stops on the first frame that meets the condition, so that short-lived states can be looked
    // at; 5 s is at most 300 frames.
    for (int frame = 0; frame < seconds * 60; ++frame) {
      if (done()) return true;
      RunFrames(1);
    }
    return done();
  }

  Handle<AppleSpawnCtrl> spawner;
  std::shared_ptr<AppleTargetRTO> target;
  std::vector<int> shown;  // Where apples were seen to leave.
};

TEST_F(AppleFall, AStepMovesTheLowestFirstAndTheNextWaitsUntilTheyHaveLanded) {
  Load({"", "", "", "", "a.a", "a.b", "..", ""});
  // Read before the step, when the two are still keyed 32 and 40; the step moves each key one row
  // on, by 8, to 40 and 48.
  const float upperStart = ViewAt(32).position.y, lowerStart = ViewAt(40).position.y;
  AppleEvents::Get().TryUpdateApples.Raise();
  // The apple on a block stays.
  EXPECT_EQ(States(), (std::map<int, AppleMovementState>{{34, None}, {40, Falling}, {48, Falling}}));
  EXPECT_TRUE(Manager().ApplesUpdatingGrid());

  // The lower apple falls first; the upper one waits for its place in the order.
  RunFrames(3);
  EXPECT_LT(ViewAt(48).position.y, lowerStart);
  EXPECT_EQ(ViewAt(40).position.y, upperStart);
  EXPECT_THAT(ApplesAt(), testing::ElementsAre(34, 40, 48));

  // Once the lower one has landed, both move on, and the upper one follows the lower one's state.
  ASSERT_TRUE(RunUntil([&] { return Manager().Apples().contains(56); }));
  EXPECT_EQ(States(), (std::map<int, AppleMovementState>{{34, None}, {48, FallingToCollect}, {56, FallingToCollect}}));
  ASSERT_TRUE(RunUntil([&] { return target->AmountCollected() == 2; }));
  // The upper apple reaches cell 56 only after the lower one has left it, so both leave from the
  // same cell.
  EXPECT_THAT(shown, testing::ElementsAre(56, 56));
  EXPECT_THAT(ApplesAt(), testing::ElementsAre(34));
  EXPECT_EQ(Root().FindAll<AppleViewCtrl>().size(), 1u);  // Each leaving apple takes its view with it.
  EXPECT_FALSE(Manager().ApplesUpdatingGrid());
}

TEST_F(AppleFall, ApplesReachTheBottomAndCountOnceEachWithViewsOrWithout) {
  const struct {
    const char* name;
    Picture board;
    int counted;
    std::vector<int> left;
  } cases[] = {
      {"a column of two", {"", "", "", "", "a", "a"}, 2, {}},
      // The second lands after the step that counts it has begun.
      {"side by side", {"", "", "", "", "aa"}, 2, {}},
      {"under a box, even at the bottom", {"", "", "", "", "x", ".", "", "x"}, 0, {32, 56}},
      {"falling into a row that fills", {"", "", "", "", "", "", "a", ".bbbbbbb"}, 1, {}},
      {"on the bottom row already", {"", "", "", "", "", "", "", "a"}, 1, {}},
  };
  // A copy, because the spawner's own template is emptied for the second round.
  const Template views = spawner->appleViewTemplate;
  for (const bool withViews : {true, false}) {
    spawner->appleViewTemplate = withViews ? views : Template();
    for (const auto& test : cases) {
      SCOPED_TRACE(fmt::format("{}, {}", test.name, withViews ? "shown" : "landing at once"));
      AppleState::ResetValues();
      shown.clear();
      Load(test.board);
      AppleEvents::Get().TryUpdateApples.Raise();
      // Without views an apple lands at once, so 0.4 s is enough for its steps.
      RunSeconds(withViews ? 4 : 0.4);
      EXPECT_EQ(target->AmountCollected(), test.counted);
      EXPECT_EQ(std::ssize(shown), test.counted);
      EXPECT_EQ(ApplesAt(), test.left);
      EXPECT_FALSE(Manager().ApplesUpdatingGrid());
      EXPECT_FALSE(DynamicGridElementState::DynamicGridElementsUpdating());
      EXPECT_EQ(std::ssize(Root().FindAll<AppleViewCtrl>()), withViews ? std::ssize(test.left) : 0);
    }
    // The filled row cleared under the apple, which then left.
    EXPECT_EQ(grid->GetGridCellData()[7], (std::array<int, kBoardSize>{}));
  }
}

TEST_F(AppleFall, AnAppleThatLandsOnABlockBouncesAndComesToRestOnItsCell) {
  Load({"", "", "", "", "", "a", ".", "b"});
  AppleEvents::Get().TryUpdateApples.Raise();
  // The apple has gone from 40 to 48 and a block lies below it at 56, so the fall ends in a
  // bounce.
  EXPECT_EQ(States().at(48), FallingToBounce);
  auto& view = *ViewAt(48).Get<AppleGridMovementCtrl>();
  ASSERT_TRUE(RunUntil([&] { return view.MovementState() == Bouncing; }));
  RunSeconds(0.1);
  EXPECT_GT(ViewAt(48).position.y, CellPosition(48).y);
  RunSeconds(1.2);
  EXPECT_EQ(view.MovementState(), None);
  EXPECT_EQ(ViewAt(48).position, CellPosition(48));
  EXPECT_EQ(target->AmountCollected(), 0);
}

TEST_F(AppleFall, AViewTakenAwayOnTheWayLetsTheFallGoOn) {
  Load({"", "", "", "", "a", "a"});
  AppleEvents::Get().TryUpdateApples.Raise();
  RunFrames(5);
  // The lower of the two falling apples loses its view in mid-air; the upper one waits for it to
  // land, so the step must end without that view.
  ViewAt(48).Destroy();
  ASSERT_TRUE(RunUntil([&] { return target->AmountCollected() == 2; }));
  EXPECT_FALSE(DynamicGridElementState::DynamicGridElementsUpdating());
}

TEST_F(AppleFall, AnAppleLeftOnTheBottomRowIsSeenLeavingOnceAndCountedAtTheNextStep) {
  Load({"", "", "", "", "", "", "", "a"});
  // No step is asked for here: the apple is seen leaving by itself, but the count waits for the
  // clean-up.
  RunSeconds(1.5);
  EXPECT_THAT(shown, testing::ElementsAre(56));
  EXPECT_EQ(target->AmountCollected(), 0);
  AppleEvents::Get().TryCleanUpAppleGrid.Raise();
  EXPECT_THAT(shown, testing::ElementsAre(56));
  EXPECT_EQ(target->AmountCollected(), 1);
  EXPECT_EQ(grid->GetValueOfCellForMechanicType(MechanicBlockTypes::Apple, 7, 0), 0);
}

TEST_F(AppleFall, ApplesMoveWithTheirCellsWhenAPowerUpMovesThem) {
  Load({"", "", "", "", "", "", "b.a", "bbb"});
  const Handle<Node> view = ViewAt(50);
  // The board is changed first, in the plain cells and in the apple layer alike; the event then
  // tells which cell moved where, (6, 2) to (6, 1), that is 50 to 49.
  grid->SetCellValueOnly(6, 2, 0);
  grid->SetCellValueForMechanicType(MechanicBlockTypes::Apple, 6, 2, 0);
  grid->SetCellValueOnly(6, 1, 220);
  grid->SetCellValueForMechanicType(MechanicBlockTypes::Apple, 6, 1, 220);
  GameEvents::Get().OnRepositionMechanics.Raise({{{6, 2}, {6, 1}}}, {MechanicBlockTypes::Apple});
  EXPECT_THAT(ApplesAt(), testing::ElementsAre(49));
  // The same view is kept and placed at once, not replaced by a new one.
  EXPECT_EQ(&ViewAt(49), view.Get());
  EXPECT_EQ(ViewAt(49).position, CellPosition(49));
}

}  // namespace
}  // namespace Testing

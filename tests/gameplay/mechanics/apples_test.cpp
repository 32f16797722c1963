/*
 * Checks the apple mechanic at two levels. AppleGoal drives the goal counters directly, while
 * AppleFall loads a picture of the board, raises apple events and runs frames to see apples step
 * down, leave and be counted. Both rest on the goal state behind AppleState, so targets are set
 * and counts reset before a test relies on them. Board positions appear as row * kBoardSize + col,
 * which makes 56 the leftmost cell of the bottom row.
 */
#include "gameplay/mechanics/apples.h"

#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/mechanic_spawners.h"
#include "gameplay/mechanics/apple_fall.h"
#include "gameplay/session/game_events.h"
#include "gameplay/session/game_states.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using enum AppleMovementState;

// The guid is built from the value, so 220 gives "apple_220". Saved progress and the lookup by id
// find a target through that string, while SetCollected goes by the number.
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
  // A target that asks for 0 apples is full from the start, so setting it announces the goal with
  // nothing collected.
  AppleState::SetMultiTargets({std::make_shared<AppleTargetRTO>(0, red)});
  EXPECT_EQ(met, 1);

  const auto first = std::make_shared<AppleTargetRTO>(2, red), second = std::make_shared<AppleTargetRTO>(3, red);
  const auto other = std::make_shared<AppleTargetRTO>(1, green);
  AppleState::SetMultiTargets({first, nullptr, second, other});
  AppleState::ResetValues();
  for (int i = 0; i < 4; ++i) AppleState::SetCollected(220);
  AppleState::SetCollected(1220);  // Under a box: no apple of any goal.
  EXPECT_EQ(std::tuple(first->AmountCollected(), second->AmountCollected()), std::tuple(2, 0));
  // One large step is capped like many small ones: the first target is already at 2, so the total
  // stays 2.
  AppleState::SetCollected(220, 9);
  EXPECT_EQ(AppleState::TotalApplesCollected(), 2);
  // The three targets ask for 2 + 3 + 1 = 6 and only 3 have come in, so the goal is not announced
  // here.
  AppleState::SetCollected(221, 1);
  EXPECT_EQ(met, 1);  // The second red target takes nothing while the first is there.

  // A saved count above its target comes back as the target, so the goal can still be met.
  AppleState::ResetValues();
  AppleState::SetMultiTargets({first, nullptr, other});
  // Ids in a save are matched by exact case: "apple_220" brings 7 back as 2, while "APPLE_221"
  // leaves green at 0. An id without a target, such as "pear", is passed over.
  AppleState::SetGoalProgress(AppleGoalsStateDTO{{{{"apple_220", 7}, {"APPLE_221", 1}, {"pear", 1}}}});
  EXPECT_EQ(std::tuple(first->AmountCollected(), other->AmountCollected()), std::tuple(2, 0));
  // This is the apple that completes the goal, at 2 + 1 = 3. The three reds after it add nothing
  // and do not announce it again.
  AppleState::SetCollected(221);
  AppleState::SetCollected(220, 3);
  EXPECT_EQ(AppleState::TotalApplesCollected(), AppleState::TotalApplesRequired());
  EXPECT_EQ(met, 2);
  // Clears the counts only. Unlike ResetValues followed by new targets, it does not let the goal
  // be announced a second time.
  AppleState::ResetCollected();
  AppleState::SetCollected(220, 6);
  AppleState::SetCollected(221);
  EXPECT_EQ(met, 2);  // Set back and met again, but in the same game.

  const auto saved = AppleState::GetGoalProgress();
  ASSERT_TRUE(saved && saved->appleGoals);
  // Two entries for a list of three, because the null target is left out of the save.
  EXPECT_EQ(saved->appleGoals->size(), 2u);
  // The lookup by id ignores case, unlike the restoring of a save above.
  EXPECT_EQ(GetAppleTargetFromIdQry::Execute("Apple_221"), other);
}

struct AppleFall : BoardTest {
  AppleFall() {
    GameStates::Get().SetGameMode(GameModes::Journey);
    spawner = Scenes::Get().Find<AppleSpawnCtrl>();
    // Nine is more than any board here holds, so the goal is never completed in the middle of a
    // test.
    target = std::make_shared<AppleTargetRTO>(9, Apple(220));
    AppleState::SetMultiTargets({target});
    AppleState::ResetValues();
    AppleEvents::Get().AppleCollected.Subscribe(
        *grid, [this](const auto&, const Cell& cell) { shown.push_back(cell.GetGridIdx()); });
  }
  // Rows from the top: "a" an apple, "b" a plain block, "x" an apple under a box.
  void Load(const Picture& rows) {
    // Each cell starts with an empty code, so rows that are short or left out stay blank. A
    // character outside the map's four makes at() throw. The third character of row 4 lands at 4 *
    // 8 + 2 = 34.
    std::vector<std::string> codes(kBoardCells);
    for (int row = 0; row < std::ssize(rows); ++row)
      for (int col = 0; col < std::ssize(rows[row]); ++col)
        codes[row * kBoardSize + col] =
            std::map<char, std::string>{{'a', "ma"}, {'b', "aa"}, {'x', "ma|ga1"}, {'.', ""}}.at(rows[row][col]);
    HandleStringGridDataCmd::Execute(codes, *engine, true);
  }
  AppleGridManagerCtrl& Manager() const { return *spawner->appleGridManagerCtrl; }
  // Cells come in the order in which Apples() yields them, and the expectations list them in
  // ascending order.
  std::vector<int> ApplesAt() const {
    std::vector<int> cells;
    for (const auto& [index, apple] : Manager().Apples()) cells.push_back(index);
    return cells;
  }

  Handle<AppleSpawnCtrl> spawner;
  std::shared_ptr<AppleTargetRTO> target;
  std::vector<int> shown;  // Where apples were seen to leave.
};

TEST_F(AppleFall, AStepMovesTheLowestFirstAndItsStatesFollowTheAppleBeneath) {
  Load({"", "", "", "", "a.a", "a.b", "..", ""});
  // With moves shown, running frames is not enough to go on: the landing has to be reported
  // through MovementComplete, as is done for cell 48 below.
  Manager().movesAreShown = true;
  std::vector<std::tuple<int, AppleMovementState, int>> moves;
  Manager().MoveStarted.Subscribe(*grid, [&](const AppleDto& apple, int order) {
    moves.emplace_back(apple.cellIndex, apple.movementState, order);
  });
  AppleEvents::Get().TryUpdateApples.Raise();
  // The apples start at 32, 34 and 40. The one at 40 goes first, to 48, which frees the cell that
  // the one at 32 then takes. cellIndex already holds the destination.
  EXPECT_THAT(moves, testing::ElementsAre(std::tuple(48, Falling, 0), std::tuple(40, Falling, 1)));
  EXPECT_THAT(ApplesAt(), testing::ElementsAre(34, 40, 48));  // The apple on a block stays.
  EXPECT_TRUE(Manager().ApplesUpdatingGrid());

  // The next step waits for the first to land; the other keeps falling, to its next cell.
  moves.clear();
  RunFrames(3);
  EXPECT_TRUE(moves.empty());
  Manager().MovementComplete(48);
  RunFrames(2);
  // Cell 48 is not on the bottom row, yet its apple is also FallingToCollect, because the apple
  // beneath it is on its way out.
  EXPECT_THAT(moves, testing::ElementsAre(std::tuple(56, FallingToCollect, 0), std::tuple(48, FallingToCollect, 1)));
}

TEST_F(AppleFall, ApplesReachTheBottomAndCountOnceEach) {
  const struct {
    const char* name;
    Picture board;
    int counted;
    std::vector<int> left;
  } cases[] = {
      {"a column of two", {"", "", "", "", "a", "a"}, 2, {}},
      {"under a box, even at the bottom", {"", "", "", "", "x", ".", "", "x"}, 0, {32, 56}},
      {"falling into a row that fills", {"", "", "", "", "", "", "a", ".bbbbbbb"}, 1, {}},
      {"on the bottom row already", {"", "", "", "", "", "", "", "a"}, 1, {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The target and the list are shared by all cases, so both must be emptied or the counts would
    // add up from case to case.
    AppleState::ResetValues();
    shown.clear();
    Load(test.board);
    AppleEvents::Get().TryUpdateApples.Raise();
    RunFrames(20);
    EXPECT_EQ(target->AmountCollected(), test.counted);
    EXPECT_EQ(std::ssize(shown), test.counted);
    EXPECT_EQ(ApplesAt(), test.left);
    EXPECT_FALSE(Manager().ApplesUpdatingGrid());
    EXPECT_FALSE(DynamicGridElementState::DynamicGridElementsUpdating());
  }
  // The filled row cleared under the apple, which then left.
  EXPECT_EQ(grid->GetGridCellData()[7], (std::array<int, kBoardSize>{}));
}

TEST_F(AppleFall, AnAppleLeftOnTheBottomRowIsSeenLeavingOnceAndCountedAtTheNextStep) {
  Load({"", "", "", "", "", "", "", "a"});
  // No update is raised here. Time alone makes the apple leave, while its count waits for the
  // clean-up, which must not report the departure again.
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
  // The cells are edited first, as a power-up would leave them. The event then moves the tracked
  // apple from 6 * 8 + 2 = 50 to 49.
  grid->SetCellValueOnly(6, 2, 0);
  grid->SetCellValueForMechanicType(MechanicBlockTypes::Apple, 6, 2, 0);
  grid->SetCellValueOnly(6, 1, 220);
  GameEvents::Get().OnRepositionMechanics.Raise({{{6, 2}, {6, 1}}}, {MechanicBlockTypes::Apple});
  EXPECT_THAT(ApplesAt(), testing::ElementsAre(49));
}

}  // namespace
}  // namespace Testing

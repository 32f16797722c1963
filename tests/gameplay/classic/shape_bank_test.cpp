/*
 * Plays the shape bank as a player would, with pointer input, frames and elapsed time, and checks
 * the board, the tiles and the app state afterwards. Deal fills the slots, Hold drags a shape over
 * a cell, Release lets it go, and Place does both. Once shapes are placed, either a refill or a
 * failed game may follow, and both can take a while, so tests let seconds run before they look. A
 * held shape is previewed on the same tiles that show placed blocks, which is why several checks
 * count visible tiles.
 */
#include "engine/di/lifetime_scope.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/core/special_shapes.h"
#include "gameplay/scoring/board_clear_state.h"
#include "screens/board_view.h"
#include "shared/data/config_providers.h"
#include "shared/debug/debug_options.h"
#include "shared/shell/action_queue.h"
#include "shared/shell/app_state.h"
#include "tests/support/board_test.h"

namespace Testing {
namespace {

using testing::Each;
using testing::ElementsAre;

struct Bank : BoardTest {
  // An empty slot keeps its place in the list as an empty handle, so slot numbers do not shift
  // when a shape is placed.
  const Handle<DraggableShapeCtrl>& Slot(int slot) const { return bank->GetCurrentShapes()[slot]; }
  int ShapesInBank() const { return !!Slot(0) + !!Slot(1) + !!Slot(2); }
  static bool HasFailed() { return AppState::GetState("default") == "game-failed"; }
  // Only single blocks fit, and none of them completes a line.
  void CrowdTheBoard() {
    // A checkerboard of 32 blocks. Open cells touch one another at corners alone, so a bar of two
    // has no room, and with four gaps in each line one block completes none.
    grid->SetGridData(
        Cells({".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1.", ".1.1.1.1", "1.1.1.1."}), false);
  }
  // Goes by what is drawn and not by the grid's data, so the preview of a held shape counts as
  // well: six blocks and a held bar of two make 8.
  int TilesShowingABlock() const {
    int count = 0;
    for (int i = 0; i < kBoardCells; ++i) count += Tile(i / kBoardSize, i % kBoardSize).img->color.a > 0;
    return count;
  }
};

TEST_F(Bank, ADropLandsOnTheNearestCellsOrReturnsToItsSlot) {
  grid->SetGridData(Cells({"", "", "", "...1"}), false);
  Deal({Shape({"22", "2."}), Shape({"33"})});
  const Rect home = Slot(0)->GetNode().WorldRect();

  // The shape covers the given cell, the one to its right and the one below. So (3, 2) is refused
  // because (3, 3) is taken, (0, 7) and (7, 0) run over the right and the lower edge, and (-1, 0)
  // starts above the board.
  for (const Vec2i refused : {Vec2i(3, 2), Vec2i(0, 7), Vec2i(7, 0), Vec2i(-1, 0)}) {
    Place(0, refused.x, refused.y);
    ASSERT_TRUE(Slot(0));
    EXPECT_EQ(Slot(0)->GetNode().WorldRect(), home);
    EXPECT_EQ(TilesShowingABlock(), 1);
  }
  Hold(0, 2, 2);
  Release();
  // The hold is off by -0.4 in both directions, yet the shape still has to land on (0, 0).
  Hold(1, 0, 0, {-0.4f, -0.4f});
  Release();
  EXPECT_EQ(grid->GetGridDataAsBuffer(), Cells({"33", "", "..22", "..21"}));
}

// Every shape of the catalogue, in every slot: at rest it keeps clear of the board's frame, and held against any edge
// of the screen it stays whole on it.
TEST_F(Bank, ShapesStayOnTheScreenAndClearOfTheBoardsFrame) {
  const auto blocks = [](const DraggableShapeCtrl& shape) {
    // The union starts from the first block's own rect, since starting from a zero rect would pull
    // the origin into it. The shape must therefore have at least one block.
    Rect all = shape.BlockCtrls().front()->GetNode().WorldRect();
    for (const auto& block : shape.BlockCtrls()) {
      const Rect rect = block->GetNode().WorldRect();
      all = {glm::min(all.min, rect.min), glm::max(all.max, rect.max)};
    }
    return all;
  };
  // Half a unit of slack on each side keeps rounding from failing a shape that lies exactly on the
  // edge.
  const Rect screen{Vec2(-0.5f), kScreenSize + 0.5f};
  const float frameBottom = Scenes::Get().Active()->Root().FindNode("Lip")->WorldRect().min.y;
  for (const auto& data : ShapeState::AllShapes()) {
    SCOPED_TRACE(data->name);
    Deal({std::make_shared<ShapeDTO>(data->ToDto()), std::make_shared<ShapeDTO>(data->ToDto()),
          std::make_shared<ShapeDTO>(data->ToDto())});
    for (int slot = 0; slot < ShapeBankCtrl::kSlots; ++slot) {
      SCOPED_TRACE(slot);
      const DraggableShapeCtrl& shape = *Slot(slot);
      // The y axis points up, so the top of the resting shape must lie at least a quarter of a
      // cell below the frame's lower edge.
      EXPECT_LT(blocks(shape).max.y, frameBottom - kCellSize / 4);
      Input::Get().QueuePointerDown(shape.GetNode().WorldPosition());
      RunFrames();
      // The last stop is at the bottom of the screen, away from the board, so the release that
      // follows places nothing and the next slot starts from the same empty board.
      for (const Vec2 edge : {Vec2(0, 300), Vec2(1080, 300), Vec2(1080, 1920), Vec2(0, 1920), Vec2(540, 0)}) {
        Input::Get().QueuePointerMove(edge);
        RunFrames(15);
        const Rect held = blocks(shape);
        EXPECT_TRUE(screen.Contains(held.min) && screen.Contains(held.max)) << edge.x << " " << edge.y;
      }
      Release();
    }
  }
}

TEST_F(Bank, AClickPlacesNothingAndNeverTakesTheNeighbour) {
  Deal({Shape({"11111"}), Shape({"2222", "2222", "2222"})});
  // The last block of the first shape, and the top of the second, from where it lifts over the board.
  for (const auto& [slot, point] : {std::pair(0, Vec2(-182, 0)), std::pair(1, Vec2(0, 150))}) {
    Input::Get().QueuePointerDown(kBankCenter + point);
    RunFrames();
    // This is checked while the pointer is still down, as the release ends the drag. With no move
    // in between, that release must not drop the shape on the board.
    EXPECT_EQ(bank->CurrentDraggableShapeCtrl, Slot(slot));
    Release();
  }
  EXPECT_TRUE(grid->IsBoardEmpty());
}

TEST_F(Bank, ALinePreviewIsAnnouncedOnceAndAnInterruptedHoldLeavesNone) {
  grid->SetGridData(Cells({"111111"}), false);
  Deal({Shape({"44"})});
  std::vector<bool> announced;
  BoardClearEvents::Get().LineClearPreviewUpdated.Subscribe(*grid,
                                                            [&](ShapeColor, bool on) { announced.push_back(on); });

  // Each entry interrupts the game for true and undoes it for false. Focus and uiEnabled take the
  // opposite value because they are on during normal play.
  const std::function<void(bool)> interruptions[] = {
      [&](bool on) { app->SetFocused(!on); }, [&](bool on) { app->SetPaused(on); },
      [&](bool on) { ChangeAppStateCmd::Execute("default", on ? "settings" : "game"); },
      [&](bool on) { Input::Get().uiEnabled = !on; }};
  for (const auto& interrupt : interruptions) {
    announced.clear();
    Hold(0, 0, 6);
    // A move of 0.1 keeps the shape over the same cells, so it must not announce the preview a
    // second time.
    Hold(0, 0, 6, {0.1f, 0});
    EXPECT_EQ(Tile(0, 0).img->sprite, BlockImages()->GetSpriteByIndex(4));
    EXPECT_EQ(TilesShowingABlock(), 8);

    interrupt(true);
    RunFrames(2);
    interrupt(false);
    EXPECT_FALSE(bank->CurrentDraggableShapeCtrl);
    EXPECT_EQ(Tile(0, 0).img->sprite, BlockImages()->GetSpriteByIndex(1));
    // The pointer comes up after the interruption has already ended the drag. It must not place
    // the shape, so the six blocks remain and the bar is there for the next interruption.
    Release();
    EXPECT_EQ(TilesShowingABlock(), 6);
    EXPECT_THAT(announced, ElementsAre(true, false));
  }
}

TEST_F(Bank, AShapeHeldOverOneCellShowsTheBoardAsItChangesUnderIt) {
  grid->SetGridData(Cells({"11111"}), false);
  Deal({Shape({"44"})});
  Hold(0, 0, 6);
  EXPECT_EQ(Tile(0, 0).img->sprite, BlockImages()->GetSpriteByIndex(1));

  grid->SetGridData(Cells({"111111"}), false);
  // The shape stays over (0, 6) while the row beneath it goes from five blocks to six and back. A
  // preview renewed just on a change of cell would be out of date, so it has to follow the grid
  // too: 6 + 2 = 8 tiles here, and 5 + 2 = 7 afterwards.
  Hold(0, 0, 6, {0.1f, 0});
  EXPECT_EQ(Tile(0, 0).img->sprite, BlockImages()->GetSpriteByIndex(4)) << "the row it now fills";
  EXPECT_EQ(TilesShowingABlock(), 8);
  grid->SetGridData(Cells({"11111"}), false);
  Hold(0, 0, 6);
  EXPECT_EQ(Tile(0, 0).img->sprite, BlockImages()->GetSpriteByIndex(1));
  EXPECT_EQ(TilesShowingABlock(), 7);
  Release();
  EXPECT_EQ(TilesShowingABlock(), 7);
}

TEST_F(Bank, TheTutorialPreviewsOnlyClearsAndIsNeverLost) {
  GameStates::Get().SetGameMode(GameModes::Tutorial);
  CrowdTheBoard();
  const auto hidden = Shape({"11"});
  // With this set to false the shape can't be dragged and is fully transparent, though it still
  // occupies slot 0.
  hidden->canBePlacedForced = false;
  Deal({hidden, Shape({"2"})});
  EXPECT_FALSE(Slot(0)->CanDrag);
  EXPECT_EQ(Slot(0)->fadeGroup->alpha, 0);

  Hold(1, 0, 0);
  // The 32 tiles are the checkerboard alone. The block may be placed at (0, 0), but it clears
  // nothing there, so no preview is drawn.
  EXPECT_EQ(TilesShowingABlock(), 32);
  Release();
  // Two seconds are longer than the delay before a classic game fails. The bar of two that remains
  // has no room, and still the tutorial goes on.
  RunSeconds(2);
  EXPECT_FALSE(Slot(1));
  EXPECT_FALSE(HasFailed());
}

TEST_F(Bank, ARestoredBankWithEmptyOrMissingSlotsRefillsAfterItsLastShape) {
  GameStates::Get().ShapesPlaced = 7;
  // Count gives a reference to a running counter, so the same variable shows the new number of
  // saves after each step.
  const int& saves = Count(GameEvents::Get().TriggerSaveGame);
  // Slot 0 is empty and slot 2 is not given at all. The bank is still taken as dealt: nothing is
  // refilled or saved until its one shape has been placed.
  Deal({nullptr, Shape({"5"})});
  EXPECT_EQ(ShapesInBank(), 1);
  EXPECT_EQ(saves, 0);

  Place(1, 4, 4);
  RunSeconds(2);
  EXPECT_EQ(ShapesInBank(), 3);
  EXPECT_EQ(GameStates::Get().ShapesPlaced, 8);
  EXPECT_EQ(GameStates::Get().BankRefreshCount, 1);
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(HasFailed());
}

TEST_F(Bank, SavedShapesArePlayedByTheirOwnCellsAndMalformedOnesAreDropped) {
  CrowdTheBoard();
  const auto unknown = Shape({"11"}), changed = Shape({"2"}), cut = Shape({"333"});
  unknown->shapeGuid = "Gone_0";
  // Gives the single block the name of a shape with nine. Nine cells have no room on the
  // checkerboard, and neither has the bar in slot 0, so the game goes on just because the one
  // saved cell is what counts.
  for (const auto& shape : ShapeState::AllShapes())
    if (shape->NumberOfBlocks() == 9) changed->shapeGuid = shape->name;
  // Two values are left for a picture of three cells, which makes the record malformed.
  cut->shapeData->pop_back();
  Deal({unknown, changed, cut});

  EXPECT_TRUE(Logged("Cant find shape with id: Gone_0"));
  EXPECT_EQ(Slot(0)->ShapeData->NumberOfBlocks(), 2);
  EXPECT_FALSE(Slot(2));
  EXPECT_FALSE(HasFailed());

  // With nothing left of a bank, selection takes over.
  grid->SetGridData(Cells({}), false);
  Deal({cut});
  EXPECT_EQ(ShapesInBank(), 3);
}

TEST_F(Bank, TheGameFailsAfterItsDelayWhenNothingFitsAndAReviveDealsAgain) {
  // With this off, a shape that has no room is locked and its blocks are drawn at half alpha.
  CurrentConfig<GameConfig>()->unplaceableShapesCanBeDragged = false;
  CrowdTheBoard();
  Deal({Shape({"1"}), Shape({"2"}), Shape({"33"})});
  EXPECT_FALSE(Slot(2)->CanDrag);
  EXPECT_EQ(Slot(2)->BlockCtrls()[0]->Img->color.a, 0.5f);

  const int& saves = Count(GameEvents::Get().TriggerSaveGame);
  Place(0, 0, 0);
  Place(1, 2, 2);
  // The failure falls between 0.9 and 1.1 seconds after the last placement, so a change to the
  // delay shows up on one side or the other.
  RunSeconds(0.9);
  EXPECT_FALSE(HasFailed());
  RunSeconds(0.2);
  EXPECT_TRUE(HasFailed());
  EXPECT_EQ(saves, 1);

  InvisibleHandConfigData& difficulty = *InvisibleHandConfigState::Get().InvisibleHandConfigData;
  difficulty.clearBankRefreshCountOnRevive = true;
  difficulty.brcValueOnClear = 0.5f;
  GameStates::Get().BankRefreshCount = 7;
  grid->SetGridData(Cells({}), true);
  GameEvents::Get().Revived.Raise();
  Settle();
  // The count of 7 times 0.5 is 3.5, of which the whole part 3 is kept.
  EXPECT_EQ(GameStates::Get().BankRefreshCount, 3);
  EXPECT_EQ(ReviveState::Get().ReviveCount, 1);
  EXPECT_EQ(ShapesInBank(), 3);
  // The bar that was stuck in slot 2 has to go with the old bank, or the container would hold four
  // shapes.
  EXPECT_EQ(bank->shapesContainer->ChildCount(), 3);
}

TEST_F(Bank, TheRefreshWaitsForMovingElementsButNotForEver) {
  Deal({Shape({"1"})});
  // The element is registered as moving and not released again, so nothing but the time limit can
  // end the wait. That limit is not reached after 9.5 seconds and has passed by 11.
  RegisterDynamicGridElementCmd::Execute(DynamicGridElements::DynamicGridElement_Mechanic_Apples, true);
  Hold(0, 0, 0);
  Release();
  RunSeconds(9.5);
  EXPECT_EQ(ShapesInBank(), 0);
  RunSeconds(1.5);
  EXPECT_EQ(ShapesInBank(), 3);
}

TEST_F(Bank, LosingFocusQueuesADiscontinuedGameUntilItReturns) {
  Deal({Shape({"111"}), Shape({"2"})});
  Place(0, 0, 0);
  app->SetFocused(false);
  ASSERT_EQ(QueueState::GetActionQueue().size(), 1u);
  const AbandonedGame game = AbandonedGame::From(*QueueState::GetActionQueue()[0].parameters);
  // The score of 3 comes from the bar of three blocks placed above.
  EXPECT_EQ(std::tuple(game.reason, game.score, game.gameMode), std::tuple("discontinue", 3, 2));
  app->SetFocused(true);
  EXPECT_TRUE(QueueState::GetActionQueue().empty());

  // Once a revive has been turned down the game is over, so losing the focus has nothing left to
  // queue.
  GameEvents::Get().DidNotRevive.Raise();
  app->SetFocused(false);
  EXPECT_TRUE(QueueState::GetActionQueue().empty());
}

TEST_F(Bank, AGivenBankHasFiguresThatCanBePlacedAndKeepsThemWhenDressedAgain) {
  bank->SetShapeBankData({{Shape({"11"}), Shape({"22"}), Shape({"33"})}});
  Settle();
  Place(1, 0, 0);
  EXPECT_EQ(grid->GetGridDataAsBuffer(), Cells({"22"}));

  const FigureId figure = Slot(2)->FigureId;
  // Slot 2 is given new data while its shape is still there, so the shape keeps its figure and
  // just takes the new colour 5. Slot 1 was emptied by the placement and stays empty.
  bank->SetShapeBankData({{Shape({"44"}), nullptr, Shape({"55"})}});
  EXPECT_EQ(Slot(2)->FigureId, figure);
  EXPECT_THAT(Slot(2)->Data, Each(5));
  EXPECT_FALSE(Slot(1));
}

TEST_F(Bank, ScriptedBanksComeFirstInTheirColoursAndDevelopersCanChooseAnotherSource) {
  const auto scripted = ShapeState::AllShapes().at(5);
  bank->shapeBankSequences = {{"first", {scripted, scripted, scripted}}};
  bank->SetStartingShapeColours(std::array{ShapeColor::Open, ShapeColor::Violet});
  bank->Generate(true);
  Settle();
  EXPECT_THAT(GameStates::Get().ShapeBankHistory.back(), Each(scripted->name));
  // Open is not taken as a colour, and slot 2 has no entry in the list, so these two get Blue and
  // 3 from elsewhere while Violet is kept as given.
  EXPECT_EQ(std::tuple(Slot(0)->ShapeColor, Slot(1)->ShapeColor, Slot(2)->BlockCtrls()[0]->DataValue),
            std::tuple(ShapeColor::Blue, ShapeColor::Violet, 3));

  LifetimeScope::Current().Resolve<IDebugConfig>()->SetValue(GameplayDebugCategory::ShapesProviderType,
                                                             ShapesProviderType::BadOnly);
  bank->Generate(true);
  Settle();
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_EQ(Slot(slot)->ShapeDto->shapeGuid, ShapeDatabaseService::GetBadShapes()->Data.at(slot)->name);
}

TEST_F(Bank, ASavedMultiplierBlockKeepsItsValueFromTheBankToTheBoard) {
  const auto shape = Shape({"33"});
  // The saved value 63 is an x2 block that looks like a plain 3, so its tile must have the same
  // sprite as its neighbour and an X2 node on top.
  shape->shapeData = {3, 63};
  Deal({shape});
  EXPECT_TRUE(Slot(0)->BlockCtrls()[1]->GetNode().FindNode("X2"));
  Place(0, 0, 0);
  EXPECT_EQ(Tile(0, 1).CellValue(), 63);
  EXPECT_EQ(Tile(0, 1).img->sprite, Tile(0, 0).img->sprite);
  EXPECT_TRUE(Tile(0, 1).GetNode().FindNode("X2"));
  EXPECT_EQ(GameStates::Get().MultiplierCells, 1);
}

TEST_F(Bank, TheSpecialShapePopupShowsTheShapeForAWhile) {
  Node& popup = Instantiate(Root(), BuildSpecialShapePopup);
  // The second round shows that the popup is emptied between shapes: blocks left over from the
  // first one would make the count too high.
  for (const int index : {9, 3}) {
    const auto shape = SpecialShapesState::Get().PreviouslyUnlockedShape = ShapeState::AllShapes().at(index);
    ChangeAppStateCmd::Execute(SpecialShapeUIStateConstants::UIState, SpecialShapeUIStateConstants::Show);
    // The popup must still be open after 2.4 seconds and closed after 2.6.
    RunSeconds(2.4);
    EXPECT_EQ(std::ssize(popup.FindAll<BlockCtrl>()), shape->NumberOfBlocks());
    RunSeconds(0.2);
    EXPECT_FALSE(popup.IsActive());
  }
}

}  // namespace
}  // namespace Testing

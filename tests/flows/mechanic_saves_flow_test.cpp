#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/apples/apples.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

struct MechanicSavesFlow : Testing::FlowTest {
  void Enter() {
    GameStates::Get().SetGameMode(GameModes::Journey);
    Scenes::Get().Load(SceneNames::Game);
    game->Wait(2);
  }
};

TEST_F(MechanicSavesFlow, AJourneySaveKeepsWhatFlowersApplesAndCurtainsHaveCollected) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  Enter();
  auto flower = std::make_shared<FlowerTargetRTO>();
  flower->targetCount = 4;
  flower->flower = std::make_shared<FlowerDataModel>();
  flower->flower->guid = "flower_rose";
  flower->flower->imageLutIdx = 210;
  FlowerState::SetMultiFlowerTargets({flower});
  FlowerState::SetFlowerCollected(flower->flower->imageLutIdx, 3);
  auto apple = std::make_shared<AppleDataModel>();
  apple->guid = "apple_red";
  apple->imageLutIdx = 220;
  AppleState::SetMultiTargets({std::make_shared<AppleTargetRTO>(5, apple)});
  AppleState::SetCollected(220);
  CurtainState::Get().TotalRequired = 6;
  CurtainState::Get().TotalCollected = 2;

  // Curtain totals are kept only while a curtain is on the board.
  GameEvents::Get().TriggerForceSaveGame.Raise();
  auto saved = GamePersistenceState::GetJourneyGamePersistenceDataModel();
  ASSERT_TRUE(saved && saved->flowerGoals && saved->appleGoals);
  EXPECT_FALSE(saved->curtainGoal);
  EXPECT_EQ(saved->flowerGoals->flowers->at(0).amountCollected, 3);
  EXPECT_EQ(saved->appleGoals->appleGoals->at(0).guid, "apple_red");

  GridCtrl& grid = *Scenes::Get().Find<GridCtrl>();
  GridCtrl::Layers layers = grid.GetGridDataLayers();
  layers[MechanicBlockTypes::Curtain] = std::vector<int>(kBoardCells);
  layers[MechanicBlockTypes::Curtain][63] = EncodeCurtainCellValue::Execute('a', 4, 0);
  grid.SetGridDataLayers(layers);
  GameEvents::Get().TriggerForceSaveGame.Raise();
  saved = GamePersistenceState::GetJourneyGamePersistenceDataModel();
  ASSERT_TRUE(saved && saved->curtainGoal);
  EXPECT_EQ(std::tuple(saved->curtainGoal->amountOnGrid, saved->curtainGoal->amountCollected), std::tuple(6, 2));

  // Leaving resets the game's counts; continuing brings the saved ones back.
  Enter();
  EXPECT_EQ(GameStates::Get().GameStartType, GameStartTypes::Continue);
  EXPECT_EQ(std::tuple(CurtainState::Get().TotalRequired, CurtainState::Get().TotalCollected), std::tuple(6, 2));
}

// A move that empties the bank is kept with the bank dealt after it. A mechanic that settles in between (apples that
// fall, flowers that grow) asks for a save with no bank: that keeps nothing, so that a kill then comes back before the
// move with the shape that the player had, and not at a bank dealt again.
TEST_F(MechanicSavesFlow, ASaveAskedForWhileTheBankIsEmptyKeepsTheGameOfBeforeTheMove) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  Enter();
  ASSERT_EQ(Play(*game, 1), 1);
  game->Wait(2);
  const std::string before = GameSnapshot();
  auto& bank = GameStates::Get().ShapesInBank;
  const auto shapes = std::exchange(bank, std::vector<std::shared_ptr<ShapeDTO>>(bank.size()));
  GameEvents::Get().TriggerSaveGame.Raise();
  bank = shapes;
  Kill();
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  Enter();
  EXPECT_EQ(GameSnapshot(), before);
}

// The board takes a dropped shape before the bank lets it go. A mechanic that settles at once (apples that spawn and
// fall as a shape lands) asks for a save in between, which must keep nothing: a kill at any write of the move until it
// is kept brings the game back before it, never with the shape both on the board and in the bank.
TEST_F(MechanicSavesFlow, AKillAtAnyWriteOfAMoveWhoseDropAsksForASaveKeepsTheShapeOnce) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  Enter();
  ASSERT_EQ(Play(*game, 1), 1);
  game->Wait(2);
  Keep("played");
  struct Settling : Object {
  } settling;
  for (int write = 1;; ++write) {
    SCOPED_TRACE(fmt::format("killed at write {}", write));
    StartFrom("played");
    Enter();
    const std::string before = GameSnapshot();
    GridEventsCtrl::Instance()->shapeDroppedEvent.Subscribe(
        settling, [](const std::vector<Cell>&, IData&, Node&) { GameEvents::Get().TriggerSaveGame.Raise(); });
    std::string after;
    if (!KilledAtWrite(write, [&] {
          ASSERT_EQ(Play(*game, 1), 1);
          game->Wait(2);
          after = GameSnapshot();
        }))
      break;
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    Enter();
    const std::string resumed = GameSnapshot();
    EXPECT_THAT(resumed, testing::AnyOf(before, after));
    if (resumed == after) break;  // The move is kept: the drop's own save came before.
    ASSERT_LT(write, 100) << "the move never ended";
  }
}

}  // namespace
}  // namespace Kestrel

#include "engine/audio/audio.h"
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/game_states.h"
#include "gameplay/mechanics/balloons/balloon_views.h"
#include "gameplay/powerups/core/powerups_flow.h"
#include "shared/debug/debug_options.h"
#include "tests/driver/player.h"
#include "tests/support/one_level_journey.h"

namespace Testing {
namespace {

using namespace Kestrel;

constexpr std::string_view kBoxGoal = R"([{"enabled":true,"targetType":"box","targetValue":9}])";

// A journey level of its own, with two of the shuffle, of the magnet and of the bank tornado in stock.
struct BoardPowerupsFlow : OneLevelJourneyFlow {
  // The cells from the top-left corner, row by row; the rest are empty.
  void StartOn(std::vector<std::string> cells) {
    cells.resize(kBoardCells, "0");
    Files::CreateFolder(File("powerups"));
    std::string records;
    for (const std::string_view id : {"powerup-shuffle", "powerup-magnet", "powerup-bank-tornado"})
      records += fmt::format(R"({}"{}":{{"powerupID":"{}","unlocked":true,"unlockWasShown":true,"amountOwned":2}})",
                             records.empty() ? "" : ",", id, id);
    Files::Write(File("powerups/powerups-progression.json"), fmt::format(R"({{"powerupsSaveData":{{{}}}}})", records));
    StartJourney(kBoxGoal, cells);
    ASSERT_TRUE(Await([&] { return game->CanTap("powerup-magnet"); }));
  }
  std::string Use(std::string_view id) {
    const Json answer = game->Execute(fmt::format("use {}", id));
    EXPECT_TRUE(answer["ok"].As<bool>()) << answer.Dump();
    return answer["result"].As<std::string>();
  }
  int Stored(std::string_view id) const { return game->State()["powerups"][id]["stored"].As<int>(); }
  std::vector<int> Board() const { return game->State()["board"].As<std::vector<int>>(); }
  static std::vector<int> BoxLayer() {
    const std::vector<int>* layer =
        Scenes::Get().Find<GridCtrl>()->GetGridDataLayerForMechanic(MechanicBlockTypes::Box);
    return layer ? *layer : std::vector<int>(kBoardCells);
  }
  static int Filled(const std::vector<int>& board) {
    return static_cast<int>(std::ranges::count_if(board, [](int cell) { return cell > 0; }));
  }
};

// The top of the first column falls onto a bottom row that lacks only that column's block: the row fills and clears.
// The box rides down on its block, and the balloons beside them fall with their cell.
TEST_F(BoardPowerupsFlow, TheMagnetDropsTheBlocksAndClearsTheLineTheyFill) {
  std::vector<std::string> cells(kBoardCells, "0");
  cells[0] = "aa", cells[8] = "ab|ga3", cells[16] = "ac", cells[1] = "cb";
  for (int col = 1; col < kBoardSize; ++col) cells[56 + col] = "ad";
  StartOn(cells);
  const std::vector<int> before = Board();
  ASSERT_EQ(BoxLayer()[8], 3 * BlockTypes::BoxIdxMin);

  Audio::Get().TakePlayed();
  game->Tap("powerup-magnet");
  game->Wait(0.2);
  EXPECT_NE(Scenes::Get().Active()->Root().FindNode("MagnetColumn"), nullptr) << "the columns light up";
  EXPECT_NE(Scenes::Get().Active()->Root().FindNode("Anvil"), nullptr);
  EXPECT_EQ(Stored("powerup-magnet"), 2) << "paid for once it is done";
  ASSERT_TRUE(Await([&] { return Stored("powerup-magnet") == 1 && game->CanTap("powerup-magnet"); }));
  EXPECT_THAT(Audio::Get().TakePlayed(), testing::IsSupersetOf({"anvil", "bounce"}));

  const std::vector<int> after = Board();
  for (int col = 0; col < kBoardSize; ++col) EXPECT_EQ(after[56 + col], 0) << "the bottom row cleared";
  EXPECT_EQ(after[40], before[0]);
  EXPECT_EQ(after[48], before[8]);
  for (const int top : {0, 8, 16}) EXPECT_EQ(after[top], 0);
  EXPECT_EQ(BoxLayer()[48], 3 * BlockTypes::BoxIdxMin) << "the box went with its block";
  EXPECT_EQ(BoxLayer()[8], 0);
  EXPECT_EQ(after[49], before[1]);
  EXPECT_EQ(Filled(after), 3);
  const GridCtrl& grid = *Scenes::Get().Find<GridCtrl>();
  const auto bunches = Scenes::Get().Active()->Root().FindAll<BalloonGroupCtrl>();
  ASSERT_EQ(bunches.size(), 1u);
  EXPECT_EQ(Vec2i(bunches[0]->RowIdx(), bunches[0]->ColumnIdx()), Vec2i(6, 1));
  const Vec2 offset = bunches[0]->GetNode().WorldPosition() - grid.GridCells[6][1]->GetNode().WorldPosition();
  EXPECT_LT(glm::length(offset), 1) << "the bunch stands on its new cell";
  game->Wait(0.5);
  EXPECT_EQ(Scenes::Get().Active()->Root().FindNode("MagnetColumn"), nullptr) << "the columns are gone";
}

// Where nothing can fall, only the anvil drops; the board stays as it was and one magnet is spent all the same.
TEST_F(BoardPowerupsFlow, AMagnetWithNothingToFallDropsOnlyTheAnvilAndStillCostsOne) {
  std::vector<std::string> cells(kBoardCells, "0");
  for (int col = 0; col < kBoardSize - 1; ++col) cells[56 + col] = "ab";
  StartOn(cells);
  const std::vector<int> before = Board();
  Audio::Get().TakePlayed();
  game->Tap("powerup-magnet");
  game->Wait(0.2);
  EXPECT_NE(Scenes::Get().Active()->Root().FindNode("Anvil"), nullptr);
  EXPECT_EQ(Scenes::Get().Active()->Root().FindNode("MagnetColumn"), nullptr);
  ASSERT_TRUE(Await([&] { return Stored("powerup-magnet") == 1 && game->CanTap("powerup-magnet"); }));
  EXPECT_THAT(Audio::Get().TakePlayed(), testing::Contains("anvil"));
  EXPECT_EQ(Board(), before);
  EXPECT_TRUE(Logged("[PowerupFailed]"));
  EXPECT_EQ(Use("powerup-magnet"), "failed");
  EXPECT_EQ(Stored("powerup-magnet"), 0);
}

// The cube twists over the board, the blocks are dealt out anew, and the line that the shuffle filled clears.
TEST_F(BoardPowerupsFlow, TheShuffleRearrangesTheBoardAndClearsTheLineItFilled) {
  std::vector<std::string> cells(kBoardCells, "0");
  for (const int cell : {0, 2, 5, 9, 12, 14, 19, 21, 27, 30, 33, 36, 38, 42, 45, 51, 53, 60, 62, 63})
    cells[cell] = cell % 3 ? "ab" : "ae";
  StartOn(cells);
  const std::vector<int> before = Board();
  Audio::Get().TakePlayed();

  game->Tap("powerup-shuffle");
  game->Wait(0.6);
  const Node* cube = Scenes::Get().Active()->Root().FindNode("ShuffleCube");
  ASSERT_NE(cube, nullptr);
  EXPECT_TRUE(cube->IsActive()) << "the cube is twisting";
  EXPECT_EQ(Stored("powerup-shuffle"), 2);
  ASSERT_TRUE(Await([&] { return Stored("powerup-shuffle") == 1 && game->CanTap("powerup-shuffle"); }));
  const std::vector<std::string> played = Audio::Get().TakePlayed();
  EXPECT_EQ(std::ranges::count_if(played, [](const std::string& cue) { return cue.starts_with("twist-"); }), 3);
  EXPECT_GE(std::ranges::count(played, "whoosh"), 2) << "in and out";
  EXPECT_FALSE(cube->IsActive()) << "the cube has gone";

  const std::vector<int> after = Board();
  EXPECT_NE(after, before);
  EXPECT_LE(Filled(after), Filled(before) - kBoardSize) << "a line was filled, and cleared";
  EXPECT_TRUE(Logged("Done performing shuffle powerup!"));
  EXPECT_EQ(Use("powerup-shuffle"), "used");
  EXPECT_EQ(Stored("powerup-shuffle"), 0);
}

// On the layered engine, which the remote flag turns on, the engine moves the blocks itself and the same intros play
// first: the lit columns under the anvil, and the cube.
struct LayeredBoardPowerupsFlow : BoardPowerupsFlow {
  LayeredBoardPowerupsFlow() {
    options.remoteConfig = temp.path / "layered-engine.json";
    Files::Write(options.remoteConfig, R"({"new_gameplay_system_enabled": true})");
  }
};

TEST_F(LayeredBoardPowerupsFlow, TheMagnetAndTheShufflePlayTheirIntros) {
  std::vector<std::string> cells(kBoardCells, "0");
  cells[0] = "aa", cells[16] = "ac";
  for (int col = 1; col < kBoardSize; ++col) cells[56 + col] = "ad";
  StartOn(cells);
  ASSERT_EQ(game->State()["engine"], "layered");
  const Node& root = Scenes::Get().Active()->Root();
  Audio::Get().TakePlayed();
  game->Tap("powerup-magnet");
  game->Wait(0.2);
  EXPECT_NE(root.FindNode("MagnetColumn"), nullptr) << "the columns light up";
  EXPECT_NE(root.FindNode("Anvil"), nullptr);
  ASSERT_TRUE(Await([&] { return Stored("powerup-magnet") == 1 && game->CanTap("powerup-magnet"); }));
  EXPECT_THAT(Audio::Get().TakePlayed(), testing::IsSupersetOf({"anvil", "bounce"}));
  for (int col = 0; col < kBoardSize; ++col) EXPECT_EQ(Board()[56 + col], 0) << "the bottom row cleared";
  game->Wait(1);
  EXPECT_EQ(root.FindNode("MagnetColumn"), nullptr) << "the columns are gone";

  game->Tap("powerup-shuffle");
  game->Wait(0.6);
  const Node* cube = root.FindNode("ShuffleCube");
  ASSERT_NE(cube, nullptr);
  EXPECT_TRUE(cube->IsActive()) << "the cube is twisting";
  ASSERT_TRUE(Await([&] { return Stored("powerup-shuffle") == 1 && game->CanTap("powerup-shuffle"); }));
  const std::vector<std::string> played = Audio::Get().TakePlayed();
  EXPECT_EQ(std::ranges::count_if(played, [](const std::string& cue) { return cue.starts_with("twist-"); }), 3);
  EXPECT_FALSE(cube->IsActive()) << "the cube has gone";
}

// A power-up with a shape held as it starts, as one can be when the power-up that a video earned follows the video by a
// few frames: on the classic engine, on the layered one, or on both under the developer option that checks one against
// the other.
struct HeldShapeBase : BoardPowerupsFlow {
  void OnEngine(std::string_view engine) {
    if (engine == "classic") return;
    options.remoteConfig = temp.path / "engine.json";
    // The checker is a developer option, which acts on debug installs only.
    Files::Write(options.remoteConfig,
                 engine == "layered" ? R"({"new_gameplay_system_enabled": true})" : R"({"debug": {"enabled": true}})");
    if (engine == "both")
      prepare = [] {
        LifetimeScope::Root().Resolve<IDebugConfig>()->SetValue(GameplayDebugCategory::VerifyNewLogicWithOldLogic,
                                                                true);
      };
  }
  // The blocks on the board and in the bank.
  int Blocks() const {
    const Json state = game->State();
    int blocks = Filled(state["board"].As<std::vector<int>>());
    for (const Json& shape : state["bank"].Items())
      if (!shape.IsNull()) blocks += Filled(shape["cells"].As<std::vector<int>>());
    return blocks;
  }
  // Starts on a board with too few blocks to fill a line, however they move, and keeps what it and the bank hold.
  void StartWithAFewBlocks(std::string_view engine) {
    std::vector<std::string> cells(kBoardCells, "0");
    cells[0] = "aa", cells[16] = "ac", cells[2] = "ab";
    StartOn(cells);
    ASSERT_EQ(game->State()["engine"], engine);
    ASSERT_TRUE(Await(IsAwaitingMove));
    bank = game->State()["bank"];
    blocks = Blocks();
    board = Board();
  }
  Json bank;
  int blocks = 0;
  std::vector<int> board;
  // Presses the first shape of the bank and drags it over the fourth cell of the top row, where it fits.
  Vec2 Hold() {
    const auto [from, to] = DragPath(0, 0, 3);
    Input& input = Input::Get();
    input.QueuePointerDown(from);
    game->RunFrames(2);
    input.QueuePointerMove(to);
    game->RunFrames(2);
    return to;
  }
};

struct HeldShapeFlow : HeldShapeBase, testing::WithParamInterface<std::tuple<std::string_view, std::string_view>> {
  HeldShapeFlow() { OnEngine(std::get<1>(GetParam())); }
};

// The shape goes back to the bank. Dropped while the power-up runs, it would land on the board that the classic engine
// then replaces with the power-up's result: its blocks gone, and the bank's shape with them, where the layered engine
// kept it.
TEST_P(HeldShapeFlow, AShapeHeldAsTheBoardPowerupStartsGoesBackToTheBank) {
  const auto [id, engine] = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWithAFewBlocks(engine));

  const Vec2 to = Hold();
  TriggerPowerupCmd::Execute(std::string(id));
  game->RunFrames(2);
  Input::Get().QueuePointerUp(to);
  ASSERT_TRUE(Await([&] { return Stored(id) == 1 && game->CanTap(id); }));
  ASSERT_TRUE(Await(IsAwaitingMove));
  EXPECT_NE(Board(), board) << "the power-up moved the blocks";
  EXPECT_EQ(Blocks(), blocks);
  EXPECT_EQ(game->State()["bank"].Dump(), bank.Dump());
  game->Wait(1);  // Past the checker's delay.
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
  EXPECT_FALSE(Logged("Board state mismatch"));
}

INSTANTIATE_TEST_SUITE_P(Engines, HeldShapeFlow,
                         testing::Combine(testing::Values("powerup-magnet", "powerup-shuffle"),
                                          testing::Values("classic", "layered", "both")));

// The bank tornado, with the shape let go early in the use, while the blocks fly, or once the use is over.
struct HeldShapeTornadoFlow : HeldShapeBase, testing::WithParamInterface<std::tuple<std::string_view, double>> {
  static constexpr double kAfterTheUse = -1;
  HeldShapeTornadoFlow() { OnEngine(std::get<0>(GetParam())); }
};

// The held shape's blocks fly with the others, and the bank takes the new records at the end. A drop meanwhile must not
// place the old shape, whose slot the new bank fills again, nor may one after the end place a shape whose blocks are
// elsewhere.
TEST_P(HeldShapeTornadoFlow, AShapeHeldAsTheTornadoStartsGoesBackToTheBank) {
  const auto [engine, drop] = GetParam();
  constexpr std::string_view id = "powerup-bank-tornado";
  ASSERT_NO_FATAL_FAILURE(StartWithAFewBlocks(engine));

  const Vec2 to = Hold();
  TriggerPowerupCmd::Execute(std::string(id));
  if (drop != kAfterTheUse) {
    game->Wait(drop);
    Input::Get().QueuePointerUp(to);
  }
  ASSERT_TRUE(Await([&] { return Stored(id) == 1; })) << "paid for on completion";
  if (drop == kAfterTheUse) Input::Get().QueuePointerUp(to);
  ASSERT_TRUE(Await([&] { return IsAwaitingMove() && game->CanTap(id); }));
  const Json after = game->State()["bank"];
  EXPECT_EQ(Board(), board) << "nothing was placed";
  EXPECT_EQ(GameStates::Get().ShapesPlaced, 0) << "nor a move counted";
  EXPECT_EQ(Blocks(), blocks);
  EXPECT_EQ(BankBlocks(after), BankBlocks(bank));
  EXPECT_THAT(Scenes::Get().Active()->Root().FindNode("FlyingBlocks")->FindAll<BlockCtrl>(), testing::IsEmpty())
      << "every block landed";
  EXPECT_NE(after.Dump(), bank.Dump()) << "the tornado made new shapes";
  for (const auto& shape : ShapeBankCtrl::Instance()->GetCurrentShapes()) {
    if (!shape) continue;
    EXPECT_EQ(std::ssize(shape->BlockCtrls()), GetCellsInShapeQry::Execute(*shape->ShapeDto));
    for (const auto& block : shape->BlockCtrls())
      EXPECT_EQ(block->GetNode().Parent(), shape->shapeUIDisplayCtrl->ShapeDisplayParent.Get()) << "in its shape";
  }
  game->Wait(1);  // Past the checker's delay.
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
  EXPECT_FALSE(Logged("Board state mismatch"));
}

INSTANTIATE_TEST_SUITE_P(Engines, HeldShapeTornadoFlow,
                         testing::Combine(testing::Values("classic", "layered", "both"),
                                          testing::Values(0.05, 1.2, HeldShapeTornadoFlow::kAfterTheUse)),
                         [](const auto& info) {
                           const double drop = std::get<1>(info.param);
                           return fmt::format(
                               "{}_{}", std::get<0>(info.param),
                               drop < 0 ? "AfterTheUse" : fmt::format("At{}ms", std::lround(drop * 1000)));
                         });

}  // namespace
}  // namespace Testing

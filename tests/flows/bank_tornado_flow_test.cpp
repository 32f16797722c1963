#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

// Through the driver, on the shipped journey, whose seventh level unlocks the bank tornado.
struct BankTornadoFlow : FlowTest {
  Json Tornado() const { return game->State()["powerups"]["powerup-bank-tornado"]; }
  Json Bank() const { return game->State()["bank"]; }
  // The way there closes each unlock pop-up that the level shows.
  void ReachTornado() {
    Run("reach journey 6");
    ASSERT_TRUE(game->CanTap("powerup-bank-tornado"));
  }

  static std::set<const BlockCtrl*> BlockViews() {
    std::set<const BlockCtrl*> views;
    for (const auto& shape : ShapeBankCtrl::Instance()->GetCurrentShapes())
      if (shape)
        for (const auto& block : shape->BlockCtrls()) views.insert(block.Get());
    return views;
  }
  static std::vector<bool> Occupied(const Json& bank) {
    std::vector<bool> slots;
    for (const Json& shape : bank.Items()) slots.push_back(!shape.IsNull());
    return slots;
  }
};

TEST_F(BankTornadoFlow, AUsePoursTheBanksBlocksIntoNewShapesAndIsPaidForOnCompletion) {
  Start();
  ReachTornado();
  const int stock = Tornado()["stored"].As<int>();
  ASSERT_GE(stock, 1);
  const Json before = Bank();
  const std::set<const BlockCtrl*> views = BlockViews();

  EXPECT_EQ(Run("use powerup-bank-tornado")["result"].As<std::string>(), "used");
  const Json after = Bank();
  EXPECT_EQ(Tornado()["stored"].As<int>(), stock - 1);
  EXPECT_EQ(BankBlocks(after), BankBlocks(before)) << "the same blocks";
  EXPECT_EQ(Occupied(after), Occupied(before)) << "in the same slots";
  EXPECT_NE(after.Dump(), before.Dump()) << "split into other shapes";
  EXPECT_TRUE(game->CanTap("powerup-bank-tornado")) << "input is given back";
  EXPECT_TRUE(game->State()["faults"].Items().empty());
  // The very block views of the old bank, each now in its cell of a new shape.
  EXPECT_EQ(BlockViews(), views);
  for (const auto& shape : ShapeBankCtrl::Instance()->GetCurrentShapes()) {
    if (!shape) continue;
    const ShapeDTO& record = *shape->ShapeDto;
    const ShapeUIDisplayCtrl& display = *shape->shapeUIDisplayCtrl;
    EXPECT_EQ(std::ssize(shape->BlockCtrls()), GetCellsInShapeQry::Execute(record));
    for (const auto& block : shape->BlockCtrls()) {
      EXPECT_EQ(block->PartsDataIdx, block->RowIdx * record.cols + block->ColIdx);
      EXPECT_GT(record.shapeData->at(block->PartsDataIdx), 0);
      EXPECT_EQ(block->GetNode().Parent(), display.ShapeDisplayParent.Get());
      EXPECT_EQ(block->GetNode().position, display.CalculateBlockAnchoredPosition(block->RowIdx, block->ColIdx));
      EXPECT_EQ(block->GetNode().scale, Vec2(1));
    }
  }

  // The completion saved the new bank with the debit: a game continued after a kill has both.
  Kill();
  Start();
  Run("reach journey");
  EXPECT_EQ(Bank().Dump(), after.Dump());
  EXPECT_EQ(Tornado()["stored"].As<int>(), stock - 1);

  const Json moved = Run("play 1");
  EXPECT_EQ(moved["moves"].As<int>(), 1) << "a shape of the new bank can be placed";
}

// The spinning top and the blocks that circle the bank keep clear of the board's frame above and of the buttons' badges
// below, in every frame of a use.
TEST_F(BankTornadoFlow, TheTopAndItsBlocksStayBetweenTheBoardAndTheBar) {
  // The box around these points of a node's rectangle, as fractions of it from its top left, as drawn, leaning or
  // turned.
  const auto drawnRect = [](const Node& node, std::initializer_list<Vec2> points) {
    const Affine toWorld = node.ToWorld();
    const Rect local = node.LocalRect();
    Rect drawn{Vec2(1e9f), Vec2(-1e9f)};
    for (const Vec2 point : points) {
      const Vec2 world =
          toWorld * Vec2{glm::mix(local.min.x, local.max.x, point.x), glm::mix(local.max.y, local.min.y, point.y)};
      drawn.min = glm::min(drawn.min, world);
      drawn.max = glm::max(drawn.max, world);
    }
    return drawn;
  };
  const auto worldRect = [&](const Node& node) { return drawnRect(node, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}); };
  // The top's outline in its 176 x 224 picture: the tip with its shadow, the widest points of its body and the top of
  // its handle. It leans about its tip, so the corners of its box dip where nothing is drawn.
  const auto topRect = [&](const Node& body) {
    return drawnRect(body,
                     {Vec2{88, 224} / Vec2{176, 224}, Vec2{9, 120} / Vec2{176, 224}, Vec2{167, 120} / Vec2{176, 224},
                      Vec2{74, 10} / Vec2{176, 224}, Vec2{102, 10} / Vec2{176, 224}});
  };
  Start();
  ReachTornado();
  const Node& root = Scenes::Get().Active()->Root();
  const float board = worldRect(*root.FindNode("Board")->FindNode("Frame")).min.y;
  float badges = -1e9f;
  // The buttons stand in a row, each with its badges at the same height.
  for (const char* part : {"Count", "Video", "Tile"})
    badges = std::max(badges, worldRect(*root.FindNode("PowerupBar")->FindNode(part)).max.y);
  ASSERT_LT(badges, board);

  game->Tap("powerup-bank-tornado");
  float lowest = 1e9f, highest = -1e9f;
  int seen = 0;
  for (int frame = 0; frame < 600 && (frame < 5 || PowerupsGameplayState::Get().ActivePowerup); ++frame) {
    game->RunFrames(1);
    std::vector<Rect> moving;
    if (const Node* top = root.FindNode("SpinningTop")) moving.push_back(topRect(*top->FindNode("Body")));
    for (const auto& block : root.FindNode("FlyingBlocks")->FindAll<BlockCtrl>())
      moving.push_back(worldRect(block->GetNode()));
    for (const Rect& rect : moving) {
      lowest = std::min(lowest, rect.min.y);
      highest = std::max(highest, rect.max.y);
    }
    seen += !moving.empty();
  }
  EXPECT_GT(seen, 30);
  EXPECT_LT(highest, board);
  EXPECT_GT(lowest, badges);
}

// A kill at any moment of the use leaves it either undone, with the old bank and the stock, or done, with the new
// bank and one fewer: while the blocks fly, nothing is saved.
struct BankTornadoKill : BankTornadoFlow, testing::WithParamInterface<double> {};

TEST_P(BankTornadoKill, LeavesTheUseWholeOrUndone) {
  Start();
  ReachTornado();
  const int stock = Tornado()["stored"].As<int>();
  const Json before = Bank();
  game->Tap("powerup-bank-tornado");
  game->Wait(GetParam());
  Kill();
  Start();
  Run("reach journey");
  const Json after = Bank();
  if (after.Dump() == before.Dump()) {
    EXPECT_EQ(Tornado()["stored"].As<int>(), stock) << "undone";
  } else {
    EXPECT_EQ(Tornado()["stored"].As<int>(), stock - 1) << "done";
    EXPECT_EQ(BankBlocks(after), BankBlocks(before));
  }
}

INSTANTIATE_TEST_SUITE_P(Seconds, BankTornadoKill, testing::Values(0.6, 2.2, 2.25, 2.3, 2.35, 2.7),
                         [](const auto& info) { return fmt::format("At{}ms", std::lround(info.param * 1000)); });

}  // namespace
}  // namespace Testing

/*
 * Checks how boxes look on the board, on the hover preview, on shapes in the bank and in the goal
 * row. The number of layers left picks the sprite, and each broken layer also sets off a burst
 * that lives for a while beside the crate. The tests therefore look for crates through their
 * tiles, count bursts over time, and compare both with the cell values beneath.
 */
#include "gameplay/mechanics/boxes/box_views.h"

#include "gameplay/classic/grid_tile.h"
#include "gameplay/classic/shape_display.h"
#include "gameplay/mechanics/boxes/boxes.h"
#include "tests/gameplay/mechanics/mechanics_fixture.h"

namespace Testing {
namespace {

using enum MechanicBlockTypes;

struct BoxViews : MechanicsTest {
  BoxViews() { PlayLevel({JourneyTest::Goal("box", 20)}); }
  // Gives null when the tile has no box view or the view has been destroyed, so tests can use it
  // to check that a crate is gone.
  BoxViewCtrl* Crate(int row, int col) const {
    const Handle<Node>& view = Tile(row, col).boxView;
    return view ? view->Get<BoxViewCtrl>() : nullptr;
  }
  static bool Shows(const Image& image, std::string_view look) { return image.sprite == Sprite::Find(look); }
  // Searches from the grid's parent, since bursts need not lie under the grid itself. Bursts still
  // fading are counted too.
  int Bursts() const { return std::ssize(grid->GetNode().Parent()->FindAll<BoxDamageEffectCtrl>()); }
};

TEST_F(BoxViews, ACrateShowsItsLayersLosesThemLineByLineAndBurstsEachTime) {
  LoadRow({"ac|ga3", "ac|ga1"});
  ASSERT_TRUE(Crate(0, 0));
  ASSERT_TRUE(Crate(0, 1));
  EXPECT_TRUE(Shows(*Crate(0, 0)->image, "boxes/box_3"));
  EXPECT_TRUE(Shows(*Crate(0, 1)->image, "boxes/box_1"));
  EXPECT_FALSE(Crate(0, 2));

  Clear(0);
  RunFrames();
  EXPECT_TRUE(Shows(*Crate(0, 0)->image, "boxes/box_2"));
  EXPECT_EQ(Bursts(), 1);  // The second box bursts a moment later.
  RunSeconds(0.15);
  EXPECT_EQ(Bursts(), 2);
  EXPECT_FALSE(Crate(0, 1));  // Its last layer broke; the block beneath stays.
  EXPECT_EQ(Value(0, 1), 3);

  // Two clears take the last two layers of the first crate. The two earlier bursts are still alive
  // after this short time, so 2 + 2 = 4 are found.
  Clear(0);
  Clear(0);
  RunSeconds(0.2);
  EXPECT_FALSE(Crate(0, 0));
  EXPECT_EQ(Bursts(), 4);
  RunSeconds(2.2);
  EXPECT_EQ(Bursts(), 0);
}

TEST_F(BoxViews, ABoardSetAfreshGivesEachCrateTheLayersBeneathIt) {
  LoadRow({"ac|ga3", "ac|ga2"});
  const Handle<Node> kept = Tile(0, 0).boxView;
  LoadRow({"ac|ga1", "ab"});
  // The second load keeps the same view and only changes its sprite, so handles to it stay valid.
  EXPECT_EQ(Tile(0, 0).boxView, kept);
  EXPECT_TRUE(Shows(*Crate(0, 0)->image, "boxes/box_1"));
  // The crate that is no longer needed is looked for only after a frame has run.
  RunFrames();
  EXPECT_FALSE(Crate(0, 1));
}

TEST_F(BoxViews, ABoxBlockHeldOverATileShowsItsCrateOnThePreview) {
  GridTileUiCtrl& tile = Tile(3, 3);
  // The thousands of a value hold the box layers and the rest is the block: 3001 is block 1 under
  // three layers.
  tile.SetHover(3001, ShapeColor::Blue, 0.5f);
  const Image& overlay = *tile.gridTileUiPreviewCtrl->cellOverlayImage;
  EXPECT_TRUE(Shows(overlay, "boxes/box_3"));
  EXPECT_EQ(overlay.color.a, 0.5f);
  tile.ClearHover();
  // Clearing hides the overlay through its alpha, so the sprite alone does not tell whether a
  // crate is shown.
  EXPECT_EQ(overlay.color.a, 0);
}

TEST_F(BoxViews, RestoredBankShapesGetTheirCratesBack) {
  // As a save holds it: the layers on the value and in the box entry.
  auto shape = Shape({"11"});
  shape->shapeData->at(0) = 2001;
  // One entry for each block of the shape: 2000 is two layers on the first, and 0 leaves the
  // second without a crate. The first block's own value stays 2001.
  shape->shapeMechanicsData.emplace()[Box] = {2000, 0};
  Deal({shape});
  const auto& blocks = bank->GetCurrentShapes()[0]->BlockCtrls();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0]->DataValue, 2001);
  const auto* crate = blocks[0]->GetNode().Find<BoxBankViewCtrl>();
  ASSERT_TRUE(crate);
  EXPECT_TRUE(Shows(*crate->image, "boxes/box_2"));
  EXPECT_FALSE(blocks[1]->GetNode().Find<BoxBankViewCtrl>());
}

TEST_F(BoxViews, TheLayeredEnginesBurstsComeWithTheirPlaceAndLayersLeft) {
  // The board's own answers them too; only this one is watched here.
  for (const Handle<BoxDamageStateCtrl>& board : Root().FindAll<BoxDamageStateCtrl>()) board->SetEnabled(false);
  Node& holder = Root().AddChild("LayeredBursts");
  auto& damage = holder.Add<BoxDamageStateCtrl>();
  damage.respondToBoxBreakEffectAction = true;
  damage.effectContainer = holder;
  std::string made;
  for (int look = 0; look < 3; ++look)
    damage.effectTemplates[look] = [look, &made](Node& parent) -> Node& {
      made += std::to_string(look + 1);
      Node& node = parent.AddChild("Burst");
      node.Add<BoxDamageEffectCtrl>();
      return node;
    };
  damage.SetEnabled(false);  // Listens anew with its settings.
  damage.SetEnabled(true);
  const int& refreshes = Count(BoxMechanicEvents::Get().RefreshBoxGoalHud);
  // The template index is the number of layers less one, and 0 layers also takes the first look,
  // so 2, 3, 0, 1 gives "2311". Each burst asks for one refresh of the goal row.
  for (int layers : {2, 3, 0, 1}) BoxMechanicEvents::Get().TriggerBoxBreakEffect.Raise(Vec2(300, 400), layers);
  EXPECT_EQ(made, "2311");
  EXPECT_EQ(refreshes, 4);
  const auto bursts = holder.FindAll<BoxDamageEffectCtrl>();
  ASSERT_EQ(bursts.size(), 4u);
  EXPECT_EQ(bursts[0]->GetNode().WorldPosition(), Vec2(300, 400));
}

TEST_F(BoxViews, TheGoalsRowCountsLayersAndEndsEmptyOnceAllAreBroken) {
  auto& row = Instantiate<BoxHudItemViewCtrl>(Root(), [](Node& parent) -> Node& {
    Node& node = parent.AddChild("Row").Place({}, {150, 150});
    node.Add<BoxHudItemViewCtrl>().goalTargetText = node.AddChild("Count").Add<Text>();
    return node;
  });
  row.SetData({.enabled = true, .targetType = "box", .targetValue = 20}, true, 1, false);
  EXPECT_EQ(row.goalTargetText->text, "20");
  LoadRow({"ac|ga3"});
  Clear(0);
  EXPECT_EQ(row.goalTargetText->text, "19");
  // Adds to the one layer already broken, 1 + 19 = 20. The row is redrawn by the refresh event,
  // and with none left it shows an empty text instead of "0".
  BoxMechanicState::SetBoxCollected(19);
  BoxMechanicEvents::Get().RefreshBoxGoalHud.Raise();
  EXPECT_EQ(row.goalTargetText->text, "");
  EXPECT_TRUE(row.goalCompleted);
}

}  // namespace
}  // namespace Testing

/*
 * Builds the shipped tile templates and checks that each kind carries its handlers, shows the
 * right pictures and behaves through the real Tile interface. Most tests create a tile from the
 * config table, initialise it again with the health, shield or variant under test, and then look
 * at named child nodes. Work spread over frames, such as a curtain's rise or a flight, is driven
 * by RunFrames and observed through the tracks collected from the finished-state callback.
 * Pictures that depend on the level's goals are worked out separately and handed to the tile as it
 * is initialised.
 */
#include "gameplay/presentation/visuals/tiles/tile_templates.h"

#include "engine/anim/clip.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/mechanic.h"
#include "gameplay/logic/layered/cell_value_codec.h"
#include "gameplay/logic/layered/tile_kind.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/butterflies/butterfly_views.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/curtains/curtain_views.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "shared/data/block_looks.h"
#include "tests/gameplay/logic/layered/layered_fixture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Visuals;

// The members are built afresh for each test, so tracks reported in one test do not show in
// another.
struct TileTemplatesTest : AppTest {
  std::vector<TileConfig> configs = BuildTileConfigs();
  std::vector<std::optional<TrackId>> reports;
  // Only the finished-state callback records anything; the others do nothing, except that a
  // started collection must hand back an indicator callback. The first lambda keeps the fixture's
  // address, so these actions must not be used after the fixture is gone.
  std::shared_ptr<TileActions> actions = std::make_shared<TileActions>(TileActions{
      .OnStateFinished = [this](Tile&, std::optional<TrackId> track) { reports.push_back(track); },
      .OnSetRenderingOrder = [](Tile&, bool) {},
      .OnCollectionStarted = [](Tile&) { return SpawnIndicator([](int) {}); },
      .OnPlayFeedback = [](Tile&, const Template&) {},
      .OnEnter = [](Tile&) {},
      .OnExit = [](Tile&) {},
  });

  // As the view pictures a new tile, with the level's targets as they stand.
  static Sprite Picture(MechanicBlockTypes type, int variant) {
    // The goal models are read afresh on each call, so a test that needs targets must set them
    // before it asks for a picture.
    VisualLayerConfig config;
    config.Assets = std::make_shared<VisualLayerAssets>(LoadVisualLayerAssets());
    *config.TargetDataModels = TargetDataModelCache::FromGoalStates();
    return TileSprite(config, type, {variant});
  }

  // The table is indexed by the enum's value, so its entries must stand in enum order with None
  // counted among them. The tile comes back initialised once with empty health, shield and
  // variant; tests that need these call Init again on the same tile.
  Tile& Make(MechanicBlockTypes type) {
    auto& tile = Instantiate<Tile>(Root(), configs.at(static_cast<std::size_t>(type)).Template);
    tile.Type = type;
    tile.Init({1}, {}, {}, {}, {}, nullptr, actions, {}, {.Type = type});
    return tile;
  }
};

TEST_F(TileTemplatesTest, EveryKindHasATileThatFliesDropsAndLeaves) {
  // An assertion rather than an expectation, because Make indexes this table and a short one would
  // make the later lookups fail for a less obvious reason.
  ASSERT_EQ(configs.size(), AllTileKinds().size() + 1) << "a template for each kind of the table, and None";
  for (const TileKind* each : AllTileKinds()) {
    const MechanicBlockTypes kind = each->type;
    Tile& tile = Make(kind);
    // A tile may lack no handler of the four: the tile only reports a missing one, so a kind
    // without it would skip its motion.
    for (const bool present :
         {tile.GetNode().Get<ITileFlyHandler>() != nullptr, tile.GetNode().Get<ITileDropHandler>() != nullptr,
          tile.GetNode().Get<ITileExitHandler>() != nullptr, tile.GetNode().Get<ITileCollectHandler>() != nullptr})
      EXPECT_TRUE(present) << EnumName(kind);
  }
}

TEST_F(TileTemplatesTest, ABlockLeavesAtOnceAsOnTheClassicBoard) {
  Tile& block = Make(MechanicBlockTypes::Normal);
  // No frame runs between the exit and the checks, so both the shrinking to nothing and the report
  // of track 4 must happen inside this call.
  block.Exit(4);
  EXPECT_EQ(block.GetNode().scale, Vec2(0));
  EXPECT_EQ(reports, (std::vector<std::optional<TrackId>>{4}));
}

TEST_F(TileTemplatesTest, MechanicTilesWearTheirMechanicsArt) {
  Tile& box = Make(MechanicBlockTypes::Box);
  const Image& crate = *box.GetNode().FindNode("Box")->Get<Image>();
  // The image was found before this second initialisation, so the new sprite must land on the same
  // node. Health 3 selects box_3, and the later drop to 1 selects box_1.
  box.Init({1}, {3}, {}, {}, {}, nullptr, actions, {}, {.Type = MechanicBlockTypes::Box});
  // Checked first so that the comparison below cannot hold merely because both sides are empty.
  EXPECT_TRUE(crate.sprite);
  EXPECT_EQ(crate.sprite, Sprite::Find("boxes/box_3"));
  box.healthHandler->Set({1}, 2);
  EXPECT_EQ(crate.sprite, Sprite::Find("boxes/box_1")) << "a blow shows the layers left";

  EXPECT_EQ(Make(MechanicBlockTypes::Firework).GetNode().FindNode("Crate")->Get<Image>()->sprite,
            Sprite::Find("fireworks/crate"));
  // No picture exists for this variant, so the tile below is given an empty sprite and its mark
  // must come from somewhere other than that argument.
  EXPECT_FALSE(Picture(MechanicBlockTypes::Multiplier, 62));
  Tile& multiplier = Make(MechanicBlockTypes::Multiplier);
  multiplier.Init({5}, {}, {}, {62}, Picture(MechanicBlockTypes::Multiplier, 62), nullptr, actions, {},
                  {.Type = MechanicBlockTypes::Multiplier});
  EXPECT_EQ(multiplier.mainImages.at(0)->sprite, BlockImages()->GetSpriteByIndex(BlockTypes::MultiplierIdxMin))
      << "the multiplier's mark";
  EXPECT_EQ(Picture(MechanicBlockTypes::Normal, 2), Sprite::Find("blocks/green"));
  EXPECT_EQ(Picture(MechanicBlockTypes::Gem, BlockTypes::GemIdxMin), Sprite::Find("blocks/gem_blue"));
  // Variants below and far above the table give an empty sprite instead of an exception; 1 << 20
  // is 1048576.
  for (const int beyond : {-1, 1 << 20}) EXPECT_FALSE(Picture(MechanicBlockTypes::Normal, beyond)) << beyond;
  EXPECT_FALSE(Picture(MechanicBlockTypes::Box, 1000));

  // Counts the children whose own switch is on, whatever their ancestors' state, so spare children
  // that are merely hidden are left out.
  const auto shownChildren = [](const Node& parent) {
    int shown = 0;
    for (const auto& child : parent.Children()) shown += child->IsActiveSelf() ? 1 : 0;
    return shown;
  };
  Tile& balloons = Make(MechanicBlockTypes::Balloon);
  // Health 3 gives three visible balloons, while the variant, 100, chooses which kind they are.
  balloons.Init({2}, {3}, {}, {100}, {}, nullptr, actions, {}, {.Type = MechanicBlockTypes::Balloon});
  const Node& bunch = *balloons.GetNode().FindNode("Balloons");
  EXPECT_EQ(shownChildren(bunch), 3) << "one balloon for each left";
  EXPECT_TRUE(bunch.Child(0).Get<Image>()->sprite) << "the board's balloon of that kind";

  Tile& appleCrate = Make(MechanicBlockTypes::AppleCrate);
  // Health 4 fills the crate with four apples and shield 2 keeps its lid on; the variant picks the
  // apple.
  appleCrate.Init({3}, {4}, {2}, {BlockTypes::AppleIdxMin}, {}, nullptr, actions, {},
                  {.Type = MechanicBlockTypes::AppleCrate});
  const Node& apples = *appleCrate.GetNode().FindNode("Apples");
  EXPECT_EQ(shownChildren(apples), 4);
  EXPECT_TRUE(appleCrate.GetNode().FindNode("Lid")->IsActiveSelf()) << "the lid stays while the crate is shielded";
  // The new health is 3, so one of the four apples must vanish at once, without a frame being run.
  appleCrate.Collect({.NewHp = HpChange{{3}, 1}});
  EXPECT_EQ(shownChildren(apples), 3) << "a collection takes an apple out";
  // The collection above left the shield alone; only its fall to zero takes the lid off.
  appleCrate.SetShieldValue({0});
  EXPECT_FALSE(appleCrate.GetNode().FindNode("Lid")->IsActiveSelf());

  Tile& curtain = Make(MechanicBlockTypes::Curtain);
  // The variant, 3, picks the block pictured on the sign and the health, 5, is the number written
  // there.
  curtain.Init({4}, {5}, {}, {3}, {}, nullptr, actions, {}, {.Type = MechanicBlockTypes::Curtain});
  EXPECT_EQ(curtain.GetNode().FindNode("Block")->Get<Image>()->sprite, BlockImages()->GetSpriteByIndex(3));
  EXPECT_EQ(curtain.GetNode().FindNode("Goal")->Get<Text>()->text, "5");
  // One absorbed block lowers the written number from 5 to 4 within the call, with default
  // arguments.
  curtain.AbsorbTile({});
  EXPECT_EQ(curtain.GetNode().FindNode("Goal")->Get<Text>()->text, "4") << "a block that lands on the sign counts";
  // Compares addresses: absorbed blocks must head for the sign's own node, which moves with the
  // curtain, not for the tile's root.
  EXPECT_EQ(&curtain.GetAbsorptionDestination(), curtain.GetNode().FindNode("Sign"));

  EXPECT_TRUE(Make(MechanicBlockTypes::Vine).GetNode().Get<ITileSpawnedFromOtherTileHandler>())
      << "a vine arcs out of the flower that spits it";
}

// A vine or a flower shows its own picture alone, and a firework, a box or a curtain draws itself with no block
// picture: the plain block's, with no sprite of the kind, would show as a white square over the block beneath.
TEST_F(TileTemplatesTest, MechanicTilesWearOnlyTheirOwnPictures) {
  using enum MechanicBlockTypes;
  for (const auto& [kind, picture] : {std::pair{Vine, "Vine"}, std::pair{Flower, "Flower"}, std::pair{Firework, ""},
                                      std::pair{Box, ""}, std::pair{Curtain, ""}}) {
    const Tile& tile = Make(kind);
    if (!*picture) {
      EXPECT_TRUE(tile.mainImages.empty()) << EnumName(kind);
      continue;
    }
    // Stops the test before the next line indexes the list; exactly one image also rules out a
    // plain block picture beside the kind's own.
    ASSERT_EQ(tile.mainImages.size(), 1u) << EnumName(kind);
    EXPECT_EQ(&tile.mainImages[0]->GetNode(), tile.GetNode().FindNode(picture)) << EnumName(kind);
  }
}

// A new balloon, butterfly or apple shows the icon of the level's target of its kind on its dressed pictures, until its
// look paints the kind's own picture over it.
TEST_F(TileTemplatesTest, BalloonsButterfliesAndApplesStartAsTheIconOfTheirTarget) {
  using enum MechanicBlockTypes;
  // A target whose balloon has index 77 and a recognisable icon. It is stored through a static
  // call, where Picture finds it again when it collects the goals.
  auto balloon = std::make_shared<BalloonDataModel>();
  balloon->imageLutIdx = 77;
  balloon->icon = Sprite::Find("blocks/x2");
  auto target = std::make_shared<BalloonTargetDataModel>();
  target->balloon = balloon;
  BalloonState::SetMultiBalloonTargetDataModels({target});
  // The icon is found by matching the variant with the model's index, so 77 hits and 78 gives
  // nothing.
  EXPECT_EQ(Picture(Balloon, 77), balloon->icon);
  EXPECT_FALSE(Picture(Balloon, 78)) << "no target of that kind";
  EXPECT_FALSE(Picture(Butterfly, 1)) << "no butterfly targets";
  EXPECT_FALSE(Picture(Apple, BlockTypes::AppleIdxMin));
  EXPECT_FALSE(Picture(None, 0));
  // None is a valid kind with no picture, while a number outside the enum is refused with an
  // exception.
  EXPECT_THROW(Picture(MechanicBlockTypes(99), 0), std::invalid_argument);

  Tile& tile = Make(Balloon);
  // Kind 77 exists only as a target, so no look of its own replaces the icon passed in and the
  // first balloon keeps it.
  tile.Init({2}, {1}, {}, {77}, Picture(Balloon, 77), nullptr, actions, {}, {.Type = Balloon});
  const Node& bunch = *tile.GetNode().FindNode("Balloons");
  EXPECT_EQ(bunch.Child(0).Get<Image>()->sprite, balloon->icon);
  // The same tile is used again with kind 100, which has art of its own. The icon from the
  // previous use must not remain on the balloon.
  tile.Init({3}, {1}, {}, {100}, Picture(Balloon, 100), nullptr, actions, {}, {.Type = Balloon});
  EXPECT_NE(bunch.Child(0).Get<Image>()->sprite, balloon->icon) << "the board's balloon of a kind it knows";
}

TEST_F(TileTemplatesTest, AButterflyFluttersBeforeItsHop) {
  Tile& butterfly = Make(MechanicBlockTypes::Butterfly);
  std::vector<std::string> played;
  // Subscribed before the first frame runs, so the idle clip is caught as well as the one that
  // follows.
  butterfly.GetNode().Get<ClipPlayer>()->OnEntered.Subscribe(butterfly.GetNode(),
                                                             [&](const std::string& clip) { played.push_back(clip); });
  RunFrames();
  // Setting the launch flag alone must start the flutter; no flight is begun here.
  butterfly.ChangeStateFlags(true, Layered::TileStateFlags::LaunchingIntoAir);
  RunFrames();
  ASSERT_EQ(played.size(), 2u);
  // Compared by prefix, so the clip's name may carry a suffix.
  EXPECT_TRUE(played[0].starts_with("Butterfly_Idle")) << played[0];
  EXPECT_TRUE(played[1].starts_with("Butterfly_PreLaunchFlutter")) << played[1];
}

// The board's butterfly wears its kind's wings; without them a tile and a collected butterfly were bare tinted squares.
// Its wings are as large as the classic board's butterfly within the cell, not the whole tile.
TEST_F(TileTemplatesTest, AButterflyAndItsFlightToTheGoalWearTheirKindsWings) {
  const auto kind = ButterflyDataService::GetDataModelFromId("butterfly_yellow");
  // Stops here if the kind is unknown, since its index is read through this pointer below.
  ASSERT_TRUE(kind);
  const Sprite wings = Sprite::Find("butterflies/butterfly_yellow_wings");
  Tile& tile = Make(MechanicBlockTypes::Butterfly);
  tile.Init({2}, {}, {}, {kind->imageLutIdx}, {}, nullptr, actions, {}, {.Type = MechanicBlockTypes::Butterfly});
  // Searches the mechanics by their layer through a projection, which leads to the item that flies
  // to the goal for butterflies.
  const auto mechanic = std::ranges::find(AllMechanics(), MechanicBlockTypes::Butterfly, &Mechanic::layer);
  Node& flight = Instantiate(Root(), Template((*mechanic)->views->indicatorItem));
  flight.Get<ButterflyThemer>()->ApplyTheme(kind->imageLutIdx);
  // Tile and flying item go through the same checks, so the two cannot drift apart. The shadow
  // uses the wings' own sprite, and 112 is smaller than the shipped tile size of 128.
  for (const Node* butterfly : {&tile.GetNode(), &flight}) {
    EXPECT_EQ(butterfly->FindNode("Wings")->Get<Image>()->sprite, wings) << butterfly->name;
    EXPECT_EQ(butterfly->FindNode("Shadow")->Get<Image>()->sprite, wings) << butterfly->name;
    EXPECT_EQ(butterfly->FindNode("Wings")->RectSize(), Vec2(112)) << butterfly->name;
  }
}

// As on the classic board, a curtain's sign hangs on a rope from the rail along its top; a tile that comes back from
// its pool hangs a rope of the same links again.
TEST_F(TileTemplatesTest, ACurtainsSignHangsOnARopeFromItsRail) {
  Tile& curtain = Make(MechanicBlockTypes::Curtain);
  // Two cells by two, set before Init so that the rail and rope are built for the full size.
  curtain.GetNode().size = Vec2(2 * kCellSize);
  std::vector<std::size_t> links;
  // Each pass initialises the same tile under a new number without making a new one, as reuse from
  // a pool does.
  for (const unsigned use : {1u, 2u, 3u}) {
    curtain.Init({use}, {5}, {}, {}, {}, nullptr, actions, {}, {.Type = MechanicBlockTypes::Curtain});
    RunFrames();
    ASSERT_TRUE(curtain.GetNode().FindNode("Bar")) << use;
    const Node& rope = *curtain.GetNode().FindNode("Rope");
    EXPECT_TRUE(rope.IsActive()) << use;
    // Finding the sign directly under the rope also means that it is included in the children
    // counted below.
    EXPECT_EQ(curtain.GetNode().FindNode("Sign")->Parent(), &rope) << "the sign is the rope's last link";
    links.push_back(rope.Children().size());
  }
  EXPECT_GE(links[0], 3u);
  // All three counts must equal the first: a longer list would mean links left over from an
  // earlier use, a shorter one links that were not rebuilt.
  EXPECT_EQ(links, std::vector<std::size_t>(3, links[0]));
}

// A cleared curtain breaks its chain and rises, and its exit ends once the cells beneath show; a tile back from its
// pool hangs closed again and rises once more, where a second opening used to wait for ever.
TEST_F(TileTemplatesTest, ALeavingCurtainRisesEveryTimeItsTileIsUsed) {
  Tile& curtain = Make(MechanicBlockTypes::Curtain);
  curtain.GetNode().size = Vec2(2 * kCellSize);
  // Found once and kept through both uses, so a new use must switch this very node on again after
  // the rise has hidden it.
  const Node& cloth = *curtain.GetNode().FindNode("Body");
  for (const unsigned use : {1u, 2u}) {
    // Health zero: the curtain is already cleared and has only its exit left to play.
    curtain.Init({use}, {0}, {}, {}, {}, nullptr, actions, {}, {.Type = MechanicBlockTypes::Curtain});
    RunFrames();
    EXPECT_TRUE(cloth.IsActiveSelf()) << use;
    // Drops the track of the earlier use, which would otherwise end the waiting loop below at
    // once.
    reports.clear();
    curtain.Exit(7);
    RunFrames();
    EXPECT_TRUE(reports.empty()) << "the exit waits for the rise, " << use;
    // The chain breaks at the start of the exit, while the report is still to come.
    EXPECT_TRUE(curtain.GetNode().Get<CurtainChainCtrl>()->IsBroken()) << use;
    // The limit turns a rise that never ends into a failed check instead of a hanging test.
    for (int frame = 0; frame < 600 && reports.empty(); ++frame) RunFrames();
    EXPECT_EQ(reports, (std::vector<std::optional<TrackId>>{7})) << use;
    EXPECT_FALSE(cloth.IsActiveSelf()) << "the cloth has risen, " << use;
  }
}

// What a line clear lets out of a tile (a flower's vine, a crate's apple) arcs out of it onto its own cell; an apple
// without that flight once stayed where the crate stood, drawn over it.
TEST_F(TileTemplatesTest, WhatAClearLetsOutOfATileArcsOutOfItOntoItsCell) {
  using enum MechanicBlockTypes;
  const auto archetypes = StandardArchetypes();
  // Each spawner is paired with a cell value, the crate's made by its encoder, so that the decoder
  // below has a complete cell to read.
  for (const auto& [spawner, value] :
       {std::pair{Flower, 210}, std::pair{AppleCrate, EncodeAppleCrateCellValue::Execute(0, 3, false)}}) {
    const Layered::TileArchetype& archetype = archetypes->Get(spawner);
    ASSERT_TRUE(archetype.HasFlags(Layered::TileFlags::SpawnsTilesOnClear)) << EnumName(spawner);
    const Layered::DecodedTileState decoded = Layered::CellValueDecoder::DecodeTypedCellValue(spawner, {value});
    for (const Layered::TileSpawnFromClearConfig& spawn : archetype.TileSpawnsFromClear) {
      // The kind that comes out is derived, not listed: the spawner's decoded variant plus the
      // configured offset is itself a cell value, and the first tile decoded from it gives the
      // type to build.
      const auto spawned =
          Layered::CellValueDecoder::DecodeCellValue({decoded.Variant.value + spawn.TileVariantOffset}).at(0).Type;
      Tile& tile = Make(spawned);
      // Starts the tile where its flight starts, so arriving at the target can only come from the
      // flight.
      tile.SetAnchoredPosition({10, 20});
      reports.clear();
      tile.SpawnFromTile({.OriginPosition = {10, 20}, .TargetPosition = {300, -200}});
      EXPECT_TRUE(reports.empty()) << EnumName(spawned) << " left its flight at once";
      for (int frame = 0; frame < 600 && reports.empty(); ++frame) RunFrames();
      EXPECT_FALSE(reports.empty()) << EnumName(spawned);
      // The report must come with the tile exactly on its target, not merely near it.
      EXPECT_EQ(tile.GetCanvasPosition(), Vec2(300, -200)) << EnumName(spawned) << " of " << EnumName(spawner);
    }
  }
}

// Of all kinds only the butterfly flies to a cell of its choosing, which its marker shows.
TEST_F(TileTemplatesTest, OnlyAButterflyHasALandingMarker) {
  for (const TileKind* kind : AllTileKinds())
    EXPECT_EQ(bool(configs.at(static_cast<std::size_t>(kind->type)).LandingIndicatorTemplate),
              kind->type == MechanicBlockTypes::Butterfly)
        << EnumName(kind->type);
  // Builds the marker as well, since a template that is set could still lack the controller that
  // drives it.
  Node& marker = Instantiate(Root(), configs[int(MechanicBlockTypes::Butterfly)].LandingIndicatorTemplate);
  EXPECT_TRUE(marker.Get<ButterflyTargetIndicatorCtrl>());
}

}  // namespace
}  // namespace Testing

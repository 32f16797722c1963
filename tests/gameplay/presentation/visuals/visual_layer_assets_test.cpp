/*
 * Checks how the visual settings are read from JSON: the shipped asset keeps the classic board's
 * values, members left out fall back to defaults, and values of the wrong type are refused. The
 * first test reads the shipped asset, while the others parse short texts so that a single member
 * can be varied.
 */
#include "gameplay/presentation/visuals/visual_layer_assets.h"

#include "engine/io/resources.h"
#include "gameplay/mechanics/mechanic_views.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using namespace Kestrel::Visuals;

using VisualLayerAssetsTest = AppTest;

TEST_F(VisualLayerAssetsTest, TheShippedSettingsKeepTheClassicBoardAndMoves) {
  const VisualLayerAssets assets = LoadVisualLayerAssets();
  EXPECT_EQ(assets.TileSize, 128);  // the classic cell, so the board keeps its size
  EXPECT_EQ(assets.MergePreviewLayer, MechanicBlockTypes::Normal);
  EXPECT_EQ(assets.DropDelayPerCell, 0.1f);
  EXPECT_EQ(assets.TileImageLut, BlockImages());  // the classic board's pictures, gems among them
  EXPECT_TRUE(assets.PreviewCellTemplate);        // the classic cell's, over that table

  const CellMovementConfig& magnet = *assets.MovementConfigForMagnet;
  // Cells are taken row by row with the rows in descending order and the columns ascending; all
  // four flags together fix that order.
  EXPECT_TRUE(magnet.orderCells && magnet.rowFirst && magnet.rowDescending && !magnet.columnDescending);
  EXPECT_EQ(magnet.delayBetweenRows, 0.035f);
  EXPECT_TRUE(assets.MovementConfigForShuffle->showShadow);
  EXPECT_GT(assets.DefaultCellMovementConfig->cellMovementTime, 0);
  // The curve must finish at 1, or a moving cell would stop short of its target or beyond it.
  EXPECT_EQ(assets.DefaultCellMovementConfig->cellMovementCurve.Evaluate(1), 1);
  const ScreenShakeData& shake = assets.SequenceClearShakeConfig;
  EXPECT_EQ(std::tuple(shake.strengthMin, shake.strengthMax, shake.vibratoMin, shake.vibratoMax),
            std::tuple(7.f, 16.f, 24, 34));
}

TEST_F(VisualLayerAssetsTest, AbsentMembersKeepTheDefaultsAndMalformedOnesAreRefused) {
  // Only the size is given, so the other members checked on this object show the defaults.
  const VisualLayerAssets assets = ParseVisualLayerAssets(R"({"tileSize": 100})");
  EXPECT_EQ(assets.TileSize, 100);
  EXPECT_EQ(assets.LineClearEffectSequenceDuration, 0.25f);
  EXPECT_EQ(assets.TileImageLut, BlockImages());
  // Replaces the resource under its path, so the setting below, which names that path, must load
  // these two sprites in the order listed.
  Resources::Override("Data/Colours", R"({"sprites": ["blocks/empty", "blocks/blue"]})");
  EXPECT_EQ(ParseVisualLayerAssets(R"({"tileImageLut": "Data/Colours"})").TileImageLut->sprites,
            (std::vector{Sprite::Find("blocks/empty"), Sprite::Find("blocks/blue")}));
  EXPECT_EQ(assets.MovementConfigForShuffle->cellMovementTime, 0);
  // A string where a flag belongs is an error even inside a nested config, not a reason to use the
  // default.
  EXPECT_THROW(ParseVisualLayerAssets(R"({"movementConfigForMagnet": {"rowFirst": "yes"}})"), JsonError);
}

// Every member of the shake comes from the asset, its randomness mode too.
TEST_F(VisualLayerAssetsTest, TheShakeTakesItsModeFromTheAsset) {
  EXPECT_EQ(ParseVisualLayerAssets("{}").SequenceClearShakeConfig.mode, ShakeRandomnessMode::Harmonic);
  const ScreenShakeData shake =
      ParseVisualLayerAssets(R"({"sequenceClearShakeConfig": {"mode": 0, "fadeOut": false}})").SequenceClearShakeConfig;
  // Mode 0 differs from the default, so a mode that was ignored while parsing would show up here.
  EXPECT_EQ(shake.mode, ShakeRandomnessMode::Full);
  EXPECT_FALSE(shake.fadeOut);
}

}  // namespace
}  // namespace Testing

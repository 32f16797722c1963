// The picture puzzles that the game ships and the embedded server serves: their configuration, their bundles and the
// tables beside them.
#include "engine/assets/asset_bundle.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/render/bitmap.h"
#include "engine/render/texture.h"
#include "gameplay/classic/grid_codes.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using PuzzleContentTest = Testing::AppTest;

// Both ends count as inside. The value is a ptrdiff_t so that std::ssize results and plain ints
// both fit without a narrowing conversion.
bool Within(std::ptrdiff_t value, int least, int most) { return least <= value && value <= most; }

std::string Served() { return Files::ReadText(Resources::Path("server/public/configs/iq_puzzle_config.json")).value(); }

// A bundle that fails to load gives an empty map, so a caller has to check contains before at. The
// key is taken from asset.name before the asset itself is moved into the map, and if two assets
// share a name the first one stays.
std::map<std::string, BundleAsset> BundleAssets(const std::string& id) {
  const auto bundle = AssetBundle::LoadFromFile(Resources::Path("server/public/AssetBundles/Android/" + id));
  std::map<std::string, BundleAsset> assets;
  if (bundle)
    for (BundleAsset& asset : bundle->LoadAllAssets()) assets.emplace(asset.name, std::move(asset));
  return assets;
}

// Whether each cell of the grid shows some of the outline, which is drawn at CellSize pixels a cell.
std::vector<bool> OutlinedCells(const Bitmap& mask, const PuzzleGrid& grid) {
  // Whole-number division, so the mapping is exact only when the mask's size is a multiple of the
  // grid's: 768 pixels over 6 columns give 128 a cell.
  const int cellWidth = mask.Size().x / grid.cols, cellHeight = mask.Size().y / grid.rows;
  std::vector<bool> outlined(grid.GetSize());
  // The format's numeric value serves as the bytes per pixel, which makes stride - 1 the offset of
  // a pixel's last channel.
  const int stride = static_cast<int>(mask.Format());
  // Bitmap rows run opposite to grid rows, so pixel row 0 belongs to the grid's last row. In a 6
  // by 6 grid with 128-pixel cells, the pixel x = 130, y = 0 marks cell (6 - 1 - 0) * 6 + 1 = 31.
  // One pixel whose last channel is above about 204 of 255 is enough to mark its cell.
  for (int y = 0; y < mask.Size().y; ++y) {
    const auto row = mask.Row(y);
    for (int x = 0; x < mask.Size().x; ++x)
      if (row[x * stride + stride - 1] > 0.8f * 255)
        outlined[(grid.rows - 1 - y / cellHeight) * grid.cols + x / cellWidth] = true;
  }
  return outlined;
}

// A flood fill from the first cell over side neighbours; cells that touch only at a corner don't
// connect. The list must not be empty, which the caller asserts beforehand.
bool Connected(const std::vector<int>& cells, int cols) {
  std::set<int> left(cells.begin() + 1, cells.end());
  std::vector<int> reached{cells.front()};
  // Goes by index because push_back inside the loop lengthens the vector and may reallocate it,
  // which would invalidate iterators.
  for (std::size_t next = 0; next < reached.size(); ++next) {
    const int cell = reached[next];
    // The column checks stop a step from wrapping into the next row: with 6 columns, cell 6 has no
    // left neighbour 5, and cell 5 no right neighbour 6. Steps off the grid become -1 or an index
    // that no piece holds, so erase finds nothing. Erasing a cell as it is reached also queues it
    // only once.
    for (const int other : {cell - cols, cell + cols, cell % cols ? cell - 1 : -1, (cell + 1) % cols ? cell + 1 : -1})
      if (left.erase(other)) reached.push_back(other);
  }
  return left.empty();
}

TEST_F(PuzzleContentTest, TheServedAndShippedConfigurationsAreOneAndLoseNoPuzzleWhenRead) {
  const std::string served = Served();
  EXPECT_EQ(served, Resources::Text("OfflineData/IQPuzzle").value());
  // The raw JSON gives the number of entries written, against which the parsed lists are counted,
  // since an entry lost in parsing would otherwise go unnoticed.
  const Json raw = Json::Parse(served);
  const auto config = ParseIQPuzzleConfig(served, "test");
  ASSERT_TRUE(config && config->enabled && config->puzzleConfigDataModel);
  EXPECT_EQ(config->puzzleConfigDataModel->puzzles.size(), raw["puzzleConfigDataModel"]["puzzles"].Size());
  EXPECT_EQ(config->puzzleConfigDataModel->grandPrizePuzzles.size(),
            raw["puzzleConfigDataModel"]["grandPrizePuzzles"].Size());
  EXPECT_EQ(config->puzzleGameConfig->puzzlePiecesBankConfig->gridConfigRanges.size(),
            raw["puzzleGameConfig"]["puzzlePiecesBankConfig"]["gridConfigRanges"].Size());
  EXPECT_FALSE(Logged("dropped"));

  // Offline and without a cached copy, the game falls back on the shipped one.
  InitIQPuzzleConfigCmd::HandleOfflineMode();
  ASSERT_TRUE(IQPuzzleConfigState::IsEnabled());
  EXPECT_EQ(IQPuzzleConfigState::GetIQPuzzleData()->puzzleConfigDataModel->puzzles.size(),
            config->puzzleConfigDataModel->puzzles.size());
}

TEST_F(PuzzleContentTest, EveryPictureIsCutIntoDistinctConnectedPiecesThatCoverExactlyItsOutline) {
  const auto config = ParseIQPuzzleConfig(Served(), "test");
  ASSERT_TRUE(config);
  const auto& puzzles = *config->puzzleConfigDataModel;
  EXPECT_GE(puzzles.puzzles.size(), 10u);
  EXPECT_EQ(puzzles.grandPrizePuzzles.size(), 3u);
  // These sets span both kinds of puzzle, so an id or bundle shared between a grand prize and an
  // ordinary puzzle fails too.
  std::set<std::string> puzzleIds, pieceIds, bundles, rarities, tiers;
  int grandPrizePieces = 0, completionRewards = 0;
  for (const auto& puzzle : puzzles.grandPrizePuzzles) grandPrizePieces += std::ssize(puzzle.pieces);
  for (const bool grandPrize : {false, true}) {
    for (const IQPuzzleDataModel& puzzle : grandPrize ? puzzles.grandPrizePuzzles : puzzles.puzzles) {
      SCOPED_TRACE(puzzle.id);
      EXPECT_TRUE(puzzleIds.insert(puzzle.id).second);
      EXPECT_EQ(puzzle.id, ToLower(puzzle.id));
      EXPECT_TRUE(bundles.insert(puzzle.assetBundleId).second);
      EXPECT_TRUE(puzzle.assetBundleId.starts_with(grandPrize ? "grandprize-" : "puzzle-"));
      EXPECT_EQ(puzzle.rarity == "grand_prize", grandPrize);
      if (!grandPrize) rarities.insert(puzzle.rarity), tiers.insert(std::to_string(puzzle.UnlockValue));
      completionRewards += puzzle.completionRewardAmount;
      const PuzzleGrid& grid = puzzle.gridSize;
      EXPECT_EQ(grid.rows, grid.cols);
      EXPECT_TRUE(Within(grid.rows, 6, 10));
      // Fatal, because the cell indices below go into both the grid and the owner list, which have
      // to be of the same length.
      ASSERT_EQ(std::ssize(puzzle.grid), grid.GetSize());
      EXPECT_TRUE(Within(std::ssize(puzzle.pieces), 6, 16));

      // The index of the piece that covers each cell, or -1 for a cell outside the picture.
      std::vector<int> owner(grid.GetSize(), -1);
      // Begins empty for each puzzle, so two different puzzles may use the same shape.
      std::set<std::vector<int>> shapes;
      for (int index = 0; index < std::ssize(puzzle.pieces); ++index) {
        const IQPuzzlePieceDataModel& piece = puzzle.pieces[index];
        SCOPED_TRACE(piece.id);
        EXPECT_TRUE(pieceIds.insert(piece.id).second);
        EXPECT_EQ(piece.id, ToLower(piece.id));
        ASSERT_GE(piece.cells.size(), 2u);
        EXPECT_TRUE(Connected(piece.cells, grid.cols));
        // Cells are numbered row by row, so the smallest index lies in the piece's top row. The
        // leftmost column needs its own search, by the remainder.
        const int top = std::ranges::min(piece.cells) / grid.cols;
        const int left = std::ranges::min(piece.cells, {}, [&](int cell) { return cell % grid.cols; }) % grid.cols;
        std::vector<int> shape;
        for (const int cell : piece.cells) {
          EXPECT_EQ(owner[cell], -1) << "cell " << cell << " is in two pieces";
          owner[cell] = index;
          EXPECT_TRUE(Within(GetCellIntValueFromStringCodeQry::Execute(puzzle.grid[cell]), 1, 8)) << cell;
          // Shifts the piece to the grid's corner so that position doesn't matter. With 6 columns,
          // cells 8, 9 and 14 have top 1 and left 2 and become 0, 1 and 6, the same as a piece at
          // 0, 1 and 6. Turned or mirrored pieces still count as different.
          shape.push_back((cell / grid.cols - top) * grid.cols + cell % grid.cols - left);
        }
        // The order in which the configuration lists a piece's cells must not make two equal
        // shapes look different.
        std::ranges::sort(shape);
        EXPECT_TRUE(shapes.insert(shape).second) << "two pieces alike";
      }

      const auto assets = BundleAssets(puzzle.assetBundleId);
      ASSERT_TRUE(assets.contains("puzzle-image") && assets.contains("puzzle-reveal-image"));
      const Bitmap mask = assets.at("puzzle-image").sprite.texture->Read();
      EXPECT_EQ(mask.Size(), Vec2i(grid.cols * 128, grid.rows * 128));
      const std::vector<bool> outlined = OutlinedCells(mask, grid);
      // Compares both ways: a drawn cell without a piece fails, and so does a piece's cell without
      // any outline.
      for (int cell = 0; cell < grid.GetSize(); ++cell) EXPECT_EQ(outlined[cell], owner[cell] >= 0) << "cell " << cell;
    }
  }
  EXPECT_EQ(rarities, (std::set<std::string>{"common", "legendary", "rare"}));
  EXPECT_EQ(tiers.size(), 4u);
  // Each side is a sum over the whole configuration, so adding a puzzle, changing a reward or
  // recutting a grand prize means balancing the other side.
  EXPECT_EQ(completionRewards, grandPrizePieces) << "completing every puzzle completes every grand prize";
}

TEST_F(PuzzleContentTest, ChestsAndTheirRulesGiveEveryPlayerPiecesFromTheStart) {
  const auto config = ParseIQPuzzleConfig(Served(), "test");
  ASSERT_TRUE(config && config->gachaConfigDataModel && config->ftueConfigDataModel);
  const auto& chests = *config->gachaConfigDataModel;
  const char* rarities[] = {"wooden", "bronze", "silver", "gold", "platinum"};
  // Fatal, since the loop indexes the chests by tier. The configuration must list them in the
  // order of the names above.
  ASSERT_EQ(chests.gachaDataModels.size(), std::size(rarities));
  for (int tier = 0; tier < std::ssize(rarities); ++tier) {
    const IQPuzzleGachaDataModel& chest = chests.gachaDataModels[tier];
    SCOPED_TRACE(chest.rarity);
    EXPECT_EQ(chest.rarity, rarities[tier]);
    // From 2 pieces for wooden up to 6 for platinum.
    EXPECT_EQ(chest.rewardAmount, tier + 2);
    EXPECT_EQ(chest.GetMaxVideoRewardsCount() > 0, tier >= 2) << "video pieces from silver up";
    float odds = 0;
    for (const auto& rarity : chest.pieceProbabilities) odds += rarity.probability;
    // The odds are summed as floats, so they may miss 1 by a rounding error.
    EXPECT_NEAR(odds, 1, 1e-5);
    const auto assets = BundleAssets(chest.assetBundleId);
    EXPECT_EQ(chest.assetBundleId, std::string("gacha-") + rarities[tier]);
    for (const auto key :
         {GachaVisualDataRuntimeAssets::ChestBaseImageKey, GachaVisualDataRuntimeAssets::ChestBaseBackImageKey,
          GachaVisualDataRuntimeAssets::ChestLidOpenImageKey, GachaVisualDataRuntimeAssets::ChestLidClosedImageKey})
      EXPECT_TRUE(assets.contains(std::string(key))) << key;
  }

  // Two classic games of 200 make the first chest certain.
  const auto& classic = chests.classicGachaConfig.value();
  ASSERT_FALSE(classic.probabilities.empty());
  const auto& first = classic.probabilities.front();
  EXPECT_LE(first.minimumScoreRequiredForGachaChance, 200);
  // The curve is read at the share of the maximum score that 400 points make, capped at 1: a
  // maximum of 800 would read it at 0.5, one of 300 at 1.
  EXPECT_GE(first.probability.Evaluate(std::min(400.f / first.maxCumulativeScore, 1.f)), 1.f);
  ASSERT_TRUE(classic.startingGachaSchedule && classic.repeatingGachaSchedule);
  const auto& journey = chests.journeyGachaConfig.value();
  ASSERT_TRUE(journey.startingGachaRewardSchedule && journey.repeatingGachaRewardSchedule);
  EXPECT_TRUE(journey.canObtainGacha && classic.canObtainGacha);

  // The first chest holds the whole first picture, which the guide then shows.
  const auto& ftue = *config->ftueConfigDataModel;
  EXPECT_TRUE(ftue.enabled && ftue.puzzleFtueHandMovement);
  const IQPuzzleDataModel& firstPuzzle = config->puzzleConfigDataModel->puzzles.front();
  EXPECT_EQ(ftue.ftuePuzzleId, firstPuzzle.id);
  EXPECT_EQ(ftue.ftuePieceId, firstPuzzle.pieces.front().id);
  ASSERT_TRUE(ftue.ftueFirstGachaForcedResults);
  std::vector<std::string> firstPieces;
  for (const auto& piece : firstPuzzle.pieces) firstPieces.push_back(piece.id);
  // Compares vectors, so the forced pieces must also come in the puzzle's own order, without
  // extras or repeats.
  EXPECT_EQ(ftue.ftueFirstGachaForcedResults->piecesAwarded, firstPieces);

  // A bank layout for every piece count, in the configuration and in the built-in default.
  const auto shippedBank =
      ParseJson<PuzzlePiecesBankConfig>(Resources::Text("JsonData/Puzzles/DefaultPuzzlePiecesBankConfig").value());
  const PuzzlePiecesBankConfig& servedBank = *config->puzzleGameConfig->puzzlePiecesBankConfig;
  // Both banks are checked against the served puzzles, so a puzzle with a new piece count may need
  // a range in each. The range's ends are inclusive, and a range without rows doesn't count as a
  // layout.
  for (const PuzzlePiecesBankConfig* bank : {&servedBank, &shippedBank})
    for (const auto* puzzles :
         {&config->puzzleConfigDataModel->puzzles, &config->puzzleConfigDataModel->grandPrizePuzzles})
      for (const auto& puzzle : *puzzles)
        EXPECT_TRUE(std::ranges::any_of(bank->gridConfigRanges, [&](const PuzzleGridRangeConfig& range) {
          return Within(std::ssize(puzzle.pieces), range.minPiecesInc, range.maxPiecesInc) && range.rows > 0;
        })) << puzzle.id;
}

TEST_F(PuzzleContentTest, TheLooksOfEachRarityAndTheBlockSpritesExist) {
  struct Table {
    std::vector<std::string> sprites;
    void Members(JsonMembers& m) { JSON_FIELDS(m, sprites); }
  };
  const auto blocks = ParseJson<Table>(Resources::Text("Data/ShapeImagesLut").value());
  ASSERT_EQ(blocks.sprites.size(), 9u) << "the empty cell and the eight colours";
  for (const std::string& name : blocks.sprites) {
    const Sprite sprite = Sprite::Find(name);
    ASSERT_TRUE(sprite) << name;
    // The uv rectangle is a fraction of the texture, so multiplying by the texture's size gives
    // the sprite's pixels: 0.125 of 1024 is 128. Rounding below absorbs the float error.
    const Vec2 pixels = sprite.uv.Size() * Vec2(sprite.texture->Size());
    EXPECT_EQ(Vec2i(std::lround(pixels.x), std::lround(pixels.y)), Vec2i(128, 128)) << name;
  }

  const Json puzzles = Json::Parse(Resources::Text("IQPuzzleRarityVisualDatabase").value());
  EXPECT_EQ(puzzles["visualDatabaseID"].ToString(), "iq-puzzle-puzzle-rarity");
  std::set<std::string> rarities;
  for (const Json& entry : puzzles["visualDataModels"].Items()) {
    rarities.insert(entry["VisualID"].ToString());
    EXPECT_TRUE(Sprite::Exists(entry["raritySprite"].ToString())) << entry.Dump();
    EXPECT_TRUE(Files::Exists(Resources::Path("sound/" + entry["puzzlePieceLandedSfx"].ToString() + ".ogg")))
        << entry.Dump();
  }
  // The three rarities of ordinary puzzles plus the grand prize's. The sets must be equal, so a
  // new rarity in the configuration needs an entry here and in this expectation.
  EXPECT_EQ(rarities, (std::set<std::string>{"common", "grand_prize", "legendary", "rare"}));

  const Json chests = Json::Parse(Resources::Text("IQPuzzleGachaRarityVisualDatabase").value());
  EXPECT_EQ(chests["visualDatabaseID"].ToString(), "iq-puzzle-gacha-rarity");
  // One look for each of the five chest tiers.
  EXPECT_EQ(chests["visualDataModels"].Size(), 5u);
}

}  // namespace
}  // namespace Kestrel

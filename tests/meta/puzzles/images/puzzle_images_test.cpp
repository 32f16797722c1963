#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/off_the_frame.h"
#include "engine/io/resources.h"
#include "meta/puzzles/images/puzzle_image_files.h"
#include "meta/puzzles/images/puzzle_piece_generation.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "meta/puzzles/images/puzzle_ui_cache.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "tests/meta/puzzles/images/puzzle_fixture.h"
#include "tests/support/heap.h"
#include "tests/support/held_worker.h"
#include "tests/support/no_file_mode_override.h"

namespace Kestrel {
namespace {

using Names = GetFileNameForPuzzlePieceQry;
constexpr int kCell = PuzzleGameUiCacheState::CellSize;

struct PuzzleImagesTest : Testing::PuzzleTest {
  PuzzleImagesTest() {
    Resources::Override("Data/ShapeImagesLut",
                        R"({"sprites": ["blocks/empty", "blocks/blue", "blocks/green", "blocks/violet"]})");
  }

  static std::filesystem::path Folder(std::string_view id = "kite") {
    return DataDirectory::Persistent() / "puzzle-pieces" / id;
  }
  static std::shared_ptr<PuzzleVisualDataRuntimeAssets> Art(const Bitmap& mask = Testing::KiteMask()) {
    auto assets = std::make_shared<PuzzleVisualDataRuntimeAssets>();
    assets->MaskImage = Sprite::Of(std::make_shared<Texture>(mask));
    return assets;
  }
  // Runs a generation to its end, and counts its callbacks.
  int Cut(const IQPuzzleDataModel& puzzle, bool didDownload = false, const Bitmap& mask = Testing::KiteMask()) {
    int calls = 0;
    CreatePuzzlePiecesCmd::Execute(
        std::make_shared<const IQPuzzleDataModel>(puzzle), Art(mask), didDownload, [&] { ++calls; }, true);
    RunSeconds(1);
    return calls;
  }
  static Bitmap Read(const std::string& file, std::string_view id = "kite") {
    return Bitmap::Decode(Files::Read(Folder(id) / file).value_or("")).value_or(Bitmap());
  }
};

TEST_F(PuzzleImagesTest, FilesAreNamedInLowerCaseInsideThePuzzlesOwnFolder) {
  EXPECT_EQ(Names::GetMasked("Piece_A"), "piece_a-masked.png");
  EXPECT_EQ(GetPuzzlePiecePathQry::Execute("kite", "a.png.png"), Folder() / "a.png");
  EXPECT_EQ(GetPuzzlePiecePathQry::Execute("kite", "a"), Folder() / "a.png");

  Files::Delete(Folder());
  EXPECT_FALSE(HasPuzzleImageQry::Execute("kite", "a.png"));
  EXPECT_FALSE(Files::Exists(Folder())) << "asking leaves no folder";
  EXPECT_FALSE(HasCreatedPieceQry::Execute("kite", "a"));
  EXPECT_TRUE(Files::Exists(Folder()));

  // An id that is not one plain name never becomes a path, so clearing it deletes nothing.
  const auto outside = Files::CreateFolder(DataDirectory::Persistent() / "keep");
  for (const char* id : {"..", "../keep", "a/b", ""}) {
    EXPECT_THROW(GetPuzzleDirQry::Execute(id, true), FileError) << id;
    CreatePuzzlePiecesCmd::ClearPuzzleAndManifest(id);
  }
  EXPECT_TRUE(Files::Exists(outside));
  EXPECT_TRUE(Files::Exists(DataDirectory::Persistent() / "puzzle-pieces"));
}

TEST_F(PuzzleImagesTest, AStoredManifestIsComparedWithTheConfiguration) {
  const auto kite = std::make_shared<const IQPuzzleDataModel>(Testing::Kite());
  const auto Difference = [&](const IQPuzzleDataModel& now) {
    auto task = GetPuzzleManifestDifferenceQry::Execute(std::make_shared<const IQPuzzleDataModel>(now));
    RunFrames(2);
    return task.Result();
  };
  EXPECT_EQ(Difference(*kite), PuzzleManifestDifferences::None) << "no manifest";
  const auto file = GetPuzzleManifestDirectoryQry::Execute("kite") / Names::GetManifest();
  Files::Write(file, "");
  EXPECT_EQ(Difference(*kite), PuzzleManifestDifferences::None) << "an empty one reads as none";

  Files::Write(file, ToJsonText(GetNewManifestForPuzzleQry::Execute(*kite), JsonFlags::Fields));
  auto wider = *kite, added = *kite, changed = *kite;
  wider.gridSize.cols = 7;
  added.pieces.push_back({{"kite_d"}, {}});
  changed.pieces[1].cells.pop_back();
  EXPECT_EQ(Difference(*kite), PuzzleManifestDifferences::None);
  EXPECT_EQ(Difference(wider), PuzzleManifestDifferences::DifferentGridSizes) << "rows or columns";
  EXPECT_EQ(Difference(added), PuzzleManifestDifferences::MorePieces);
  EXPECT_EQ(Difference(changed), PuzzleManifestDifferences::DifferentPieceData);
}

// The check that a puzzle's pieces are cut, which the end of a puzzle sets off, looks for its manifest behind the file
// worker's earlier jobs, such as the progress image's encoding, and not by a direct look that would wait for them.
TEST_F(PuzzleImagesTest, TheManifestIsReadBehindTheWorkersEarlierJobsWithoutWaitingForThem) {
  Files::Write(GetPuzzleManifestDirectoryQry::Execute("kite") / Names::GetManifest(),
               ToJsonText(GetNewManifestForPuzzleQry::Execute(Testing::Kite()), JsonFlags::Fields));
  Testing::HeldWorker worker;
  const auto manifest = GetPuzzleManifestQry::Execute("kite");
  EXPECT_FALSE(worker.Release()) << "the read waited for the job before it";
  RunFrames();
  ASSERT_TRUE(manifest.Result());
  EXPECT_EQ(manifest.Result()->pieces.size(), Testing::Kite().pieces.size());

  Files::Delete(Folder());
  const auto missing = GetPuzzleManifestQry::Execute("kite");
  Files::Exists(Folder());
  RunFrames();
  EXPECT_FALSE(missing.Result()) << "no folder";
  EXPECT_FALSE(Files::Exists(Folder())) << "reading leaves no folder";
}

TEST_F(PuzzleImagesTest, APiecesBoxListsItsCellsRowByRow) {
  const auto box = GetPieceDataArrFromCellsQry::Execute(10, 10, std::vector{0, 1, 10});
  EXPECT_EQ(box.piecesData, (std::vector{0, 1, 10, -1}));
  EXPECT_EQ(std::tie(box.rows, box.cols, box.maxRowIdx, box.maxColIdx), std::tuple(2, 2, 1, 1));
  const auto right = GetPieceDataArrFromCellsQry::Execute(6, 6, std::vector{5, 11, 10});
  EXPECT_EQ(right.piecesData, (std::vector{-1, 5, 10, 11}));
  EXPECT_EQ(right.minColIdx, 4);
}

TEST_F(PuzzleImagesTest, PiecesArePaintedWithTheirBlocksAndClippedByTheOutline) {
  EXPECT_EQ(Cut(Testing::Kite()), 1);
  for (const char* piece : {"kite_a", "kite_b", "kite_c"})
    EXPECT_TRUE(Files::Exists(Folder() / (std::string(piece) + "-masked.png"))) << piece;
  EXPECT_TRUE(Files::Exists(Folder() / Names::GetManifest()));

  // The L of cells 0, 1 and 6: the outline hides cell 0, and its box has no fourth cell.
  const Bitmap a = Read("kite_a-masked.png");
  ASSERT_EQ(a.Size(), Vec2i(2 * kCell));
  const Bitmap blue = *Bitmap::Decode(*PuzzleGameUiCacheState::GetShapeImagePixels(1));
  const Vec2i middle(kCell / 2);
  EXPECT_EQ(a.At(Vec2i(0, kCell) + middle).a, 0) << "cell 0, under the outline's hole";
  EXPECT_EQ(a.At(Vec2i(kCell, kCell) + middle), blue.At(middle)) << "cell 1";
  EXPECT_EQ(a.At(middle), blue.At(middle)) << "cell 6";
  EXPECT_EQ(a.At(Vec2i(kCell, 0) + middle).a, 0) << "no cell there";
  EXPECT_EQ(Read("kite_c-masked.png").Size(), Vec2i(6 * kCell, 4 * kCell));
  for (const auto& [x, y] : {std::pair{0, 0}, {40, 3}})
    EXPECT_TRUE(a.At({x, y}).a == 0 || a.At({x, y}).a > 0.8f) << "a pixel survives only where both are opaque";
}

// The block pictures that a piece is painted with are decoded and stretched off the frame, not in the frame that
// starts the piece, those of the puzzle's cells alone, and the piece is the cut that a read on the spot gives.
TEST_F(PuzzleImagesTest, APiecesBlockPicturesAreMadeOffTheFrame) {
  const IQPuzzleDataModel kite = Testing::Kite();
  ASSERT_FALSE(PuzzleGameUiCacheState::HoldsShapeImagePixels());
  const Task<> cut = CreatePuzzlePiecesCmd::ProcessPuzzlePiece(std::make_shared<const IQPuzzleDataModel>(kite),
                                                               kite.pieces[0], Art()->MaskImage, Vec2i(16));
  EXPECT_FALSE(PuzzleGameUiCacheState::HoldsShapeImagePixels()) << "read as the piece started";
  RunFrames(4);
  ASSERT_TRUE(cut.IsDone());
  EXPECT_EQ(PuzzleGameUiCacheState::HeldShapeImages(), (std::vector{1, 2, 3})) << "the codes aa, ab and ac";
  EXPECT_EQ(Read("kite_a-masked.png"),
            CreatePuzzlePiecesCmd::CutPiece(kite, kite.pieces[0], Testing::KiteMask().Region({0, 4 * 16}, {32, 32})));
}

// The file worker makes a piece's rows as it encodes them; they are the cut's, whether the outline is stretched to the
// cells' size or already of it.
TEST_F(PuzzleImagesTest, APieceIsWrittenAsItsCutWithAnOutlineOfEitherSize) {
  const IQPuzzleDataModel kite = Testing::Kite();
  for (const int cell : {16, kCell}) {
    SCOPED_TRACE(cell);
    Files::Delete(Folder());
    const Bitmap mask = Testing::KiteMask(cell);
    EXPECT_EQ(Cut(kite, false, mask), 1);
    // kite_b's box: columns 2 to 5 of the grid's top two rows.
    const Bitmap under = mask.Region({2 * cell, 4 * cell}, {4 * cell, 2 * cell});
    EXPECT_EQ(Read("kite_b-masked.png"), CreatePuzzlePiecesCmd::CutPiece(kite, kite.pieces[1], under));
  }
}

TEST_F(PuzzleImagesTest, CutPiecesAreKeptUntilTheManifestChangesOrTheBundleIsDownloadedAgain) {
  Cut(Testing::Kite());
  bool wrote = false;
  Files::StopAtWrite(1, [&] { wrote = true; });
  EXPECT_EQ(Cut(Testing::Kite()), 1);
  EXPECT_FALSE(wrote) << "all is there, so nothing is written";
  Restart();

  Files::Write(Folder() / "stale.png", "x");
  EXPECT_EQ(Cut(Testing::Kite(), true), 1);
  EXPECT_FALSE(Files::Exists(Folder() / "stale.png")) << "a new download clears the folder";
  EXPECT_TRUE(Files::Exists(Folder() / "kite_b-masked.png"));

  auto fewer = Testing::Kite();
  fewer.pieces.pop_back();
  Files::Write(Folder() / "stale.png", "x");
  EXPECT_EQ(Cut(fewer), 1);
  EXPECT_FALSE(Files::Exists(Folder() / "kite_c-masked.png"));

  Files::Delete(Folder());
  Files::CreateFolder(Folder());
  Files::Write(Folder() / "stale.png", "x");
  EXPECT_EQ(Cut(Testing::Kite(), true), 1);
  EXPECT_TRUE(Files::Exists(Folder() / "stale.png")) << "without a manifest nothing is deleted";
}

TEST_F(PuzzleImagesTest, APiecePictureThatCannotBeReadIsMadeAgain) {
  const IQPuzzleDataModel kite = Testing::Kite();
  const std::filesystem::path picture = Folder() / "kite_b-masked.png";
  const std::pair<const char*, std::function<void()>> damages[] = {
      {"a directory in its place",
       [&] {
         Files::Delete(picture);
         Files::CreateFolder(picture / "inside");
       }},
      {"no right to read it", [&] { std::filesystem::permissions(picture, std::filesystem::perms::none); }},
  };
  for (const auto& [damage, apply] : damages) {
    SCOPED_TRACE(damage);
    Files::Delete(Folder());
    Cut(kite);
    const Bitmap whole = Read("kite_b-masked.png");
    apply();
    Testing::WithoutFileModeOverride([&] {
      EXPECT_FALSE(GetTexture2DForPuzzlePieceQry::Execute("kite", "kite_b-masked.png"));
      EXPECT_FALSE(HasCreatedAllPiecesForPuzzleQry::Execute(&kite));
      EXPECT_EQ(Cut(kite), 1);
      EXPECT_EQ(Read("kite_b-masked.png"), whole);
      EXPECT_TRUE(HasCreatedAllPiecesForPuzzleQry::Execute(&kite));
    });
  }
}

TEST_F(PuzzleImagesTest, APieceThatCannotBeDrawnIsLoggedAndTheCallbackStillComesOnce) {
  auto unknown = Testing::Kite();
  unknown.grid[9] = "ah";  // A block beyond the table, in the lower row of kite_b's box.
  EXPECT_EQ(Cut(unknown), 1);
  EXPECT_TRUE(Logged("kite_b: cell 9 has no block picture"));
  const Bitmap b = Read("kite_b-masked.png");
  EXPECT_EQ(b.At({kCell + kCell / 2, kCell / 2}).a, 0) << "drawn clear";
  EXPECT_GT(b.At({kCell / 2, kCell / 2}).a, 0) << "its neighbour is drawn";

  auto small = Testing::Kite("small");
  EXPECT_EQ(Cut(small, false, Bitmap({4, 4}, kWhite)), 1) << "an outline smaller than the grid";
  EXPECT_EQ(Read("kite_a-masked.png", "small").At({kCell / 2, kCell / 2}).a, 0);

  EXPECT_EQ(Cut(Testing::Kite("../kite")), 1) << "a step that throws";
  EXPECT_TRUE(Logged("is not a plain file name"));
  int calls = 0;
  CreatePuzzlePiecesCmd::Execute(
      std::make_shared<const IQPuzzleDataModel>(Testing::Kite()), nullptr, false, [&] { ++calls; }, false);
  RunFrames();
  EXPECT_EQ(calls, 1) << "no art";
  EXPECT_TRUE(Logged("MaskImage is null"));
}

TEST_F(PuzzleImagesTest, ImagesReadBackFromFilesFilterByNearestPixelAndStayImages) {
  Files::Write(GetPuzzlePiecePathQry::Execute("kite", "junk"), "not an image");
  const auto junk = GetTexture2DForPuzzlePieceQry::Execute("kite", "junk.png");
  ASSERT_TRUE(junk);
  EXPECT_EQ(junk->filter, TextureFilter::Point);
  EXPECT_EQ(junk->Size(), Vec2i(2));
  EXPECT_TRUE(Logged("a piece's picture is no image: a placeholder for junk.png"));
  EXPECT_FALSE(GetTexture2DForPuzzlePieceQry::Execute("kite", "none.png"));

  auto task = SaveTexture2dToFileCmd::ExecuteAsyncPng(Bitmap({256, 128}, kWhite), Folder() / "wide.png");
  RunFrames(2);
  ASSERT_TRUE(task.IsDone());
  const Sprite sprite = GetSpriteForPuzzlePieceQry::Execute("kite", "wide.png");
  EXPECT_EQ(sprite.size, Vec2(256, 128));
  EXPECT_TRUE(sprite.texture->IsReadable());

  // It keeps the file that it read, not its pixels, and decodes that for each read.
  Files::Write(Folder() / "wide.png", Bitmap({256, 128}, kClear).EncodePng());
  EXPECT_EQ(sprite.texture->Read(), Bitmap({256, 128}, kWhite));
  std::string cut = Bitmap({256, 128}, kWhite).EncodePng();
  cut.resize(cut.size() / 2);
  Files::Write(Folder() / "cut.png", cut);
  const auto damaged = GetTexture2DForPuzzlePieceQry::Execute("kite", "cut.png");
  ASSERT_TRUE(damaged);
  EXPECT_EQ(damaged->Read(), Bitmap({256, 128})) << "pixels that do not decode are clear";
  EXPECT_TRUE(Logged("A puzzle's picture cut.png is missing, damaged"));
}

TEST_F(PuzzleImagesTest, APuzzlesPiecesArePackedOntoOnePageThatShowsThemAsTheyWere) {
  const auto picture = [](Vec2i size, Color color) {
    Bitmap pixels(size, color);
    pixels.Set({0, 0}, kClear);
    return pixels;
  };
  PuzzleVisualDataRuntimeAssets assets;
  IQPuzzleDataModel puzzle;
  puzzle.id = "kite";
  for (const auto& [id, size] : {std::pair{"tail", Vec2i(256, 384)}, {"wing", Vec2i(384, 128)}, {"gone", Vec2i(1)}}) {
    puzzle.pieces.push_back({});
    puzzle.pieces.back().id = id;
    if (std::string_view(id) != "gone")
      assets.AddSprite(id, Sprite::Of(std::make_shared<Texture>(picture(size, kWhite), TextureFilter::Point)));
  }
  const Bitmap tail = ReadSpritePixels(assets.GetSpriteForPieceId("kite", "tail"));

  assets.PackPieceSprites(puzzle);
  const Sprite packedTail = assets.GetSpriteForPieceId("kite", "tail");
  const Sprite wing = assets.GetSpriteForPieceId("kite", "wing");
  EXPECT_EQ(packedTail.texture, wing.texture);
  EXPECT_EQ(packedTail.texture->filter, TextureFilter::Point);
  EXPECT_EQ(packedTail.size, Vec2(256, 384));
  EXPECT_EQ(ReadSpritePixels(packedTail), tail);
  EXPECT_FALSE(assets.GetSpriteForPieceId("kite", "gone"));

  // A piece cut later joins the others at the next packing.
  assets.AddSprite("gone", Sprite::Of(std::make_shared<Texture>(picture({128, 128}, kBlack), TextureFilter::Point)));
  assets.PackPieceSprites(puzzle);
  EXPECT_EQ(assets.GetSpriteForPieceId("kite", "gone").texture, assets.GetSpriteForPieceId("kite", "wing").texture);
  EXPECT_EQ(ReadSpritePixels(assets.GetSpriteForPieceId("kite", "gone")), picture({128, 128}, kBlack));
}

TEST_F(PuzzleImagesTest, APictureShownSmallIsShrunkWithoutDarkeningItsEdges) {
  // White, opaque on its left half and clear on its right, as the pieces' and outlines' art is.
  Bitmap pixels({1024, 512});
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 1024; ++x) pixels.Set({x, y}, x < 510 ? kWhite : Color{0, 0, 0, 0});
  const Sprite large{.texture = std::make_shared<Texture>(pixels, TextureFilter::Point), .size = {640, 320}};

  const Sprite shrunk = ShrinkSprite(large, 256);
  EXPECT_EQ(shrunk.texture->Size(), Vec2i(256, 128));
  EXPECT_EQ(shrunk.size, large.size);
  EXPECT_EQ(shrunk.texture->filter, TextureFilter::Linear);
  const Bitmap small = shrunk.texture->Read();
  EXPECT_EQ(small.At({10, 64}), kWhite);
  EXPECT_EQ(small.At({250, 64}).a, 0);
  const Color edge = small.At({127, 64});
  EXPECT_GT(edge.a, 0.2f);
  EXPECT_LT(edge.a, 0.8f);
  EXPECT_EQ(edge.WithAlpha(1), kWhite);

  // Nothing is decoded until the shrunk picture is drawn or read.
  int reads = 0;
  const Sprite file{
      .texture = std::make_shared<Texture>(
          pixels.Size(), [&] { return ++reads, pixels; }, TextureFilter::Linear, Texture::Loaded::Readable),
      .size = {640, 320}};
  const Sprite lazy = ShrinkSprite(file, 256);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(lazy.texture->Read(), small);
  EXPECT_EQ(reads, 1);

  EXPECT_EQ(ShrinkSprite(large, 1024).texture, large.texture);
  EXPECT_EQ(ShrinkSprite(large, 0).texture, large.texture);
  const Sprite unread = Sprite::Of(std::make_shared<Texture>(Vec2i(2048), [] { return Bitmap({2048, 2048}); }));
  EXPECT_EQ(ShrinkSprite(unread, 256).texture, unread.texture);
}

// A copy made ahead has the pixels of the one made when drawn, from the puzzle's file read at the call and decoded
// off the frame, and is kept: drawing or reading it reads the picture no more.
TEST_F(PuzzleImagesTest, APictureShrunkAheadIsTheCopyMadeWhenDrawnButMadeOnceOffTheFrame) {
  Bitmap pixels({1024, 512});
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 1024; ++x) pixels.Set({x, y}, Color(x / 1023.f, y / 511.f, 0.5f, x < 510 ? 1 : 0.3f));
  const std::string png = pixels.EncodePng();
  int reads = 0;
  const auto file = std::make_shared<Texture>(
      pixels.Size(), [&] { return ++reads, std::optional(png); }, "The picture", TextureFilter::Linear,
      Texture::Loaded::Readable);
  // The whole picture, and a region of an atlas page.
  for (const Sprite& picture : {Sprite{.texture = file, .size = {640, 320}},
                                Sprite{.texture = file, .uv = {{0.25f, 0}, {1, 1}}, .size = {480, 320}}}) {
    const Bitmap drawn = ShrinkSprite(picture, 256).texture->Read();
    reads = 0;
    const Task<Sprite> ahead = ShrinkSpriteAhead(picture, 256);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(ahead.IsDone());
    RunFrames(2);
    ASSERT_TRUE(ahead.IsDone());
    const Sprite shrunk = ahead.Result();
    EXPECT_EQ(shrunk.size, picture.size);
    EXPECT_EQ(shrunk.uv, kUnitRect);
    EXPECT_EQ(shrunk.texture->filter, TextureFilter::Linear);
    EXPECT_EQ(shrunk.texture->Size(), drawn.Size());
    EXPECT_EQ(shrunk.texture->Read(), drawn);
    EXPECT_EQ(shrunk.texture->Read(), drawn);
    EXPECT_EQ(reads, 1);
  }
  // One at a time, so that no two pictures are decoded whole together: the second is read once the first is made.
  reads = 0;
  const Task<Sprite> first = ShrinkSpriteAhead(Sprite::Of(file), 256),
                     second = ShrinkSpriteAhead(Sprite::Of(file), 256);
  EXPECT_EQ(reads, 1);
  RunFrames(1);
  EXPECT_TRUE(first.IsDone());
  EXPECT_FALSE(second.IsDone());
  EXPECT_EQ(reads, 2);
  RunFrames(1);
  ASSERT_TRUE(second.IsDone());
  EXPECT_EQ(second.Result().texture->Read(), first.Result().texture->Read());
  // As ShrinkSprite, what needs no shrinking comes as it is.
  const Task<Sprite> small = ShrinkSpriteAhead(Sprite::Of(file), 1024);
  ASSERT_TRUE(small.IsDone());
  EXPECT_EQ(small.Result().texture, file);
}

// A card's copy, an outline or pieces on clear ground, is kept in a small part of its pixels' bytes, and read or
// read again, as its upload is once it went unseen, it gives them back the same each time.
TEST_F(PuzzleImagesTest, APictureShrunkAheadIsKeptInAFewKilobytesAndGivesTheSamePixelsEachTime) {
  const std::string png = Testing::KiteMask(160).EncodePng();
  const Sprite picture = Sprite::Of(std::make_shared<Texture>(
      Vec2i(960), [&] { return std::optional(png); }, "The outline", TextureFilter::Linear, Texture::Loaded::Readable));
  const Bitmap drawn = ShrinkSprite(picture, 260).texture->Read();
  ASSERT_EQ(drawn.Size(), Vec2i(260));
  // The threads that work off the frame stay for the run: the first work starts one.
  const auto started = OffTheFrame([] { return std::optional<std::string>(); });
  RunFrames(2);
  ASSERT_TRUE(started.IsDone());
  const std::size_t before = Testing::HeapInUse();
  Task<Sprite> ahead = ShrinkSpriteAhead(picture, 260);
  RunFrames(2);
  ASSERT_TRUE(ahead.IsDone());
  const Sprite shrunk = ahead.Result();
  ahead = {};
  EXPECT_LT(Testing::HeapInUse() - before, drawn.Bytes().size() / 20);
  EXPECT_EQ(shrunk.texture->Read(), drawn);
  EXPECT_EQ(shrunk.texture->Read(), drawn);
}

}  // namespace
}  // namespace Kestrel

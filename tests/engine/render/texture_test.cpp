#include "engine/render/texture.h"

#include <future>

#include "engine/io/files.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace std::literals;
using TextureTest = AppTest;

// A block's opacity comes at a later frame, decoded off the frame, as Read(from, size) gives it: from a PNG
// decoded by bands (the block across a band's edge), a JPEG decoded whole, or pixels in memory; a damaged file is
// transparent and logged, as Read() makes it.
TEST_F(TextureTest, ReadsABlocksOpacityInTheBackgroundAsAReadGivesIt) {
  Bitmap picture({9, 150});
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 9; ++x) picture.Set({x, y}, Color(1, 0, 0, (x * 150 + y) % 256 / 255.f));
  const Vec2i from{2, 40}, size{5, 90};
  const auto file = [](std::string bytes) {
    return std::make_shared<Texture>(
        Vec2i(9, 150), [bytes] { return std::optional(bytes); }, "The picture", TextureFilter::Linear,
        Texture::Loaded::Readable);
  };
  for (const auto& texture :
       {file(picture.EncodePng()), file(picture.EncodeJpeg()), std::make_shared<Texture>(picture), file("damaged")}) {
    const Task<std::shared_ptr<const Bitmap>> read = Texture::ReadOpacityInBackground(texture, from, size);
    RunFrames(2);
    ASSERT_TRUE(read.IsDone());
    const Bitmap& opacity = *read.Result();
    ASSERT_EQ(opacity.Format(), PixelFormat::Alpha);
    const Bitmap region = texture->Read(from, size);
    ASSERT_EQ(opacity.Size(), region.Size());
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x) ASSERT_EQ(opacity.Row(y)[x], region.Row(y)[x * 4 + 3]) << x << ", " << y;
  }
  EXPECT_TRUE(Logged("The picture"));
}

// Blocks read together are the blocks that a whole read gives, whether the pixels are a PNG decoded by bands (blocks
// across a band's edge, at the picture's edges, or empty), a JPEG decoded whole, or pixels in memory.
TEST_F(TextureTest, ReadsBlocksAsAWholeReadGivesThem) {
  Bitmap picture({7, 150});
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 7; ++x) picture.Set({x, y}, Color(x / 6.f, y / 149.f, 0.5f, 1));
  const std::vector<std::pair<Vec2i, Vec2i>> blocks = {
      {{1, 80}, {3, 10}}, {{0, 0}, {7, 150}}, {{6, 140}, {1, 10}}, {{2, 64}, {0, 0}}, {{0, 20}, {7, 4}}};
  const auto file = [](std::string bytes) {
    return std::make_shared<Texture>(
        Vec2i(7, 150), [bytes] { return std::optional(bytes); }, "The picture", TextureFilter::Linear,
        Texture::Loaded::Readable);
  };
  for (const auto& texture :
       {file(picture.EncodePng()), file(picture.EncodeJpeg()), std::make_shared<Texture>(picture)}) {
    const Bitmap whole = texture->Read();
    const std::vector<Bitmap> read = texture->Read(blocks);
    ASSERT_EQ(read.size(), blocks.size());
    for (std::size_t at = 0; at < blocks.size(); ++at)
      EXPECT_EQ(read[at], whole.Region(blocks[at].first, blocks[at].second)) << at;
  }
  EXPECT_THROW(file(picture.EncodePng())->Read(std::vector<std::pair<Vec2i, Vec2i>>{{{5, 0}, {3, 1}}}),
               std::out_of_range);
}

// A background read of blocks comes at a later frame with each block as Read(blocks) gives it, finished off the
// frame: from a PNG decoded by bands, a JPEG decoded whole, pixels in memory, or a damaged file, which is transparent.
TEST_F(TextureTest, ReadsBlocksInTheBackgroundAsAReadGivesThemAndFinishesThemThere) {
  Bitmap picture({7, 150});
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 7; ++x) picture.Set({x, y}, Color(x / 6.f, y / 149.f, 0.5f, 1));
  const std::vector<std::pair<Vec2i, Vec2i>> blocks = {{{1, 80}, {3, 10}}, {{0, 0}, {7, 150}}, {{0, 20}, {7, 4}}};
  const auto file = [](std::string bytes) {
    return std::make_shared<Texture>(
        Vec2i(7, 150), [bytes] { return std::optional(bytes); }, "The picture", TextureFilter::Linear,
        Texture::Loaded::Readable);
  };
  const auto half = [](Bitmap block) { return block.Resized(glm::max(block.Size() / 2, Vec2i(1))); };
  for (const auto& texture :
       {file(picture.EncodePng()), file(picture.EncodeJpeg()), std::make_shared<Texture>(picture), file("damaged")}) {
    const auto read = Texture::ReadInBackground(texture, blocks, half);
    RunFrames(2);
    ASSERT_TRUE(read.IsDone());
    const std::vector<Bitmap> expected = texture->Read(blocks);
    ASSERT_EQ(read.Result()->size(), blocks.size());
    for (std::size_t at = 0; at < blocks.size(); ++at) EXPECT_EQ((*read.Result())[at], half(expected[at])) << at;
  }
}

// A file that can be read a part at a time gives its blocks in the background from those parts, each a small share of
// the file, and is never read whole for them; the blocks are those of the whole read. One whose parts turn out cut
// short, or of another size, is read whole as before.
TEST_F(TextureTest, ReadsBlocksInTheBackgroundFromAFileReadAPartAtATime) {
  Bitmap picture({64, 300});
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 64; ++x) picture.Set({x, y}, Color(x / 63.f, (x * y) % 256 / 255.f, y / 299.f, 1));
  const std::string png = picture.EncodePng(0);
  const std::vector<std::pair<Vec2i, Vec2i>> blocks = {{{1, 80}, {30, 100}}, {{0, 290}, {64, 10}}};
  const auto readIn = [](std::string bytes, std::size_t& largest) {
    return [bytes, &largest] {
      return Bitmap::ByteSource([bytes, at = std::size_t(0), &largest](char* out, std::size_t count) mutable {
        largest = std::max(largest, count);
        count = std::min(count, bytes.size() - at);
        std::memcpy(out, bytes.data() + at, count);
        at += count;
        return count;
      });
    };
  };
  const auto cases = {std::tuple{png, png, true},
                      {png.substr(0, png.size() / 2), png, false},
                      {Bitmap({64, 299}).EncodePng(), png, false},
                      {png, std::string("damaged"), true}};
  for (const auto& [inParts, whole, partsOnly] : cases) {
    int wholeReads = 0;
    std::size_t largest = 0;
    const auto texture = std::make_shared<Texture>(
        picture.Size(), [&, whole] { return ++wholeReads, std::optional(whole); }, "The picture", TextureFilter::Linear,
        Texture::Loaded::Readable);
    texture->ReadInPartsWith(readIn(inParts, largest));
    const auto read = Texture::ReadInBackground(texture, blocks);
    RunFrames(2);
    ASSERT_TRUE(read.IsDone());
    ASSERT_EQ(read.Result()->size(), blocks.size());
    for (std::size_t at = 0; at < blocks.size(); ++at)
      EXPECT_EQ((*read.Result())[at], picture.Region(blocks[at].first, blocks[at].second)) << at;
    EXPECT_EQ(wholeReads, partsOnly ? 0 : 1) << "read whole only where the parts fail";
    EXPECT_LT(largest, png.size() / 4) << "a part at a time";
  }
}

// A block read in the background by bands is handed over from the top a few rows at a time from a PNG, so that it is
// never held whole, and whole from a JPEG, pixels in memory or a damaged file (transparent), a JPEG's too, whose
// decoder's message on the thread of the reading goes with that thread; either way its rows are the block's as
// Read(from, size) gives it, and `finish` runs once they are all taken.
TEST_F(TextureTest, ReadsABlockByBandsFromTheTopAndFinishesItThere) {
  Bitmap picture({9, 150});
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 9; ++x) picture.Set({x, y}, Color(x / 8.f, y / 149.f, 0.5f, (x * 150 + y) % 256 / 255.f));
  const auto file = [](std::string bytes) {
    return std::make_shared<Texture>(
        Vec2i(9, 150), [bytes] { return std::optional(bytes); }, "The picture", TextureFilter::Linear,
        Texture::Loaded::Readable);
  };
  struct Case {
    std::shared_ptr<Texture> texture;
    int largestBand;
  };
  const std::string jpeg = picture.EncodeJpeg();  // Cut before its pixels, it keeps the header that gives its size.
  for (const Vec2i from : {Vec2i(0, 0), Vec2i(2, 40)}) {
    const Vec2i size = Vec2i(9, 150) - from - Vec2i(0, from.y / 2);
    for (const auto& [texture, largestBand] :
         {Case{file(picture.EncodePng()), 16}, Case{file(jpeg), size.y},
          Case{std::make_shared<Texture>(picture), size.y}, Case{file("damaged"), size.y},
          Case{file(jpeg.substr(0, jpeg.find("\xff\xda"))), size.y}}) {
      const auto taken = std::make_shared<Bitmap>(size), finished = std::make_shared<Bitmap>();
      const auto bottoms = std::make_shared<std::vector<int>>();
      int largest = 0;
      const auto read = Texture::ReadBandsInBackground(
          texture, from, size,
          [taken, bottoms, &largest](const Bitmap& band, int bottom) {
            taken->Copy(band, {}, band.Size(), {0, bottom});
            bottoms->push_back(bottom);
            largest = std::max(largest, band.Size().y);
          },
          [taken, finished] { *finished = taken->Resized({3, 3}); });
      RunFrames(2);
      ASSERT_TRUE(read.IsDone());
      const Bitmap expected = texture->Read(from, size);
      EXPECT_EQ(*taken, expected);
      EXPECT_EQ(*finished, expected.Resized({3, 3}));
      EXPECT_EQ(largest, largestBand);
      EXPECT_TRUE(std::ranges::is_sorted(*bottoms, std::greater<>())) << "from the top";
      EXPECT_EQ(bottoms->back(), 0);
    }
  }
}

// Decoding reads no file, so it takes no place in the file worker's line, where a frame's direct file operation would
// wait for it behind an atlas page: a busy worker holds neither kind of decoding up.
TEST_F(TextureTest, DecodesOutsideTheFileWorkersLine) {
  Files::WaitForResultsEachFrame(false);
  const std::string png = Bitmap({7, 150}).EncodePng();
  const auto texture = std::make_shared<Texture>(
      Vec2i(7, 150), [png] { return std::optional(png); }, "The picture", TextureFilter::Linear,
      Texture::Loaded::Readable);
  std::promise<void> release;
  (void)Files::InBackground([held = release.get_future().share()] {
    held.wait_for(60s);
    return std::optional<std::string>();
  });
  const auto blocks = Texture::ReadInBackground(texture, {{{0, 0}, {7, 150}}});
  const auto opacity = Texture::ReadOpacityInBackground(texture, {0, 0}, {7, 150});
  // The decoding runs at the lowest priority: on a busy machine it may wait long for a core.
  for (const auto until = std::chrono::steady_clock::now() + 30s;
       !(blocks.IsDone() && opacity.IsDone()) && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(1ms);
    RunFrames();
  }
  EXPECT_TRUE(blocks.IsDone()) << "the blocks' decoding waited for the file worker";
  EXPECT_TRUE(opacity.IsDone()) << "the opacity's decoding waited for the file worker";
  release.set_value();
  Files::Exists(".");
}

}  // namespace
}  // namespace Testing

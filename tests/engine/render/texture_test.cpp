#include "engine/render/texture.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using TextureTest = AppTest;

// A file's pixels come at a later frame, decoded on the file worker, as Read() gives them; a damaged file is
// transparent and logged, as Read() makes it.
TEST_F(TextureTest, DecodesAFileInTheBackgroundAsAReadDoes) {
  const Color red(1, 0, 0, 1);
  std::string file = Bitmap({2, 2}, red).EncodePng();
  const auto texture = std::make_shared<Texture>(
      Vec2i(2, 2), [&file] { return std::optional(file); }, "The picture", TextureFilter::Linear,
      Texture::Loaded::Readable);
  const Task<std::shared_ptr<const Bitmap>> read = Texture::ReadInBackground(texture);
  EXPECT_FALSE(read.IsDone());
  RunFrames(2);
  ASSERT_TRUE(read.IsDone());
  EXPECT_EQ(read.Result()->At({1, 1}), red);

  file = "damaged";
  const Task<std::shared_ptr<const Bitmap>> damaged = Texture::ReadInBackground(texture);
  RunFrames(2);
  ASSERT_TRUE(damaged.IsDone());
  EXPECT_EQ(damaged.Result()->At({1, 1}), kClear);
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

// Read for its opacity alone, a picture gives the alpha of a whole read: a PNG gathered over several bands, a JPEG
// (opaque) decoded whole, a loader's pixels and pixels in memory; a damaged file is transparent and logged.
TEST_F(TextureTest, ReadsTheOpacityAloneAsAWholeReadHasIt) {
  Bitmap picture({5, 150});
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 5; ++x) picture.Set({x, y}, Color(0.2f, x / 4.f, 0.7f, (y * 5 + x) % 256 / 255.f));
  std::string png = picture.EncodePng();
  const auto file = [](const std::string& bytes, Vec2i size = {5, 150}) {
    return std::make_shared<Texture>(
        size, [&bytes] { return std::optional(bytes); }, "The outline", TextureFilter::Linear,
        Texture::Loaded::Readable);
  };
  const std::string jpeg = picture.EncodeJpeg();
  for (const auto& texture :
       {file(png), file(jpeg), std::make_shared<Texture>(picture),
        std::make_shared<Texture>(
            Vec2i(5, 150), [&] { return picture; }, TextureFilter::Linear, Texture::Loaded::Readable)}) {
    const Task<std::shared_ptr<const Bitmap>> read = Texture::ReadInBackground(texture, PixelFormat::Alpha);
    RunFrames(2);
    ASSERT_TRUE(read.IsDone());
    EXPECT_EQ(*read.Result(), texture->Read().Opacity());
    EXPECT_EQ(read.Result()->Format(), PixelFormat::Alpha);
  }

  png.resize(png.size() / 2);
  const Task<std::shared_ptr<const Bitmap>> damaged = Texture::ReadInBackground(file(png), PixelFormat::Alpha);
  RunFrames(2);
  ASSERT_TRUE(damaged.IsDone());
  EXPECT_EQ(*damaged.Result(), Bitmap({5, 150}, PixelFormat::Alpha));
  EXPECT_TRUE(Logged("The outline"));
}

}  // namespace
}  // namespace Testing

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

}  // namespace
}  // namespace Testing

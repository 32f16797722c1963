#include "engine/render/bitmap.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

TEST(Bitmap, SurvivesPngExactlyAndJpegNearly) {
  Bitmap image({48, 32}, Color{0, 0, 1});
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) image.Set({x, y}, {1, 0, 0});

  const auto jpeg = Bitmap::Decode(image.EncodeJpeg(90));
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->Size(), image.Size());
  EXPECT_GT(jpeg->At({5, 2}).r, 0.9f);
  EXPECT_GT(jpeg->At({5, 30}).b, 0.9f);

  image.Set({1, 2}, {0.2f, 0.4f, 0.6f, 0.5f});
  EXPECT_TRUE(Bitmap::Decode(image.EncodePng()) == image);
}

TEST(Bitmap, RefusesWhatIsNotASoundImageOfSaneSize) {
  const std::string png = Bitmap({4, 4}, kWhite).EncodePng();
  std::string huge = png;
  huge[17] = 1;
  EXPECT_FALSE(Bitmap::SizeOf(huge));
  for (const std::string& file :
       {std::string(), std::string("GIF89a"), png.substr(0, 40), huge, std::string("\xFF\xD8\xFF")})
    EXPECT_FALSE(Bitmap::Decode(file));
}

}  // namespace
}  // namespace Testing

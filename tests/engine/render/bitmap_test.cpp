/*
 * Bitmaps are written to PNG or JPEG and read back, whole or in bands, then copied in blocks and
 * resized. Small images with known pixels make each expected value easy to work out by hand. Row 0
 * is the bottom row throughout, which matters most for the bands, since they arrive from the top.
 * Input that is unsound or reaches outside an image must be refused without changing anything.
 */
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
  // JPEG is lossy, so the points lie far from the edge between red and blue at row 16, and the
  // limits are loose.
  EXPECT_GT(jpeg->At({5, 2}).r, 0.9f);
  EXPECT_GT(jpeg->At({5, 30}).b, 0.9f);

  // The translucent pixel is set only after the JPEG part, as JPEG has no alpha. PNG must return
  // it exactly at each compression setting.
  image.Set({1, 2}, {0.2f, 0.4f, 0.6f, 0.5f});
  EXPECT_TRUE(Bitmap::Decode(image.EncodePng()) == image);
  EXPECT_TRUE(Bitmap::Decode(image.EncodePng(Bitmap::kFastPng)) == image);
  EXPECT_TRUE(Bitmap::Decode(image.EncodePng(9)) == image);

  Bitmap alpha({3, 2}, PixelFormat::Alpha);
  alpha.Set({2, 1}, kWhite.WithAlpha(0.6f));
  const auto decoded = Bitmap::Decode(alpha.EncodePng());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->At({2, 1}), alpha.At({2, 1})) << "white of that opacity";
  EXPECT_EQ(decoded->At({0, 0}).a, 0);
}

TEST(Bitmap, DecodesAPngInBandsFromTheTopAsItDecodesWhole) {
  Bitmap image({5, 7});
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 5; ++x) image.Set({x, y}, Color(x / 5.f, y / 7.f, 0.5f, (x + y) % 2 ? 1 : 0.5f));
  const std::string png = image.EncodePng();
  // Starts white, a colour the image does not contain, so a band that never came would be noticed.
  Bitmap joined({5, 7}, kWhite);
  std::vector<int> bottoms;
  EXPECT_TRUE(Bitmap::DecodeBands(png, 3, [&](Bitmap band, int bottom) {
    bottoms.push_back(bottom);
    joined.Copy(band, {0, 0}, band.Size(), {0, bottom});
  }));
  // Seven rows in bands of three from the top: rows 4 to 6, rows 1 to 3, and then row 0 alone.
  EXPECT_EQ(bottoms, (std::vector{4, 1, 0}));
  EXPECT_EQ(joined, image);

  // The rest are the whole decoder's: grey with alpha and JPEG, of which none is handed over, and a file cut short.
  int bands = 0;
  // Counts the bands, to show that a refused format fails before the callback has received
  // anything.
  const auto count = [&bands](Bitmap, int) { ++bands; };
  EXPECT_FALSE(Bitmap::DecodeBands(Bitmap({5, 7}, PixelFormat::Alpha).EncodePng(), 3, count));
  EXPECT_FALSE(Bitmap::DecodeBands(image.EncodeJpeg(), 3, count));
  EXPECT_EQ(bands, 0);
  EXPECT_FALSE(Bitmap::DecodeBands(png.substr(0, 50), 3, count));
}

TEST(Bitmap, CopiesBlocksByRowsAndRefusesOnesThatLeaveEitherImage) {
  Bitmap source({4, 3}, kClear);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) source.Set({x, y}, Color(x / 4.f, y / 4.f, 0, 1));
  Bitmap target({5, 5}, kWhite);
  target.Copy(source, {1, 1}, {3, 2}, {2, 0});
  EXPECT_EQ(target.At({2, 0}), source.At({1, 1}));
  // The block's far corner: source (3, 2) is (2, 1) from the block's start at (1, 1), so it lands
  // on (4, 1).
  EXPECT_EQ(target.At({4, 1}), source.At({3, 2}));
  EXPECT_EQ(target.At({1, 0}), kWhite);
  EXPECT_EQ(target.At({2, 2}), kWhite);
  EXPECT_EQ(source.Region({1, 1}, {3, 2}), target.Region({2, 0}, {3, 2}));

  const Bitmap before = target;
  // The first block needs column 4 of a source 4 wide, the second column 5 of a target 5 wide, and
  // the third starts left of the target.
  for (const auto& [from, size, to] : {std::tuple{Vec2i(2, 0), Vec2i(3, 1), Vec2i(0, 0)},
                                       {Vec2i(0, 0), Vec2i(2, 2), Vec2i(4, 0)},
                                       {Vec2i(0, 0), Vec2i(1, 1), Vec2i(-1, 0)}})
    EXPECT_THROW(target.Copy(source, from, size, to), std::out_of_range);
  EXPECT_THROW(target.Copy(Bitmap({4, 3}, PixelFormat::Alpha), {0, 0}, {1, 1}, {0, 0}), std::out_of_range);
  // The checks come before any pixel is written, so a refused copy leaves no partial block.
  EXPECT_EQ(target, before);
}

TEST(Bitmap, ResizesBilinearly) {
  Bitmap halves({2, 1}, kBlack);
  halves.Set({1, 0}, kWhite);
  const Bitmap wide = halves.Resized({8, 2});
  EXPECT_EQ(wide.Size(), Vec2i(8, 2));
  EXPECT_EQ(wide.At({0, 1}), kBlack);
  EXPECT_EQ(wide.At({7, 0}), kWhite);
  // The centre of pixel 3 lies at 3.5 * 2 / 8 = 0.875 in the source, which is 0.375 of the way
  // from the black centre at 0.5 to the white one at 1.5.
  EXPECT_NEAR(wide.At({3, 0}).r, 0.375f, 0.01f);
}

TEST(Bitmap, RefusesWhatIsNotASoundImageOfSaneSize) {
  const std::string png = Bitmap({4, 4}, kWhite).EncodePng();
  std::string huge = png;
  // A PNG keeps its width in bytes 16 to 19, highest first, so this turns a width of 4 into 65540.
  huge[17] = 1;
  EXPECT_FALSE(Bitmap::SizeOf(huge));
  for (const std::string& file :
       {std::string(), std::string("GIF89a"), png.substr(0, 40), huge, std::string("\xFF\xD8\xFF")})
    EXPECT_FALSE(Bitmap::Decode(file));
}

}  // namespace
}  // namespace Testing

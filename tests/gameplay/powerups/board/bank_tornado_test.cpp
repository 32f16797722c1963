#include "gameplay/powerups/board/bank_tornado.h"

#include <gtest/gtest.h>

namespace Testing {
namespace {

using namespace Kestrel;

TEST(BankTornadoAnimation, TheTopLeansWithItsSpeedAndAFrameWithoutTimeLeavesItAsItWas) {
  const SpinningTopLean lean;
  const struct {
    float angle, from, to, seconds, leant;
  } cases[] = {
      {0, 0, 100, 1.f / 60, 45},   // 6000 a second to the right: full lean.
      {0, 100, 0, 1.f / 60, -45},  // And to the left.
      {30, 50, 50, 1.f / 60, 0},   // At rest it stands up.
      {0, 0, 1250, 1, 22.5f},      // Half the speed of a full lean.
      {0, 0, 5, 0.001f, 22.5f},    // A frame of 1 ms goes half the way.
      {12, 0, 40, 0, 12},          // No time, no speed: unchanged, and no division by zero.
      {-8, 40, 40, 0, -8},
  };
  for (const auto& c : cases) {
    const float leant = lean.Next(c.angle, c.from, c.to, c.seconds);
    EXPECT_TRUE(std::isfinite(leant));
    EXPECT_NEAR(leant, c.leant, 1e-3f) << c.from << " to " << c.to << " in " << c.seconds;
  }
}

TEST(BankTornadoAnimation, ABlocksPathTurnsAboutTheBankAndEndsToTheRightOfIt) {
  BankTornadoPath path{.radius = {400, 100}, .loopCount = 3, .pointsPerLoop = 36};
  Random random(1);
  const std::vector<Vec3> points = path.CreateCircularPathAround({540, 260}, 1, random);
  ASSERT_EQ(points.size(), 108u);
  EXPECT_NEAR(points.back().x, 940, 1e-3f);
  EXPECT_NEAR(points.back().y, 260, 1e-3f);
  // Falling angles: a quarter turn before the end it stands above the bank.
  EXPECT_NEAR(points[points.size() - 10].x, 540, 1e-2f);
  EXPECT_NEAR(points[points.size() - 10].y, 360, 1e-2f);
  for (const Vec3& point : points) {
    const float x = (point.x - 540) / 400, y = (point.y - 260) / 100;
    EXPECT_NEAR(x * x + y * y, 1, 1e-3f);
  }

  // A shift moves the whole path, noise each point, and the scale every distance.
  path.positionOffsetAmplitude = 30;
  path.positionNoiseAmplitude = 10;
  const std::vector<Vec3> scaled = path.CreateCircularPathAround({0, 0}, 0.5f, random);
  for (const Vec3& point : scaled) {
    EXPECT_LE(std::abs(point.x), 0.5f * (400 + 10 + 30) + 1e-3f);
    EXPECT_LE(std::abs(point.y), 0.5f * (100 + 10 + 30) + 1e-3f);
  }
  EXPECT_NE(scaled.back().y, 0) << "shifted";
}

}  // namespace
}  // namespace Testing

/*
 * Plays particle systems with small settings and checks how many particles live, where they are
 * and how they look as time goes on. Play() emits the burst at time 0 at once, so a test can look
 * at freshly placed particles before any frame runs.
 */
#include "engine/ui/particles.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

struct ParticlesTest : AppTest {
  ParticleSystem& Playing(ParticleSettings settings) {
    auto& system = Root().AddChild("Effect").Add<ParticleSystem>(std::move(settings));
    system.Play();
    return system;
  }
};

TEST_F(ParticlesTest, EmitsBurstsAndRatesThenFinishesWithoutTouchingTheGamesRandomSource) {
  const Random before = Random::Shared();
  auto& system = Playing({.bursts = {{0, 5}, {0.5f, 3}}, .rateOverTime = 10.5f, .lifetime = 2, .speed = {0, 100}});
  EXPECT_EQ(system.particles.size(), 5u);
  RunSeconds(1.5);
  // The bursts give 5 + 3, and one second at 10.5 gives 10 whole particles. Emission is then over,
  // and the last of them die within 2 more seconds.
  EXPECT_EQ(system.particles.size(), 18u);
  EXPECT_TRUE(system.IsPlaying());
  RunSeconds(1.6);
  EXPECT_TRUE(system.IsFinished());
  EXPECT_TRUE(Random::Shared() == before);
}

TEST_F(ParticlesTest, LoopsUpToItsMaximumUntilStoppedAndIsClearedWithItsNode) {
  auto& system = Playing({.duration = 0.2f, .looping = true, .maxParticles = 7, .bursts = {{0, 2}}, .lifetime = 9});
  RunSeconds(0.5);
  // Loops begin at 0, 0.2 and 0.4 with two particles each. The next, at 0.6, has room for only one
  // more.
  EXPECT_EQ(system.particles.size(), 6u);
  RunSeconds(0.5);
  system.Stop();
  EXPECT_EQ(system.particles.size(), 7u);
  EXPECT_FALSE(system.IsFinished());
  system.GetNode().SetActive(false);
  EXPECT_TRUE(system.IsFinished());
}

TEST_F(ParticlesTest, LeavesAnEvenTrailInTheWorldButNoneAlongAJump) {
  auto& system = Playing({.looping = true, .worldSpace = true, .rateOverDistance = 0.125f});
  Node& node = system.GetNode();
  RunFrames();
  const float start = node.WorldPosition().x;
  node.position.x += 32;
  RunFrames();
  ASSERT_EQ(system.particles.size(), 4u);
  EXPECT_EQ(system.particles[0].position.x, start + 8);

  system.emissionEnabled = false;
  RunFrames();
  node.position.x += 500;
  // The move was made while emission was off, so it leaves no trail; at one particle per 8 units
  // it would have added about 62.
  system.emissionEnabled = true;
  RunFrames();
  EXPECT_EQ(system.particles.size(), 4u);
  EXPECT_EQ(system.particles[0].position.x, start + 8);
}

TEST_F(ParticlesTest, EmitsFromATurnedMeshAndFalls) {
  auto mesh = std::make_shared<Mesh>();
  mesh->AddRect({{100, 0}, {200, 10}});
  auto& system = Playing({.bursts = {{0, 50}},
                          .shape = {.kind = EmitterShape::FromMesh, .mesh = mesh, .rotation = 90},
                          .lifetime = 2,
                          .gravity = {0, -100},
                          .sizeOverLife = Curve::Linear(1, 0),
                          .colorOverLife = FadeOutFrom(0)});
  // A quarter turn takes (x, y) to (-y, x), so the rectangle now spans x from -10 to 0 and y from
  // 100 to 200.
  for (const Particle& particle : system.particles)
    EXPECT_TRUE((Rect{{-10.1f, 99.9f}, {0.1f, 200.1f}}.Contains(particle.position)));
  const float height = system.particles[0].position.y;
  RunSeconds(1);
  // One second of gravity gives a fall of 100 / 2 = 50. Half the lifetime is gone, so both curves
  // stand at one half.
  EXPECT_NEAR(system.particles[0].position.y, height - 50, 3);
  EXPECT_NEAR(system.SizeOf(system.particles[0]).x, 16, 0.5f);
  EXPECT_NEAR(system.ColorOf(system.particles[0]).a, 0.5f, 0.02f);
}

}  // namespace
}  // namespace Testing

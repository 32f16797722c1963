/*
 * Checks the mesh that draws a particle system on a canvas: four vertices for each slot while the
 * system plays, and none once it has stopped.
 */
#include "kit/ui/particle_system_canvas_renderer.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using ParticleCanvasRendererTest = AppTest;

TEST_F(ParticleCanvasRendererTest, KeepsAQuadForEverySlotWhileTheSystemPlays) {
  Node& node = Root().AddChild("Effect");
  auto& system =
      node.Add<ParticleSystem>(ParticleSettings{.maxParticles = 100, .bursts = {{0, 3}}, .sheetTiles = {4, 2}});
  auto& renderer = node.Add<Corvane::Ui::ParticleSystemCanvasRenderer>();
  renderer.color.a = 0.5f;
  system.Play();
  system.particles[0] = {.position = {10, 0}, .startSize = {40, 20}, .rotation = 90, .age = 0.5f};

  const auto mesh = renderer.UpdateMesh();
  ASSERT_EQ(mesh.size(), 400u);
  // The quarter turn swaps the half sizes 20 and 10, so from the centre (10, 0) this corner lies
  // at (10 - 10, 0 - 20).
  EXPECT_LT(glm::distance(mesh[0].position, Vec2(0, -20)), 1e-4f);
  // A sheet of 4 by 2 has tiles 0.25 wide and 0.5 high.
  EXPECT_EQ(mesh[0].uv, Vec2(0, 0.5f));
  EXPECT_EQ(mesh[2].uv, Vec2(0.25f, 0));
  EXPECT_EQ(mesh[0].color.a, 0.5f);
  EXPECT_EQ(mesh[4].uv, Vec2(0, 1));
  // The burst fills 3 of the 100 slots, and the other 97 collapse to the origin.
  EXPECT_EQ(std::ranges::count(mesh, Vec2(0), &Vertex::position), 97 * 4);

  system.settings.maxParticles = 120;
  DrawList list;
  system.Draw(list, {});
  renderer.Draw(list, {});
  // 120 slots give 480 vertices, so the system's own Draw adds nothing to the list.
  EXPECT_EQ(list.VertexCount(), 480);
  system.Stop();
  EXPECT_TRUE(renderer.UpdateMesh().empty());
}

}  // namespace
}  // namespace Testing

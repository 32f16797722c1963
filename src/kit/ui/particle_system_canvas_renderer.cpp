/*
 * Builds a mesh of quads from a particle system and adds it to the draw list in place of the
 * system's own drawing. OnEnable finds the system on the same node. Each Draw lets UpdateMesh
 * rewrite the vertices, while the indices are rebuilt only when the number of slots changes.
 */
#include "kit/ui/particle_system_canvas_renderer.h"

namespace Corvane::Ui {
namespace {

constexpr Vec2 kCorners[] = {Anchor::TopLeft, Anchor::TopRight, Anchor::BottomRight, Anchor::BottomLeft};
// What 16-bit indices reach.
constexpr int kMostSlots = 65536 / 4;

}  // namespace

void ParticleSystemCanvasRenderer::OnEnable() {
  emitter_ = GetNode().Get<ParticleSystem>();
  if (emitter_) emitter_->drawsItself = false;
}

void ParticleSystemCanvasRenderer::Draw(DrawList& list, const Rect&) {
  if (const auto vertices = UpdateMesh(); !vertices.empty()) list.AddMesh(texture, vertices, indices_);
}

std::span<const Vertex> ParticleSystemCanvasRenderer::UpdateMesh() {
  if (!emitter_ || !emitter_->IsPlaying()) return {};
  const ParticleSystem& system = *emitter_;
  // Particles past the last slot are not shown, and a negative maximum counts as none.
  const int slots = std::clamp(system.settings.maxParticles, 0, kMostSlots);
  if (std::ssize(vertices_) != 4 * slots) CreateMesh(slots);

  for (int slot = 0; slot < slots; ++slot) {
    const Particle* particle = slot < std::ssize(system.particles) ? &system.particles[slot] : nullptr;
    const Affine place =
        particle ? Affine::From(particle->position, particle->rotation, system.SizeOf(*particle)) : Affine{{}, {}, {}};
    const Rect frame = particle ? system.FrameOf(*particle) : kUnitRect;
    const Color tint = particle ? system.ColorOf(*particle) * color : color;
    // Taking off a half centres the quad on the particle's position.
    for (int i = 0; i < 4; ++i) vertices_[4 * slot + i] = {place * (kCorners[i] - 0.5f), frame.At(kCorners[i]), tint};
  }
  return vertices_;
}

void ParticleSystemCanvasRenderer::CreateMesh(int slots) {
  vertices_.resize(4 * slots);
  indices_.clear();
  // Two triangles for each slot: slot 2 gives 8, 9, 11 and 9, 10, 11. The last possible slot,
  // 16383, ends at index 65535.
  for (int slot = 0; slot < slots; ++slot)
    for (const int corner : {0, 1, 3, 1, 2, 3}) indices_.push_back(4 * slot + corner);
}

}  // namespace Corvane::Ui

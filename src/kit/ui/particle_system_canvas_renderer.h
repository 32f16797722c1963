// Shows the particles of the system on its node, in the system's place, as one mesh with a quad for every possible
// particle. Unused quads collapse to a point, so the triangles change only with the system's maximum.
// The kit offers this to games; this game does not use it.
#pragma once

#include "engine/render/draw_list.h"
#include "engine/ui/particles.h"
#include "prelude.h"

namespace Corvane::Ui {

class ParticleSystemCanvasRenderer : public Graphic {
 public:
  Sprite texture;  // Plain white when empty.

  void Draw(DrawList& list, const Rect& rect) override;
  // Top-left, top-right, bottom-right and bottom-left of each slot; nothing while the system is not playing.
  std::span<const Vertex> UpdateMesh();

 protected:
  void OnEnable() override;

 private:
  void CreateMesh(int slots);

  Handle<ParticleSystem> emitter_;
  std::vector<Vertex> vertices_;
  std::vector<std::uint16_t> indices_;
};

}  // namespace Corvane::Ui

// Bare geometry, as something to emit particles from: triangles, or only points where there are no indices.
#pragma once

#include "engine/core/math.h"

namespace Engine {

struct Mesh {
  std::vector<Vec2> vertices;
  std::vector<int> triangles;  // Three indices for each.

  void AddRect(const Rect& rect) {
    for (const int corner : {0, 1, 2, 0, 2, 3}) triangles.push_back(static_cast<int>(vertices.size()) + corner);
    vertices.insert(vertices.end(), {rect.min, {rect.min.x, rect.max.y}, rect.max, {rect.max.x, rect.min.y}});
  }
};

}  // namespace Engine

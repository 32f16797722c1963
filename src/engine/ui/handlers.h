// What the stage and the input share about finding handlers.
#pragma once

#include "engine/scene/node.h"

namespace Engine {

// The node itself, or the nearest above it, with an enabled component that implements the interface.
template <class Handler>
Node* HandlerNode(Node* node) {
  for (; node; node = node->Parent())
    for (const auto& component : node->Components())
      if (component->IsEnabled() && dynamic_cast<Handler*>(component.get())) return node;
  return nullptr;
}

}  // namespace Engine

#include "engine/render/material.h"

namespace Engine {

void Material::Set(std::string_view name, Value value) {
  // Found first, so that animating a value does not build its name every frame.
  if (const auto found = values.find(name); found != values.end()) {
    found->second = std::move(value);
  } else {
    values.emplace(name, std::move(value));
  }
}

}  // namespace Engine

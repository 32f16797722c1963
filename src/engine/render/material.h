// A fragment shader and the values of its uniforms, for the few effects that a tinted sprite cannot give. Graphics
// that share a material share its values; copy it for an instance of one's own. The source follows a preamble:
//
//   in vec2 uv;                 // In the sprite's texture.
//   in vec4 tint;               // Premultiplied, as are the texture and the result.
//   uniform sampler2D picture;  // The sprite's texture, sampled at `uv` without a bias: where every pixel takes one
//                               // level of its mipmaps, only that level is bound.
//   out vec4 color;
//
//   auto fade = std::make_shared<Material>(R"(
//     uniform float _Amount;
//     void main() { color = texture(picture, uv) * tint * _Amount; })");
//   fade->Set("_Amount", 0.5f);
//
// A shader that does not compile is logged, and its graphics are drawn as if they had no material.
#pragma once

#include "engine/core/math.h"

namespace Engine {

class Texture;

struct Material {
  // A Color is a vec4, as it is given. A texture is a sampler2D.
  using Value = std::variant<float, Vec2, Vec4, Color, std::shared_ptr<Texture>>;

  explicit Material(std::string source) : source(std::move(source)) {}

  // A name that the shader does not use is kept but has no effect.
  void Set(std::string_view name, Value value);
  // Zero or null, as the shader sees it, when no value of that type was set.
  template <class T>
  T Get(std::string_view name) const {
    const auto found = values.find(name);
    if (found != values.end() && std::holds_alternative<T>(found->second)) return std::get<T>(found->second);
    if constexpr (std::same_as<T, Color>) return kClear;
    return T{};
  }

  std::string source;
  std::map<std::string, Value, std::less<>> values;
};

}  // namespace Engine

/*
 * Compares and converts numbers within stated limits, builds and inverts 2D transforms, and reads
 * colours from text. The functions keep no state, and input they can't use gives a fixed result
 * instead of an exception.
 */
#include "engine/core/math.h"

#include <charconv>

namespace Engine {

bool Approximately(float a, float b) {
  // The tolerance grows with the values: 1000 and 1000.0005 differ by less than 0.001, so they
  // match. The tiny floor lets two zeros pass the strict comparison.
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

int TruncateToInt(double value) {
  using Limits = std::numeric_limits<int>;
  // NaN goes first because clamp would let it through to an undefined cast; 3e9 becomes
  // 2147483647.
  return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

Affine Affine::From(Vec2 position, float rotation, Vec2 scale) {
  if (rotation == 0) return {{scale.x, 0}, {0, scale.y}, position};
  const float sin = std::sin(rotation * kDegreesToRadians), cos = std::cos(rotation * kDegreesToRadians);
  return {{cos * scale.x, sin * scale.x}, {-sin * scale.y, cos * scale.y}, position};
}

Affine Affine::Inverse() const {
  const float determinant = x.x * y.y - y.x * x.y;
  if (determinant == 0) return {{}, {}, {}};
  Affine inverse{Vec2(y.y, -x.y) / determinant, Vec2(-y.x, x.x) / determinant};
  // Uses the axes just inverted, so it must follow them. Scale 2 with origin (10, 0) gives scale
  // 0.5 and origin (-5, 0).
  inverse.origin = -inverse.Direction(origin);
  return inverse;
}

std::optional<Color> Color::Parse(std::string_view text) {
  static constexpr std::pair<std::string_view, std::uint32_t> kNamed[] = {
      {"aqua", 0x00FFFF},    {"black", 0x000000},  {"blue", 0x0000FF},  {"brown", 0xA52A2A},  {"cyan", 0x00FFFF},
      {"fuchsia", 0xFF00FF}, {"green", 0x008000},  {"grey", 0x808080},  {"lime", 0x00FF00},   {"magenta", 0xFF00FF},
      {"maroon", 0x800000},  {"navy", 0x000080},   {"olive", 0x808000}, {"orange", 0xFFA500}, {"purple", 0x800080},
      {"red", 0xFF0000},     {"silver", 0xC0C0C0}, {"teal", 0x008080},  {"white", 0xFFFFFF},  {"yellow", 0xFFFF00}};
  if (!text.starts_with('#')) {
    for (const auto& [name, rgb] : kNamed)
      if (std::ranges::equal(name, text, [](char a, unsigned char b) { return a == std::tolower(b); })) return Hex(rgb);
    return std::nullopt;
  }

  std::string digits;
  // The size includes the '#', so "#F80" doubles to "FF8800" and then gains "FF" for full alpha.
  for (const char digit : text.substr(1)) digits.append(text.size() <= 5 ? 2 : 1, digit);
  if (digits.size() == 6) digits += "FF";
  std::uint32_t rgba = 0;
  const char* end = digits.data() + digits.size();
  if (digits.size() != 8 || std::from_chars(digits.data(), end, rgba, 16).ptr != end) return std::nullopt;
  return Hex(rgba >> 8, (rgba & 0xFF) / 255.f);
}

}  // namespace Engine

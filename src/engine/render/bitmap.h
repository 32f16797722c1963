// An image in memory. As everywhere in the engine y points up, so row 0 is the bottom row.
#pragma once

#include "engine/core/math.h"

namespace Engine {

// The value is the bytes of a pixel. Rgba is straight, not premultiplied; Alpha is white of that opacity.
enum class PixelFormat { Alpha = 1, Rgba = 4 };

class Bitmap {
 public:
  static constexpr int kLargestSide = 8192;

  Bitmap() = default;
  // Transparent. Throws for a side that is negative or above the largest.
  explicit Bitmap(Vec2i size, PixelFormat format = PixelFormat::Rgba);
  Bitmap(Vec2i size, Color fill);

  // A PNG or JPEG file. None for any other, a damaged one, or one that claims to be too large.
  static std::optional<Bitmap> Decode(std::string_view file);
  // What the file's header claims, checked as above.
  static std::optional<Vec2i> SizeOf(std::string_view file);
  std::string EncodePng() const;
  std::string EncodeJpeg(int quality = 75) const;

  Vec2i Size() const { return size_; }
  PixelFormat Format() const { return format_; }
  // Row after row, without gaps.
  std::span<std::uint8_t> Bytes() { return bytes_; }
  std::span<const std::uint8_t> Bytes() const { return bytes_; }
  std::span<std::uint8_t> Row(int y);
  std::span<const std::uint8_t> Row(int y) const;

  // Beyond the image these read the nearest pixel and write nothing.
  Color At(Vec2i pixel) const;
  void Set(Vec2i pixel, Color color);
  // Bilinear, at fractions of the width and height.
  Color Sample(Vec2 uv) const;

  bool operator==(const Bitmap&) const = default;

 private:
  Vec2i size_{};
  PixelFormat format_ = PixelFormat::Rgba;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace Engine

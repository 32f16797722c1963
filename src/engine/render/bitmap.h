// An image in memory. As everywhere in the engine y points up, so row 0 is the bottom row.
#pragma once

#include "engine/core/math.h"
#include "engine/core/task.h"

namespace Engine {

// The value is the bytes of a pixel. Rgba is straight, not premultiplied; Alpha is white of that opacity.
enum class PixelFormat { Alpha = 1, Rgba = 4 };

class Bitmap;

// Encodes a copy of the pixels on the file worker and writes the file there, in order with every file operation
// (engine/io/files.h); the task completes at the start of a later frame. The main thread pays only for the copy.
Task<> WritePngAsync(std::filesystem::path file, Bitmap pixels, int level = 1);
// The same for an image of that size whose rows `row` makes on the file worker, from the top, so that the image is
// never held whole; `row` must touch nothing that the main thread changes.
Task<> WritePngRowsAsync(std::filesystem::path file, Vec2i size, PixelFormat format,
                         std::function<std::span<const std::uint8_t>(int)> row, int level = 1);

class Bitmap {
 public:
  static constexpr int kLargestSide = 8192;

  Bitmap() = default;
  // Transparent. Throws for a side that is negative or above the largest.
  explicit Bitmap(Vec2i size, PixelFormat format = PixelFormat::Rgba);
  Bitmap(Vec2i size, Color fill);

  // A PNG or JPEG file. None for any other, a damaged one, or one that claims to be too large.
  static std::optional<Bitmap> Decode(std::string_view file);
  // The rows of a PNG that PngBands reads, each band of `rows` (the last may have fewer) handed to `take` with the row
  // that is its bottom. False, having handed over none or some, for any other file, or one that turns out damaged.
  static bool DecodeBands(std::string_view file, int rows, const std::function<void(Bitmap band, int bottom)>& take);
  // A file's bytes in order, a part at a time: as many of `count` as are left, into `out`.
  using ByteSource = std::function<std::size_t(char* out, std::size_t count)>;
  // What the file's header claims, checked as above.
  static std::optional<Vec2i> SizeOf(std::string_view file);
  // zlib's levels: 1 is fast, for files written often; 6 is the usual balance; 9 is smallest.
  static constexpr int kFastPng = 1;
  std::string EncodePng(int level = 6) const;
  // The same file for an image of that size whose rows `row` gives, from the top, handed to `write` a piece at a
  // time, so that neither the image nor the file need be held whole. Throws as EncodePng.
  static void EncodePngRows(Vec2i size, PixelFormat format,
                            const std::function<std::span<const std::uint8_t>(int)>& row,
                            const std::function<void(std::string_view)>& write, int level = 6);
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

  // Copies the block of `size` at `from` in the source to `to` here, row by row. Both images have one format, and
  // the block lies inside both, or this throws std::out_of_range and changes nothing.
  void Copy(const Bitmap& source, Vec2i from, Vec2i size, Vec2i to);
  // The block of `size` at `from`, as an image of its own; throws as Copy.
  Bitmap Region(Vec2i from, Vec2i size) const;
  // Drawn at another size, bilinear.
  Bitmap Resized(Vec2i size) const;

  bool operator==(const Bitmap&) const = default;

 private:
  Vec2i size_{};
  PixelFormat format_ = PixelFormat::Rgba;
  std::vector<std::uint8_t> bytes_;
};

// The rows of an 8-bit RGBA PNG that is neither interlaced nor of another gamma, from the top, a band at a time, so
// that a decoding can be spread over frames. The file must outlive the reader.
class PngBands {
 public:
  PngBands(std::string_view file, int rows);
  // The file read as it is decoded, so that no more of it is held than libpng's buffer.
  PngBands(Bitmap::ByteSource file, int rows);
  PngBands(const PngBands&) = delete;
  ~PngBands();

  struct Band {
    Bitmap pixels;
    int bottom = 0;  // The row of the image that is its bottom row.
  };
  // Of `rows` (the last may have fewer); none once all are read, or for a file that cannot be read so.
  std::optional<Band> Next();
  // The file is of another kind, or turned out damaged.
  bool Failed() const { return failed_; }
  Vec2i Size() const { return size_; }

 private:
  struct Decoder;
  void Start(std::unique_ptr<Decoder> decoder);

  std::unique_ptr<Decoder> decoder_;
  Vec2i size_{};
  int rows_ = 0, top_ = 0;
  bool failed_ = true;
};

}  // namespace Engine

/*
 * Keeps pictures as packed bytes, bottom row first, and turns them into and out of PNG and JPEG.
 * Decoding reads the size from the file's header, checks it and allocates the bitmap; the decoder
 * that then fills it must find that same size. A PNG can also be read band by band, with libpng's
 * state kept between calls. PNG encoding goes through one row writer, JPEG encoding through an SDL
 * surface and a stream that fills a string. Pixel access and copying rest on Row and on a format's
 * value being its bytes per pixel.
 */
#include "engine/render/bitmap.h"

#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/modules.h"
#include "engine/render/jpeg_codec.h"

namespace Engine {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface Own(SDL_Surface* surface) { return {surface, SDL_FreeSurface}; }

// SDL keeps the top row first, so row 0 of a surface 4 high is its row 3. Steps by the pitch,
// which may be more than the width's bytes.
std::uint8_t* RowFromBottom(const SDL_Surface& surface, int y) {
  return static_cast<std::uint8_t*>(surface.pixels) + std::ptrdiff_t{surface.h - 1 - y} * surface.pitch;
}

// Rounds to the nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
std::uint8_t ToByte(float channel) { return static_cast<std::uint8_t>(TruncateToInt(Clamp01(channel) * 255 + 0.5f)); }

// For at most four bytes, as more would push the first ones out. The bytes 1, 2 give 1 * 256 + 2 =
// 258.
std::uint32_t BigEndian(std::string_view bytes) {
  std::uint32_t value = 0;
  for (const unsigned char byte : bytes) value = value << 8 | byte;
  return value;
}

using ClaimedSize = std::optional<std::pair<std::uint32_t, std::uint32_t>>;

// The signature takes 8 bytes and the first chunk's length 4; its name is at 12, the width at 16
// and the height at 20, hence at least 24 bytes.
ClaimedSize PngSize(std::string_view file) {
  if (file.size() < 24 || !file.starts_with("\x89PNG\r\n\x1A\n") || file.substr(12, 4) != "IHDR") return {};
  return {{BigEndian(file.substr(16, 4)), BigEndian(file.substr(20, 4))}};
}

// Walks the segments to the frame header.
ClaimedSize JpegSize(std::string_view file) {
  if (!file.starts_with("\xFF\xD8")) return {};
  // A frame header's marker, length, precision, height and width take 2 + 2 + 1 + 2 + 2 = 9 bytes,
  // so the reads below stay inside the file.
  for (std::size_t at = 2; at + 9 <= file.size() && file[at] == '\xFF';) {
    const unsigned char marker = file[at + 1];
    // Baseline, extended and progressive frames. The height is stored before the width.
    if (marker >= 0xC0 && marker <= 0xC2)
      return {{BigEndian(file.substr(at + 7, 2)), BigEndian(file.substr(at + 5, 2))}};
    // A decoder reads no length after these, so skipping one here could hide the real frame header.
    if (marker < 0xC0 || (marker >= 0xD0 && marker <= 0xDA)) return {};
    // A second 0xFF is padding, so it moves on by one byte. Otherwise the length counts its own
    // two bytes but not the marker's: a length of 16 moves on by 18.
    at += marker == 0xFF ? 1 : 2 + BigEndian(file.substr(at + 2, 2));
  }
  return {};
}

// Not through SDL, which would cost an atlas page a second copy and print its errors on the terminal.
bool DecodePng(std::string_view file, Bitmap& into) {
  png_image png{.version = PNG_IMAGE_VERSION};
  if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return false;
  png.format = PNG_FORMAT_RGBA;
  // Takes 16-bit samples that state no gamma as sRGB rather than linear, which would change their
  // brightness.
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  // The sizes are compared before the read, which writes straight into a buffer made for the
  // claimed size. The negative stride, counted in channels, makes libpng store the top row last.
  const bool decoded = Vec2i(png.width, png.height) == into.Size() &&
                       png_image_finish_read(&png, nullptr, into.Bytes().data(), -4 * into.Size().x, nullptr);
  // Frees the read state also when the sizes differ and the finishing read is skipped.
  png_image_free(&png);
  return decoded;
}

// libpng reports a fault by a long jump back into the function that set it up, so these own nothing.
bool ReadPngInfo(png_structp png, png_infop info) {
  // The jump may only land in a function that is still running, so each reader that calls libpng
  // sets its own landing place.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  return true;
}

// Goes on from where the previous call stopped, since libpng remembers its place. The file's next
// row is the topmost one left, so the band fills from its last row down.
bool ReadPngRows(png_structp png, Bitmap& band) {
  if (setjmp(png_jmpbuf(png))) return false;
  for (int y = band.Size().y - 1; y >= 0; --y) png_read_row(png, band.Row(y).data(), nullptr);
  return true;
}

bool DecodeJpeg(std::string_view file, Bitmap& into) {
  LoadJpeg* load;
  try {
    load = ModuleFunction<LoadJpeg>("jpeg", kLoadJpeg);
  } catch (const ModuleError& error) {
    // Without the module a JPEG counts as one that cannot be decoded, so Decode gives none instead
    // of throwing.
    Log::Error("{}", error.what());
    return false;
  }
  SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (!stream) return false;
  Surface surface = Own(load(stream));
  SDL_RWclose(stream);
  // Brings whatever layout the module gave to R, G, B, A byte order. The old surface is freed only
  // once the converted one exists.
  if (surface) surface = Own(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
  // The bitmap was made from the header's claim, so a surface of another size would not fit the
  // row copies below.
  if (!surface || Vec2i(surface->w, surface->h) != into.Size()) return false;
  for (int y = 0; y < surface->h; ++y) std::memcpy(into.Row(y).data(), RowFromBottom(*surface, y), surface->w * 4);
  return true;
}

// `save` returns 0 on success. It may only seek and write on the stream, whose other functions are
// left null.
std::string Encode(const Bitmap& bitmap, const std::function<int(SDL_Surface*, SDL_RWops*)>& save) {
  const Vec2i size = bitmap.Size();
  const Surface surface = Own(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface || bitmap.Bytes().empty()) throw std::runtime_error("Cannot encode an empty image");
  for (int y = 0; y < size.y; ++y) {
    const auto row = bitmap.Row(y);
    std::uint8_t* out = RowFromBottom(*surface, y);
    if (bitmap.Format() == PixelFormat::Rgba) {
      std::memcpy(out, row.data(), row.size());
    } else {
      // White with that opacity: 200 becomes 255, 255, 255, 200. The copy returns its end, which
      // moves `out` on by one pixel.
      for (const std::uint8_t alpha : row)
        out = std::ranges::copy(std::array<std::uint8_t, 4>{255, 255, 255, alpha}, out).out;
    }
  }

  std::string file;
  SDL_RWops stream{};
  stream.hidden.unknown.data1 = &file;
  // Ignores where it is asked to go and gives the length so far, which is the position, since
  // writes only append.
  stream.seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
    return static_cast<std::string*>(self->hidden.unknown.data1)->size();
  };
  stream.write = [](SDL_RWops* self, const void* data, std::size_t itemSize, std::size_t count) {
    static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), itemSize * count);
    return count;
  };
  if (save(surface.get(), &stream) != 0)
    throw std::runtime_error(fmt::format("Cannot encode an image: {}", SDL_GetError()));
  return file;
}

}  // namespace

Bitmap::Bitmap(Vec2i size, PixelFormat format) : size_(size), format_(format) {
  // Checked before anything is allocated. The largest image takes 8192 * 8192 * 4 bytes, 256 MiB;
  // a side of 0 is allowed and leaves no bytes.
  if (std::min(size.x, size.y) < 0 || std::max(size.x, size.y) > kLargestSide)
    throw std::invalid_argument(fmt::format("An image cannot be {}x{} pixels", size.x, size.y));
  bytes_.resize(std::size_t(size.x) * size.y * static_cast<int>(format));
}

Bitmap::Bitmap(Vec2i size, Color fill) : Bitmap(size) {
  // Converts the colour once, then repeats its four bytes. For an empty image Set writes nothing
  // and the loop does not run.
  Set({0, 0}, fill);
  for (std::size_t at = 4; at < bytes_.size(); at += 4) std::memcpy(&bytes_[at], bytes_.data(), 4);
}

std::optional<Vec2i> Bitmap::SizeOf(std::string_view file) {
  ClaimedSize size = PngSize(file);
  if (!size) size = JpegSize(file);
  if (!size) return {};
  const auto [width, height] = *size;
  // Compared while still unsigned, so that a claim of 0xFFFFFFFF is too large instead of turning
  // into -1.
  if (std::min(width, height) == 0 || std::max(width, height) > kLargestSide) return {};
  return Vec2i(width, height);
}

std::optional<Bitmap> Bitmap::Decode(std::string_view file) {
  const std::optional<Vec2i> size = SizeOf(file);
  if (!size) return {};
  Bitmap bitmap(*size);
  // A bitmap that a failed decoder has partly filled is dropped here.
  if (PngSize(file) ? DecodePng(file, bitmap) : DecodeJpeg(file, bitmap)) return bitmap;
  return {};
}

bool Bitmap::DecodeBands(std::string_view file, int rows, const std::function<void(Bitmap band, int bottom)>& take) {
  PngBands bands(file, rows);
  while (auto band = bands.Next()) take(std::move(band->pixels), band->bottom);
  // Next gives none both at the end and on a fault; only this tells them apart.
  return !bands.Failed();
}

// libpng's state, which reads from the bytes in memory, then from the rest of the file as the source gives it.
struct PngBands::Decoder {
  // `held` views either the caller's bytes or `own`, so `own` must be declared before it. The
  // parameter of that name is already moved from, hence `this->own`.
  Decoder(std::string_view file, std::string own, Bitmap::ByteSource rest)
      : own(std::move(own)), held(this->own.empty() ? file : this->own), rest(std::move(rest)) {
    png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp png, png_const_charp) { png_longjmp(png, 1); },
        [](png_structp, png_const_charp) {});
    info = png ? png_create_info_struct(png) : nullptr;
    // Start finds `info` null and marks the reader as failed.
    if (!info) return;
    // Serves the held bytes first, then the source. With 24 held and 16 used, a read of 13 takes 8
    // from here and 5 from the source. libpng keeps `this`, so the decoder must stay at one
    // address.
    png_set_read_fn(png, this, [](png_structp png, png_bytep out, std::size_t count) {
      auto& from = *static_cast<Decoder*>(png_get_io_ptr(png));
      const std::size_t taken = std::min(count, from.held.size() - from.at);
      std::memcpy(out, from.held.data() + from.at, taken);
      from.at += taken;
      // Too few bytes, or no source to ask, raises an error that lands in the reader function now
      // running.
      if (taken < count &&
          (!from.rest || from.rest(reinterpret_cast<char*>(out) + taken, count - taken) < count - taken))
        png_error(png, "cut short");
    });
  }
  // A copy's `held` could point into the other's `own`, and both would free the same libpng state.
  Decoder(const Decoder&) = delete;
  ~Decoder() { png_destroy_read_struct(&png, &info, nullptr); }

  const std::string own;  // The header, for a file read as it is decoded.
  const std::string_view held;
  std::size_t at = 0;
  Bitmap::ByteSource rest;
  png_structp png = nullptr;
  png_infop info = nullptr;
};

PngBands::PngBands(std::string_view file, int rows) : rows_(rows) {
  // SizeOf also accepts a JPEG, so PngSize is asked too. If Start is not reached, `failed_` keeps
  // its initial true and Next gives none.
  if (Bitmap::SizeOf(file) && PngSize(file) && rows > 0) Start(std::make_unique<Decoder>(file, "", nullptr));
}

PngBands::PngBands(Bitmap::ByteSource file, int rows) : rows_(rows) {
  constexpr std::size_t kHeader = 24;  // The signature and the first chunk's start, which the size is read from.
  std::string header(kHeader, '\0');
  // A file shorter than this leaves a shorter header, which PngSize turns down.
  header.resize(file(header.data(), header.size()));
  if (Bitmap::SizeOf(header) && PngSize(header) && rows > 0)
    Start(std::make_unique<Decoder>("", std::move(header), std::move(file)));
}

void PngBands::Start(std::unique_ptr<Decoder> decoder) {
  decoder_ = std::move(decoder);
  const png_structp png = decoder_->png;
  const png_infop info = decoder_->info;
  // The whole decoder would change the pixels of any other gamma than the usual (1 / 2.2, in its fixed point).
  constexpr png_fixed_point kUsualGamma = 45455;
  png_fixed_point gamma = 0;
  // The info must be read before the getters mean anything. Rows go into the band unconverted, so
  // only four 8-bit channels fit. A file that states no gamma passes, as does 45000; 100000, which
  // is linear, does not.
  failed_ = !(info && ReadPngInfo(png, info) && png_get_bit_depth(png, info) == 8 &&
              png_get_color_type(png, info) == PNG_COLOR_TYPE_RGBA &&
              png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
              (!png_get_gAMA_fixed(png, info, &gamma) || std::abs(gamma - kUsualGamma) < 1000));
  // Both constructors have checked these same bytes, so there is a size.
  size_ = *Bitmap::SizeOf(decoder_->held);
  top_ = size_.y;
}

// Defined here because destroying the pointer needs the whole Decoder, which the header only
// declares.
PngBands::~PngBands() = default;

std::optional<PngBands::Band> PngBands::Next() {
  if (failed_ || top_ <= 0) return {};
  // An image 10 high in bands of 4 gives bottoms 6, 2 and 0, the last band having 2 rows.
  const int bottom = std::max(top_ - rows_, 0);
  Bitmap band({size_.x, top_ - bottom});
  // A fault is final: the unfinished band is dropped and later calls give none.
  failed_ = !ReadPngRows(decoder_->png, band);
  if (failed_) return {};
  top_ = bottom;
  return Band{std::move(band), bottom};
}

std::string Bitmap::EncodePng(int level) const {
  if (bytes_.empty()) throw std::runtime_error("Cannot encode an empty image");
  std::string file;
  EncodePngRows(
      size_, format_, [&](int y) { return Row(y); }, [&](std::string_view bytes) { file.append(bytes); }, level);
  return file;
}

void Bitmap::EncodePngRows(Vec2i size, PixelFormat format, const std::function<std::span<const std::uint8_t>(int)>& row,
                           const std::function<void(std::string_view)>& write, int level) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool alpha = format == PixelFormat::Alpha;
  // Alpha is written as grey and opacity, with the grey bytes set to 255 once. A width of 2 gives
  // 255, a, 255, b, and each row replaces only the odd bytes.
  std::vector<std::uint8_t> greyRow(alpha ? size.x * 2 : 0, 255);
  // libpng reports its errors by a long jump, which must not cross a C++ object with a destructor in this frame.
  const bool encoded = info && [&] {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(
        png, const_cast<std::function<void(std::string_view)>*>(&write),
        [](png_structp self, png_bytep data, png_size_t length) {
          (*static_cast<const std::function<void(std::string_view)>*>(png_get_io_ptr(self)))(
              {reinterpret_cast<const char*>(data), length});
        },
        nullptr);
    png_set_compression_level(png, std::clamp(level, 0, 9));
    // At the fast level the filter search and zlib's matching would cost most of the time: runs are what pictures of
    // pieces on clear ground have.
    if (level <= kFastPng) {
      // Stores each byte as its difference from the pixel to the left, so an even stretch becomes
      // a run of zeros.
      png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
      constexpr int kRunLengthOnly = 3;  // zlib's Z_RLE, which only the compression module includes.
      png_set_compression_strategy(png, kRunLengthOnly);
    }
    png_set_IHDR(png, info, size.x, size.y, 8, alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = size.y - 1; y >= 0; --y) {  // A PNG runs from the top row.
      // Must hold a whole row, 4 bytes a pixel for Rgba or 1 for Alpha, as libpng is given no
      // length.
      const auto pixels = row(y);
      if (!alpha) {
        png_write_row(png, pixels.data());
        continue;
      }
      for (int x = 0; x < size.x; ++x) greyRow[2 * x + 1] = pixels[x];
      png_write_row(png, greyRow.data());
    }
    png_write_end(png, info);
    return true;
  }();
  // Reached on success and failure alike, before the throw, so that libpng's state is freed either
  // way.
  png_destroy_write_struct(&png, &info);
  if (!encoded) throw std::runtime_error("Cannot encode an image as PNG");
}

void Bitmap::Copy(const Bitmap& source, Vec2i from, Vec2i size, Vec2i to) {
  // A block may touch the edge: 2 wide at x 6 fits a width of 8, at x 7 it does not. Negative
  // sizes are refused.
  const auto inside = [&](Vec2i at, Vec2i bounds) {
    return at.x >= 0 && at.y >= 0 && size.x >= 0 && size.y >= 0 && at.x + size.x <= bounds.x &&
           at.y + size.y <= bounds.y;
  };
  if (source.format_ != format_ || !inside(from, source.size_) || !inside(to, size_))
    throw std::out_of_range(fmt::format("Cannot copy {}x{} pixels from ({}, {}) of {}x{} to ({}, {}) of {}x{}", size.x,
                                        size.y, from.x, from.y, source.size_.x, source.size_.y, to.x, to.y, size_.x,
                                        size_.y));
  const int pixel = static_cast<int>(format_);
  for (int y = 0; y < size.y; ++y)
    std::memmove(&Row(to.y + y)[to.x * pixel], &source.Row(from.y + y)[from.x * pixel], std::size_t(size.x) * pixel);
}

Bitmap Bitmap::Region(Vec2i from, Vec2i size) const {
  // A negative size becomes 0 for the allocation only; Copy still gets the original and throws its
  // own error.
  Bitmap region(glm::max(size, Vec2i(0)), format_);
  region.Copy(*this, from, size, {0, 0});
  return region;
}

Bitmap Bitmap::Resized(Vec2i size) const {
  if (size == size_) return *this;
  Bitmap resized(size, format_);
  // Samples at the centre of each new pixel. From 4 wide to 2, x = 0 lies at 0.25, which mixes old
  // pixels 0 and 1 evenly.
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) resized.Set({x, y}, Sample((Vec2(x, y) + 0.5f) / Vec2(size)));
  return resized;
}

Task<> WritePngAsync(std::filesystem::path file, Bitmap pixels, int level) {
  return Files::WriteAsync(std::move(file), [pixels = std::move(pixels), level] { return pixels.EncodePng(level); });
}

Task<> WritePngRowsAsync(std::filesystem::path file, Vec2i size, PixelFormat format,
                         std::function<std::span<const std::uint8_t>(int)> row, int level) {
  return Files::WriteAsync(std::move(file), [size, format, row = std::move(row), level] {
    // The compressed file is gathered whole here; only the pixels are made row by row.
    std::string png;
    Bitmap::EncodePngRows(size, format, row, [&](std::string_view bytes) { png.append(bytes); }, level);
    return png;
  });
}

std::string Bitmap::EncodeJpeg(int quality) const {
  // Unlike in decoding, a ModuleError is not caught here and reaches the caller.
  SaveJpeg* const save = ModuleFunction<SaveJpeg>("jpeg", kSaveJpeg);
  return Encode(*this, [&](SDL_Surface* surface, SDL_RWops* out) { return save(surface, out, quality); });
}

// `y` must lie inside the image; unlike At and Set, this does not check it.
std::span<std::uint8_t> Bitmap::Row(int y) {
  const std::size_t length = size_.x * static_cast<int>(format_);
  return Bytes().subspan(y * length, length);
}

std::span<const std::uint8_t> Bitmap::Row(int y) const { return const_cast<Bitmap*>(this)->Row(y); }

Color Bitmap::At(Vec2i pixel) const {
  // With no pixels there is no nearest one, and the clamp below would have an upper limit of -1.
  if (bytes_.empty()) return kClear;
  pixel = glm::clamp(pixel, Vec2i(0), size_ - 1);
  const std::uint8_t* at = &Row(pixel.y)[pixel.x * static_cast<int>(format_)];
  if (format_ == PixelFormat::Alpha) return kWhite.WithAlpha(*at / 255.f);
  return {at[0] / 255.f, at[1] / 255.f, at[2] / 255.f, at[3] / 255.f};
}

void Bitmap::Set(Vec2i pixel, Color color) {
  if (pixel.x < 0 || pixel.y < 0 || pixel.x >= size_.x || pixel.y >= size_.y) return;
  std::uint8_t* at = &Row(pixel.y)[pixel.x * static_cast<int>(format_)];
  // Leaves `at` on the fourth byte for the opacity. An Alpha image skips this, drops the colour
  // and writes its only byte.
  if (format_ == PixelFormat::Rgba)
    for (const float channel : {color.r, color.g, color.b}) *at++ = ToByte(channel);
  *at = ToByte(color.a);
}

Color Bitmap::Sample(Vec2 uv) const {
  // Pixel centres lie at halves, hence the 0.5: on a width of 4, 0.5 gives 1.5, midway between
  // pixels 1 and 2. At 0 it gives -0.5, between pixels -1 and 0, which At both reads as pixel 0,
  // so edges keep their colour.
  const Vec2 point = Vec2(Clamp01(uv.x), Clamp01(uv.y)) * Vec2(size_) - 0.5f;
  const int x = FloorToInt(point.x), y = FloorToInt(point.y);
  const auto across = [&](int row) { return Lerp(At({x, row}), At({x + 1, row}), point.x - x); };
  return Lerp(across(y), across(y + 1), point.y - y);
}

}  // namespace Engine

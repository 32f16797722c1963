#include "engine/render/renderer.h"

#include <GLES3/gl3.h>
#include <SDL_surface.h>
#include <malloc.h>

#include <chrono>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

#if __has_feature(address_sanitizer)
// Mesa keeps a few allocations in its globals, which would be reported as leaks if its driver were unloaded.
extern "C" int dlclose(void*) { return 0; }
#endif

namespace Engine {
namespace {

// Where there is no graphics card every fragment instruction is paid for on the processor, so each kind of drawing has
// its own least shader, and whatever can be is worked out for the vertex.
constexpr char kVertexShader[] = R"(#version 300 es
  layout(location = 0) in vec4 corner;
  layout(location = 1) in vec4 cornerTint;
  layout(location = 2) in vec3 field;
  uniform vec4 worldToClip;
  uniform float worldPerPixel;
  out vec2 uv;
  out vec4 tint;
  flat out vec2 fieldToCoverage;
  void main() {
    uv = corner.zw;
    tint = cornerTint;
    float sharpness = 1.0 / max(field.y * worldPerPixel + field.z, 1e-4);
    fieldToCoverage = vec2(sharpness, 0.5 - field.x * sharpness);
    gl_Position = vec4(corner.xy * worldToClip.xy + worldToClip.zw, 0, 1);
  })";

constexpr char kFragmentPreamble[] = R"(#version 300 es
  precision highp float;
  in vec2 uv;
  in vec4 tint;
  uniform sampler2D picture;
  out vec4 color;
)";

// In the order of DrawList::Shading. The bias is kMipmapBias; it also keeps a picture from ever being enlarged from a
// smaller mipmap than the finest uploaded.
constexpr std::string_view kFragmentShaders[] = {
    "void main() { color = tint; }",
    "void main() { color = texture(picture, uv, -0.45) * tint; }",
    R"(flat in vec2 fieldToCoverage;
       void main() { color = tint * clamp(texture(picture, uv).a * fieldToCoverage.x + fieldToCoverage.y, 0.0, 1.0); })",
    "void main() { if (texture(picture, uv).a < 0.5) discard; color = tint; }",
};

// The id is 0, and the reason logged, when the source is faulty.
struct Program {
  explicit Program(std::string_view fragmentSource) : id(glCreateProgram()) {
    Attach(GL_VERTEX_SHADER, kVertexShader);
    Attach(GL_FRAGMENT_SHADER, fmt::format("{}{}", kFragmentPreamble, fragmentSource).c_str());
    glLinkProgram(id);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
      char reason[1024] = "";
      glGetProgramInfoLog(id, sizeof reason, nullptr, reason);
      Log::Error("A shader does not link: {}", reason);
      glDeleteProgram(std::exchange(id, 0));
      return;
    }
    worldToClip = glGetUniformLocation(id, "worldToClip");
    worldPerPixel = glGetUniformLocation(id, "worldPerPixel");
  }
  Program(const Program&) = delete;
  ~Program() { glDeleteProgram(id); }

  void Attach(GLenum kind, const char* source) const {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
      char reason[1024] = "";
      glGetShaderInfoLog(shader, sizeof reason, nullptr, reason);
      Log::Error("A shader does not compile: {}", reason);
    }
    glAttachShader(id, shader);
    glDeleteShader(shader);
  }

  GLuint id;
  GLint worldToClip = -1, worldPerPixel = -1;
  // Every value that a material has given it, since one that does not set a value must not inherit another's.
  std::map<std::string, Material::Value, std::less<>> given;
};

// Bound for drawing and reading while it lives.
class Framebuffer {
 public:
  Framebuffer(GLuint texture, Vec2i size) {
    glGenFramebuffers(1, &id_);
    glBindFramebuffer(GL_FRAMEBUFFER, id_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glGenRenderbuffers(1, &stencil_);
    glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
  }
  Framebuffer(const Framebuffer&) = delete;
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, id_); }
  ~Framebuffer() {
    glDeleteFramebuffers(1, &id_);
    glDeleteRenderbuffers(1, &stencil_);
  }

 private:
  GLuint id_ = 0, stencil_ = 0;
};

void Switch(GLenum feature, bool on) { on ? glEnable(feature) : glDisable(feature); }

// Fills one level of the bound texture, with premultiplied pixels or none.
void Store(int level, Vec2i size, PixelFormat format, const void* pixels) {
  const bool rgba = format == PixelFormat::Rgba;
  glTexImage2D(GL_TEXTURE_2D, level, rgba ? GL_RGBA8 : GL_R8, size.x, size.y, 0, rgba ? GL_RGBA : GL_RED,
               GL_UNSIGNED_BYTE, pixels);
}

// Of the bound texture, whose finest level is the pixels' level `base`. It comes before Store, so that the driver sets
// memory aside for all levels at once.
void SetSampling(PixelFormat format, TextureFilter filter, int base = 0) {
  const bool rgba = format == PixelFormat::Rgba;
  const auto set = [](GLenum name, GLint value) { glTexParameteri(GL_TEXTURE_2D, name, value); };
  set(GL_TEXTURE_SWIZZLE_G, rgba ? GL_GREEN : GL_RED);
  set(GL_TEXTURE_SWIZZLE_B, rgba ? GL_BLUE : GL_RED);
  set(GL_TEXTURE_SWIZZLE_A, rgba ? GL_ALPHA : GL_RED);
  set(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  set(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const GLint plain = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  set(GL_TEXTURE_MAG_FILTER, plain);
  set(GL_TEXTURE_MIN_FILTER, filter == TextureFilter::Mipmapped ? GL_LINEAR_MIPMAP_NEAREST : plain);
  set(GL_TEXTURE_BASE_LEVEL, 0);
  // A maximum above the base tells the driver to set memory aside for every level below it, which only mipmaps use.
  set(GL_TEXTURE_MAX_LEVEL, filter == TextureFilter::Mipmapped ? kSmallestMipmap - base : 0);
}

// Averages each square of four pixels, two channels at a time. It is many times faster than glGenerateMipmap in a
// software driver.
Bitmap Halved(const Bitmap& rgba) {
  Bitmap half(rgba.Size() / 2);
  constexpr std::uint32_t kEven = 0x00FF00FF, kRounding = 0x00020002;
  const int width = half.Size().x;
  for (int y = 0; y < half.Size().y; ++y) {
    const std::uint8_t *low = rgba.Row(2 * y).data(), *high = rgba.Row(2 * y + 1).data();
    std::uint8_t* out = half.Row(y).data();
    for (int x = 0; x < width; ++x) {
      std::uint64_t below, above;
      std::memcpy(&below, low + 8 * x, 8);
      std::memcpy(&above, high + 8 * x, 8);
      constexpr std::uint64_t kBoth = std::uint64_t{kEven} << 32 | kEven;
      const std::uint64_t even = (below & kBoth) + (above & kBoth), odd = (below >> 8 & kBoth) + (above >> 8 & kBoth);
      const std::uint32_t mean =
          ((even + (even >> 32) + kRounding) >> 2 & kEven) | ((odd + (odd >> 32) + kRounding) >> 2 & kEven) << 8;
      std::memcpy(out + 4 * x, &mean, 4);
    }
  }
  return half;
}

void Premultiply(Bitmap& pixels) {
  // SDL does this for one order of channels only, but any with alpha in the same byte comes out right.
  static_assert(std::endian::native == std::endian::little);
  const Vec2i size = pixels.Size();
  if (std::uint8_t* bytes = pixels.Bytes().data(); pixels.Format() == PixelFormat::Rgba && bytes)
    SDL_PremultiplyAlpha(size.x, size.y, SDL_PIXELFORMAT_ARGB8888, bytes, size.x * 4, SDL_PIXELFORMAT_ARGB8888, bytes,
                         size.x * 4);
}

// What the driver holds of pixels of that size uploaded from level `base`, with their mipmaps.
std::size_t BytesOf(Vec2i size, PixelFormat format, TextureFilter filter, int base) {
  std::size_t bytes = 0;
  for (int level = base; level <= (filter == TextureFilter::Mipmapped ? kSmallestMipmap : base); ++level)
    if (const Vec2i side = size / (1 << level); side.x > 0 || side.y > 0)
      bytes += std::size_t(std::max(side.x, 1)) * std::max(side.y, 1) * static_cast<int>(format);
  return bytes;
}

// Premultiplies the pixels in place and stores them from level `base` on, halving away the finer levels first: an
// RGBA picture whose sides that many halvings divide.
void Upload(Bitmap& pixels, TextureFilter filter, int base) {
  const PixelFormat format = pixels.Format();
  Premultiply(pixels);
  for (int level = 0; level < base; ++level) pixels = Halved(pixels);
  const Vec2i size = pixels.Size();
  SetSampling(format, filter, base);
  Store(0, size, format, pixels.Bytes().data());
  if (filter != TextureFilter::Mipmapped) return;
  const int halvings = kSmallestMipmap - base;
  if (format != PixelFormat::Rgba || std::min(size.x, size.y) >> halvings == 0) return glGenerateMipmap(GL_TEXTURE_2D);
  for (int level = 1; level <= halvings; ++level) {
    pixels = Halved(pixels);
    Store(level, pixels.Size(), format, pixels.Bytes().data());
  }
}

// Into level 0 of the bound texture, premultiplied (a copy) if need be.
void StoreBlock(Vec2i corner, const Bitmap& block) {
  const Vec2i size = block.Size();
  const bool rgba = block.Format() == PixelFormat::Rgba;
  Bitmap premultiplied = rgba ? block : Bitmap();
  Premultiply(premultiplied);
  glTexSubImage2D(GL_TEXTURE_2D, 0, corner.x, corner.y, size.x, size.y, rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE,
                  (rgba ? premultiplied : block).Bytes().data());
}

// A band of rows this high is decoded at a time. For mipmaps each band and its place are whole pixels of the smallest.
constexpr int kBandRows = 64;
static_assert(kBandRows % (1 << kSmallestMipmap) == 0);
// Pixels made of parts are made this many rows at a time: each band makes every part that it overlaps whole, so
// taller bands make each part fewer times.
constexpr int kMadeBandRows = 256;
static_assert(kMadeBandRows % (1 << kSmallestMipmap) == 0);

// Stores a band of premultiplied pixels whose bottom row is the pixels' row `bottom` into the bound texture, from level
// `base` of them down to `coarsest`.
void StoreBand(Bitmap& pixels, int bottom, int base, int coarsest) {
  for (int level = 0;; ++level) {
    if (level >= base)
      glTexSubImage2D(GL_TEXTURE_2D, level - base, 0, bottom >> level, pixels.Size().x, pixels.Size().y, GL_RGBA,
                      GL_UNSIGNED_BYTE, pixels.Bytes().data());
    if (level == coarsest) break;
    pixels = Halved(pixels);
  }
}

// Sets memory aside in the bound texture for RGBA pixels of that size from level `base` down to `coarsest`.
void SetAside(Vec2i size, TextureFilter filter, int base, int coarsest) {
  SetSampling(PixelFormat::Rgba, filter, base);
  for (int level = base; level <= coarsest; ++level)
    Store(level - base, size / (1 << level), PixelFormat::Rgba, nullptr);
}

// Pixels made of parts, made and stored into the bound texture a band of rows at a time from level `base` on, as
// Upload would store the whole, which is thus never made. False, with nothing stored, for parts that are not RGBA or
// bands that cannot make the mipmaps.
bool UploadInBands(const std::function<Bitmap(Vec2i, Vec2i)>& make, Vec2i size, TextureFilter filter, int base) {
  const int step = 1 << kSmallestMipmap;
  if (filter == TextureFilter::Mipmapped && (size.y % step != 0 || std::min(size.x, size.y) < step)) return false;
  const int coarsest = filter == TextureFilter::Mipmapped ? kSmallestMipmap : base;
  const auto extent = [&](int bottom) { return Vec2i(size.x, std::min(kMadeBandRows, size.y - bottom)); };
  const auto fits = [&](const Bitmap& pixels, int bottom) {
    return pixels.Format() == PixelFormat::Rgba && pixels.Size() == extent(bottom);
  };
  Bitmap pixels = make({}, extent(0));
  if (!fits(pixels, 0)) return false;
  SetAside(size, filter, base, coarsest);
  for (int bottom = 0; bottom < size.y; bottom += kMadeBandRows) {
    if (bottom > 0 && !fits(pixels = make({0, bottom}, extent(bottom)), bottom)) pixels = Bitmap(extent(bottom));
    Premultiply(pixels);
    StoreBand(pixels, bottom, base, coarsest);
  }
  return true;
}

// A PNG decoded a band at a time into the bound texture from level `base` of its pixels on, as Upload, so that neither
// the whole nor its finer levels are ever held beside the driver's copy, in one call or spread over several.
class BandUpload {
 public:
  // None for a file that cannot be read so.
  static std::unique_ptr<BandUpload> Of(std::string file, Vec2i size, TextureFilter filter, int base) {
    const int step = 1 << kSmallestMipmap;
    if (Bitmap::SizeOf(file) != size ||
        (filter == TextureFilter::Mipmapped && (size.y % step != 0 || std::min(size.x, size.y) < step)))
      return nullptr;
    auto upload = std::unique_ptr<BandUpload>(new BandUpload(std::move(file), size, filter, base));
    if (upload->Failed()) return nullptr;
    return upload;
  }
  BandUpload(const BandUpload&) = delete;

  // Stores the next band into the bound texture; gives its pixels (of the full size), none once all are stored or the
  // file turns out damaged (Failed), having stored some of it.
  int Continue() {
    std::optional<PngBands::Band> band = bands_.Next();
    if (!band) return 0;
    const int coarsest = filter_ == TextureFilter::Mipmapped ? kSmallestMipmap : base;
    if (!std::exchange(begun_, true)) SetAside(size_, filter_, base, coarsest);
    Bitmap& pixels = band->pixels;
    const int stored = pixels.Size().x * pixels.Size().y;
    Premultiply(pixels);
    StoreBand(pixels, band->bottom, base, coarsest);
    return stored;
  }
  // Stores every band left; gives their pixels.
  int Finish() {
    int stored = 0;
    while (const int band = Continue()) stored += band;
    return stored;
  }
  bool Failed() const { return bands_.Failed(); }

  // The level of the pixels that the upload's finest is.
  const int base;

 private:
  BandUpload(std::string file, Vec2i size, TextureFilter filter, int from)
      : base(from), file_(std::move(file)), bands_(file_, kBandRows), size_(size), filter_(filter) {}

  const std::string file_;
  PngBands bands_;
  const Vec2i size_;
  const TextureFilter filter_;
  bool begun_ = false;
};

// A texture that is prepared ahead of its showing has this many of its pixels uploaded for each list, some 2 ms of
// decoding: a screen's page then arrives over a few frames, none of which waits for the whole.
constexpr int kPreparedPixelsPerList = 1 << 18;

// Uploads of this many bytes let go at once, as a closed screen's are, hand the heap's free pages back to the system.
constexpr std::size_t kTrimAfter = 1 << 20;

struct DeviceTexture {
  DeviceTexture() { glGenTextures(1, &id); }
  DeviceTexture(const DeviceTexture&) = delete;
  ~DeviceTexture() { glDeleteTextures(1, &id); }

  GLuint id = 0;
  std::weak_ptr<Texture> source;
  int version = -1;
  // The list that last showed it.
  int seen = 0;
  // Drawn into, so that its pixels are nowhere else.
  bool drawnInto = false;
  // The level of the texture's pixels that the upload's finest is, and what the driver holds of it.
  int base = 0;
  std::size_t bytes = 0;
  // The one level of the upload's mipmaps that it is sampled from, or -1 for all.
  int level = -1;
  // The upload of a file that is spread over lists, of that version of the texture.
  std::unique_ptr<BandUpload> pending;
  int pendingVersion = -1;
};

// The coarsest level of a picture that still gives each of the target's pixels one of its own, for a target that
// shows that many pixels for a unit of the world: drawn at half the virtual screen's pixels or less, no picture's
// finest level is ever sampled.
int LevelNeeded(Vec2 pixelsPerUnit) {
  const float scale = std::max(pixelsPerUnit.x, pixelsPerUnit.y);
  int level = 0;
  // A window letterboxed to half the screen's pixels may come out a hair above half.
  while (level < kSmallestMipmap && scale * static_cast<float>(2 << level) <= 1.001f) ++level;
  return level;
}

// Pixels of the bound framebuffer, from `low` up to but not including `high`.
struct PixelBox {
  Vec2i low{}, high{};
};

int Area(const PixelBox& box) {
  const Vec2i side = glm::max(box.high - box.low, Vec2i(0));
  return side.x * side.y;
}

PixelBox Meet(const PixelBox& a, const PixelBox& b) { return {glm::max(a.low, b.low), glm::min(a.high, b.high)}; }

}  // namespace

// The context's objects.
class Renderer::Device {
 public:
  Device() {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenBuffers(2, buffers_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    using Packed = DrawList::PackedVertex;
    const auto attribute = [](GLuint index, GLint count, GLenum type, std::size_t offset) {
      glEnableVertexAttribArray(index);
      glVertexAttribPointer(index, count, type, type != GL_FLOAT, sizeof(Packed), reinterpret_cast<void*>(offset));
    };
    attribute(0, 4, GL_FLOAT, offsetof(Packed, x));
    attribute(1, 4, GL_UNSIGNED_BYTE, offsetof(Packed, color));
    attribute(2, 3, GL_FLOAT, offsetof(Packed, edge));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DITHER);
  }
  ~Device() {
    glDeleteBuffers(2, buffers_);
    glDeleteVertexArrays(1, &vertexArray_);
  }

  // The pixels whose centres lie inside the batch's cover, which it writes whatever lies under them.
  static PixelBox Covered(const DrawList& list, const DrawList::Batch& batch, Vec2 toPixels, Vec2i origin) {
    if (batch.cover.Width() <= 0 || batch.cover.Height() <= 0) return {};
    const Vec2 from = (batch.cover.min - list.view_.min) * toPixels, to = (batch.cover.max - list.view_.min) * toPixels;
    return {origin + Vec2i(glm::ceil(from)), origin + Vec2i(glm::floor(to))};
  }

  // Every pixel that the batch may touch.
  static PixelBox Touched(const DrawList& list, const DrawList::Batch& batch, Vec2 toPixels, Vec2i origin) {
    const Vec2 from = (batch.bounds.min - list.view_.min) * toPixels,
               to = (batch.bounds.max - list.view_.min) * toPixels;
    return {origin + Vec2i(glm::floor(from)) - 1, origin + Vec2i(glm::ceil(to)) + 1};
  }

  void CountUndrawn(int lists) { lists_ += lists; }

  // Into the bound framebuffer; gives the number of draw calls.
  int Draw(const DrawList& list, Vec2i origin, Vec2i size, Color background) {
    ++lists_;
    uploaded_ = 0;
    std::size_t letGo = 0;
    std::erase_if(textures_, [&](const auto& entry) {
      const DeviceTexture& counterpart = entry.second;
      const std::shared_ptr<const Texture> source = counterpart.source.lock();
      const bool gone =
          !source || (source->load_ && !counterpart.drawnInto && lists_ - counterpart.seen > kDrawsKeptUnseen);
      if (gone) letGo += counterpart.bytes;
      return gone;
    });
    const Rect& view = list.view_;
    const Vec2 toClip = 2.f / view.Size(), toPixels = Vec2(size) / view.Size();
    levelNeeded_ = LevelNeeded(toPixels);
    const auto batches = std::span(list.batches_).first(list.batchCount_);
    CompilePrograms(batches, list.preparedMaterials_, list.preparingKinds_ && kindsMade_ < Kinds().size());
    for (const auto& texture : list.prepared_) Prepare(*texture);
    const bool masked = std::ranges::any_of(batches, [](const auto& batch) { return UsesStencil(batch.state); });
    glViewport(origin.x, origin.y, size.x, size.y);
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT | (masked ? GL_STENCIL_BUFFER_BIT : 0));

    indices_.clear();
    for (const auto& batch : batches) indices_.insert(indices_.end(), batch.indices.begin(), batch.indices.end());
    // A triangle of no area, on any vertex, for the prepared materials.
    const bool preparing =
        (!list.preparedMaterials_.empty() || (list.preparingKinds_ && kindsMade_ < Kinds().size())) &&
        !list.vertices_.empty();
    if (preparing) indices_.insert(indices_.end(), 3, 0);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
    glBufferData(GL_ARRAY_BUFFER, std::span(list.vertices_).size_bytes(), list.vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(indices_).size_bytes(), indices_.data(), GL_STREAM_DRAW);

    // A list made for pixels of another size shows other levels of its mipmaps.
    const Vec2 densityError = glm::abs(list.pixelsPerUnit_ / toPixels - 1.f);
    const bool levelsHold = std::max(densityError.x, densityError.y) < 1e-4f;
    // Each batch's scissor, and the pixels that an opaque upright quad of a later batch writes over whatever lies
    // under it.
    std::vector<PixelBox> scissors, covered;
    for (const auto& batch : batches) {
      const DrawList::State& state = batch.state;
      PixelBox& scissor = scissors.emplace_back(PixelBox{origin, origin + size});
      if (state.clipped)
        scissor = {origin + Vec2i(glm::round((state.clip.min - view.min) * toPixels)),
                   origin + Vec2i(glm::round((state.clip.max - view.min) * toPixels))};
      covered.push_back(Meet(Covered(list, batch, toPixels, origin), scissor));
    }
    std::vector<PixelBox> coveredLater(batches.size() + 1);
    for (std::size_t at = batches.size(); at-- > 0;)
      coveredLater[at] = Area(covered[at]) > Area(coveredLater[at + 1]) ? covered[at] : coveredLater[at + 1];

    int drawCalls = 0;
    std::size_t offset = 0;
    for (std::size_t at = 0; at < batches.size(); ++at) {
      const auto& batch = batches[at];
      const DrawList::State& state = batch.state;
      const Program& program = UseProgram(state);
      glUniform4f(program.worldToClip, toClip.x, toClip.y, -view.Center().x * toClip.x, -view.Center().y * toClip.y);
      glUniform1f(program.worldPerPixel, 1 / toPixels.y);
      if (state.texture || state.material)
        Bind(0, state.texture ? *state.texture : *white_, levelsHold ? state.level : -1);
      Switch(GL_BLEND, !state.opaque);
      SetStencil(state);
      // A batch under a later opaque quad is drawn round it, in strips whose scissors drop the pixels that the quad
      // writes anyway: the triangles stay whole, so every pixel that shows is the same. A batch wholly under it is
      // not drawn at all.
      const PixelBox whole = scissors[at], touched = Meet(whole, Touched(list, batch, toPixels, origin));
      const PixelBox hole = Meet(coveredLater[at + 1], touched);
      const bool around = !UsesStencil(state) && Area(hole) > 0;
      const std::array<PixelBox, 4> strips{
          PixelBox{whole.low, {whole.high.x, hole.low.y}},
          PixelBox{{whole.low.x, hole.high.y}, whole.high},
          PixelBox{{whole.low.x, hole.low.y}, {hole.low.x, hole.high.y}},
          PixelBox{{hole.high.x, hole.low.y}, {whole.high.x, hole.high.y}},
      };
      for (PixelBox part : around ? std::span(strips) : std::span(&whole, 1)) {
        if (around && Area(part = Meet(part, touched)) == 0) continue;
        Switch(GL_SCISSOR_TEST, around || state.clipped);
        glScissor(part.low.x, part.low.y, part.high.x - part.low.x, part.high.y - part.low.y);
        glDrawElements(GL_TRIANGLES, batch.indices.size(), GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
        ++drawCalls;
      }
      offset += std::span(batch.indices).size_bytes();
    }
    // These would also restrict the next clear.
    glDisable(GL_SCISSOR_TEST);
    SetStencil({});
    if (preparing) DrawPrepared(list.preparedMaterials_, offset);
    if (preparing && list.preparingKinds_ && kindsMade_ < Kinds().size()) MakeKinds(offset);
    if (letGo >= kTrimAfter) malloc_trim(0);
    return drawCalls;
  }

  // What a list shows beside its geometry: the versions of its textures, and its materials' sources and values.
  struct Inputs {
    std::vector<int> versions;
    std::vector<std::pair<std::string, decltype(Material::values)>> materials;

    bool operator==(const Inputs&) const = default;
  };

  static Inputs InputsOf(const DrawList& list) {
    Inputs inputs;
    for (const auto& batch : std::span(list.batches_).first(list.batchCount_)) {
      inputs.versions.push_back(batch.texture ? batch.texture->version_ : -1);
      if (!batch.material) continue;
      inputs.materials.emplace_back(batch.material->source, batch.material->values);
      for (const auto& [name, value] : batch.material->values)
        if (const auto* texture = std::get_if<std::shared_ptr<Texture>>(&value); texture && *texture)
          inputs.versions.push_back((*texture)->version_);
    }
    return inputs;
  }

  static bool SameGeometry(const DrawList& a, const DrawList& b) {
    const auto batches = [](const DrawList& list) { return std::span(list.batches_).first(list.batchCount_); };
    return a.view_ == b.view_ && a.vertices_ == b.vertices_ &&
           std::ranges::equal(batches(a), batches(b), [](const auto& x, const auto& y) {
             return x.state == y.state && x.indices == y.indices;
           });
  }

  int UploadedPixels() const { return uploaded_; }
  int ProgramsMade() const { return programsMade_; }

  // The texture's counterpart, bound; it may be out of date.
  DeviceTexture& Counterpart(Texture& texture) {
    DeviceTexture& entry = textures_[&texture];
    if (entry.source.expired()) {
      entry.source = texture.weak_from_this();
      entry.version = -1;
    }
    entry.seen = lists_;
    glBindTexture(GL_TEXTURE_2D, entry.id);
    return entry;
  }

  // What the driver holds of the textures now uploaded.
  // The target that drawings read back go into, kept for the next of the same size.
  void BindAside(Vec2i size) {
    if (!aside_ || aside_->size != size) {
      aside_.reset();
      aside_ = std::make_unique<Aside>(size);
    }
    aside_->framebuffer->Bind();
  }

  std::size_t TextureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [texture, counterpart] : textures_) bytes += counterpart.bytes;
    return bytes;
  }

 private:
  static bool UsesStencil(const DrawList::State& state) {
    return state.maskDepth > 0 || state.stencil != DrawList::Stencil::Test;
  }

  // A pixel's stencil value is the number of open masks that contain it.
  static void SetStencil(const DrawList::State& state) {
    using enum DrawList::Stencil;
    Switch(GL_STENCIL_TEST, UsesStencil(state));
    glStencilFunc(GL_EQUAL, state.maskDepth, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, state.stencil == Raise ? GL_INCR : state.stencil == Lower ? GL_DECR : GL_KEEP);
    const bool shown = state.stencil == Test;
    glColorMask(shown, shown, shown, shown);
  }

  // A texture that can load its pixels again goes to the driver from the coarsest level that the target needs, where
  // that many halvings divide its sides; one drawn into, or one whose pixels are only in memory, keeps them all. A
  // material's textureSize gives the size of the upload.
  int BaseLevel(const Texture& texture, const DeviceTexture& counterpart) const {
    if (!texture.load_ || counterpart.drawnInto) return 0;
    int base = levelNeeded_;
    while (base > 0 && glm::any(glm::notEqual(texture.Size() % (1 << base), Vec2i(0)))) --base;
    return base;
  }

  // Drawn where it needs finer pixels than its upload has, a texture goes up again; where coarser would do, it keeps
  // what it has until it is let go.
  static bool Current(const Texture& texture, const DeviceTexture& counterpart, int base) {
    return counterpart.version == texture.version_ && counterpart.base <= base;
  }

  // A file's pixels go up a few bands for each list that prepares them; any other texture's all at once.
  void Prepare(Texture& texture) {
    glActiveTexture(GL_TEXTURE0);
    DeviceTexture& entry = Counterpart(texture);
    const int base = BaseLevel(texture, entry);
    if (Current(texture, entry, base)) return;
    Guarded([&] {
      if (!entry.pending || entry.pendingVersion != texture.version_ || entry.pending->base != base) {
        entry.pending = BandUploadOf(texture, base);
        entry.pendingVersion = texture.version_;
        entry.level = -1;
      }
      for (int stored = 0; entry.pending && stored < kPreparedPixelsPerList;) {
        const int band = entry.pending->Continue();
        stored += band;
        uploaded_ += band;
        if (band == 0 && !std::exchange(entry.pending, nullptr)->Failed()) {
          entry.version = texture.version_;
          entry.base = base;
          entry.bytes = BytesOf(texture.Size(), PixelFormat::Rgba, texture.filter, base);
        }
      }
    });
    // Another kind of texture, or a file that turned out damaged, which Bind deals with.
    if (!entry.pending && !Current(texture, entry, base)) Bind(0, texture);
  }

  static std::unique_ptr<BandUpload> BandUploadOf(const Texture& texture, int base) {
    const auto file = texture.file_ ? texture.file_() : std::nullopt;
    return file ? BandUpload::Of(*file, texture.Size(), texture.filter, base) : nullptr;
  }

  // `level`: the one level of the picture's mipmaps that every pixel drawn samples, or -1.
  void Bind(int unit, Texture& texture, int level = -1) {
    glActiveTexture(GL_TEXTURE0 + unit);
    DeviceTexture& counterpart = Counterpart(texture);
    if (const int base = BaseLevel(texture, counterpart); !Current(texture, counterpart, base)) {
      if (!TakeChanges(texture, counterpart)) {
        counterpart.version = texture.version_;
        Load(texture, counterpart, base);
        counterpart.level = -1;
      }
      texture.changes_.clear();
      texture.changedFrom_ = texture.version_;
    }
    // A level finer than the upload's finest is drawn from that, as the sampler would.
    const int uploaded = level < 0 ? -1 : std::max(level - counterpart.base, 0);
    if (texture.filter == TextureFilter::Mipmapped && std::exchange(counterpart.level, uploaded) != uploaded) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, std::max(uploaded, 0));
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, uploaded < 0 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
    }
  }

  // Brings the bound upload of the whole up to date with the blocks changed since, each alone; false where it holds
  // blocks older than those kept, or other levels.
  bool TakeChanges(const Texture& texture, DeviceTexture& counterpart) {
    if (counterpart.version < texture.changedFrom_ || counterpart.base != 0 ||
        texture.filter == TextureFilter::Mipmapped)
      return false;
    for (const auto& [corner, size, paint] :
         std::span(texture.changes_).subspan(counterpart.version - texture.changedFrom_)) {
      StoreBlock(corner, paint());
      uploaded_ += size.x * size.y;
    }
    counterpart.version = texture.version_;
    return true;
  }

  // A texture of painted blocks, into the bound texture: clear rows a band at a time, then each block alone.
  static void StorePainted(const Texture& texture) {
    const Vec2i size = texture.Size();
    const PixelFormat format = texture.paintedFormat_;
    SetSampling(format, texture.filter);
    Store(0, size, format, nullptr);
    const Bitmap clear({size.x, kBandRows}, format);
    for (int y = 0; y < size.y; y += kBandRows)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, size.x, std::min(kBandRows, size.y - y),
                      format == PixelFormat::Rgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, clear.Bytes().data());
    texture.paint_(StoreBlock);
    if (texture.filter == TextureFilter::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  }

  // Into the bound texture, from level `base` of its pixels.
  void Load(Texture& texture, DeviceTexture& counterpart, int base) {
    Guarded([&] {
      const auto uploaded = [&](Vec2i size, PixelFormat format, int from) {
        counterpart.base = from;
        counterpart.bytes = BytesOf(size, format, texture.filter, from);
      };
      // An upload that a preparation began is finished.
      std::unique_ptr<BandUpload> upload = std::move(counterpart.pending);
      if (!upload || counterpart.pendingVersion != texture.version_ || upload->base != base)
        upload = BandUploadOf(texture, base);
      if (upload) uploaded_ += upload->Finish();
      if (upload && !upload->Failed()) return uploaded(texture.Size(), PixelFormat::Rgba, base);
      uploaded_ += texture.Size().x * texture.Size().y;
      if (texture.paint_) {
        StorePainted(texture);
        return uploaded(texture.Size(), texture.paintedFormat_, 0);
      }
      if (texture.block_ && UploadInBands(texture.block_, texture.Size(), texture.filter, base))
        return uploaded(texture.Size(), PixelFormat::Rgba, base);
      // A texture that is edited again and again, as a video's is in every frame, goes through a buffer that is kept,
      // so that its uploads allocate nothing.
      // One channel is not premultiplied, so such pixels in memory, a glyph page's, go up from the texture itself.
      if (!texture.load_ && texture.pixels_.Format() == PixelFormat::Alpha) {
        Upload(texture.pixels_, texture.filter, 0);
        return uploaded(texture.pixels_.Size(), PixelFormat::Alpha, 0);
      }
      if (texture.version_ < 2 || texture.load_) {
        Bitmap pixels = texture.Read();
        const Vec2i size = pixels.Size();
        const PixelFormat format = pixels.Format();
        const int from = format == PixelFormat::Rgba && size == texture.Size() ? base : 0;
        Upload(pixels, texture.filter, from);
        return uploaded(size, format, from);
      }
      uploads_ = texture.pixels_;
      Upload(uploads_, texture.filter, 0);
      uploaded(uploads_.Size(), uploads_.Format(), 0);
    });
  }

  Program& Compiled(std::string_view source) {
    const auto found = programs_.find(source);
    return found != programs_.end() ? found->second : programs_.try_emplace(std::string(source), source).first->second;
  }

  // Those that the batches use, as UseProgram picks them, before any of their textures goes up. A software driver
  // keeps its compiler's built-in functions, some 6 MB, until told that no compile is coming, and a program first
  // drawn later makes them again in a few milliseconds; they lie in the heap among blocks that stay, so their pages go
  // back to the system only when asked for. With `standard`, those that the kinds of drawing made ahead use: a program
  // holds about a megabyte in the driver, so the mask's, which no screen draws, waits for a list that draws one.
  void CompilePrograms(std::span<const DrawList::Batch> batches, std::span<const DrawList::PreparedMaterial> prepared,
                       bool standard) {
    const std::size_t known = programs_.size();
    if (standard)
      for (const Kind& kind : Kinds()) Compiled(kFragmentShaders[static_cast<int>(kind.state.shading)]);
    for (const auto& batch : batches)
      if (const DrawList::State& state = batch.state; !state.material || !Compiled(state.material->source).id)
        Compiled(kFragmentShaders[static_cast<int>(state.shading)]);
    for (const auto& [material, texture] : prepared) Compiled(material->source);
    programsMade_ = static_cast<int>(programs_.size() - known);
    if (programsMade_ == 0) return;
    glReleaseShaderCompiler();
    malloc_trim(0);
  }

  // The driver makes a variant of a program for each kind of drawing (its textures' formats and filters, the blending)
  // at the first draw of that kind, so each prepared material is drawn once over its texture as its pictures are, with
  // blending, from one level and, for a mipmapped texture, from all (their sampling differs: a picture that grows or
  // shrinks across levels, as a bump does, is drawn from all), and the indices at `offset`, which make a triangle of
  // no area.
  void DrawPrepared(std::span<const DrawList::PreparedMaterial> prepared, std::size_t offset) {
    for (const auto& [material, texture] : prepared) {
      if (!Compiled(material->source).id || !drawnPrepared_.emplace(material->source, texture.get()).second) continue;
      UseProgram({.texture = texture.get(), .material = material.get(), .shading = DrawList::Shading::Picture});
      Switch(GL_BLEND, true);
      Texture& picture = texture ? *texture : *white_;
      for (const int level : {0, -1}) {
        if (level < 0 && picture.filter != TextureFilter::Mipmapped) break;
        Bind(0, picture, level);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
      }
    }
  }

  // What the driver tells apart in the standard shaders' drawing, beside the shader: see DrawList::PrepareEveryKind.
  // Where there is a texture, the stand-in's index; the stand-ins hold each format, shape (a power of two on each
  // side or not) and filter of texture, and a mipmapped one is sampled from all its levels or from one.
  struct Kind {
    DrawList::State state;
    int standIn = -1, level = -1;
  };
  static constexpr int kStandInShapes = 2;
  static constexpr PixelFormat kStandInFormats[] = {PixelFormat::Rgba, PixelFormat::Alpha};
  static constexpr TextureFilter kStandInFilters[] = {TextureFilter::Point, TextureFilter::Linear,
                                                      TextureFilter::Mipmapped};
  static int StandIn(PixelFormat format, int shape, TextureFilter filter) {
    constexpr int kFilters = std::ssize(kStandInFilters);
    return ((format == PixelFormat::Alpha ? kStandInShapes : 0) + shape) * kFilters + static_cast<int>(filter);
  }

  // Those that the game's screens draw with, as a run through them all finds them: pictures blended from textures of
  // both shapes, linear or mipmapped, and a mipmapped one sampled from all its levels or from one, glyphs, and flat
  // colours blended or not. The screens draw no opaque picture and no mask in any of them, and making a kind that is
  // never drawn would only hold its code (some 70 kB each) for nothing.
  static const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = [] {
      using enum DrawList::Shading;
      using enum TextureFilter;
      std::vector<Kind> all;
      for (int shape = 0; shape < kStandInShapes; ++shape) {
        all.push_back({{.shading = Picture}, StandIn(PixelFormat::Rgba, shape, Linear)});
        all.push_back({{.shading = Picture}, StandIn(PixelFormat::Rgba, shape, Mipmapped)});
        all.push_back({{.shading = Picture}, StandIn(PixelFormat::Rgba, shape, Mipmapped), 1});
        all.push_back({{.shading = Glyph}, StandIn(PixelFormat::Alpha, shape, Linear)});
      }
      all.push_back({{.shading = Solid}});
      all.push_back({{.shading = Solid, .opaque = true}});
      return all;
    }();
    return kinds;
  }

  // The next kinds not yet made, for some milliseconds and at least one, each drawn once with the indices at
  // `offset`, which make a triangle of no area. A kind costs 1-2 ms where the driver's cache holds it, so all are made
  // in the title card's first frames, and 30-90 ms where it does not, as on a fresh machine: about one a frame.
  void MakeKinds(std::size_t offset) {
    if (standIns_.empty())
      for (const PixelFormat format : kStandInFormats)
        for (const Vec2i size : {Vec2i(16), Vec2i(24, 40)})
          for (const TextureFilter filter : kStandInFilters)
            standIns_.push_back(std::make_shared<Texture>(Bitmap(size, format), filter));
    constexpr auto kBudget = std::chrono::milliseconds(3);
    const auto start = std::chrono::steady_clock::now();
    const auto& kinds = Kinds();
    do {
      const auto& [state, standIn, level] = kinds[kindsMade_++];
      UseProgram(state);
      if (standIn >= 0) Bind(0, *standIns_[standIn], level);
      Switch(GL_BLEND, !state.opaque);
      SetStencil(state);
      glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, reinterpret_cast<void*>(offset));
    } while (kindsMade_ < kinds.size() && std::chrono::steady_clock::now() - start < kBudget);
    SetStencil({});
    if (kindsMade_ == kinds.size()) standIns_.clear();
  }

  const Program& UseProgram(const DrawList::State& state) {
    if (Program* own = state.material ? &Compiled(state.material->source) : nullptr; own && own->id) {
      glUseProgram(own->id);
      SetValues(*own, *state.material);
      return *own;
    }
    const Program& standard = Compiled(kFragmentShaders[static_cast<int>(state.shading)]);
    glUseProgram(standard.id);
    return standard;
  }

  void SetValues(Program& program, const Material& material) {
    for (const auto& [name, value] : material.values)
      if (!program.given.contains(name))
        program.given[name] =
            std::visit([&]<class T>(const T&) -> Material::Value { return material.Get<T>({}); }, value);

    int unit = 0;
    for (const auto& [name, zero] : program.given) {
      const auto found = material.values.find(name);
      const Material::Value& value = found != material.values.end() ? found->second : zero;
      const GLint location = glGetUniformLocation(program.id, name.c_str());
      if (const auto* number = std::get_if<float>(&value)) glUniform1f(location, *number);
      if (const auto* v = std::get_if<Vec2>(&value)) glUniform2f(location, v->x, v->y);
      if (const auto* v = std::get_if<Vec4>(&value)) glUniform4f(location, v->x, v->y, v->z, v->w);
      if (const auto* c = std::get_if<Color>(&value)) glUniform4f(location, c->r, c->g, c->b, c->a);
      if (const auto* texture = std::get_if<std::shared_ptr<Texture>>(&value)) {
        Bind(++unit, *texture ? **texture : *white_);
        glUniform1i(location, unit);
      }
    }
  }

  struct Aside {
    explicit Aside(Vec2i size) : size(size) {
      glBindTexture(GL_TEXTURE_2D, target.id);
      SetSampling(PixelFormat::Rgba, TextureFilter::Point);
      Store(0, size, PixelFormat::Rgba, nullptr);
      framebuffer.emplace(target.id, size);
    }
    const Vec2i size;
    const DeviceTexture target;
    std::optional<Framebuffer> framebuffer;
  };

  std::unique_ptr<Aside> aside_;
  GLuint vertexArray_ = 0, buffers_[2] = {};
  std::vector<std::uint32_t> indices_;
  std::map<std::string, Program, std::less<>> programs_;
  std::unordered_map<const Texture*, DeviceTexture> textures_;
  int lists_ = 0, uploaded_ = 0, programsMade_ = 0;
  // The prepared materials drawn over each texture.
  std::set<std::pair<std::string, const Texture*>, std::less<>> drawnPrepared_;
  // Those of Kinds() made so far, and the stand-ins that they are drawn with.
  std::size_t kindsMade_ = 0;
  std::vector<std::shared_ptr<Texture>> standIns_;
  // The level that the target of the list being drawn needs: see LevelNeeded.
  int levelNeeded_ = 0;
  Bitmap uploads_;
  std::shared_ptr<Texture> white_ = std::make_shared<Texture>(Bitmap({1, 1}, kWhite));
};

Viewport Viewport::Fit(Vec2i window) {
  const float scale = std::min(window.x / kScreenSize.x, window.y / kScreenSize.y);
  const Vec2i size = glm::max(Vec2i(glm::round(kScreenSize * scale)), 1);
  return {window, (window - size) / 2, size};
}

Vec2 Viewport::ToWorld(Vec2 point) const {
  return (Vec2(point.x, window.y - point.y) - Vec2(origin)) / Vec2(size) * kScreenSize;
}

Rect Viewport::Shown() const {
  const auto toWorld = [this](Vec2i pixel) { return Vec2(pixel - origin) / Vec2(size) * kScreenSize; };
  return {toWorld({}), toWorld(window)};
}

Renderer::Renderer() : device_(std::make_unique<Device>()) {}

Renderer::~Renderer() = default;

// The copy of the list keeps its textures and materials alive, so that no other takes their place in memory.
struct Renderer::Kept {
  std::shared_ptr<Texture> texture;
  Device::Inputs inputs;
  DrawList list;
  bool used = false;
};

Sprite Renderer::Keep(const DrawList& list, Vec2i size) {
  Device::Inputs inputs = Device::InputsOf(list);
  if (!kept_ || kept_->texture->Size() != size || kept_->inputs != inputs || !Device::SameGeometry(kept_->list, list)) {
    if (!kept_ || kept_->texture->Size() != size)
      kept_ = std::make_unique<Kept>(
          std::make_shared<Texture>(size, [size] { return Bitmap(size); }, TextureFilter::Point));
    DrawInto(list, *kept_->texture);
    keptCalls_ += drawCalls_;
    kept_->inputs = std::move(inputs);
    kept_->list = list;
  }
  kept_->used = true;
  return {kept_->texture, kUnitRect, Vec2(size)};
}

void Renderer::Draw(const DrawList& list, Vec2i windowSize) {
  if (kept_ && !std::exchange(kept_->used, false)) kept_.reset();
  drawCalls_ = Submit(list, windowSize, background) + std::exchange(keptCalls_, 0);
  // A swap need not submit the frame (it does nothing for a surface without a window), and a software driver then
  // holds every frame's buffers until it runs out of room.
  glFlush();
}

Bitmap Renderer::CaptureCutOut(const DrawList& list, Vec2i size) {
  Bitmap shot = ReadBack(list, size, kClear);
  // What is drawn is premultiplied, and a bitmap is not.
  const auto bytes = shot.Bytes();
  for (std::size_t at = 0; at < bytes.size(); at += 4)
    if (const int alpha = bytes[at + 3]; alpha > 0)
      for (std::uint8_t& channel : bytes.subspan(at, 3)) channel = std::min(255, channel * 255 / alpha);
  return shot;
}

Bitmap Renderer::ReadBack(const DrawList& list, Vec2i size, Color behind) {
  Bitmap shot(size);
  DrawAside(list, size, behind,
            [&] { glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, shot.Bytes().data()); });
  return shot;
}

void Renderer::CapturePng(const DrawList& list, Vec2i size, const std::function<void(std::string_view)>& write) {
  DrawAside(list, size, background.WithAlpha(1), [&] {
    // The encoder asks for the rows from the top; each band is read when its top row is.
    Bitmap band({size.x, std::min(size.y, kBandRows)});
    int bottom = 0;
    const auto row = [&](int y) {
      if (y == size.y - 1 || y < bottom) {
        bottom = std::max(y - band.Size().y + 1, 0);
        glReadPixels(0, bottom, size.x, y - bottom + 1, GL_RGBA, GL_UNSIGNED_BYTE, band.Bytes().data());
      }
      return std::as_const(band).Row(y - bottom);
    };
    Bitmap::EncodePngRows(size, PixelFormat::Rgba, row, write);
  });
}

void Renderer::DrawAside(const DrawList& list, Vec2i size, Color behind, const std::function<void()>& read) {
  device_->BindAside(size);
  drawCalls_ = Submit(list, size, behind) + std::exchange(keptCalls_, 0);
  read();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::DrawInto(const DrawList& list, Texture& target) {
  DeviceTexture& counterpart = device_->Counterpart(target);
  counterpart.version = target.version_;
  counterpart.drawnInto = true;
  counterpart.base = 0;
  counterpart.bytes = BytesOf(target.Size(), PixelFormat::Rgba, target.filter, 0);
  counterpart.level = -1;
  SetSampling(PixelFormat::Rgba, target.filter);
  Store(0, target.Size(), PixelFormat::Rgba, nullptr);
  const Framebuffer framebuffer(counterpart.id, target.Size());
  drawCalls_ = Submit(list, target.Size(), kClear);
  if (target.filter == TextureFilter::Mipmapped) {
    glBindTexture(GL_TEXTURE_2D, counterpart.id);
    glGenerateMipmap(GL_TEXTURE_2D);
  }
}

int Renderer::Submit(const DrawList& list, Vec2i size, Color behind) {
  const int drawCalls = device_->Draw(list, {}, size, behind);
  textureBytes_ = device_->TextureBytes();
  return drawCalls;
}

void Renderer::Finish() { glFinish(); }

void Renderer::CountUndrawn(int lists) { device_->CountUndrawn(lists); }

int Renderer::UploadedPixels() const { return device_->UploadedPixels(); }

int Renderer::ProgramsMade() const { return device_->ProgramsMade(); }

}  // namespace Engine

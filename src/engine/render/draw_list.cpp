#include "engine/render/draw_list.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace Engine {
namespace {

constexpr std::uint16_t kQuadIndices[] = {0, 1, 2, 0, 2, 3};
constexpr int kGridSide = 64;
// Skipping the blend costs a draw call, which pays only for something as large as a background.
constexpr float kSmallestOpaqueShare = 0.25f;
// Drawing what lies under an opaque quad round it costs a few draw calls, which pay for a tenth of the view.
constexpr float kSmallestCoverShare = 0.1f;

float Area(const Rect& rect) { return rect.Width() * rect.Height(); }
bool HasArea(const Rect& rect) { return rect.Width() > 0 && rect.Height() > 0; }

Rect Intersection(const Rect& a, const Rect& b) {
  return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
          {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

void Include(Rect& bounds, float x, float y) {
  if (x < bounds.min.x) bounds.min.x = x;
  if (x > bounds.max.x) bounds.max.x = x;
  if (y < bounds.min.y) bounds.min.y = y;
  if (y > bounds.max.y) bounds.max.y = y;
}

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr Rect kNoBounds{{kInfinity, kInfinity}, {-kInfinity, -kInfinity}};

Vec2 PointOf(const Rect& rect, Vec2 fraction) {
  return {rect.min.x + rect.Width() * fraction.x, rect.min.y + rect.Height() * fraction.y};
}

// A NaN gives 0.
std::uint32_t ToByte(float channel) {
  return channel >= 1 ? 255 : channel > 0 ? std::uint32_t(channel * 255 + 0.5f) : 0;
}

// Of the part of a triangle within the rectangle.
float ClippedArea(const std::array<Vec2, 3>& triangle, const Rect& keep) {
  // Each side of the rectangle cuts off at most one corner more.
  std::array<Vec2, 7> polygon, cut;
  std::ranges::copy(triangle, polygon.begin());
  std::size_t corners = 3;
  // Keeps the side where `sign` times the coordinate `axis` is at least `sign` times `edge`.
  const auto keepBeyond = [&](int axis, float edge, float sign) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < corners; ++i) {
      const Vec2 a = polygon[i], b = polygon[(i + 1) % corners];
      const bool aIn = sign * (a[axis] - edge) >= 0, bIn = sign * (b[axis] - edge) >= 0;
      if (aIn) cut[kept++] = a;
      if (aIn != bIn) cut[kept++] = a + (b - a) * ((edge - a[axis]) / (b[axis] - a[axis]));
    }
    polygon = cut;
    corners = kept;
  };
  for (int axis : {0, 1}) {
    keepBeyond(axis, keep.min[axis], 1);
    keepBeyond(axis, keep.max[axis], -1);
  }
  float twice = 0;
  for (std::size_t i = 0; i < corners; ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % corners];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) / 2;
}

}  // namespace

void DrawList::Clear(const Rect& view, Vec2 pixelsPerUnit) {
  pixelsPerUnit_ = pixelsPerUnit;
  transform = {};
  alpha = 1;
  blend = Blend::Normal;
  material = nullptr;
  view_ = view;
  vertices_.clear();
  for (Batch& batch : std::span(batches_).first(batchCount_)) {
    batch.texture = nullptr;
    batch.material = nullptr;
    batch.indices.clear();
  }
  batchCount_ = 0;
  clips_.assign(1, view);
  masks_.clear();
  writingMask_ = false;
  prepared_.clear();
  preparedMaterials_.clear();
  preparingKinds_ = false;
}

void DrawList::Prepare(std::shared_ptr<Texture> texture) {
  if (texture) prepared_.push_back(std::move(texture));
}

void DrawList::Prepare(std::shared_ptr<Material> material, const Sprite& sprite) {
  if (material) preparedMaterials_.push_back({std::move(material), sprite.texture});
}

void DrawList::AddQuad(const Sprite& sprite, const Rect& rect, Color color, const Rect& part) {
  AddQuad(sprite, rect, color, part, Part::Any);
}

void DrawList::AddPlainQuad(const Sprite& sprite, const Rect& rect, Color color, const Rect& part) {
  AddQuad(sprite, rect, color, part, Part::Plain);
}

void DrawList::AddOpaqueQuad(const Sprite& sprite, const Rect& rect, Color color, const Rect& part) {
  AddQuad(sprite, rect, color, part, Part::Opaque);
}

void DrawList::AddQuad(const Sprite& sprite, const Rect& whole, Color color, const Rect& wholePart, Part kind) {
  const std::uint32_t packed = Pack(color);
  if (packed == 0 && !material) return;
  // Beyond the part of a picture that is not clear the quad draws nothing, so it covers that part alone: not through
  // a material, whose shader may show what is clear, nor into a mask.
  Rect rect = whole, part = wholePart;
  const std::optional<Rect> shown =
      sprite && !material && !writingMask_ && HasArea(part) ? sprite.texture->ShownPart(sprite.uv) : std::nullopt;
  if (shown && Intersection(part, *shown) != part) {
    part = Intersection(part, *shown);
    if (!HasArea(part)) return;
    const auto at = [&](Vec2 fraction) { return whole.At((fraction - wholePart.min) / wholePart.Size()); };
    rect = {at(part.min), at(part.max)};
  }
  const Vec2 low = PointOf(sprite.uv, part.min), high = PointOf(sprite.uv, part.max);
  const PackedVertex corners[] = {Pack(rect.min, low, packed), Pack({rect.min.x, rect.max.y}, {low.x, high.y}, packed),
                                  Pack(rect.max, high, packed),
                                  Pack({rect.max.x, rect.min.y}, {high.x, low.y}, packed)};
  Submit(StateFor(sprite, packed >> 24 == 255), corners, kQuadIndices, kind);
}

void DrawList::AddQuad(const Sprite& sprite, const std::array<Vertex, 4>& corners) {
  AddMesh(sprite, corners, kQuadIndices);
}

void DrawList::AddMesh(const Sprite& sprite, std::span<const Vertex> vertices, std::span<const std::uint16_t> indices) {
  if (indices.size() % 3 != 0 || (!indices.empty() && std::ranges::max(indices) >= vertices.size()))
    throw std::invalid_argument("A mesh's indices do not make triangles of its vertices");
  scratch_.clear();
  std::uint32_t inAll = ~0u, inAny = 0;
  for (const Vertex& vertex : vertices) {
    const std::uint32_t packed = Pack(vertex.color);
    inAll &= packed;
    inAny |= packed;
    scratch_.push_back(Pack(vertex.position, PointOf(sprite.uv, vertex.uv), packed));
  }
  if (inAny != 0 || material) Submit(StateFor(sprite, inAll >> 24 == 255), scratch_, indices);
}

void DrawList::AddGlyph(const std::shared_ptr<Texture>& distances, const GlyphQuad& glyph, const GlyphInk& ink) {
  const std::uint32_t packed = Pack(ink.color);
  if (packed == 0) return;
  const auto& [rect, uv, range, slant] = glyph;
  PackedVertex corners[] = {Pack(rect.min, uv.min, packed),
                            Pack({rect.min.x + slant, rect.max.y}, {uv.min.x, uv.max.y}, packed),
                            Pack({rect.max.x + slant, rect.max.y}, uv.max, packed),
                            Pack({rect.max.x, rect.min.y}, {uv.max.x, uv.min.y}, packed)};
  const float scale = std::sqrt(std::abs(transform.x.x * transform.y.y - transform.x.y * transform.y.x));
  for (PackedVertex& corner : corners) {
    corner.edge = 0.5f - ink.grow / range;
    corner.slope = 1 / (range * scale);
    corner.blur = ink.blur / range;
  }
  Submit({.texture = distances.get(), .shading = Shading::Glyph}, corners, kQuadIndices);
}

void DrawList::MoveGlyphs(const Texture& from, const std::shared_ptr<Texture>& to, float taller) {
  // A page prepared ahead goes up grown, not as it was too.
  std::ranges::replace_if(prepared_, [&](const auto& texture) { return texture.get() == &from; }, to);
  std::vector<bool> moved(vertices_.size());
  for (Batch& batch : std::span(batches_).first(batchCount_)) {
    if (batch.state.texture != &from) continue;
    batch.state.texture = to.get();
    batch.texture = to;
    for (const std::uint32_t index : batch.indices) {
      if (moved[index]) continue;
      moved[index] = true;
      vertices_[index].v /= taller;
    }
  }
}

void DrawList::PushClip(const Rect& world) { clips_.push_back(Intersection(Clip(), world)); }

void DrawList::PopClip() {
  if (clips_.size() > 1) clips_.pop_back();
}

void DrawList::BeginMask() {
  masks_.push_back(kNoBounds);
  writingMask_ = true;
}

void DrawList::EndMask() {
  writingMask_ = false;
  // Lets what lies wholly outside the mask be dropped.
  PushClip(masks_.back());
}

void DrawList::PopMask() {
  PopClip();
  if (const Rect bounds = masks_.back(); HasArea(bounds)) {
    // A little larger than the mask, so that rounding leaves none of its edge behind.
    const Vec2 low = bounds.min - 1.f, high = bounds.max + 1.f;
    const PackedVertex corners[] = {{low.x, low.y}, {low.x, high.y}, {high.x, high.y}, {high.x, low.y}};
    Submit({.stencil = Stencil::Lower}, corners, kQuadIndices);
  }
  masks_.pop_back();
}

DrawList::PackedVertex DrawList::Pack(Vec2 position, Vec2 uv, std::uint32_t color) const {
  const Vec2 world = transform * position;
  return {world.x, world.y, uv.x, uv.y, color};
}

std::uint32_t DrawList::Pack(Color color) const {
  if (writingMask_) return ~0u;
  const float opacity = Clamp01(color.a * alpha);
  return ToByte(color.r * opacity) | ToByte(color.g * opacity) << 8 | ToByte(color.b * opacity) << 16 |
         (blend == Blend::Additive ? 0 : ToByte(opacity) << 24);
}

DrawList::State DrawList::StateFor(const Sprite& sprite, bool solidColor) const {
  if (writingMask_) return {.texture = sprite.texture.get(), .shading = sprite ? Shading::Mask : Shading::Solid};
  return {.texture = sprite.texture.get(),
          .material = material.get(),
          .shading = sprite ? Shading::Picture : Shading::Solid,
          .opaque = solidColor && !material && (!sprite || sprite.opaque)};
}

// Four corners in order round an upright rectangle, as two triangles that fill it.
bool DrawList::IsUprightQuad(std::span<const PackedVertex> quad, std::span<const std::uint16_t> indices) {
  if (quad.size() != 4 || !std::ranges::equal(indices, kQuadIndices)) return false;
  const PackedVertex &a = quad[0], &b = quad[1], &c = quad[2], &d = quad[3];
  const bool upFirst = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
  const bool acrossFirst = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
  return (upFirst || acrossFirst) && a.x != c.x && a.y != c.y;
}

// An upright quad of one colour whose picture lies evenly across it, cut down to `keep` with its picture.
bool DrawList::TrimUprightQuad(std::span<const PackedVertex> quad, std::span<const std::uint16_t> indices,
                               const Rect& keep, std::array<PackedVertex, 4>& trimmed) {
  if (quad.size() != 4 || !std::ranges::equal(indices, kQuadIndices)) return false;
  const PackedVertex &low = quad[0], &up = quad[1], &high = quad[2], &across = quad[3];
  const bool upright =
      up.x == low.x && up.y == high.y && across.x == high.x && across.y == low.y && low.x != high.x && low.y != high.y;
  const auto even = [](float a, float b, float c, float d) { return std::abs(c - (b + d - a)) <= 1e-6f; };
  if (!upright || !even(low.u, up.u, high.u, across.u) || !even(low.v, up.v, high.v, across.v)) return false;
  for (const PackedVertex& corner : quad)
    if (corner.color != low.color || corner.edge != low.edge || corner.slope != low.slope || corner.blur != low.blur)
      return false;
  for (std::size_t i = 0; i < 4; ++i) {
    PackedVertex corner = quad[i];
    corner.x = std::clamp(corner.x, keep.min.x, keep.max.x);
    corner.y = std::clamp(corner.y, keep.min.y, keep.max.y);
    const float along = (corner.x - low.x) / (high.x - low.x), rise = (corner.y - low.y) / (high.y - low.y);
    corner.u = low.u + along * (across.u - low.u) + rise * (up.u - low.u);
    corner.v = low.v + along * (across.v - low.v) + rise * (up.v - low.v);
    trimmed[i] = corner;
  }
  return true;
}

// The level of a mipmapped texture that every pixel of these triangles samples, or -1 if not all sample the same. A
// sampler takes the level of detail from the texels that a pixel spans, ρ, which it may work out anywhere between the
// largest change of one coordinate and the largest sum of both; the level then is the nearest to log2(ρ) plus the bias
// (the pictures' own, or none in a material's shader), level 0 up to a half and the last beyond. The margin covers the
// sampler's rounding.
int DrawList::LevelShown(const Texture& texture, std::span<const PackedVertex> vertices,
                         std::span<const std::uint16_t> indices, float bias) const {
  constexpr float kMargin = 0.02f;
  const Vec2 texels = Vec2(texture.Size());
  const int last = std::min(kSmallestMipmap, int(std::log2(std::max(texels.x, texels.y))));
  const auto levelOf = [=](float lod) { return std::clamp(int(std::ceil(lod + bias + 0.5f)) - 1, 0, last); };
  int level = -1;
  for (std::size_t at = 0; at + 2 < indices.size(); at += 3) {
    const PackedVertex &a = vertices[indices[at]], &b = vertices[indices[at + 1]], &c = vertices[indices[at + 2]];
    // Along two sides, in pixels and in texels.
    const Vec2 side1 = Vec2(b.x - a.x, b.y - a.y) * pixelsPerUnit_, side2 = Vec2(c.x - a.x, c.y - a.y) * pixelsPerUnit_;
    const Vec2 texels1 = Vec2(b.u - a.u, b.v - a.v) * texels, texels2 = Vec2(c.u - a.u, c.v - a.v) * texels;
    const float area = side1.x * side2.y - side2.x * side1.y;
    if (area == 0) continue;
    // The texels along one pixel across and along one up.
    const Vec2 across = glm::abs((texels1 * side2.y - texels2 * side1.y) / area);
    const Vec2 up = glm::abs((texels2 * side1.x - texels1 * side2.x) / area);
    const float least = std::max({across.x, across.y, up.x, up.y, 1e-6f});
    const float most = std::max(across.x + across.y, up.x + up.y);
    if (!(most < 1e6f)) return -1;
    const int low = levelOf(std::log2(least) - kMargin), high = levelOf(std::log2(most) + kMargin);
    if (low != high || (level >= 0 && low != level)) return -1;
    level = low;
  }
  return level;
}

void DrawList::Submit(State state, std::span<const PackedVertex> vertices, std::span<const std::uint16_t> indices,
                      Part kind) {
  Rect bounds = kNoBounds;
  for (const PackedVertex& vertex : vertices) Include(bounds, vertex.x, vertex.y);
  const Rect visible = Intersection(bounds, Clip());
  if (!HasArea(visible)) return;

  // A cut quad is cut here when it can be, so that the rows of a scrolled list at its edges need no scissor of their
  // own; what the clip does not cut needs none either, and so may join a batch outside it.
  std::array<PackedVertex, 4> trimmed;
  if (visible != Intersection(bounds, view_) && !writingMask_ && TrimUprightQuad(vertices, indices, visible, trimmed))
    vertices = trimmed;
  else
    state.clipped = visible != Intersection(bounds, view_);
  if (state.clipped) state.clip = Clip();
  // Drawn without blending, or at full strength of a plain colour or an opaque part, every pixel inside is written
  // whatever lies under it.
  const bool opaqueColour = (vertices[0].color >> 24) == 255 && !state.material;
  const bool solid = state.opaque && state.shading == Shading::Solid;
  state.opaque = state.opaque && Area(visible) >= kSmallestOpaqueShare * Area(view_);
  const bool hides = (state.opaque || solid || (kind != Part::Any && opaqueColour)) && !writingMask_ &&
                     masks_.empty() && Area(visible) >= kSmallestCoverShare * Area(view_) &&
                     IsUprightQuad(vertices, indices);
  if (state.shading == Shading::Picture && state.texture && state.texture->filter == TextureFilter::Mipmapped &&
      pixelsPerUnit_ != Vec2())
    state.level =
        static_cast<std::int8_t>(LevelShown(*state.texture, vertices, indices, state.material ? 0 : kMipmapBias));
  state.maskDepth = static_cast<int>(masks_.size()) - writingMask_;
  if (writingMask_) {
    state.stencil = Stencil::Raise;
    if (state.shading == Shading::Glyph) state.shading = Shading::Mask;
    Include(masks_.back(), visible.min.x, visible.min.y);
    Include(masks_.back(), visible.max.x, visible.max.y);
  }

  Batch& batch = BatchFor(state, visible, kind == Part::Plain);
  batch.bounds = {glm::min(batch.bounds.min, visible.min), glm::max(batch.bounds.max, visible.max)};
  if (hides && Area(visible) > Area(batch.cover)) batch.cover = visible;
  std::vector<std::uint32_t>& out = batch.indices;
  const auto first = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (const std::uint16_t index : indices) out.push_back(first + index);
}

DrawList::Batch& DrawList::BatchFor(const State& state, const Rect& bounds, bool anyLevel) {
  const auto cell = [](float offset, float extent) {
    return std::min(int(offset / extent * kGridSide), kGridSide - 1);
  };
  const int left = cell(bounds.min.x - view_.min.x, view_.Width());
  const int right = cell(bounds.max.x - view_.min.x, view_.Width());
  const int bottom = cell(bounds.min.y - view_.min.y, view_.Height());
  const int top = cell(bounds.max.y - view_.min.y, view_.Height());
  const std::uint64_t columns = ~0ull << left & ~0ull >> (kGridSide - 1 - right);

  Batch* batch = nullptr;
  for (int i = batchCount_ - 1; i >= 0; --i) {
    Batch& earlier = batches_[i];
    State joined = state;
    if (anyLevel) joined.level = earlier.state.level;
    if (earlier.state == joined) {
      batch = &earlier;
      break;
    }
    std::uint64_t covered = 0;
    for (int row = bottom; row <= top; ++row) covered |= earlier.covered[row];
    if (covered & columns) break;
  }
  if (!batch) {
    if (batchCount_ == std::ssize(batches_)) batches_.emplace_back();
    batch = &batches_[batchCount_++];
    batch->state = state;
    if (state.texture) batch->texture = state.texture->shared_from_this();
    if (state.material) batch->material = material;
    batch->covered = {};
    batch->bounds = kNoBounds;
    batch->cover = {};
  }
  for (int row = bottom; row <= top; ++row) batch->covered[row] |= columns;
  return *batch;
}

float DrawList::FilledShare() const {
  float filled = 0;
  for (const Batch& batch : std::span(batches_).first(batchCount_)) {
    const Rect keep = batch.state.clipped ? Intersection(batch.state.clip, view_) : view_;
    for (std::size_t at = 0; at + 2 < batch.indices.size(); at += 3) {
      const auto corner = [&](int i) {
        const PackedVertex& vertex = vertices_[batch.indices[at + i]];
        return Vec2(vertex.x, vertex.y);
      };
      filled += ClippedArea({corner(0), corner(1), corner(2)}, keep);
    }
  }
  return filled / Area(view_);
}

}  // namespace Engine

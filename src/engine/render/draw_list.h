// What one frame shows, as triangles gathered into few batches. Whatever is added later appears on top, but it joins
// an earlier batch of its kind when nothing in between overlaps it, so alternating pictures and texts cost no more
// draw calls than their depth. The list needs no graphics context, and once grown it allocates nothing.
#pragma once

#include "engine/render/sprite.h"

namespace Engine {

struct Material;

// Both share a batch.
enum class Blend { Normal, Additive };

struct Vertex {
  Vec2 position{};
  Vec2 uv{};  // Fractions of the sprite, not of its texture.
  Color color;
};

// A glyph in an Alpha texture that holds signed distances: 0.5 on its edge and more inside.
struct GlyphQuad {
  Rect rect;
  Rect uv;          // Fractions of the texture.
  float range = 1;  // The distance, in the units of `rect`, over which the texture goes from 0 to 1.
  float slant = 0;  // The top edge lies this far to the right of the bottom edge.
};

// An outline or a shadow is the same glyphs added before the faces, grown or blurred; they all share a batch. The sum
// of `grow` and half of `blur` must stay below half the glyph's range.
struct GlyphInk {
  Color color;
  float grow = 0, blur = 0;  // In the units of the glyph's rectangle.
};

class DrawList {
 public:
  // These apply to whatever is added next.
  Affine transform;  // To the world.
  float alpha = 1;
  Blend blend = Blend::Normal;
  std::shared_ptr<Material> material;  // Not for glyphs.

  // Empties the list and resets the fields above. The view is the part of the world that will fill the picture; with
  // the picture's pixels for each world unit, a mipmapped picture that shows at one level of its mipmaps throughout is
  // sampled from that level alone, which a software driver fills much faster, and drawn so only at that density.
  void Clear(const Rect& view = {{}, kScreenSize}, Vec2 pixelsPerUnit = {});
  const Rect& View() const { return view_; }

  // `part` is the piece of the sprite to show, as fractions of it.
  void AddQuad(const Sprite& sprite, const Rect& rect, Color color = kWhite, const Rect& part = kUnitRect);
  // The same, for a part of the sprite that is one opaque colour at every level of its mipmaps and as far round as
  // their filters reach, such as a sliced sprite's plain middle: every level shows it alike, so it is sampled from the
  // level of the batch that it joins.
  void AddPlainQuad(const Sprite& sprite, const Rect& rect, Color color, const Rect& part);
  // The same, for a part of the sprite that is opaque at every level of its mipmaps and as far round as their filters
  // reach, such as a sliced sprite's opaque middle. At full strength, as a plain opaque colour is, a large upright
  // one hides all that lies under it, which the renderer then need not draw.
  void AddOpaqueQuad(const Sprite& sprite, const Rect& rect, Color color, const Rect& part);
  // The corners in order round the quad.
  void AddQuad(const Sprite& sprite, const std::array<Vertex, 4>& corners);
  // Three indices for each triangle.
  void AddMesh(const Sprite& sprite, std::span<const Vertex> vertices, std::span<const std::uint16_t> indices);
  void AddGlyph(const std::shared_ptr<Texture>& distances, const GlyphQuad& glyph, const GlyphInk& ink);
  // The glyphs added so far from `from` are drawn from `to`, which holds them at the same pixels and is `taller` times
  // as high: for a page of glyphs made again higher while the list is made, so that the smaller one need not go up too.
  void MoveGlyphs(const Texture& from, const std::shared_ptr<Texture>& to, float taller);
  // Draws nothing, but has the texture uploaded ahead: for a large picture that is about to show, so that the frame
  // that first shows it does not also wait for its upload. A file's pixels go up a few bands of rows with each list
  // that prepares it, so that no frame pays for the whole; one drawn before it is all there is finished at once.
  void Prepare(std::shared_ptr<Texture> texture);
  std::span<const std::shared_ptr<Texture>> Prepared() const { return prepared_; }
  // Draws nothing, but has the material's program made, and drawn once over the sprite's texture as the material's
  // pictures are drawn: for an effect that a screen shows later, since a software driver makes a program and each of
  // its kinds of drawing at their first use, which takes milliseconds of the frame that first shows them.
  void Prepare(std::shared_ptr<Material> material, const Sprite& sprite);
  struct PreparedMaterial {
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture> texture;
  };
  std::span<const PreparedMaterial> PreparedMaterials() const { return preparedMaterials_; }
  // Draws nothing, but has every kind of drawing that the game's screens make with the standard shaders made, those
  // not yet made a few with each list that asks: blending or not, and each shape and sampling of texture. A software
  // driver makes each kind at its first use, which takes 30-90 ms of that frame where its shader cache is empty, as on
  // a fresh machine, and 1-2 ms where it is not. For a screen that shows anyway while nothing else happens.
  void PrepareEveryKind() { preparingKinds_ = true; }

  // Until the pop, only what lies within this rectangle of the world, and within all outer ones, shows.
  void PushClip(const Rect& world);
  void PopClip();
  const Rect& Clip() const { return clips_.back(); }

  // What is added between BeginMask and EndMask is not shown but is the mask: until PopMask, things show only where
  // its texture is at least half opaque (its colour and `alpha` play no part), and within all outer masks.
  void BeginMask();
  void EndMask();
  void PopMask();

  // One draw call each.
  int BatchCount() const { return batchCount_; }
  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  // The area that its triangles fill, each counted as often as it is drawn over and within its clip and the view, as
  // a share of the view: what a software driver pays for, beside the clear.
  float FilledShare() const;

 private:
  friend class Renderer;

  enum class Shading : std::uint8_t { Solid, Picture, Glyph, Mask };
  enum class Stencil : std::uint8_t { Test, Raise, Lower };

  struct PackedVertex {
    float x, y, u, v;
    std::uint32_t color;  // Premultiplied; additive is an alpha of 0.
    // For glyphs, in the texture's values: where the edge lies, the change over one world unit, and the blur.
    float edge, slope, blur;

    bool operator==(const PackedVertex&) const = default;
  };

  // What a draw call cannot vary.
  struct State {
    Texture* texture = nullptr;
    Material* material = nullptr;
    Shading shading = Shading::Solid;
    Stencil stencil = Stencil::Test;
    int maskDepth = 0;
    bool opaque = false;
    bool clipped = false;
    // The one level of its texture's mipmaps that the pixels show, or -1 for as many as its filter takes.
    std::int8_t level = -1;
    Rect clip;

    bool operator==(const State&) const = default;
  };

  struct Batch {
    State state;
    std::shared_ptr<Texture> texture;  // These two keep the state's pointers valid.
    std::shared_ptr<Material> material;
    std::vector<std::uint32_t> indices;
    std::array<std::uint64_t, 64> covered;  // A bit for each cell of a 64×64 grid over the view.
    Rect bounds;                            // Of all that it draws.
    // The largest upright quad in it that hides what lies under it, or none.
    Rect cover;
  };

  PackedVertex Pack(Vec2 position, Vec2 uv, std::uint32_t color) const;
  std::uint32_t Pack(Color color) const;
  State StateFor(const Sprite& sprite, bool solidColor) const;
  int LevelShown(const Texture& texture, std::span<const PackedVertex> vertices, std::span<const std::uint16_t> indices,
                 float bias) const;
  static bool IsUprightQuad(std::span<const PackedVertex> quad, std::span<const std::uint16_t> indices);
  static bool TrimUprightQuad(std::span<const PackedVertex> quad, std::span<const std::uint16_t> indices,
                              const Rect& keep, std::array<PackedVertex, 4>& trimmed);
  // What a part of a sprite is throughout: `plain` one opaque colour, `opaque` opaque.
  enum class Part : std::uint8_t { Any, Plain, Opaque };
  void AddQuad(const Sprite& sprite, const Rect& rect, Color color, const Rect& part, Part kind);
  // A plain part's triangles join a batch of any level, or else start one of the level that they show.
  void Submit(State state, std::span<const PackedVertex> vertices, std::span<const std::uint16_t> indices,
              Part kind = Part::Any);
  Batch& BatchFor(const State& state, const Rect& bounds, bool anyLevel);

  Rect view_{{}, kScreenSize};
  Vec2 pixelsPerUnit_{};
  std::vector<PackedVertex> vertices_, scratch_;
  std::vector<Batch> batches_;  // Those from batchCount_ on are spare, kept for their memory.
  int batchCount_ = 0;
  std::vector<Rect> clips_{view_};
  std::vector<Rect> masks_;  // The bounds of each open mask.
  std::vector<std::shared_ptr<Texture>> prepared_;
  std::vector<PreparedMaterial> preparedMaterials_;
  bool writingMask_ = false;
  bool preparingKinds_ = false;
};

}  // namespace Engine

#include "engine/anim/ease.h"
#include "engine/render/draw_list.h"
#include "screens/theme/widgets.h"

namespace Kestrel::Ui {
namespace {

// The gradient is bands of vertex colours, not a picture: the cheapest way to cover the screen without a GPU. Drawn in
// a window of another shape, the rectangle is the whole window: the gradient and the hills reach its edges, and the
// stars and hills repeat beside the screen, every other time mirrored, so that they meet without a seam. Beside the
// hills the gradient shows only through the gaps between them, so that nothing lies under them: a sky that fades in as
// a whole does not let its gradient show through its own hills.
class Sky : public Graphic {
 public:
  void Draw(DrawList& list, const Rect& rect) override {
    const Rect screen = GetNode().LocalRect();
    const float hills = std::min(hills_.size.y * screen.Width() / hills_.size.x / rect.Height(), 1.f);
    DrawGradient(list, {}, rect, hills, 1);
    for (int column = ColumnAt(screen, rect.min.x); column <= ColumnAt(screen, rect.max.x); ++column) {
      const Rect tile{{screen.min.x + column * screen.Width(), rect.min.y},
                      {screen.max.x + column * screen.Width(), rect.max.y}};
      DrawGradient(list, gaps_, tile, 0, hills, column % 2 != 0);
      DrawStars(list, tile, column);
      DrawHills(list, tile, column);
    }
  }
  bool Covers() const override { return true; }

 private:
  struct Stop {
    float height;
    Color color;
  };
  // The stops between the four main colours round off the corners that the eye would see as lines.
  static constexpr Stop kStops[] = {
      {0, Color::Hex(0xE58A7B)},     {0.075f, Color::Hex(0xE58A7B)}, {0.115f, Color::Hex(0xB86C8A)},
      {0.15f, Color::Hex(0x945895)}, {0.195f, Color::Hex(0x7A4A9A)}, {0.28f, Color::Hex(0x5C3F91)},
      {0.39f, Color::Hex(0x433687)}, {0.52f, Color::Hex(0x33307F)},  {1, Theme::kInk},
  };

  static int ColumnAt(const Rect& screen, float x) {
    return static_cast<int>(std::floor((x - screen.min.x) / screen.Width()));
  }

  // At a height of the rectangle, as a fraction of it.
  static Color ColorAt(float height) {
    const auto above = std::ranges::lower_bound(kStops, height, {}, &Stop::height);
    if (above == std::begin(kStops)) return above->color;
    if (above == std::end(kStops)) return std::rbegin(kStops)->color;
    const Stop& below = above[-1];
    return below.color + (above->color - below.color) * ((height - below.height) / (above->height - below.height));
  }

  // The gradient between two heights of the rectangle, as one mesh: a row of two vertices at each end and at each stop
  // between, and two triangles between each row and the next. Opaque without a sprite, it draws without blending; with
  // one, the sprite spans the whole of it.
  void DrawGradient(DrawList& list, const Sprite& sprite, const Rect& rect, float low, float high,
                    bool mirrored = false) {
    if (high <= low) return;
    vertices_.clear();
    indices_.clear();
    const auto addRow = [&](float height) {
      const float up = (height - low) / (high - low);
      const Color color = ColorAt(height);
      if (!vertices_.empty()) {
        const auto below = static_cast<std::uint16_t>(vertices_.size() - 2);
        for (const std::uint16_t offset : {0, 2, 3, 0, 3, 1}) indices_.push_back(std::uint16_t(below + offset));
      }
      vertices_.push_back({rect.At({0, height}), {mirrored ? 1.f : 0.f, up}, color});
      vertices_.push_back({rect.At({1, height}), {mirrored ? 0.f : 1.f, up}, color});
    };
    addRow(low);
    for (const Stop& stop : kStops)
      if (stop.height > low && stop.height < high) addRow(stop.height);
    addRow(high);
    list.AddMesh(sprite, vertices_, indices_);
  }

  // The stars depend on nothing but their number and the app's clock, so the sky carries on across a scene change.
  void DrawStars(DrawList& list, const Rect& rect, int column) const {
    constexpr int kStars = 64;
    for (int i = 0; i < kStars; ++i) {
      const auto scatter = [seed = i + 1 + column * kStars](double factor) {
        return static_cast<float>(glm::fract(std::sin(seed * factor) * 9173.31));
      };
      const float depth = (i + 0.5f) / kStars;
      const Vec2 place{glm::fract(i * 0.618f + scatter(3.7) * 0.2f), 0.99f - 0.75f * depth * (0.4f + 0.6f * depth)};
      const auto twinkle = static_cast<float>(std::sin(Time::Get().real * (0.7 + scatter(7.1)) + i * 2.4));
      // Titles and scores keep the middle of the screen.
      const bool bright = i % 2 == 0 && (column != 0 || std::abs(place.x - 0.5f) > 0.24f);
      const float size = (bright ? 16 + 14 * scatter(5.3) : 6 + 4 * scatter(5.3)) * (1 + 0.12f * twinkle);
      list.AddQuad(bright ? star_ : mote_, Rect::Around(rect.At(place), Vec2(size)),
                   Color::Hex(0xFFF3D6, (0.42f + 0.22f * twinkle) * (1 - 0.4f * depth)));
    }
  }

  void DrawHills(DrawList& list, const Rect& rect, int column) const {
    constexpr Rect kMirrored{{1, 0}, {0, 1}};
    const Rect place{rect.min, {rect.max.x, rect.min.y + hills_.size.y * rect.Width() / hills_.size.x}};
    list.AddQuad(hills_, place, kWhite, column % 2 == 0 ? kUnitRect : kMirrored);
  }

  Sprite star_ = Sprite::Find("sky/star"), mote_ = Sprite::Find("sky/mote"), hills_ = Sprite::Find("sky/hills"),
         gaps_ = Sprite::Find("sky/hills_gap");
  std::vector<Vertex> vertices_;
  std::vector<std::uint16_t> indices_;
};

// Rays and glows are vertex colours too: a picture of them would be mostly the space between the rays, and every pixel
// of it would be sampled. Each fades to nothing outwards, so only the sides of a ray need a soft edge.

// The opacity at a fraction of the length, between which it changes evenly.
struct Fade {
  float at, alpha;
};

// Wedges from a point of the rectangle, measured in its height.
class Beams : public Graphic {
 public:
  struct Beam {
    float angle, spread;  // Degrees: its direction, clockwise from straight up, and its half-width.
    float alpha = 1;
  };

  Vec2 origin = Anchor::Center;
  float length = 0.5f;
  std::vector<Beam> beams;
  std::vector<Fade> fade;

  void Draw(DrawList& list, const Rect& rect) override {
    // Wide enough to smooth a side at the sizes they are drawn, narrow enough not to widen a thin ray.
    const float soft = std::tan(0.6f * kDegreesToRadians);
    const Vec2 from = rect.At(origin);
    vertices_.clear();
    indices_.clear();
    for (const Beam& beam : beams) {
      const float angle = beam.angle * kDegreesToRadians, side = std::tan(beam.spread * kDegreesToRadians);
      const Vec2 along{std::sin(angle), std::cos(angle)}, across{along.y, -along.x};
      for (std::size_t i = 0; i < fade.size(); ++i) {
        const float reach = fade[i].at * length * rect.Height();
        const Vec2 middle = from + along * reach, half = across * (reach * side), edge = across * (reach * soft);
        const Color core = color.WithAlpha(color.a * beam.alpha * fade[i].alpha), clear = color.WithAlpha(0);
        if (i > 0) AddBand(vertices_.size());
        for (const auto& [place, tint] : {std::pair{middle - half - edge, clear},
                                          {middle - half, core},
                                          {middle + half, core},
                                          {middle + half + edge, clear}})
          vertices_.push_back({place, {}, tint});
      }
    }
    list.AddMesh({}, vertices_, indices_);
  }

 private:
  // Joins the four vertices that start at `next` to the four before them.
  void AddBand(std::size_t next) {
    const auto at = static_cast<std::uint16_t>(next), before = static_cast<std::uint16_t>(next - 4);
    for (std::uint16_t i = 0; i < 3; ++i)
      indices_.insert(indices_.end(),
                      {std::uint16_t(before + i), std::uint16_t(before + i + 1), std::uint16_t(at + i + 1),
                       std::uint16_t(before + i), std::uint16_t(at + i + 1), std::uint16_t(at + i)});
  }

  std::vector<Vertex> vertices_;
  std::vector<std::uint16_t> indices_;
};

// A disc, or its upper half, that fades from its middle; its radius is measured in the rectangle's height.
class RoundGlow : public Graphic {
 public:
  Vec2 origin = Anchor::Center;
  float radius = 0.5f;
  bool upperHalf = false;
  // For an upper half: the height above its base, in radii, over which it rises from nothing, so that its straight
  // edge shows no line.
  float rise = 0;
  std::vector<Fade> fade;

  void Draw(DrawList& list, const Rect& rect) override {
    constexpr int kSides = 48;
    const int sides = upperHalf ? kSides / 2 : kSides;
    const Vec2 middle = rect.At(origin);
    vertices_.clear();
    indices_.clear();
    for (const auto& [at, alpha] : fade) {
      const auto ring = static_cast<std::uint16_t>(vertices_.size());
      for (int i = 0; i <= sides; ++i) {
        const float angle = (upperHalf ? -0.25f : 0) * 2 * kPi + 2 * kPi * i / kSides;
        const Vec2 toward{std::sin(angle), std::cos(angle)};
        const float foot = rise > 0 ? Clamp01(toward.y * at / rise) : 1;
        vertices_.push_back(
            {middle + toward * (at * radius * rect.Height()), {}, color.WithAlpha(color.a * alpha * foot)});
      }
      if (ring == 0) continue;
      for (int i = 0; i < sides; ++i) {
        const auto inner = static_cast<std::uint16_t>(ring - sides - 1 + i),
                   outer = static_cast<std::uint16_t>(ring + i);
        indices_.insert(indices_.end(), {inner, std::uint16_t(inner + 1), std::uint16_t(outer + 1), inner,
                                         std::uint16_t(outer + 1), outer});
      }
    }
    list.AddMesh({}, vertices_, indices_);
  }

 private:
  std::vector<Vertex> vertices_;
  std::vector<std::uint16_t> indices_;
};

}  // namespace

Node& Background(Node& parent) {
  Node& sky = parent.AddChild("Background").Stretch();
  sky.Add<Sky>();
  return sky;
}

Node& Screen(Node& root, std::string name) {
  Background(root);
  return FadeIn(root.AddChild(std::move(name)).Stretch());
}

Node& Logo(Node& parent, bool dropIn) {
  constexpr int kLetters = 8;
  constexpr float kPitch = 112, kWavePeriod = 5;
  Node& logo = parent.AddChild("Logo").Place({}, {kLetters * kPitch, 140});
  for (int i = 0; i < kLetters; ++i) {
    Node& letter = Icon(logo, "Letter", "brand/letter_" + std::to_string(i), kPitch + 4).GetNode();
    const Vec2 rest{(i - (kLetters - 1) / 2.f) * kPitch, i % 2 ? 9 : -9};
    const float delay = i * 0.06f;
    if (dropIn) FadeIn(letter, delay, 0.1f);
    Animate(letter, [=](Node& node, float seconds) {
      const float drop = dropIn ? 1 - Eased(Ease::OutBounce, Clamp01((seconds - delay) / 0.6f)) : 0;
      const float hop = std::sin(kPi * Clamp01((std::fmod(seconds, kWavePeriod) - 3 - delay) / 0.4f));
      node.position = rest + Vec2(0, 140 * drop + 26 * hop);
      node.rotation = (i % 2 ? -5 : 5) * hop;
    });
  }
  return logo;
}

Node& Halo(Node& parent, std::string name, float size, Color tint) {
  Node& halo = parent.AddChild(std::move(name)).Place({}, Vec2(size));
  Node& rays = halo.AddChild("Rays").Place({}, Vec2(size));
  auto& beams = rays.Add<Beams>();
  beams.color = tint.WithAlpha(0.55f);
  for (int i = 0; i < 12; ++i) beams.beams.push_back({.angle = 30.f * i, .spread = 5.5f});
  beams.fade = {{0, 0.9f}, {0.4f, 0.5f}, {1, 0}};
  Spin(rays, 12);

  auto& glow = halo.AddChild("Glow").Place({}, Vec2(size)).Add<RoundGlow>();
  glow.color = tint.WithAlpha(0.75f);
  glow.additive = true;
  glow.fade = {{0, 1}, {0.2f, 0.75f}, {0.45f, 0.32f}, {0.7f, 0.09f}, {1, 0}};
  return halo;
}

Node& GodRay(Node& parent, std::string name, Color tint) {
  Node& ray = parent.AddChild(std::move(name));
  auto& glow = ray.Add<RoundGlow>();
  glow.color = tint;
  glow.origin = Anchor::Bottom;
  glow.upperHalf = true;
  // It spreads past the sides of a rarer chest, so it fades towards its foot as well as outwards.
  glow.rise = 0.6f;
  glow.fade = {{0, 0.8f}, {0.25f, 0.6f}, {0.5f, 0.4f}, {0.75f, 0.2f}, {1, 0}};
  // Narrow rays that widen a little outwards and fade before their ends.
  auto& beams = ray.Add<Beams>();
  beams.color = tint;
  beams.origin = Anchor::Bottom;
  beams.length = 0.78f;
  beams.beams = {{-34, 1.3f, 0.55f}, {-20, 0.86f, 0.62f}, {-8, 1.58f, 0.69f},
                 {5, 1, 0.55f},      {17, 1.43f, 0.62f},  {30, 0.86f, 0.69f}};
  beams.fade = {{0, 1}, {0.5f, 0.5f}, {0.9f, 0}};
  return ray;
}

}  // namespace Kestrel::Ui

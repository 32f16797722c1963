#include "engine/anim/ease.h"
#include "engine/render/draw_list.h"
#include "screens/theme/widgets.h"

namespace Kestrel::Ui {
namespace {

// The gradient is bands of vertex colours, not a picture: the cheapest way to cover the screen without a GPU. Drawn in
// a window of another shape, the rectangle is the whole window: the gradient and the hills reach its edges, and the
// stars and hills repeat beside the screen, every other time mirrored, so that they meet without a seam.
class Sky : public Graphic {
 public:
  void Draw(DrawList& list, const Rect& rect) override {
    const Rect screen = GetNode().LocalRect();
    DrawGradient(list, rect);
    for (int column = ColumnAt(screen, rect.min.x); column <= ColumnAt(screen, rect.max.x); ++column) {
      const Rect tile{{screen.min.x + column * screen.Width(), rect.min.y},
                      {screen.max.x + column * screen.Width(), rect.max.y}};
      DrawStars(list, tile, column);
      DrawHills(list, tile, column);
    }
  }
  bool Covers() const override { return true; }

 private:
  static int ColumnAt(const Rect& screen, float x) {
    return static_cast<int>(std::floor((x - screen.min.x) / screen.Width()));
  }

  static void DrawGradient(DrawList& list, const Rect& rect) {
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
    // One mesh of opaque colours as large as the view, which draws in one call without blending: a row of two
    // vertices for each stop, and two triangles between each row and the next.
    std::array<Vertex, 2 * std::size(kStops)> vertices;
    std::array<std::uint16_t, 6 * (std::size(kStops) - 1)> indices;
    for (std::size_t i = 0; i < std::size(kStops); ++i) {
      vertices[2 * i] = {rect.At({0, kStops[i].height}), {}, kStops[i].color};
      vertices[2 * i + 1] = {rect.At({1, kStops[i].height}), {}, kStops[i].color};
      if (i == 0) continue;
      const std::size_t low = 2 * i - 2;
      for (std::size_t corner = 0; const std::size_t offset : {0, 2, 3, 0, 3, 1})
        indices[6 * (i - 1) + corner++] = static_cast<std::uint16_t>(low + offset);
    }
    list.AddMesh({}, vertices, indices);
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

  Sprite star_ = Sprite::Find("sky/star"), mote_ = Sprite::Find("sky/mote"), hills_ = Sprite::Find("sky/hills");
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
  Spin(Icon(halo, "Rays", "fx/rays", size, tint.WithAlpha(0.55f)).GetNode(), 12);
  Icon(halo, "Glow", "fx/glow", size, tint.WithAlpha(0.75f)).additive = true;
  return halo;
}

}  // namespace Kestrel::Ui

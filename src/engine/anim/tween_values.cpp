// The tweens that move a value: straight to an end, along a path, or about where it is.
#include "engine/anim/tween_state.h"
#include "engine/core/static_state.h"
#include "engine/scene/node.h"

namespace Engine {
namespace {

// Takes back only as many of the four floats as T has; for a Vec2 the last two are dropped.
template <class T>
T Unpack(Vec4 parts) {
  if constexpr (std::is_same_v<T, float>)
    return parts.x;
  else if constexpr (std::is_same_v<T, Color>)
    return {parts.x, parts.y, parts.z, parts.w};
  else
    return T(parts);
}

// A value of any tweenable type, seen as four floats.
struct Property {
  template <class T>
  static Property Of(std::function<T()> read, std::function<void(T)> write) {
    return {[read = std::move(read)] { return Tweenable(read()).parts; },
            [write = std::move(write)](Vec4 parts) { write(Unpack<T>(parts)); }, sizeof(T) / sizeof(float)};
  }
  // Both functions keep a reference to the field, so it must outlive every call the tween makes.
  template <class T>
  static Property Of(T& field) {
    return {[&field] { return Tweenable(field).parts; }, [&field](Vec4 parts) { field = Unpack<T>(parts); },
            sizeof(T) / sizeof(float)};
  }

  std::function<Vec4()> read;
  std::function<void(Vec4)> write;
  // How many of the four floats mean something: 1 for a float, 2 for a Vec2. A lone number as the
  // end fills all four, so a distance taken over the unused ones would come out wrong.
  int components;
};

// The functions returned refer to the node itself, which is also the target of the tweens made
// with them.
Property PositionOf(Node& node, Space space) {
  if (space == Space::Local)
    return Property::Of<Vec2>([&node] { return node.LocalPosition(); }, [&node](Vec2 p) { node.SetLocalPosition(p); });
  if (space == Space::World)
    return Property::Of<Vec2>([&node] { return node.WorldPosition(); }, [&node](Vec2 p) { node.SetWorldPosition(p); });
  return Property::Of(node.position);
}

// Capture settles the start once, and from then on each moment is computed from it and not from
// the field's present value. Derived classes say in At what a given progress looks like.
class ValueTween : public TweenState {
 public:
  ValueTween(const Object& target, float seconds, Property property)
      : TweenState(target, seconds), property_(std::move(property)) {}

  // The start is remembered as well as written, so that Capture takes it even if something else
  // has changed the value in the meantime.
  void SetStart(Vec4 start) override { property_.write(*(givenStart_ = start)); }

 protected:
  void Capture() override { start_ = givenStart_ ? *givenStart_ : property_.read(); }
  void Show(double time) override { Write(At(Progress(time))); }
  void ShowStart() override { Write(start_); }
  virtual Vec4 At(float progress) const = 0;

  Property property_;
  Vec4 start_{};

 private:
  // Halves go to the even neighbour: 2.5 is written as 2, and 3.5 as 4. Only the written value is
  // rounded, so the steps in between lose no precision.
  void Write(Vec4 value) const { property_.write(snapping ? glm::roundEven(value) : value); }

  std::optional<Vec4> givenStart_;
};

class StraightTween final : public ValueTween {
 public:
  enum class Way { AsGiven, ShortestTurn };
  StraightTween(const Object& target, float seconds, Property property, Tweenable end, Way way = Way::AsGiven)
      : ValueTween(target, seconds, std::move(property)), givenEnd_(end.parts), way_(way) {}

 private:
  void Capture() override {
    ValueTween::Capture();
    // The end can be settled only here, where the start is known: from 100, a relative 20 ends at
    // 120.
    end_ = relative ? start_ + givenEnd_ : givenEnd_;
    // The start is shifted by whole turns and the end left alone, so that the node finishes on the
    // very number asked for. From 350 to 10 the difference is -340, its remainder 20, and the
    // start becomes -10.
    if (way_ == Way::ShortestTurn) start_.x = end_.x - std::remainder(end_.x - start_.x, 360.f);
  }
  float Distance() const override {
    Vec4 span{};
    for (int i = 0; i < property_.components; ++i) span[i] = end_[i] - start_[i];
    return glm::length(span);
  }
  // The end is returned as it is, since interpolation might miss it by a rounding error. Nothing
  // is clamped, so an ease that overshoots carries the value past the end.
  Vec4 At(float progress) const override { return progress == 1 ? end_ : LerpUnclamped(start_, end_, progress); }

  Vec4 givenEnd_, end_{};
  Way way_;
};

// Adds a function of progress to the start value. The offset is left out at both ends, so the
// value comes back exactly.
class OffsetTween final : public ValueTween {
 public:
  OffsetTween(const Object& target, float seconds, Property property, std::function<Vec4(float)> offset)
      : ValueTween(target, seconds, std::move(property)), offset_(std::move(offset)) {
    // The offset has a rhythm of its own, which another ease would stretch or squeeze.
    ease = Ease::Linear;
  }

 private:
  // Also keeps progress outside 0 to 1, as an overshooting ease gives, away from the offset
  // function; Shake's would index its stops with it.
  Vec4 At(float progress) const override { return progress > 0 && progress < 1 ? start_ + offset_(progress) : start_; }

  std::function<Vec4(float)> offset_;
};

// Gives `from` at t = 0 and `to` at t = 1. The slope at `from` is half of `to - before`, and at
// `to` half of `after - from`, so neighbouring pieces meet without a kink.
Vec2 CatmullRom(Vec2 before, Vec2 from, Vec2 to, Vec2 after, float t) {
  const Vec2 square = 2.f * before - 5.f * from + 4.f * to - after, cube = 3.f * (from - to) + after - before;
  return from + 0.5f * t * (to - before + t * (square + t * cube));
}

// Capture breaks the path into short straight pieces and notes how far along each sample lies. At
// then looks up by distance, so closely set points do not slow the movement.
class PathTween final : public ValueTween {
 public:
  PathTween(const Object& target, float seconds, Property property, std::vector<Vec2> points, PathType type)
      : ValueTween(target, seconds, std::move(property)), points_(std::move(points)), type_(type) {}

 private:
  struct Sample {
    Vec2 point;
    float distance;
  };

  void Capture() override {
    ValueTween::Capture();
    std::vector<Vec2> knots{start_};
    for (Vec2 point : points_) {
      // Each relative point counts from the start, not from the point before it: from (10, 10),
      // the points (5, 0) and (10, 0) become (15, 10) and (20, 10).
      if (relative) point += Vec2(start_);
      // Leaves out a point equal to the last knot, so that no piece has zero length. If none is
      // left, the path is its start alone and the node stays there.
      if (point != knots.back()) knots.push_back(point);
    }

    const int steps = type_ == PathType::Linear ? 1 : 16, last = static_cast<int>(knots.size()) - 1;
    samples_ = {{knots[0], 0}};
    for (int i = 0; i < last; ++i)
      for (int step = 1; step <= steps; ++step) {
        // The first and last knots have no neighbour on one side and stand in for it themselves.
        const Vec2 before = knots[std::max(i - 1, 0)], after = knots[std::min(i + 2, last)];
        // The last step takes the knot itself, free of rounding. A linear path has just this one
        // step, so it never reaches the curve.
        const Vec2 point =
            step == steps ? knots[i + 1] : CatmullRom(before, knots[i], knots[i + 1], after, 1.f * step / steps);
        // Distance() is the running total here, as it reads the last sample: knots at (0, 0), (3,
        // 4) and (3, 10) get 0, 5 and 11.
        samples_.push_back({point, Distance() + glm::distance(samples_.back().point, point)});
      }
  }
  // Needs Capture to have run, since there are no samples before it.
  float Distance() const override { return samples_.back().distance; }
  Vec4 At(float progress) const override {
    const float distance = Clamp01(progress) * Distance();
    // Finds the first sample beyond the distance; starting at the second keeps next[-1] valid.
    // With samples at 0, 5 and 11, progress 0.5 means 5.5, which lies a twelfth of the way from
    // the second to the third. The two distances always differ, so InverseLerp has no zero span.
    const auto next = std::partition_point(samples_.begin() + 1, samples_.end(),
                                           [&](const Sample& sample) { return sample.distance <= distance; });
    if (next == samples_.end()) return {samples_.back().point, 0, 0};
    return {Lerp(next[-1].point, next->point, InverseLerp(next[-1].distance, next->distance, distance)), 0, 0};
  }

  std::vector<Vec2> points_;
  PathType type_;
  std::vector<Sample> samples_;
};

// Shakes have their own noise, so that an effect never changes what a seeded game deals.
struct ShakeNoise : StaticState<ShakeNoise> {
  float Between(float low, float high) {
    // The unsigned arithmetic is meant to wrap around. The upper 24 bits fit a float exactly and
    // give a fraction from 0 to just below 1.
    state = state * 1664525 + 1013904223;
    return Lerp(low, high, static_cast<float>(state >> 8) / (1 << 24));
  }
  std::uint32_t state = 1;
};

// A whole number, so that a punch ends where its sine is zero. With fewer than 2 a shake would
// have no stop away from its centre; 1000 bounds the list of stops.
int Swings(int vibrato, float seconds) { return std::clamp(RoundToInt(vibrato * seconds), 2, 1000); }

template <class State, class... Args>
Tween Run(Args&&... args) {
  return TweenState::Run(std::make_shared<State>(std::forward<Args>(args)...));
}

}  // namespace

namespace Tweens {

template <class T>
Tween To(const Object& target, T& field, std::type_identity_t<T> end, float seconds) {
  return Run<StraightTween>(target, seconds, Property::Of(field), Tweenable(end));
}

template <class T>
Tween Value(const Object& target, T start, std::type_identity_t<T> end, float seconds,
            std::type_identity_t<std::function<void(T)>> write) {
  // Reading always gives the start that was passed in, as there is no field to ask.
  return Run<StraightTween>(target, seconds, Property::Of<T>([start] { return start; }, std::move(write)),
                            Tweenable(end));
}

template <class T>
Tween Punch(const Object& target, T& field, std::type_identity_t<T> punch, float seconds, PunchSettings settings) {
  const float swings = static_cast<float>(Swings(settings.vibrato, seconds));
  return Run<OffsetTween>(target, seconds, Property::Of(field), [=](float progress) {
    // The reach shrinks by one step a swing, just where the sine is zero, so nothing jumps. With 5
    // swings, progress 0.3 is 1.5 swings in: the wave is -1, the reach 0.8, and the offset -0.8 of
    // the punch at elasticity 1.
    const float wave = std::sin(progress * swings * kPi), reach = 1 - std::floor(progress * swings) / swings;
    return Tweenable(punch).parts * reach * (wave < 0 ? wave * Clamp01(settings.elasticity) : wave);
  });
}

// The header only declares these templates, so each type has to be instantiated here; one that is
// not listed fails to link.
#define TWEENABLE(T)                                                           \
  template Tween To<T>(const Object&, T&, T, float);                           \
  template Tween Value<T>(const Object&, T, T, float, std::function<void(T)>); \
  template Tween Punch<T>(const Object&, T&, T, float, PunchSettings)
TWEENABLE(float);
TWEENABLE(Vec2);
TWEENABLE(Vec3);
TWEENABLE(Color);
#undef TWEENABLE

Tween Shake(const Object& target, Vec2& field, float strength, float seconds, ShakeSettings settings) {
  ShakeNoise& noise = ShakeNoise::Get();
  const int jolts = Swings(settings.vibrato, seconds);
  const float leastTurn = settings.mode == ShakeRandomnessMode::Full ? -settings.randomness : 0;
  // The loop below leaves the first and last stops at zero, so the shake sets out from the field's
  // value and returns to it.
  std::vector<Vec2> stops(jolts + 1);
  float angle = noise.Between(0, 360);
  for (int i = 1; i < jolts; ++i) {
    // With a strength of 10 and 5 jolts, the fading stops lie 10, 8, 6 and 4 away.
    const float reach = settings.fadeOut ? strength * (1 - (i - 1.f) / jolts) : strength;
    stops[i] = reach * Vec2(std::cos(angle * kDegreesToRadians), std::sin(angle * kDegreesToRadians));
    // With a randomness of 90 the direction turns by 90 to 270 degrees in full mode, and by 180 to
    // 270 in harmonic mode.
    angle += 180 + noise.Between(leastTurn, settings.randomness);
  }
  return Run<OffsetTween>(target, seconds, Property::Of(field), [jolts, stops = std::move(stops)](float progress) {
    // The limit keeps stops[i + 1] within the list if the product rounds up to the number of
    // jolts.
    const int i = std::min(FloorToInt(progress * jolts), jolts - 1);
    return Vec4(Lerp(stops[i], stops[i + 1], Eased(Ease::InOutSine, progress * jolts - i)), 0, 0);
  });
}

Tween Move(Node& node, Vec2 end, float seconds, Space space) {
  return Run<StraightTween>(node, seconds, PositionOf(node, space), Tweenable(end));
}
// Binds x alone, so a MoveY can run on the same node with its own duration and ease.
Tween MoveX(Node& node, float end, float seconds) { return To(node, node.position.x, end, seconds); }
Tween MoveY(Node& node, float end, float seconds) { return To(node, node.position.y, end, seconds); }
Tween Path(Node& node, std::vector<Vec2> points, float seconds, PathType type, Space space) {
  return Run<PathTween>(node, seconds, PositionOf(node, space), std::move(points), type);
}
Tween Scale(Node& node, Vec2 end, float seconds) { return To(node, node.scale, end, seconds); }
Tween Scale(Node& node, float end, float seconds) { return Scale(node, Vec2(end), seconds); }
// Degrees are plain numbers here: from 350 to 10 the node turns back through 340.
Tween Rotate(Node& node, float end, float seconds) { return To(node, node.rotation, end, seconds); }
Tween RotateShortestWay(Node& node, float end, float seconds) {
  return Run<StraightTween>(node, seconds, Property::Of(node.rotation), Tweenable(end),
                            StraightTween::Way::ShortestTurn);
}
Tween Resize(Node& node, Vec2 end, float seconds) { return To(node, node.size, end, seconds); }

}  // namespace Tweens
}  // namespace Engine

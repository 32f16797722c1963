// Particle effects. A system is a graphic, so it is ordered, faded and masked like any other. It has its own random
// numbers: showing an effect or not never changes the game.
//
//   node.Add<ParticleSystem>(ParticleSettings{
//       .sprite = Sprite::Find("fx/sparkle"), .additive = true,
//       .bursts = {{.count = 24}},
//       .shape = {.kind = EmitterShape::Ring, .size = {120, 120}},
//       .lifetime = {0.4f, 0.8f}, .speed = {200, 600}, .outward = true, .size = {24, 48},
//       .drag = 3, .sizeOverLife = Curve::Linear(1, 0)}).Play();
#pragma once

#include "engine/anim/curve.h"
#include "engine/core/random.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace Engine {

// One value, or two between which each particle takes its own.
template <class T>
struct Between {
  constexpr Between(T value = {}) : min(value), max(value) {}
  constexpr Between(T min, T max) : min(min), max(max) {}
  bool operator==(const Between&) const = default;

  T min, max;
};

// Where particles begin, around the node's pivot.
struct EmitterShape {
  // Disc and Ring are the inside and the edge of an ellipse. FromMesh is anywhere on the mesh's triangles, or at one
  // of its vertices when it has none.
  enum Kind { Point, Box, Disc, Ring, FromMesh } kind = Point;
  Vec2 size{};
  std::shared_ptr<const Mesh> mesh;
  Vec2 position{};
  float rotation = 0;  // Turns the particles' directions too.
  Vec2 scale{1, 1};
};

struct Burst {
  float time = 0;
  int count = 0;
};

struct ParticleSettings {
  Sprite sprite;
  bool additive = false;

  float duration = 1;  // Of emission, or of one loop.
  bool looping = false;
  bool playOnEnable = false;
  bool worldSpace = false;  // Particles stay behind when the node moves, and take its scale as they begin.
  bool unscaledTime = false;
  int maxParticles = 500;

  std::vector<Burst> bursts;
  float rateOverTime = 0;      // A second.
  float rateOverDistance = 0;  // For each world unit that the node moves.
  EmitterShape shape;

  Between<float> lifetime = 1;
  Between<float> speed = 0;
  Between<float> direction{0, 360};  // 0 is to the right and 90 up.
  bool outward = false;              // Away from the shape's centre instead.
  Between<float> size = 32;          // The width; the height follows the sprite's shape.
  Between<float> rotation = 0;
  Between<float> spin = 0;  // Degrees a second.
  Between<Color> startColor;
  std::vector<Color> palette;  // When there is one, each particle is also tinted by one of these.

  Vec2 gravity{};
  float drag = 0;             // The rate at which speed decays: after 1 / drag seconds about a third is left.
  bool faceVelocity = false;  // Turns the sprite's right side the way the particle flies.
  // Factors over the share of its life that a particle has lived; 1 and white without keys.
  Curve sizeOverLife;
  Gradient colorOverLife;
  // A sprite that is a grid of frames, from its top-left, is run through this many times in a particle's life.
  Vec2i sheetTiles{1, 1};
  int sheetCycles = 1;
};

// The usual `colorOverLife`: full until that share of the life, then fading away.
Gradient FadeOutFrom(float share);

struct Particle {
  Vec2 position{}, velocity{};  // In the node's space or the world's.
  Vec2 startSize{};
  float rotation = 0, spin = 0;
  Color startColor;
  float age = 0, lifetime = 1;
};

class ParticleSystem : public Graphic {
 public:
  enum class Scope { WithChildren, Alone };

  explicit ParticleSystem(ParticleSettings settings = {});

  ParticleSettings settings;
  bool emissionEnabled = true;  // While false, time passes but neither bursts nor rates emit.
  float scale = 1;              // Of every length in the settings.
  bool drawsItself = true;      // False where another graphic shows the particles.
  std::vector<Particle> particles;

  // Begins emission anew, with the bursts at time 0 at once; live particles stay. A running loop just goes on.
  void Play(Scope scope = Scope::WithChildren);
  // Ends emission; live particles finish their lives.
  void Stop(Scope scope = Scope::WithChildren);
  // Stops and removes the particles, as disabling does.
  void Clear(Scope scope = Scope::WithChildren);
  // One more particle, which the caller may adjust, whether playing or not. Null at the maximum.
  Particle* Emit();

  // From Play until it is stopped or has run out.
  bool IsPlaying() const { return emitting_ || (playing_ && !particles.empty()); }
  // Nothing is left and nothing more will come.
  bool IsFinished(Scope scope = Scope::WithChildren) const;

  // A particle's present look, without the graphic's colour; the frame is in fractions of the sprite.
  Vec2 SizeOf(const Particle& particle) const;
  Color ColorOf(const Particle& particle) const;
  Rect FrameOf(const Particle& particle) const;

  void Draw(DrawList& list, const Rect& rect) override;

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void MoveParticles(float seconds);
  void RunEmission(float seconds);
  void FireBursts(const Affine& toWorld);
  Particle* EmitFrom(const Affine& toWorld);
  Vec2 PointInShape();
  template <class T>
  T Pick(const Between<T>& range);

  Random random_;
  bool playing_ = false, emitting_ = false;
  float time_ = 0, burstsFiredUntil_ = -1;
  float owed_ = 0;  // The fraction of a particle that the rates have not yet emitted.
  std::optional<Vec2> lastPosition_;
};

// An effect made of all the systems on its node and below it.
class UiParticle : public Component {
 public:
  // From the beginning, without the particles of an earlier play.
  void Play();
  void Clear();
  bool IsFinished() const;
  void SetScale(float scale);
};

}  // namespace Engine

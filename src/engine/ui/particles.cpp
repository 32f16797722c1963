/*
 * Emits, moves and draws particles, and controls whole effects made of several systems below a
 * node. Play resets the clock and fires the bursts due at once; after that LateUpdate moves the
 * living particles first and then runs emission, so new ones stay where they start until the next
 * frame. Rate, distance and bursts all end in EmitFrom, which rolls the starting values and keeps
 * to the particle limit. Calls that include children walk the tree and reach each system with
 * Scope::Alone, so that no system walks it again.
 */
#include "engine/ui/particles.h"

#include "engine/core/time.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace Engine {
namespace {

// The source starts from a fixed seed, so systems constructed in the same order get the same
// seeds.
struct EffectSeeds : StaticState<EffectSeeds> {
  Random source{1};
};

// Whether the test holds for a system on the node or below it. It allocates nothing, since effects are polled.
bool AnySystem(const Node& node, const auto& test) {
  for (const auto& component : node.Components())
    if (auto* system = dynamic_cast<ParticleSystem*>(component.get()); system && test(*system)) return true;
  return std::ranges::any_of(node.Children(), [&](const auto& child) { return AnySystem(*child, test); });
}

void ForEachSystem(const Node& node, const auto& action) {
  // The comma drops the action's result and yields false, so the search does not stop early and
  // visits every system.
  AnySystem(node, [&](ParticleSystem& system) { return action(system), false; });
}

// A system that is switched off would keep its particles for ever, so it is left out.
void PlayAll(const Node& node) {
  ForEachSystem(node, [&](ParticleSystem& system) {
    // Compared with the root's state instead of asking for active nodes only, so an effect can
    // also be played while its root is inactive.
    if (system.IsEnabled() && system.GetNode().IsActive() == node.IsActive()) system.Play(ParticleSystem::Scope::Alone);
  });
}

void StopAll(const Node& node) {
  ForEachSystem(node, [](ParticleSystem& system) { system.Stop(ParticleSystem::Scope::Alone); });
}

void ClearAll(const Node& node) {
  ForEachSystem(node, [](ParticleSystem& system) { system.Clear(ParticleSystem::Scope::Alone); });
}

bool AllFinished(const Node& node) {
  return !AnySystem(node, [](ParticleSystem& system) { return !system.IsFinished(ParticleSystem::Scope::Alone); });
}

Vec2 Heading(float degrees) { return {std::cos(degrees * kDegreesToRadians), std::sin(degrees * kDegreesToRadians)}; }
float AngleOf(Vec2 v) { return std::atan2(v.y, v.x) / kDegreesToRadians; }
float LifeShare(const Particle& particle) { return InverseLerp(0, particle.lifetime, particle.age); }

Vec2 PointOnMesh(const Mesh& mesh, Random& random) {
  if (mesh.triangles.size() < 3) return mesh.vertices.empty() ? Vec2{} : random.Pick(mesh.vertices);
  // Picked by index and not weighted by area, so small triangles are covered more densely than
  // large ones.
  const int first = 3 * random.Next(mesh.triangles.size() / 3);
  const auto corner = [&](int i) { return mesh.vertices.at(mesh.triangles[first + i]); };
  Vec2 along{random.Value(), random.Value()};
  // Folds the half of the unit square beyond the diagonal back into the triangle: (0.8, 0.6)
  // becomes (0.2, 0.4).
  if (along.x + along.y > 1) along = 1.f - along;
  return corner(0) + (corner(1) - corner(0)) * along.x + (corner(2) - corner(0)) * along.y;
}

}  // namespace

Gradient FadeOutFrom(float share) { return {{{share, kWhite}, {1, kWhite.WithAlpha(0)}}}; }

ParticleSystem::ParticleSystem(ParticleSettings settings)
    : settings(std::move(settings)), random_(EffectSeeds::Get().source.NextBits()) {}

void ParticleSystem::Play(Scope scope) {
  if (scope == Scope::WithChildren) return PlayAll(GetNode());
  // A loop that is still emitting goes on undisturbed, while a one-shot starts over and keeps its
  // living particles.
  if (emitting_ && settings.looping) return;
  playing_ = emitting_ = true;
  time_ = owed_ = 0;
  // Below 0, so that a burst at time 0 counts as not yet fired.
  burstsFiredUntil_ = -1;
  lastPosition_.reset();
  FireBursts(GetNode().ToWorld());
}

void ParticleSystem::Stop(Scope scope) {
  if (scope == Scope::WithChildren) return StopAll(GetNode());
  // Living particles are left to age and move until their lifetimes end; only Clear removes them
  // at once.
  playing_ = emitting_ = false;
}

void ParticleSystem::Clear(Scope scope) {
  if (scope == Scope::WithChildren) return ClearAll(GetNode());
  Stop(scope);
  particles.clear();
}

bool ParticleSystem::IsFinished(Scope scope) const {
  return scope == Scope::WithChildren ? AllFinished(GetNode()) : !emitting_ && particles.empty();
}

// Null when the limit is reached. The result points into `particles`, so use it before that list
// changes again.
Particle* ParticleSystem::Emit() { return EmitFrom(GetNode().ToWorld()); }

Vec2 ParticleSystem::SizeOf(const Particle& particle) const {
  if (settings.sizeOverLife.keys.empty()) return particle.startSize;
  return particle.startSize * settings.sizeOverLife.Evaluate(LifeShare(particle));
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
  return particle.startColor * settings.colorOverLife.Evaluate(LifeShare(particle));
}

Rect ParticleSystem::FrameOf(const Particle& particle) const {
  const Vec2i tiles = settings.sheetTiles;
  if (tiles.x < 1 || tiles.x * tiles.y <= 1) return kUnitRect;
  const int count = tiles.x * tiles.y;
  // With 4 by 2 tiles and one cycle, half of the life gives frame 4, the first of the second row.
  // Frames count rows from the top but the rectangle from the bottom, so its row is 2 - 1 - 1 = 0.
  const int frame = FloorToInt(LifeShare(particle) * (count * settings.sheetCycles)) % count;
  const Vec2 tile(frame % tiles.x, tiles.y - 1 - frame / tiles.x);
  return {tile / Vec2(tiles), (tile + 1.f) / Vec2(tiles)};
}

void ParticleSystem::Draw(DrawList& list, const Rect&) {
  if (!drawsItself || particles.empty()) return;
  if (settings.additive) list.blend = Blend::Additive;
  // World-space particles already hold world positions, so applying the node's transform would
  // count it twice.
  const Affine own = list.transform, space = settings.worldSpace ? Affine{} : own;
  for (const Particle& particle : particles) {
    list.transform = space * Affine::From(particle.position, particle.rotation, SizeOf(particle));
    list.AddQuad(settings.sprite, {{-0.5f, -0.5f}, {0.5f, 0.5f}}, ColorOf(particle) * color, FrameOf(particle));
  }
  list.transform = own;
}

void ParticleSystem::OnEnable() {
  if (settings.playOnEnable && !emitting_) Play(Scope::Alone);
}

void ParticleSystem::LateUpdate() {
  if (IsFinished(Scope::Alone)) return;
  const float seconds = settings.unscaledTime ? Time::Get().unscaledDelta : Time::Get().delta;
  MoveParticles(seconds);
  if (emitting_) RunEmission(seconds);
}

void ParticleSystem::OnDisable() { Clear(Scope::Alone); }

void ParticleSystem::MoveParticles(float seconds) {
  // World-space particles took on the node's scale when emitted, so gravity needs it here; for the
  // others the transform in Draw supplies it.
  const float lengths = scale * (settings.worldSpace ? std::abs(GetNode().WorldScale().y) : 1);
  const Vec2 pull = settings.gravity * (lengths * seconds);
  // Exponential, so that the drag does not depend on the frame rate: two half steps keep the same
  // share of the velocity as one whole step.
  const float kept = std::exp(-settings.drag * seconds);
  for (Particle& particle : particles) {
    particle.age += seconds;
    particle.velocity = (particle.velocity + pull) * kept;
    particle.position += particle.velocity * seconds;
    particle.rotation =
        settings.faceVelocity ? AngleOf(particle.velocity) : particle.rotation + particle.spin * seconds;
  }
  std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSystem::RunEmission(float seconds) {
  Affine toWorld = GetNode().ToWorld();
  const Vec2 here = toWorld.origin, before = lastPosition_.value_or(here);
  // A move made with emission off is a jump, and leaves no trail when it is switched on again.
  lastPosition_ = emissionEnabled ? std::optional(here) : std::nullopt;
  if (emissionEnabled) {
    // A one-shot emits only for what is left of its duration, even if the frame is longer.
    const float emittingFor = settings.looping ? seconds : std::min(seconds, settings.duration - time_);
    owed_ += settings.rateOverTime * emittingFor + settings.rateOverDistance * glm::distance(before, here);
    // The fraction is carried over: 10 a second at 0.25 a frame owes 2.5, emits 2 and keeps 0.5,
    // so the next frame emits 3.
    const int count = FloorToInt(owed_);
    owed_ -= count;
    // Spread along the way, so that a fast emitter leaves a line and not clumps.
    for (int i = 1; i <= count; ++i) {
      toWorld.origin = Lerp(before, here, static_cast<float>(i) / count);
      if (!EmitFrom(toWorld)) break;
    }
  }

  time_ += seconds;
  // Fires before the clock wraps, so that bursts near the end of a loop are not lost. The call
  // after the wrap fires those at the start of the next: with a duration of 2, time 2.1 becomes
  // 0.1 and a burst at 0 is due again.
  FireBursts(toWorld);
  if (time_ < settings.duration) return;
  // A duration of 0 cannot loop, as the fmod below would give NaN.
  emitting_ = settings.looping && settings.duration > 0;
  if (!emitting_) return;
  time_ = std::fmod(time_, settings.duration);
  burstsFiredUntil_ = -1;
  FireBursts(toWorld);
}

void ParticleSystem::FireBursts(const Affine& toWorld) {
  for (const Burst& burst : settings.bursts) {
    if (!emissionEnabled || burst.time <= burstsFiredUntil_ || burst.time > time_) continue;
    for (int left = burst.count; left > 0 && EmitFrom(toWorld);) --left;
  }
  // Set even with emission off, so bursts that fall due meanwhile are skipped and not made up for
  // later.
  burstsFiredUntil_ = time_;
}

// One roll serves all parts of a value, so a picked colour lies on the straight line between the
// two ends.
template <class T>
T ParticleSystem::Pick(const Between<T>& range) {
  return Lerp(range.min, range.max, random_.Value());
}

// Points are centred on the origin. `size` is the full extent, so disc and ring halve it to a
// radius, and unequal sides make an ellipse.
Vec2 ParticleSystem::PointInShape() {
  const EmitterShape& shape = settings.shape;
  switch (shape.kind) {
    case EmitterShape::Point: break;
    case EmitterShape::Box: return shape.size * (Vec2{random_.Value(), random_.Value()} - 0.5f);
    case EmitterShape::Disc: return shape.size * 0.5f * random_.InsideUnitCircle();
    case EmitterShape::Ring: return shape.size * 0.5f * Heading(360 * random_.Value());
    case EmitterShape::FromMesh: return shape.mesh ? PointOnMesh(*shape.mesh, random_) : Vec2{};
  }
  return {};
}

Particle* ParticleSystem::EmitFrom(const Affine& toWorld) {
  if (std::ssize(particles) >= settings.maxParticles) return nullptr;
  const EmitterShape& shape = settings.shape;
  // The shape's position is added only later, so that `outward` points away from the shape's own
  // centre. A particle exactly there has no such direction and takes one from the range.
  const Vec2 offset = Affine::From({}, shape.rotation, shape.scale) * PointInShape();
  const float direction =
      settings.outward && offset != Vec2{} ? AngleOf(offset) : Pick(settings.direction) + shape.rotation;
  // One frame's size gives the particle its proportions: a sheet of 400 by 200 with 4 by 1 tiles
  // has frames of 100 by 200, so particles are twice as high as wide. Without a width they are
  // square.
  const Vec2 frame = settings.sprite.size / Vec2(glm::max(settings.sheetTiles, 1));

  // The picks run in the order of the fields, so reordering them changes which random number each
  // gets.
  Particle particle{.position = (shape.position + offset) * scale,
                    .velocity = Heading(direction) * (Pick(settings.speed) * scale),
                    .startSize = Vec2(1, frame.x > 0 ? frame.y / frame.x : 1) * (Pick(settings.size) * scale),
                    .rotation = settings.faceVelocity ? direction : Pick(settings.rotation),
                    .spin = Pick(settings.spin),
                    .startColor = Pick(settings.startColor),
                    .lifetime = Pick(settings.lifetime)};
  if (!settings.palette.empty()) particle.startColor = particle.startColor * random_.Pick(settings.palette);
  // Bakes in what the node's transform would do in Draw, so the particle does not follow when the
  // node moves later.
  if (settings.worldSpace) {
    particle.position = toWorld * particle.position;
    particle.velocity = toWorld.Direction(particle.velocity);
    particle.startSize *= glm::length(toWorld.y);
    particle.rotation += AngleOf(toWorld.x);
  }
  return &particles.emplace_back(particle);
}

void UiParticle::Play() {
  // Needed first, since a loop that is still emitting would ignore Play.
  Clear();
  PlayAll(GetNode());
}

void UiParticle::Clear() { ClearAll(GetNode()); }

bool UiParticle::IsFinished() const { return AllFinished(GetNode()); }

// Living particles keep the size and speed they were given; for them only the pull of gravity
// changes.
void UiParticle::SetScale(float scale) {
  ForEachSystem(GetNode(), [&](ParticleSystem& system) { system.scale = scale; });
}

}  // namespace Engine

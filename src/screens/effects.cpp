/*
 * Builds the nodes, particle settings and pools behind the game's effects, and hands them to the
 * controllers that play them. The small builders that take a parent and return a new node serve as
 * templates: a pool or a controller keeps the function and calls it for each copy.
 * BuildBoardEffects wires the board's controllers to these pools and to one shared palette, and a
 * cleared line reaches both its pooled glow and the shatter through the LineCleared event.
 * Fireworks and hopping letters start instead from their node being shown.
 */
#include "screens/effects.h"

#include "gameplay/classic/grid.h"
#include "gameplay/core/game_events.h"
#include "gameplay/presentation/fireworks.h"
#include "gameplay/presentation/impact_effects.h"
#include "gameplay/presentation/line_effects.h"
#include "gameplay/presentation/material_effects.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/presentation/text_animator.h"
#include "gameplay/presentation/ui_manager.h"
#include "screens/board_view.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"

namespace Kestrel {
namespace {

// Two shapes of five blocks in quick succession clear at most this many lines.
constexpr int kMostLines = 12;

ParticleSystem& AddParticles(Node& parent, std::string name, ParticleSettings settings) {
  return parent.AddChild(std::move(name)).Add<ParticleSystem>(std::move(settings));
}

// The pool's own node is the container, so items are placed in that node's space. Each item
// carries a PoolItemCtrl with the given time, which has to outlast the item's longest particle or
// the effect is cut short.
PoolCtrl& AddPool(Node& parent, std::string name, int least, int most, float itemSeconds, Template item) {
  auto& pool = parent.AddChild(std::move(name)).Add<PoolCtrl>();
  pool.PoolContainer = pool.GetNode();
  pool.minPooledObjects = least;
  pool.maxPooledObjects = most;
  // The time and the template are captured by value, since the pool keeps this function after
  // AddPool has returned.
  pool.poolItemTemplate = [itemSeconds, item = std::move(item)](Node& container) -> Node& {
    Node& node = item(container);
    node.Add<PoolItemCtrl>().DisableAfter = itemSeconds;
    return node;
  };
  return pool;
}

// Twinkles: each grows and shrinks away.
ParticleSettings Sparkles(int count, Between<float> speed, Between<float> size) {
  // A count of 0 gives the same look with no burst; the trails and the outline use that and emit
  // by distance or by time instead.
  return {.sprite = Sprite::Find("fx/sparkle"),
          .additive = true,
          .worldSpace = true,
          .unscaledTime = true,
          .bursts = {{.count = count}},
          .lifetime = {0.35f, 0.65f},
          .speed = speed,
          .size = size,
          .drag = 4,
          .sizeOverLife = Curve::Through({{0, 0.3f}, {0.2f, 1}, {1, 0}})};
}

// One soft light that swells and fades.
ParticleSettings Flash(std::string_view sprite, float size, float seconds) {
  // The size curve scales the given size: a ring of 150 that lasts 0.35 seconds starts at 30,
  // reaches 120 after about 0.12 seconds and ends at 150.
  return {.sprite = Sprite::Find(sprite),
          .additive = true,
          .bursts = {{.count = 1}},
          .lifetime = seconds,
          .size = size,
          .sizeOverLife = Curve::Through({{0, 0.2f}, {0.35f, 0.8f}, {1, 1}}),
          .colorOverLife = FadeOutFrom(0.15f)};
}

Node& BuildLineClear(Node& parent) {
  Node& node = parent.AddChild("LineClear");
  auto& item = node.Add<PooledLineClearEffectItemData>();
  item.uiParticle = node.Add<UiParticle>();
  item.glowImage = node.AddChild("Glow").Place({}, {1140, 220}).Add<Image>("board/line_glow", kClear);
  item.glowImage->additive = true;

  // With no burst, the trail depends on movement: one twinkle for every 26 units its head travels,
  // so a head that stands still leaves none.
  ParticleSettings trail = Sparkles(0, {20, 260}, {36, 84});
  trail.duration = 0.4f;
  trail.rateOverDistance = 1 / 26.f;
  trail.shape = {.kind = EmitterShape::Box, .size = {40, 110}};
  ParticleSettings head = Flash("fx/glow", 380, 0.4f);
  head.unscaledTime = true;
  // Replaces the swell that Flash sets, so that the light is largest at once and shrinks to half
  // while its head runs.
  head.sizeOverLife = Curve::Linear(1, 0.5f);
  // Going through pointers to the two handles fills both sides of the item with the same head.
  // Only the trails are listed for tinting; the lights keep their own colour.
  for (Handle<Node>* side : {&item.leftRectTransform, &item.rightRectTransform}) {
    *side = node.AddChild("Head");
    item.particleSystemsToTint.emplace_back(AddParticles(**side, "Trail", trail));
    AddParticles(**side, "Light", head);
  }
  return node;
}

Node& BuildPreviewOutline(Node& parent) {
  Node& node = parent.AddChild("Outline");
  auto& outline = node.Add<LineClearPreviewOutlineViewCtrl>();
  // The negative inset makes the glow reach 32 units beyond the outline's node on every side.
  Node& glow = node.AddChild("Glow").Stretch(Vec2(-32));
  outline.image = glow.Add<Image>("board/preview_glow");
  outline.image->additive = true;
  Ui::FadeIn(node, 0, 0.08f);

  ParticleSettings sparkles = Sparkles(0, {10, 60}, {30, 66});
  // An outline has no set end, so its sparkles loop and start by themselves whenever the pool
  // shows it. At 16 a second, each living about half a second, some eight are alive at a time.
  sparkles.looping = sparkles.playOnEnable = true;
  sparkles.rateOverTime = 16;
  sparkles.shape.kind = EmitterShape::FromMesh;
  sparkles.palette = {Color{1.6f, 1.6f, 1.6f}};
  outline.meshParticleSystem = AddParticles(node, "Sparkles", sparkles);
  return node;
}

// Either engine empties a line at once. Here its blocks linger for a moment, and shrink and shatter from the middle
// out, in the colour of the line's clear.
class BlockShatter : public Component {
 public:
  // Shatter reads the line container through this handle, so it must be set before the first line
  // clears.
  Handle<LineClearEffectCtrl> clear;

  // From the centre of the line's first cell to that of its last, in the container of the line's effect.
  void Shatter(Vec2 first, Vec2 last, ShapeColor colour) {
    constexpr int kShardsPerBlock = 3;
    if (!IsActiveAndEnabled()) return;
    // The colour is used below as an index into blocks_, which has systems for the standard
    // colours only, so any other value is shown as Gold.
    if (!BlockTypes::IsStandardCell(static_cast<int>(colour))) colour = ShapeColor::Gold;
    // One shard system serves every line, so its colour is set anew on each call, before the
    // shards are emitted.
    shards_->settings.startColor = BlockPalette()->GetTintColor(colour);
    const Node& container = *clear->lineClearContainer;
    for (int index = 0; index < kBoardSize; ++index) {
      // Dividing by one less than the board's size puts index 0 on the first cell and the last
      // index exactly on the last cell. The cast matters: whole-number division would give 0 for
      // every cell but the last.
      const Vec2 cell = glm::mix(first, last, float(index) / (kBoardSize - 1));
      // The ends of the line are in the container's space and the particles in this node's, so
      // each cell goes through world space.
      const Vec2 place = GetNode().WorldToLocal(container.ToWorld() * cell);
      if (Particle* block = blocks_[static_cast<int>(colour)]->Emit()) {
        block->position = place;
        // The index 3.5 is the middle of 0 to 7, so the blocks at 3 and 4 last 0.165 seconds and
        // those at 0 and 7 last 0.315, which makes the line vanish from the middle outwards.
        block->lifetime = 0.14f + 0.05f * std::abs(index - 3.5f);
      }
      // A block is set exactly on its cell, but a shard adds the cell to the position it was
      // emitted with, which keeps its random offset within the box.
      for (int count = 0; count < kShardsPerBlock; ++count)
        if (Particle* shard = shards_->Emit()) shard->position += place;
    }
  }

 private:
  void OnCreate() override {
    for (const Sprite& block : std::span(BlockImages()->sprites).first(BlockTypes::StandardIdxMax + 1))
      blocks_.emplace_back(AddParticles(GetNode(), "Blocks",
                                        {.sprite = block,
                                         .unscaledTime = true,
                                         .size = kCellSize,
                                         .sizeOverLife = Curve::Through({{0, 1}, {0.45f, 1.08f}, {1, 0}})}));
    // A shard thrown straight up at 900 peaks after about 0.35 seconds, some 156 units up. Even
    // the shortest life of 0.5 seconds therefore shows it falling.
    shards_ = AddParticles(GetNode(), "Shards",
                           {.sprite = Sprite::Find("fx/cube"),
                            .unscaledTime = true,
                            .shape = {.kind = EmitterShape::Box, .size = Vec2(kCellSize * 0.6f)},
                            .lifetime = {0.5f, 0.9f},
                            .speed = {250, 900},
                            .direction = {20, 160},
                            .size = {22, 46},
                            .rotation = {0, 360},
                            .spin = {-420, 420},
                            .gravity = {0, -2600},
                            .sizeOverLife = Curve::Through({{0, 0}, {0.15f, 1}, {0.7f, 0.9f}, {1, 0}})});
  }

  // Indexed by the ShapeColor value, so the systems must be added in the order of the block
  // sprites.
  ParticleSystems blocks_;
  Handle<ParticleSystem> shards_;
};

void BuildLineEffects(Node& board) {
  auto& preview = board.Add<LineClearPreviewEffectCtrl>();
  preview.gameGrid = board;
  preview.colorLut = BlockPalette();
  // An outline stays for as long as the player hesitates.
  preview.previewOutlinePool = AddPool(board, "Outlines", 2, kMostLines, 24 * 3600, BuildPreviewOutline);

  auto& shatter = board.AddChild("Shatter").Add<BlockShatter>();

  auto& clear = board.Add<LineClearEffectCtrl>();
  // Set before subscribing, so that no event can reach Shatter without it.
  shatter.clear = clear;
  clear.LineCleared.Subscribe(shatter, &BlockShatter::Shatter);
  clear.lineClearPool = AddPool(board, "LineClears", 2, 2 * kMostLines, 1.2f, BuildLineClear);
  // The event's positions are converted from this same node, so the glow and the shatter agree on
  // where a line lies.
  clear.lineClearContainer = clear.lineClearPool->PoolContainer;
  clear.colorLut = BlockPalette();
  // A twinkle born at the end of the 0.36 second run lives at most 0.65 seconds more, about 1.01
  // in all, within the pool item's 1.2. A longer trail needs a longer item time, and also more
  // than the 0.4 seconds of the trail's own duration.
  clear.trailDuration = 0.36f;
  clear.glowScaleDuration = 0.16f;
  clear.glowAdditiveFadeDuration = 0.05f;
  clear.glowFadeDuration = 0.34f;
  clear.trailEase = clear.glowScaleEase = Ease::OutCubic;
}

// Works for any effect controller with these three fields. The twinkles start on a mesh and fly
// outwards from it.
template <class Effect>
void BuildShapeEffect(Node& parent, std::string name) {
  ParticleSettings burst = Sparkles(14, {120, 520}, {60, 130});
  burst.shape.kind = EmitterShape::FromMesh;
  burst.outward = true;
  auto& effect = parent.AddChild(std::move(name)).Add<Effect>();
  effect.rectTransform = effect.GetNode();
  effect.particleEffect = AddParticles(effect.GetNode(), "Burst", burst);
  effect.colorLut = BlockPalette();
}

// The sparkles live up to 0.65 seconds and the ring 0.35, so both end within the 0.7 seconds that
// the tap pool allows.
Node& BuildTap(Node& parent) {
  Node& node = parent.AddChild("Tap");
  node.Add<UiParticle>();
  AddParticles(node, "Ring", Flash("fx/ring", 150, 0.35f)).color = kWhite.WithAlpha(0.45f);
  AddParticles(node, "Sparkles", Sparkles(5, {180, 380}, {24, 44}));
  return node;
}

Node& BuildFireworkBurst(Node& parent) {
  Node& node = parent.AddChild("Burst");
  auto& burst = node.Add<FireworksExplosionCtrl>();
  ParticleSettings motes = Sparkles(44, {500, 950}, {34, 70});
  motes.lifetime = {0.8f, 1.3f};
  motes.gravity = {0, -420};
  burst.uiParticle = node.Add<UiParticle>();
  burst.singleColorSystems = {AddParticles(node, "Glow", Flash("fx/glow", 520, 0.5f))};
  // The motes serve as the lifetime check because they outlast the glow: 0.8 to 1.3 seconds
  // against 0.5.
  burst.lifetimeCheck = AddParticles(node, "Motes", motes);
  burst.minMaxColorSystems = {burst.lifetimeCheck};
  return node;
}

// Plays the effect on its node each time that is shown.
template <class Effect>
class PlayOnShow : public Component {
  // The effect must already be on the same node, as the result of the lookup is used without a
  // check.
  void OnEnable() override { GetNode().template Get<Effect>()->Play(); }
};

Node& BuildRocket(Node& parent) {
  Node& node = parent.AddChild("Rocket");
  auto& rocket = node.Add<FireworksEffectCtrl>();
  ParticleSettings trail = Sparkles(0, {0, 40}, {20, 36});
  trail.looping = true;
  trail.rateOverDistance = 1 / 30.f;
  trail.startColor = Theme::kAccent;
  rocket.uiParticle = node.Add<UiParticle>();
  rocket.trailSystem = AddParticles(node, "Trail", trail);
  // The rocket holds the function that builds a burst, not a burst, so nothing of the explosion
  // exists until it is called.
  rocket.fireworksExplosionTemplate = BuildFireworkBurst;
  Ui::Icon(node, "Head", "fx/glow", 90).additive = true;
  return node;
}

}  // namespace

// The table is built once and shared, so every controller given it tints from the same entries.
std::shared_ptr<const ColorPaletteLut> BlockPalette() {
  struct Palette {
    Palette() {
      // An entry's position becomes its ShapeColor value, the first being 0, so the order here
      // must follow the enumeration. Each string must parse, as the result is dereferenced
      // directly.
      for (const char* face :
           {"#FFFFFF", "#3D9BFF", "#3ECF7A", "#9B6BFF", "#FFD23F", "#FF8F3D", "#FF6FB5", "#F5484F", "#E9B44C"})
        table->paletteEntries.push_back(
            {static_cast<ShapeColor>(table->paletteEntries.size()), *Color::Parse(face), face});
    }
    // Initialised before the constructor's body runs, although it is declared below it, so the
    // loop has a table to fill.
    std::shared_ptr<ColorPaletteLut> table = std::make_shared<ColorPaletteLut>();
  };
  return Static<Palette>().table;
}

void BuildBoardEffects(Node& screen, const BoardView& view) {
  auto& manager = screen.Add<UiManager>();
  manager.GridBackgroundRectTransform = view.board;
  manager.GridCtrl = view.grid;

  BuildLineEffects(view.board);
  BuildShapeEffect<ShapeDroppedEffectCtrl>(view.board, "ShapeDropped");
  view.board.Add<ScreenShakeListenerCtrl>();
  screen.Add<ScreenShakeBroadcastCtrl>().screenShakeData = {
      .duration = 0.3f, .strengthMin = 7, .vibratoMin = 24, .vibratoMax = 34};
  screen.Add<HitStopCtrl>();

  // Bursts of spawned shapes and taps sit on a canvas of their own, whereas line and drop effects
  // are children of the board and move with it.
  Node& overlay = Palefern::AddCanvas(screen, "Effects", Palefern::CanvasLayer::GameVfx);
  BuildShapeEffect<ShapeSpawnedEffectCtrl>(overlay, "ShapeSpawned");
  overlay.Add<ScreenTapFeedbackCtrl>().poolCtrl = AddPool(overlay, "Taps", 1, 4, 0.7f, BuildTap);
}

FireworksSequenceCtrl& BuildFireworks(Node& screen) {
  Node& sky = screen.AddChild("Fireworks").Stretch();
  auto& fireworks = sky.Add<FireworksSequenceCtrl>();
  sky.Add<PlayOnShow<FireworksSequenceCtrl>>();
  fireworks.container = sky;
  fireworks.fireworksTemplate = BuildRocket;
  using enum ShapeColor;
  // The first entry spells out the pair so that the bare braces after it can convert to the same
  // type. A rocket starts at 1.3 times its target's x: the one for -340 leaves from -442 and leans
  // inwards, while the one for 0 rises straight.
  for (const auto& [target, colour] : {std::pair(Vec2(-340, 620), Indigo),
                                       {{350, 700}, Blue},
                                       {{-300, 330}, Green},
                                       {{330, 380}, Orange},
                                       {{0, 800}, Yellow}}) {
    const Color tint = BlockPalette()->GetTintColor(colour);
    fireworks.fireworksSequence.push_back(
        {.startRect = sky.AddChild("Launch").Place(Anchor::Bottom, {target.x * 1.3f, 0}, {}),
         .endRect = sky.AddChild("Target").Place(target, {}),
         .delayTime = 0.32f,
         .fireworksEffectData = {2200, {target.x * 0.2f, 0}, Ease::OutQuad, tint, tint, Lerp(tint, kWhite, 0.6f)}});
  }
  return fireworks;
}

// The sprite, blending, start colour and size curve are overwritten here, so a caller's values for
// those four are lost.
ParticleSystem& AddSparkles(Node& parent, std::string name, ParticleSettings settings) {
  settings.sprite = Sprite::Find("fx/sparkle");
  settings.additive = true;
  settings.startColor = {Theme::kAccent, kWhite};
  settings.sizeOverLife = Curve::Linear(1, 0);
  return parent.AddChild(std::move(name)).Add<ParticleSystem>(settings);
}

// The pool's minimum is 10, so the given maximum should not be lower. Each burst's six twinkles
// are gone within 0.6 seconds, before its item's one second is up.
PoolCtrl& AddRevealBursts(Node& parent, int most) {
  return AddPool(parent, "Bursts", 10, most, 1, [](Node& container) -> Node& {
    Node& burst = container.AddChild("Burst");
    auto& sparkles = burst.Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                                .additive = true,
                                                                .duration = 0.4f,
                                                                .bursts = {{.count = 6}},
                                                                .lifetime = {0.3f, 0.6f},
                                                                .speed = {60, 220},
                                                                .size = {22, 48},
                                                                .sizeOverLife = Curve::Linear(1, 0)});
    auto& vfx = burst.Add<LobbyJourneyRevealPoolItemVfxCtrl>();
    vfx.uiParticle = burst.Add<UiParticle>();
    vfx.particlesToColorize = {sparkles};
    return burst;
  });
}

TextAnimatorCtrl& AddLetterHop(Text& text, std::string term) {
  auto& animator = text.GetNode().Add<TextAnimatorCtrl>();
  animator.tmpText = text;
  animator.textString = std::move(term);
  animator.animationDuration = 0.55f;
  animator.perCharacterDuration = 0.45f;
  animator.animateHeight = animator.animateColour = true;
  // A letter starts below its line, overshoots to 0.18 above it halfway through, and settles at 0.
  animator.heightCurve = {{{0, -0.3f, 0, 2.5f}, {0.5f, 0.18f}, {1, 0}}};
  // The text's colour is copied now, so it must be set before this call; a later change does not
  // reach the gradient.
  animator.gradient = {{{0, text.color.WithAlpha(0)}, {0.3f, text.color}}};
  text.GetNode().Add<PlayOnShow<TextAnimatorCtrl>>();
  return animator;
}

}  // namespace Kestrel

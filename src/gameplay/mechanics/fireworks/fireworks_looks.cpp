/*
 * Builds the pictures, flying rockets and sounds of fireworks, and links them to FireworksEvents.
 * FireworksViews serves the classic board: WatchFireworks turns each collected event into a queued
 * indicator that draws on the spawner's pool. FireworkTileViews serves the layered engine, which
 * asks for a flight directly. In both, the item's OnComplete reports the end of the flight to
 * FireworksState.
 */
#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/fireworks/fireworks.h"
#include "gameplay/mechanics/fireworks/fireworks_views.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"

namespace Kestrel {
namespace {

// A crate of fireworks: it stays on its cell, and jolts as each firework leaves it.
Node& BuildCrate(Node& parent) {
  Node& node = parent.AddChild("FireworksCrate").Place({}, Vec2(kCellSize));
  auto& crate = node.Add<FireworksCrateCtrl>();
  crate.crateImage = node.Add<Image>("fireworks/crate");
  crate.onFireworkReleased.Subscribe(node, [&node] {
    // A release during an earlier jolt would take the distorted scale as its base, so the old
    // tween is stopped and the scale reset first.
    Tweens::Kill(node);
    node.scale = Vec2(1);
    Tweens::Punch(node, node.scale, Vec2(0.18f, -0.12f), 0.3f);
  });
  return node;
}

// The layered engine's crate: the same picture, on its cell.
void DressTile(Node& tile, MechanicBlockTypes) { tile.AddChild("Crate").Stretch().Add<Image>("fireworks/crate"); }

Node& BuildItem(Node& parent) {
  return BuildIconItem<FireworksHudItemViewCtrl>(parent, "FireworksItem", "fireworks/crate");
}

}  // namespace

Node& BuildFlyingFirework(Node& parent) {
  Node& node = parent.AddChild("FlyingFirework").Place({}, {56, 112});
  node.Add<PoolItemCtrl>().DisableAfter = 5;  // Longer than its flight, which it would cut short.
  auto& firework = node.Add<FireworksProgressIndicatorCtrl>();
  firework.trailEffect = AddTrail(node, Theme::kAccent);
  firework.glowImage = Ui::Icon(node, "Glow", "fx/glow", 200, kWhite.WithAlpha(0.8f));
  firework.glowImage->additive = true;
  firework.image = node.AddChild("Rocket").Stretch().Add<Image>("fireworks/rocket");
  ParticleSystem& burst = AddBurst(node, Color::Hex(0xFFD23F));
  burst.settings.bursts = {{.count = 28}};
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  // A fixed duration makes long and short flights alike take 0.9, well below the pool's limit of
  // 5.
  mover.arcMoveData = {.Duration = 0.9f, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 220};
  firework.arcMoveCtrl = mover;
  // The burst waits for the end of the move, so it goes off where the rocket arrives.
  firework.onMoveCompleted.Subscribe(node, [&burst] { burst.Play(); });
  return node;
}

namespace {

void WatchFireworks(IndicatorSpawnCtrl& spawner, bool on) {
  auto& collected = FireworksEvents::Get().FireworkCollected;
  // Dropping any earlier subscription first means that switching on twice still gives one flight
  // per firework; switching off needs nothing more.
  collected.Unsubscribe(spawner);
  if (!on) return;
  collected.Subscribe(spawner, [&spawner](const Cell& cell) {
    auto item = std::make_shared<FireworksIndicatorSpawnableItem>();
    item->SetType(IndicatorType::Firework);
    item->PoolCtrl = spawner.GetPool(IndicatorType::Firework);
    item->cell = cell;
    // The cell is copied because this may run long after the event's reference has ended.
    item->OnComplete = [cell] {
      FireworksState::SetFireworkSpawned(cell);
      FireworksState::SetFireworkExploded();
    };
    // Without a pool nothing can fly, so completion is reported at once and listeners waiting for
    // the flight's end still hear of it.
    if (!item->PoolCtrl) return item->OnComplete();
    spawner.Enqueue(std::move(item));
  });
}

}  // namespace

extern const MechanicViews FireworksViews{
    .addToBoard =
        [](BoardParts& board, BoardLayer layer) {
          // Boards are offered several layers; the crate spawner is added for this one only.
          if (layer == BoardLayer::Spawners) AddSpawner<FireworksSpawnCtrl>(board).fireworksCrateTemplate = BuildCrate;
        },
    .addGoalItems = GoalItems<"fireworks", BuildItem>,
    .goalKindTerm = "Fireworks",
    .goalKindSlot = &LevelGoalBaseCtrl::targetFireworksContainer,
    .indicator = IndicatorType::Firework,
    .indicatorItem = BuildFlyingFirework,
    .mostIndicators = 8,
    // The celebration's rockets play these slots too.
    .fillCues =
        [](AudioManager& audio) {
          audio.fireworkLaunchSfxArray = ClipVariants("firework-launch");
          audio.fireworkExplosionSfxArray = ClipVariants("firework-burst");
          // The single slots take the first variant of each list, so neither list may be empty.
          audio.fireworksFly = audio.fireworkLaunchSfxArray.front();
          audio.fireworksExplode = audio.fireworkExplosionSfxArray.front();
        },
    .watchCollected = WatchFireworks,
};

extern const TileViews FireworkTileViews{
    .dress = DressTile,
    .drawsItself = true,
    .flight = [](const Visuals::TargetDataModelCache&,
                 Layered::TileVariant) -> std::shared_ptr<IndicatorSpawnableItem> {
      auto item = TileFlight<FireworksIndicatorSpawnableItem>(IndicatorType::Firework);
      // No cell is known here, so only the end of the flight is reported, without FireworkSpawned.
      item->OnComplete = [] { FireworksState::SetFireworkExploded(); };
      return item;
    },
};

}  // namespace Kestrel

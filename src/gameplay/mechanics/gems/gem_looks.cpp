/*
 * Builds what gems look and sound like: block pictures, the goal HUD item, the flying gem and the
 * burst for a reached goal. GemsViews hands these builders to the shared view code, and
 * GemTileViews gives the layered board its sprite and flight. On the classic board WatchGems turns
 * each GemCollected event into an item queued on the spawner. In both cases the end of the flight
 * is tied to the target's OnCollected event, which moves the displayed count.
 */
#include "engine/ui/particles.h"
#include "gameplay/core/block_types.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/gems/gem_goal_views.h"
#include "gameplay/mechanics/gems/gems.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"

namespace Kestrel {
namespace {

// The gem blocks follow the plain blocks' colours, and so do their highlights.
void AddBlockPictures(std::vector<Sprite>& pictures) {
  // Gem values follow the order of kBlockColours, with each lit picture GemHighlightOffset places
  // after its plain one. The vector must already be long enough, since indexing does not grow it.
  for (int index = 0; index < std::ssize(kBlockColours); ++index) {
    pictures[BlockTypes::GemIdxMin + index] = Sprite::Find(fmt::format("blocks/gem_{}", kBlockColours[index]));
    pictures[BlockTypes::GemIdxMin + BlockTypes::GemHighlightOffset + index] =
        Sprite::Find(fmt::format("blocks/gem_{}_lit", kBlockColours[index]));
  }
}

Node& BuildItem(Node& parent) { return BuildPictureItem<GemHudItemViewCtrl>(parent, "GemItem"); }

Node& BuildFlyingGem(Node& parent) {
  Node& node = parent.AddChild("FlyingGem").Place({}, Vec2(112));
  // With the default gemMoveDelay of 0.2 seconds and the 0.5 second move, a flight takes about 0.7
  // seconds.
  node.Add<PoolItemCtrl>().DisableAfter = 4;  // Longer than its flight, which it would cut short.
  auto& gem = node.Add<GemProgressIndicatorCtrl>();
  gem.trailEffect = AddTrail(node, kWhite);
  gem.glow = Ui::Icon(node, "Glow", "fx/glow", 220, kWhite.WithAlpha(0.6f));
  gem.glow->additive = true;
  gem.image = GoalPicture(node, 112);
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  mover.arcMoveData = {.Duration = 0.5f, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 300};
  gem.arcMover = mover;
  gem.scaleMover = node.Add<LevelGoalScaleCtrl>();
  // Same duration and easing as the arc, so the gem reaches its final size as it lands.
  gem.scaleMover->scaleData = ScaleSequencerCommandData{.duration = 0.5f, .ease = Ease::InQuad};
  // A reused gem can still carry the scale and tweens of its last flight, so both are cleared
  // before the punch starts.
  gem.onSpawned.Subscribe(node, [&node] {
    node.scale = Vec2(1);
    Tweens::Kill(node);
    Tweens::Punch(node, node.scale, Vec2(0.25f), 0.2f);
  });
  gem.onMoveCompleted.Subscribe(node, [&node] { node.SetActive(false); });
  return node;
}

// The HUD's rows shine once the rules have counted every gem that the level asks for.
void AddToGoalHud(Node& hud, Node& frame) {
  ParticleSystem& shine = AddBurst(frame, kWhite);
  // The burst is captured by reference, so it must live as long as the subscription held by the
  // HUD node.
  hud.Add<GemGoalHudCtrl>().onGoalReached.Subscribe(hud, [&shine] {
    shine.Play();
    WithAudio(&AudioManager::PlayGemSheen);
  });
}

// A gem that cannot fly lands at once: its row counts it all the same.
void WatchGems(IndicatorSpawnCtrl& spawner, bool on) {
  auto& collected = GemEvents::Get().GemCollected;
  // Dropping the old subscription first makes repeated calls harmless: switching on twice still
  // queues one item for each collected gem.
  collected.Unsubscribe(spawner);
  if (!on) return;
  collected.Subscribe(spawner, [&spawner](const std::shared_ptr<GemTargetDataModel>& target, const Cell& cell) {
    auto item = std::make_shared<GemIndicatorSpawnableItem>();
    item->SetType(IndicatorType::Gem);
    item->PoolCtrl = spawner.GetPool(IndicatorType::Gem);
    item->cell = cell;
    item->gemTarget = target;
    item->OnComplete = [target] {
      if (target) target->OnCollected.Raise();
    };
    if (!item->PoolCtrl) return item->OnComplete();
    spawner.Enqueue(std::move(item));
  });
}

}  // namespace

extern const MechanicViews GemsViews{
    .addBlockPictures = AddBlockPictures,
    .addToGoalHud = AddToGoalHud,
    .addGoalItems = GoalItems<"gem", BuildItem>,
    .goalKindTerm = "Gems",
    .goalKindSlot = &LevelGoalBaseCtrl::targetGemsContainer,
    .indicator = IndicatorType::Gem,
    .indicatorItem = BuildFlyingGem,
    .fillCues =
        [](AudioManager& audio) {
          audio.gemSpawns = AudioClip::Load("pop-1");
          audio.gemFlyUp = AudioClip::Load("whoosh");
          audio.gemLands = AudioClip::Load("collect");
          audio.gemSheen = AudioClip::Load("sheen");
        },
    .watchCollected = WatchGems,
};

extern const TileViews GemTileViews{
    .sprite = BlockTileSprite,
    .flight = [](const Visuals::TargetDataModelCache& targets,
                 Layered::TileVariant variant) -> std::shared_ptr<IndicatorSpawnableItem> {
      auto target = targets.GetGem(variant);
      // The completion captures the target by value, so it does not depend on the cache, which is
      // only lent for this call.
      return TileFlightTo(IndicatorType::Gem, &GemIndicatorSpawnableItem::gemTarget, target,
                          [target] { target->OnCollected.Raise(); });
    },
};

}  // namespace Kestrel

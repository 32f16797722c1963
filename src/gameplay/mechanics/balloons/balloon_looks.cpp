#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/balloons/balloon_views.h"
#include "gameplay/mechanics/balloons/balloons.h"
#include "gameplay/mechanics/collectable_catalogues.h"
#include "gameplay/mechanics/mechanic_views.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/presentation/visuals/tiles/tile_handlers.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"

namespace Kestrel {
namespace {

// Up to ten balloons on one knot; the first ones stay longest, so they stand in the middle.
constexpr std::array<Vec2, 10> kBunch{
    {{0, 10}, {-24, 2}, {24, 2}, {-12, 24}, {12, 24}, {-34, 20}, {34, 20}, {0, 32}, {-22, 38}, {22, 38}}};

Template BalloonBunch(std::shared_ptr<BalloonDataModel> balloon) {
  return [balloon](Node& parent) -> Node& {
    Node& node = parent.AddChild("Balloons").Place({}, Vec2(kCellSize));
    auto& group = node.Add<BalloonGroupCtrl>();
    group.canvasGroup = node.Add<Group>();
    const Sprite picture = BalloonPicture(*balloon);
    // Drawn from the back, so that the balloons that stay longest are in front.
    for (int index = std::ssize(kBunch) - 1; index >= 0; --index) {
      Node& one = node.AddChild("Balloon").Place({}, {40, 70});
      one.pivot = Anchor::Bottom;
      one.position = kBunch[index] + Vec2(0, -52);
      one.Add<Image>(picture).preserveAspect = true;
      auto& ctrl = one.Add<BalloonCtrl>();
      ctrl.balloonBobTarget = one;
      group.balloonReleaseOrder.insert(group.balloonReleaseOrder.begin(), ctrl);
    }
    return node;
  };
}

std::shared_ptr<const BalloonLutDataModel> BalloonLooks() {
  auto table = std::make_shared<BalloonLutDataModel>();
  for (const char* id : {"balloon_red", "balloon_green", "balloon_blue", "balloon_orange", "balloon_violet"})
    if (auto balloon = BalloonDataService::GetDataModelFromId(id))
      table->BalloonEntries[balloon->imageLutIdx] = {balloon, balloon->view ? balloon->view : BalloonBunch(balloon)};
  return table;
}

// The layered engine's bunch: the board's balloons of the tile's kind, one shown for each left.
void DressTile(Node& tile, MechanicBlockTypes) {
  auto& themer = tile.Add<Visuals::TilePictureThemer>();
  themer.picture = [looks = BalloonLooks()](int value) {
    const BalloonLutDataModel::Entry* entry = looks->GetBalloonForCellValue(value);
    return entry ? BalloonPicture(*entry->balloon) : Sprite();
  };
  auto& health = tile.Add<Visuals::ActivationHealthHandler>();
  Node& bunch = tile.AddChild("Balloons").Stretch();
  for (int index = std::ssize(kBunch) - 1; index >= 0; --index) {
    Node& one = bunch.AddChild("Balloon").Place({}, {40, 70});
    one.pivot = Anchor::Bottom;
    one.position = kBunch[index] + Vec2(0, -52);
    Image& image = one.Add<Image>();
    image.preserveAspect = true;
    themer.images.emplace_back(image);
    health.healthObjects.insert(health.healthObjects.begin(), one);
  }
  tile.Get<Visuals::Tile>()->healthHandler = health;
}

Node& BuildItem(Node& parent) { return BuildPictureItem<BalloonHudItemViewCtrl>(parent, "BalloonItem"); }

}  // namespace

Node& BuildRisingBalloon(Node& parent) {
  Node& node = parent.AddChild("RisingBalloon").Place({}, {64, 112});
  node.Add<PoolItemCtrl>().DisableAfter = 4;  // Longer than it can rise, which it would cut short.
  auto& balloon = node.Add<BalloonProgressIndicatorCtrl>();
  balloon.maxSpeed = 6;
  Node& rotation = node.AddChild("Rotation").Stretch();
  rotation.pivot = Anchor::Bottom;
  balloon.balloonRotation = rotation;
  balloon.balloonImage = rotation.Add<Image>();
  balloon.balloonImage->preserveAspect = true;
  balloon.balloonClickCtrl = node.Add<BalloonClickEventCtrl>();
  ParticleSystem& burst = AddBurst(node, kWhite);
  balloon.particlesToTint = burst;
  balloon.onPopped.Subscribe(node, [&burst] {
    burst.Play();
    WithAudio(&AudioManager::PlayBalloonPop);
  });
  return node;
}

namespace {

void OnBalloonCollected(IndicatorSpawnCtrl& spawner, std::shared_ptr<BalloonTargetDataModel> target, const Cell& cell) {
  IndicatorPoolCtrl* pool = spawner.GetPool(IndicatorType::Balloon);
  auto item = std::make_shared<BalloonIndicatorSpawnableItem>();
  item->SetType(IndicatorType::Balloon);
  item->PoolCtrl = pool;
  item->cell = cell;
  item->balloonTarget = std::move(target);
  // Without a pool the bunch still lets its balloon go, and the goal's row counts it at once.
  if (!pool) return void(item->Spawn({}));
  spawner.Enqueue(std::move(item));
}

void WatchBalloons(IndicatorSpawnCtrl& spawner, bool on) {
  auto& events = BalloonEvents::Get();
  events.BalloonCollected.Unsubscribe(spawner);
  events.BalloonCollectedWithNoGoal.Unsubscribe(spawner);
  if (!on) return;
  events.BalloonCollected.Subscribe(spawner, [&spawner](const BalloonEvents::Target& target, const Cell& cell) {
    OnBalloonCollected(spawner, target, cell);
  });
  events.BalloonCollectedWithNoGoal.Subscribe(spawner, [&spawner](const Cell& cell) {
    Log::Info("BalloonCollectedWithNoGoal");
    OnBalloonCollected(spawner, nullptr, cell);
  });
}

}  // namespace

extern const MechanicViews BalloonsViews{
    .addToBoard =
        [](BoardParts& board, BoardLayer layer) {
          if (layer == BoardLayer::Spawners)
            AddSpawner<BalloonGroupSpawnCtrl>(board).balloonLutDataModel = BalloonLooks();
        },
    .addGoalItems = GoalItems<"balloon", BuildItem>,
    .goalKindTerm = "Balloons",
    .goalKindSlot = &LevelGoalBaseCtrl::targetBalloonsContainer,
    .indicator = IndicatorType::Balloon,
    .indicatorItem = BuildRisingBalloon,
    .addIndicators = [](IndicatorParts& parts) { parts.container.Add<BalloonPopCtrl>(); },
    // No slots of its own: a balloon's pop (AudioManager::PlayBalloonPop) plays the gems' spawn slot.
    .watchCollected = WatchBalloons,
};

// A new balloon starts as the icon of the level's target of its kind, which its dressing's themer then paints over
// where its table knows the kind.
extern const TileViews BalloonTileViews{
    .dress = DressTile,
    .sprite =
        [](const Visuals::VisualLayerConfig& config, Layered::TileVariant variant) {
          const auto target = config.TargetDataModels->GetBalloon(variant);
          return target && target->balloon ? target->balloon->icon : Sprite();
        },
    .flight = [](const Visuals::TargetDataModelCache& targets,
                 Layered::TileVariant variant) -> std::shared_ptr<IndicatorSpawnableItem> {
      auto target = targets.GetBalloon(variant);
      return TileFlightTo(IndicatorType::Balloon, &BalloonIndicatorSpawnableItem::balloonTarget, target,
                          [target] { target->OnCollected.Raise(); });
    },
};

}  // namespace Kestrel

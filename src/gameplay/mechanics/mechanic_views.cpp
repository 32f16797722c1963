/*
 * Builds the table of block pictures and the small scene parts that mechanics use: particle
 * effects, indicator pools and goal display items. The Add helpers attach children or components
 * to the node they are given and return the new parts for the caller to adjust. The block pictures
 * come from fixed sprites and from the mechanics' addBlockPictures, reached through ForEachViews.
 * A picture's place in that table is its block index, so the order of filling matters.
 */
#include "gameplay/mechanics/mechanic_views.h"

#include "gameplay/core/block_types.h"
#include "shared/data/block_looks.h"

namespace Kestrel {
namespace {

struct BlockImageTable {
  BlockImageTable() {
    // The table exists by now, since member initialisers run before the constructor's body.
    auto& sprites = table->sprites;
    sprites.push_back(Sprite::Find("blocks/empty"));
    // Slot 0 is the empty block, so the colours start at 1: the third name in kBlockColours lands
    // in slot 3.
    for (const std::string_view name : kBlockColours) sprites.push_back(Sprite::Find(fmt::format("blocks/{}", name)));
    // Makes MultiplierIdxMin the last valid index before the mechanics add theirs; slots not yet
    // filled hold default sprites.
    sprites.resize(BlockTypes::MultiplierIdxMin + 1);
    ForEachViews(AllMechanics(), [&sprites](const MechanicViews& views) {
      if (views.addBlockPictures) views.addBlockPictures(sprites);
    });
    // Set after the mechanics, so these three pictures win over anything a mechanic put in the
    // same slots.
    sprites[BlockTypes::SpecialIdx] = Sprite::Find("blocks/special");
    sprites[BlockTypes::ClearPreviewBlockIdx] = Sprite::Find("blocks/clear_preview");
    sprites[BlockTypes::MultiplierIdxMin] = Sprite::Find("blocks/x2");
  }

  std::shared_ptr<ShapeImageLutDataModel> table = std::make_shared<ShapeImageLutDataModel>();
};

}  // namespace

void ForEachViews(MechanicList mechanics, const std::function<void(const MechanicViews&)>& each) {
  // Mechanics without views are skipped; the rest come in the order of the list given.
  for (const Mechanic* mechanic : mechanics)
    if (mechanic->views) each(*mechanic->views);
}

std::shared_ptr<const ShapeImageLutDataModel> BlockImages() { return Static<BlockImageTable>().table; }

// World space leaves the sparkles behind as the node moves, and the rate by distance ties their
// number to the path: 1000 units at 0.03 give about 30.
ParticleSystem& AddTrail(Node& parent, Color color) {
  return parent.AddChild("Trail").Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                                       .additive = true,
                                                                       .worldSpace = true,
                                                                       .rateOverDistance = 0.03f,
                                                                       .lifetime = {0.25f, 0.45f},
                                                                       .speed = {20, 140},
                                                                       .size = {30, 60},
                                                                       .startColor = {color, kWhite},
                                                                       .sizeOverLife = Curve::Linear(1, 0)});
}

ParticleSystem& AddBurst(Node& parent, Color color) {
  return parent.AddChild("Burst").Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                                       .additive = true,
                                                                       .bursts = {{.count = 12}},
                                                                       .lifetime = {0.3f, 0.6f},
                                                                       .speed = {250, 700},
                                                                       .size = {26, 56},
                                                                       .startColor = {color, kWhite},
                                                                       .drag = 4,
                                                                       .sizeOverLife = Curve::Linear(1, 0)});
}

ParticleSystem& AddParticles(Node& parent, std::string name, ParticleSettings settings) {
  return parent.AddChild(std::move(name)).Add<ParticleSystem>(std::move(settings));
}

// Returns settings and not a system, so a caller can change them before handing them to
// AddParticles.
ParticleSettings Sparkles(int count) {
  return {.sprite = Sprite::Find("fx/sparkle"),
          .additive = true,
          .bursts = {{.count = count}},
          .lifetime = {0.3f, 0.6f},
          .speed = {120, 420},
          .size = {22, 48},
          .drag = 4,
          .sizeOverLife = Curve::Linear(1, 0)};
}

IndicatorPoolCtrl& AddIndicatorPool(Node& pools, Node& container, IndicatorType type, Template item, int most) {
  auto& pool = pools.AddChild(std::string(EnumName(type))).Add<IndicatorPoolCtrl>();
  pool.indicatorTypes = type;
  pool.PoolContainer = container;
  pool.poolItemTemplate = std::move(item);
  // Keeps the lower bound within the cap: a most of 2 gives 2 and 2, a most of 10 gives 4 and 10.
  pool.minPooledObjects = std::min(4, most);
  pool.maxPooledObjects = most;
  return pool;
}

Image& GoalPicture(Node& parent, float size) {
  Image& image = parent.AddChild("Picture").Place({}, Vec2(size)).Add<Image>();
  image.preserveAspect = true;
  return image;
}

GoalItemParts AddGoalItemParts(Node& node, GoalHudItemViewCtrl& item) {
  Node& info = node.AddChild("Info").Stretch();
  item.infoCanvasGroup = info.Add<Group>();
  item.goalInProgressParent = info;
  // Starts inactive, so a new item shows its Info side first.
  Node& done = node.AddChild("Done").Stretch().SetActive(false);
  item.goalCompleteParent = done;
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  // The arc and the scale below share 0.55 seconds and the same ease, so a flight and a change of
  // size that start together also end together.
  mover.arcMoveData = {
      .Duration = 0.55f, .Ease = Ease::InOutCubic, .UseSpeedInsteadOfDuration = false, .ArcWidth = 320};
  node.Add<LevelGoalScaleCtrl>().scaleData = ScaleSequencerCommandData{.duration = 0.55f, .ease = Ease::InOutCubic};
  return {info, done};
}

}  // namespace Kestrel

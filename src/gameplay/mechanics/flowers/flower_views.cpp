/*
 * Runs the classic board's flowers: views that grow on their cells, seeds that fly from flower to
 * cell, and the collected flower's flight to its goal. A flight raises FlowerIndicatorSpawned as
 * it takes off, a seed runs its landing callback where it comes down, and a vine or flower view
 * started after the first move plays its growth. Seeds and flights count as updating grid elements
 * until they end, so every way out of a flight has to deregister exactly once. Pictures come from
 * a table looked up by cell value.
 */
#include "gameplay/mechanics/flowers/flower_views.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/presentation/ui_manager.h"

namespace Kestrel {
namespace {

using enum MechanicBlockTypes;

constexpr auto& Flowers() { return DynamicGridElements::DynamicGridElement_Mechanic_Flowers; }

constexpr float kGrowSeconds = 0.3f, kBloomSeconds = 0.25f, kRevealSeconds = 0.35f;

// Piece i gets sprite i, as far as both go.
void AssignPieces(const std::vector<Handle<Image>>& pieces, const std::vector<Sprite>& sprites) {
  for (std::size_t i = 0; i < std::min(pieces.size(), sprites.size()); ++i)
    if (pieces[i]) pieces[i]->sprite = sprites[i];
}

void Play(const Handle<ParticleSystem>& particles) {
  if (particles) particles->Play();
}

void SetShown(const Handle<Image>& image, bool shown) {
  if (image) image->SetEnabled(shown);
}

void SetActive(const Handle<Node>& node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

// The result points into the flowers list, so it holds only until that list changes. A value not
// in the table gives null, which the getters below turn into an empty sprite or list.
const FlowerLutEntry* FlowerLutDataModel::Find(int value) const {
  const auto found = std::ranges::find(flowers, value, &FlowerLutEntry::cellValue);
  return found == flowers.end() ? nullptr : &*found;
}

Sprite FlowerLutDataModel::GetSpriteForCellValue(int value) const {
  const FlowerLutEntry* entry = Find(value);
  return entry ? entry->sprite : Sprite();
}

std::vector<Sprite> FlowerLutDataModel::GetAnimationPieceSpritesForCellValue(int value) const {
  const FlowerLutEntry* entry = Find(value);
  return entry ? entry->animPieces : std::vector<Sprite>();
}

std::vector<Sprite> FlowerLutDataModel::GetVfxPieceSpritesForCellValue(int value) const {
  const FlowerLutEntry* entry = Find(value);
  return entry ? entry->vfxPieces : std::vector<Sprite>();
}

// The arc's height is simply added to the straight distance: 600 across and 200 high at a speed of
// 800 takes 1 second. A speed of zero or less gives 0, so the seed arrives at once instead of
// dividing by zero.
float SeedFlightSeconds(float distance, const FlowerAnimationConfigDataModel& config) {
  const float speed = config.speedInPixelsPerSecond;
  return speed > 0 ? (distance + config.seedHeightInPixels) / speed : 0;
}

// Shared by the classic vine view and the layered themer. For a value not in the table the main
// image gets an empty sprite, while pieces and leaves keep what they had.
void ApplyVineSprites(const FlowerLutDataModel& lut, int value, Image* image, const std::vector<Handle<Image>>& pieces,
                      const std::vector<Handle<ParticleSystem>>& leaves) {
  if (image) image->sprite = lut.GetSpriteForCellValue(value);
  AssignPieces(pieces, lut.GetAnimationPieceSpritesForCellValue(value));
  const std::vector<Sprite> frames = lut.GetVfxPieceSpritesForCellValue(value);
  for (std::size_t i = 0; i < std::min(leaves.size(), frames.size()); ++i)
    if (leaves[i]) leaves[i]->settings.sprite = frames[i];
}

void FlowerMechanicBaseViewCtrl::Init(GridTileUiCtrl& onTile, FlowerSpawnCtrl& by, bool, int index) {
  // Init may run again on another tile. listened_ remembers where the handler was added, so the
  // old tile stops calling this view before the new one starts.
  if (listened_) listened_->MechanicCleared.Unsubscribe(*this);
  tile = listened_ = onTile;
  spawner = by;
  spawnIdx = index;
  onTile.MechanicCleared.Subscribe(*this, [this](MechanicBlockTypes mechanic) { OnMechanicCleared(mechanic); });
}

void FlowerMechanicBaseViewCtrl::OnDisable() {
  if (listened_) listened_->MechanicCleared.Unsubscribe(*this);
  listened_ = {};
  if (spawner) spawner->Forget(*this);
}

void FlowerViewCtrl::Init(GridTileUiCtrl& onTile, FlowerSpawnCtrl& by, bool firstMoveMade, int index) {
  FlowerMechanicBaseViewCtrl::Init(onTile, by, firstMoveMade, index);
  if (!animationConfig) animationConfig = std::make_shared<FlowerAnimationConfigDataModel>();
  const int value = onTile.GetMechanicCellValue(Flower);
  if (lut) {
    if (image) image->sprite = lut->GetSpriteForCellValue(value);
    AssignPieces(animPieces, lut->GetAnimationPieceSpritesForCellValue(value));
  }
  // Ends a growth left over from an earlier Init, which would otherwise go on to show its result
  // in the middle of the new one.
  growth_.Stop();
  // Flowers that are there before the first move stand fully grown, with no animation or sound.
  if (!firstMoveMade) return Grown();
  SetShown(image, false);
  growing_ = true;
  // The index staggers the flowers: at 0.1 seconds between spawns, index 3 starts after 0.3.
  growth_ = Grow(animationConfig->timeBetweenFlowerSpawns * static_cast<float>(index));
}

// The bud swells out of the block, then opens into the flower.
Routine FlowerViewCtrl::Grow(float delay) {
  // The static image was hidden in Init, so with the root off as well nothing of the flower shows
  // during the delay.
  SetActive(animationRoot, false);
  if (delay > 0) co_await Seconds(delay);
  SetActive(animationRoot, true);
  Play(leafBurst);
  WithAudio(&AudioManager::PlayFlowersSprout);
  if (animationRoot) {
    Node& root = *animationRoot;
    // An earlier scale tween on the same node would fight with the new one over its size.
    Tweens::Kill(root);
    co_await Tweens::Scale(root, 1, kGrowSeconds).From(0.f).SetEase(Ease::OutBack);
    // Piece 1 is the opening flower and piece 0 the bud. With fewer pieces the growth ends after
    // the bud.
    if (animPieces.size() > 1 && animPieces[1]) {
      Node& bloom = animPieces[1]->GetNode();
      co_await Tweens::Scale(bloom, 1, kBloomSeconds).From(0.3f).SetEase(Ease::OutBack);
    }
  }
  Grown();
  Play(flowerSpawned);
}

void FlowerViewCtrl::Grown() {
  growing_ = false;
  SetActive(animationRoot, false);
  SetShown(image, true);
}

void FlowerViewCtrl::OnMechanicCleared(MechanicBlockTypes mechanic) {
  if (mechanic == Vine || mechanic == Flower) GetNode().Destroy();
}

void VineViewCtrl::Init(GridTileUiCtrl& onTile, FlowerSpawnCtrl& by, bool firstMoveMade, int index) {
  FlowerMechanicBaseViewCtrl::Init(onTile, by, firstMoveMade, index);
  if (lut) ApplyVineSprites(*lut, onTile.GetMechanicCellValue(Vine), image.Get(), animPieces, leafSystems);
  if (firstMoveMade) {
    // Planted by a seed that has just landed.
    Play(seedLanded);
    Play(reveal);
    WithAudio(&AudioManager::PlayVinesSprout);
    SetShown(image, false);
    // Without a root to scale no tween would ever call Revealed, so the vine is shown at once.
    if (!animationRoot) return Revealed();
    SetActive(animationRoot, true);
    Node& root = *animationRoot;
    Tweens::Kill(root);
    Tweens::Scale(root, 1, kRevealSeconds).From(0.f).SetEase(Ease::OutBack).OnComplete(*this, [this] { Revealed(); });
    return;
  }
  SetActive(animationRoot, false);
  const bool covered = onTile.GetMechanicCellValue(Curtain) > 0;
  SetShown(image, !covered);
  // The flag keeps a vine that is set up again while still covered from subscribing twice. It is
  // set only when the vine is covered, since the right side isn't evaluated otherwise.
  if (covered && !std::exchange(waitingForCurtain_, true))
    CurtainEvents::Get().CurtainRowCleared.Subscribe(
        *this, [this](CurtainCtrl& curtain, int row) { OnCurtainRowCleared(curtain, row); });
}

void VineViewCtrl::Revealed() {
  SetActive(animationRoot, false);
  SetShown(image, true);
  Play(flowerSpawned);
}

void VineViewCtrl::OnCurtainRowCleared(CurtainCtrl&, int row) {
  // The event is for a whole row, so the cell's own curtain value decides: until it is 0 the vine
  // stays hidden and subscribed.
  if (!tile || row != tile->RowIdx || tile->GetMechanicCellValue(Curtain) != 0) return;
  SetShown(image, true);
  waitingForCurtain_ = false;
  CurtainEvents::Get().CurtainRowCleared.Unsubscribe(*this);
}

void VineViewCtrl::OnDisable() {
  // The curtain event outlives this view, so the subscription must go before the view does.
  if (std::exchange(waitingForCurtain_, false)) CurtainEvents::Get().CurtainRowCleared.Unsubscribe(*this);
  FlowerMechanicBaseViewCtrl::OnDisable();
}

// An apple on the cell keeps its vine.
void VineViewCtrl::OnMechanicCleared(MechanicBlockTypes mechanic) {
  if ((mechanic == Vine || mechanic == Flower) && !(tile && tile->IsAppleCell())) GetNode().Destroy();
}

void SeedViewCtrl::Init(GridTileUiCtrl& target, int index, std::function<void()> landing) {
  if (!animationConfig) animationConfig = std::make_shared<FlowerAnimationConfigDataModel>();
  // Registered before the delay, so a seed still waiting for its turn already counts as updating.
  // Land or OnDisable takes it back.
  DynamicGridElementState::RegisterUpdatingDynamicGridElement(Flowers());
  landing_ = std::move(landing);
  // Land returns at once unless this is set, so it and the landing callback have to be in place
  // before Fly.
  flying_ = true;
  const Node& container = parentContainer ? *parentContainer : *GetNode().Parent();
  Fly(UiHelpers::GetRelativeCellPosition(target, container),
      animationConfig->timeBetweenSeedSpawns * static_cast<float>(index));
}

Routine SeedViewCtrl::Fly(Vec2 to, float delay) {
  if (delay > 0) co_await Seconds(delay);
  const FlowerAnimationConfigDataModel& config = *animationConfig;
  Node& node = GetNode();
  // Measured after the delay, from where the seed is at take-off.
  const float seconds = SeedFlightSeconds(glm::distance(node.position, to), config);
  Tweens::Move(node, to, seconds).SetEase(config.seedMoveEase);
  Node& scaled = scaleRoot ? *scaleRoot : node;
  // The two halves make the arc: in a flight of 1.2 seconds the seed changes to its top size for
  // 0.6 and returns to 1 in the other 0.6. The end of this sequence, not of the move, lands the
  // seed.
  Tweens::Sequence(*this)
      .Append(Tweens::Scale(scaled, config.seedScaleAtTopOfArc, seconds / 2).SetEase(config.seedScaleUpEase))
      .Append(Tweens::Scale(scaled, 1, seconds / 2).SetEase(config.seedScaleDownEase))
      .OnComplete(*this, [this] { Land(); });
  // Whole turns bring the seed back to the angle it started from.
  Tweens::Rotate(node, node.rotation - 360 * config.seedNumRotations, seconds).SetEase(config.seedRotationEase);
  WithAudio(&AudioManager::PlayFlowerSpitsSeed);
}

void SeedViewCtrl::Land() {
  // Destroying the node below can lead to OnDisable, which then finds the flight over and doesn't
  // land the seed again.
  if (!std::exchange(flying_, false)) return;
  DynamicGridElementState::DeregisterDynamicGridElement(Flowers());
  // The callback is moved out before it runs, so it can run only once and what it captured is
  // released afterwards.
  if (auto landing = std::exchange(landing_, {})) landing();
  // The tweens sit on three targets: the move and spin on the node, the sequence on this
  // component, the scaling on the child. Each has to be killed.
  Tweens::Kill(GetNode());
  Tweens::Kill(*this);
  if (scaleRoot) Tweens::Kill(*scaleRoot);
  GetNode().Destroy();
}

// A seed taken away on its way still plants its vine where the board can show it.
void SeedViewCtrl::OnDisable() {
  if (!flying_) return;
  // When the node itself is going away no vine is planted; only the registration is taken back, so
  // that the flowers don't count as updating forever.
  if (GetNode().IsBeingDestroyed()) {
    flying_ = false;
    DynamicGridElementState::DeregisterDynamicGridElement(Flowers());
    return;
  }
  Land();
}

void VineThemer::ApplyTheme(int variant) {
  if (lut) ApplyVineSprites(*lut, variant, image.Get(), animPieces, leafSystems);
}

Sprite FlowerPicture(const FlowerDataModel& flower) {
  // The flower's own icon wins, then the picture of its image name; if neither is there the sprite
  // is empty.
  if (flower.icon) return flower.icon;
  const std::string name = "flowers/" + flower.iconImgName;
  return Sprite::Exists(name) ? Sprite::Find(name) : Sprite();
}

void FlowerProgressIndicatorCtrl::Spawn(Vec2 from, std::shared_ptr<FlowerTargetRTO> target, const Node& container,
                                        Cell cell) {
  target_ = std::move(target);
  cell_ = cell;
  // Indicators come from a pool, so the marks of the last flight have to be cleared or this one
  // would neither throw seeds nor land.
  seedsThrown_ = landed_ = false;
  const std::string guid = target_ && target_->flower ? target_->flower->guid : std::string();
  const UiManager* ui = UiManager::Instance();
  const Node* row = ui ? ui->GetHudTargetRectTransform(guid) : nullptr;
  if (!row) Log::Warning("[JQ][FlowerProgressIndicatorCtrl] flower indicator {} has no matching hud", guid);
  // The row lives elsewhere in the node tree, so its place is converted to the container's space.
  // Without a row the flower flies to the container's origin and keeps its scale.
  const Vec2 to = row ? container.WorldToLocal(row->WorldPosition()) : Vec2();
  const Vec2 scale = row ? Vec2(GetHudScale(*row)) : GetNode().scale;
  if (target_ && target_->flower) SetImage(FlowerPicture(*target_->flower));
  GetNode().position = _previousPosition = from;
  WithAudio(&AudioManager::PlayGemSpawns);
  PlayParticleSystem(launchEffect.Get());
  onSpawned.Raise();
  DoMove(from, to, scale);
  ThrowSeedsOnTakeOff();
  rotation_ = DoRotation();
}

Routine FlowerProgressIndicatorCtrl::ThrowSeedsOnTakeOff() {
  if (moveDelay > 0) co_await Seconds(moveDelay);
  ThrowSeeds();
}

void FlowerProgressIndicatorCtrl::ThrowSeeds() {
  // Called at take-off and again on landing, so that a flight cut short during its delay still
  // throws its seeds, and no flight throws them twice.
  if (!std::exchange(seedsThrown_, true)) FlowerEvents::Get().FlowerIndicatorSpawned.Raise(target_, cell_);
}

// Also when it is taken back on the way: the seeds go, the row counts and the board may move on.
void FlowerProgressIndicatorCtrl::MoveCompleted() {
  ArcMoveProgressIndicatorCtrl::MoveCompleted();
  // A second completion stops here, as it would count the flower twice and deregister more than
  // was registered.
  if (std::exchange(landed_, true)) return;
  ThrowSeeds();
  WithAudio(&AudioManager::PlayFlowerCollectLand);
  if (target_) target_->OnCollected.Raise();
  DynamicGridElementState::DeregisterDynamicGridElement(Flowers());
}

BaseIndicatorCtrl* FlowerIndicatorSpawnableItem::Spawn(IndicatorCallback) {
  auto* indicator = GetIndicatorCtrlFromPool<FlowerProgressIndicatorCtrl>();
  if (!indicator) return nullptr;
  const Node& container = Container();
  indicator->Spawn(GetCellAnchoredPosition(container), flowerTarget, container, cell);
  return indicator;
}

// Does the work of a whole flight without one, in the same order: seeds first, then the goal's
// count, then the release of the registration made when the flower was collected.
void LandFlower(const std::shared_ptr<FlowerTargetRTO>& target, const Cell& cell) {
  FlowerEvents::Get().FlowerIndicatorSpawned.Raise(target, cell);
  if (target) target->OnCollected.Raise();
  DynamicGridElementState::DeregisterDynamicGridElement(Flowers());
}

void FlowerHudItemViewCtrl::SetTargetDataModel() {
  target_ = GetFlowerTargetFromIdQry::Execute(goalTargetData ? goalTargetData->targetType : std::string());
}

void FlowerHudItemViewCtrl::OnDataSet() {
  GoalHudItemViewCtrl::OnDataSet();
  // Set after the base class has handled the data, so the flower's own picture is the one that
  // stays.
  if (image && target_ && target_->flower) image->sprite = FlowerPicture(*target_->flower);
}

}  // namespace Kestrel

/*
 * Shows butterflies in the goal rows, on tiles and on their way to the HUD. The generator makes an
 * item for each target and can register its node under the butterfly's guid; the flying indicator
 * looks that node up to learn where to go. The indicator holds its target until it either lands or
 * is disabled, and whichever comes first raises OnCollected. The helpers for wings, tint and
 * shadow take their values from the look-up table and the settings.
 */
#include "gameplay/mechanics/butterflies/butterfly_views.h"

#include "engine/anim/clip.h"
#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/butterflies/butterflies.h"
#include "gameplay/mechanics/butterflies/butterfly_lut.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/presentation/ui_manager.h"
#include "shared/data/mechanic_configs.h"
#include "shared/shell/sequencer.h"

namespace Kestrel {

// An icon set on the butterfly wins over the one found by name. With neither, the result is an
// empty sprite.
Sprite ButterflyIcon(const ButterflyDataModel& butterfly) {
  if (butterfly.icon) return butterfly.icon;
  const std::string name = "butterflies/" + butterfly.iconImgName;
  return Sprite::Exists(name) ? Sprite::Find(name) : Sprite();
}

// The row's world position is turned into the container's own coordinates, because the indicator
// moves by its position within its parent. Without a HUD, a butterfly or a registered row, the
// fixed point (0, 700) is the goal.
Vec2 ButterflyGoalPosition(const ButterflyTargetDataModel* target, const Node& container) {
  const UiManager* ui = UiManager::Instance();
  const Node* row =
      ui && target && target->butterfly ? ui->GetHudTargetRectTransform(target->butterfly->guid) : nullptr;
  return row ? container.WorldToLocal(row->WorldPosition()) : Vec2(0, 700);
}

// Degrees for a picture that faces up at 0: travel to the right gives 0 - 90 = -90, straight up 90
// - 90 = 0, to the left 180 - 90 = 90. Too short a way has no direction and gives 0.
float ButterflyHeading(Vec2 from, Vec2 to) {
  const Vec2 travel = to - from;
  if (glm::length(travel) <= 1e-5f) return 0;
  return std::atan2(travel.y, travel.x) * 180 / std::numbers::pi_v<float> - 90;
}

void ButterflyHudItemViewCtrl::SetTargetDataModel() {
  const std::string type = goalTargetData ? goalTargetData->targetType : std::string();
  target_ = GetButterflyTargetDataFromIdQry::Execute(type);
  if (!image) return Log::Warning("[ButterflyHudItemViewCtrl] missing image component");
  if (!target_ || !target_->butterfly)
    return Log::Warning("[ButterflyHudItemViewCtrl] no goal target found for {}", type);
  image->sprite = ButterflyIcon(*target_->butterfly);
}

Sprite ButterflyItemViewCtrl::Picture(const ButterflyTargetDataModel& target) const {
  return target.butterfly ? ButterflyIcon(*target.butterfly) : Sprite();
}

std::shared_ptr<ButterflyTargetDataModel> ButterflyItemViewCtrl::FindTarget(std::string_view goalType) const {
  return GetButterflyTargetDataFromIdQry::Execute(goalType);
}

// Comes before Reveal, which waits for the delay stored here and raises the alpha of the group
// fetched here.
void ButterflyItemViewCtrl::SetTransparent(float delay) {
  group_ = GetNode().GetOrAdd<Group>();
  group_->alpha = 0;
  spawnDelay = delay;
}

Routine ButterflyItemViewCtrl::Reveal(bool immediately) {
  if (!immediately && spawnDelay > 0) co_await Seconds(spawnDelay);
  if (group_) group_->alpha = 1;
  onItemSpawn.Raise();
  // Only an item shown at once with nothing left to collect goes on, to hide its values and show
  // the tick in their place.
  if (!immediately || missing_ > 0) co_return;
  ShowValues(false);
  if (!tick) co_return;
  tick->GetNode().SetActive(true);
  tick->GetNode().scale = Vec2(1);
}

void ButterflyGeneratorCtrl::OnStart() {
  const auto& targets = ButterflyState::GetButterflyTargets();
  if (targets.empty() || !butterfliesContainer || !butterflyItemTemplate) return;
  for (int i = 0; i < std::ssize(targets); ++i) {
    Node& node = Instantiate(*butterfliesContainer, butterflyItemTemplate);
    auto* item = node.Find<ButterflyItemViewCtrl>(Search::IncludeInactive);
    if (!item) continue;
    item->SetTarget(targets[i]);
    // The delay grows with the index, so items appear one after another: with 0.2 between them
    // they start at 0, 0.2 and 0.4 seconds.
    item->SetTransparent(butterflySpawnDelay * i);
    if (spawnImmediately)
      item->Reveal(true);
    else
      waiting_.emplace_back(item);
    if (UiManager* ui = UiManager::Instance();
        addButterfliesToHudDictionary && ui && targets[i] && targets[i]->butterfly)
      ui->AddHudTargetRectTransform(targets[i]->butterfly->guid, node);
  }
}

Routine ButterflyGeneratorCtrl::Draw(bool endGame) {
  // With nothing waiting, the routine ends without raising onButterflyDrawCompleted.
  if (waiting_.empty()) co_return;
  if (drawButterfliesDelay > 0) co_await Seconds(drawButterfliesDelay);
  // Set up before the loop, which empties the queue that the time is reckoned from. Four items 0.2
  // seconds apart give 0.8: the last one appears at 0.6, and the event follows one step later.
  After(*this, butterflySpawnDelay * waiting_.size(), [this] { onButterflyDrawCompleted.Raise(); });
  while (!waiting_.empty()) {
    const Handle<ButterflyItemViewCtrl> item = waiting_.front();
    waiting_.pop_front();
    // An item may have been destroyed while it waited; its handle then tests as empty.
    if (!item) continue;
    // Not awaited: all the reveals start together, and each waits out its own spawnDelay.
    item->Reveal(false);
    if (endGame) item->ShowGameOverInfo();
  }
}

void ButterflyShadowCtrl::OnCreate() {
  if (!shadow) return Log::Warning("{} is missing a ShadowCtrl reference", GetNode().name);
  // The offset at rest. SetPosition starts from it each time, so turns and distances do not add up
  // from one call to the next.
  initialOffset_ = shadow->position;
}

void ButterflyShadowCtrl::Init(float maxShadowDistance, float maxFlightScale) {
  maxShadowDistance_ = maxShadowDistance;
  maxFlightScale_ = maxFlightScale;
}

void ButterflyShadowCtrl::SetPosition(float parentRotation, float height) {
  if (!shadow) return;
  // Brings the angle into the range from 0 up to 360: -90 becomes 270, and 450 becomes 90.
  const float z = std::fmod(std::fmod(parentRotation, 360.f) + 360.f, 360.f);
  Vec2 offset = initialOffset_;
  if (z != 0) {
    // Turns the offset against the parent's rotation, so the shadow falls to the same side of the
    // screen however the butterfly turns. At 90 degrees a rest offset of (0, -10) becomes (-10,
    // 0), which the parent's own turn brings back to (0, -10).
    const float radians = -z * std::numbers::pi_v<float> / 180;
    offset = {offset.x * std::cos(radians) - offset.y * std::sin(radians),
              offset.x * std::sin(radians) + offset.y * std::cos(radians)};
  }
  // A flight scale of 1 leaves no room to rise: the shadow stays at rest.
  const float t = maxFlightScale_ == 1 ? 0 : std::clamp((height - 1) / (maxFlightScale_ - 1), 0.f, 1.f);
  // The offset grows from its rest length to maxShadowDistance_ times that. With a largest flight
  // scale of 1.5 and a distance of 3, a height of 1.25 gives t = 0.5 and a factor of 0.5 * 2 + 1 =
  // 2.
  shadow->position = offset * (t * (maxShadowDistance_ - 1) + 1);
}

void ButterflyShadowCtrl::UpdatePosition() {
  SetPosition(GetNode().WorldRotation(), scaleTweenRoot ? std::max(scaleTweenRoot->scale.x, 1.f) : 1.f);
}

void ButterflyTargetIndicatorCtrl::SetTargetIndicator(Vec2 worldPosition) {
  GetNode().SetWorldPosition(worldPosition);
  GetNode().SetActive(true);
  ResetDrawOrder();
}

void ButterflyTargetIndicatorCtrl::SetTargetIndicatorAnchored(Vec2 anchoredPosition) {
  GetNode().position = anchoredPosition;
  GetNode().SetActive(true);
  ResetDrawOrder();
}

void TintButterfly(const ButterflyLutDataModel& lut, int variant, Image* image,
                   const std::vector<Handle<Image>>& imagesToTint,
                   const std::vector<Handle<ParticleSystem>>& particlesToTint) {
  // The main picture gets the colour from the entry's hex text, while the other pictures and the
  // particles share the particle colour.
  if (image) image->color = lut.GetHsvShiftColorByLutIndex(variant);
  const Color particle = lut.GetParticleColorByLutIndex(variant);
  for (const Handle<Image>& picture : imagesToTint)
    if (picture) picture->color = particle;
  for (const Handle<ParticleSystem>& effect : particlesToTint)
    if (effect) effect->settings.startColor = particle;
}

Sprite ButterflyWings(const ButterflyLutDataModel& lut, int lutIndex) {
  const std::string wings = "butterflies/" + lut.GetButterflyEntryOrNew(lutIndex).name + "_wings";
  return Sprite::Exists(wings) ? Sprite::Find(wings) : Sprite();
}

void ButterflyThemer::ApplyTheme(int variant) {
  if (!butterflyLutDataModel) return;
  // Without a wings picture for the kind, the sprites stay as they were, but the tint below is
  // still applied.
  if (const Sprite wings = ButterflyWings(*butterflyLutDataModel, variant))
    for (Image* picture : {image.Get(), shadow.Get()})
      if (picture) picture->sprite = wings;
  TintButterfly(*butterflyLutDataModel, variant, image.Get(), imagesToTint, particlesToTint);
}

BaseIndicatorCtrl* ButterflyProgressIndicatorCtrl::Spawn(Vec2 from, std::shared_ptr<ButterflyTargetDataModel> target,
                                                         const Node&, int variant) {
  target_ = std::move(target);
  if (shadowCtrl && config)
    shadowCtrl->Init(config->maxShadowDistance, ButterflyState::ButterflyConfig()->moveToHudScale);
  if (scaleTweenRoot) scaleTweenRoot->SetActive(true);
  GetNode().position = from;
  if (themer) themer->ApplyTheme(variant);
  // Without a target there is no row to fly to, so the landing plays on the spot and raises no
  // OnCollected.
  if (!target_)
    Land();
  else
    Fly(from);
  return this;
}

Routine ButterflyProgressIndicatorCtrl::Fly(Vec2 from) {
  // A copy, so the flight keeps the same settings through its waits even if config is replaced
  // meanwhile.
  const ButterflyConfigDataModel settings = config ? *config : ButterflyConfigDataModel();
  Node& node = GetNode();
  const Node& parent = node.Parent() ? *node.Parent() : node;
  WithAudio(&AudioManager::PlayGemSpawns);
  if (animator && animator->HasClip("Butterfly_FlapLoop")) animator->Play("Butterfly_FlapLoop");
  // Not awaited: the turn runs alongside the pop below.
  turn_ = Tweens::RotateShortestWay(node, ButterflyHeading(from, ButterflyGoalPosition(&*target_, parent)),
                                    settings.flyToHudRotateDuration);
  if (settings.flyToHudRotateEase) turn_.SetEase(*settings.flyToHudRotateEase);
  if (scaleTweenRoot) {
    Tween pop = Tweens::Scale(*scaleTweenRoot, settings.popOutScale, settings.popOutScaleDuration);
    if (settings.popOutScaleEase) pop.SetEase(*settings.popOutScaleEase);
    // The move starts only after the pop has ended, or at once when there is no scaleTweenRoot.
    co_await pop;
  }
  // The row may have moved meanwhile.
  const Vec2 to = ButterflyGoalPosition(&*target_, parent);
  if (animator && animator->HasClip("Butterfly_FlapLoop_Wander")) animator->Play("Butterfly_FlapLoop_Wander");
  // Stops a turn that outlasts the pop. With the default settings it takes 0.3 seconds against the
  // pop's 0.6 and is already over.
  turn_.Kill();
  const float speed = ButterflyState::ButterflyConfig()->flyToHudSpeed;
  // 900 units at speed 600 take 1.5 seconds. A speed of 0 or less gives a duration of 0 instead of
  // a division by zero.
  const float seconds = speed > 0 ? glm::distance(node.position, to) / speed : 0;
  move_ = Tweens::Move(node, to, seconds);
  if (settings.flyToHudMoveEase) move_.SetEase(*settings.flyToHudMoveEase);
  co_await move_;
  Land();
}

Routine ButterflyProgressIndicatorCtrl::Land() {
  WithAudio(&AudioManager::PlayButterflyCollect);
  if (scaleTweenRoot) scaleTweenRoot->SetActive(false);
  if (despawnUiParticle) despawnUiParticle->Play();
  // The target is taken out of the field before the event is raised, so an OnDisable during or
  // after the landing finds it empty and the row does not count the butterfly twice.
  if (const auto target = std::exchange(target_, nullptr)) target->OnCollected.Raise();
  if (trailParticle) {
    trailParticle->Stop();
    // The node stays active until the last trail particles have faded, as hiding it sooner would
    // cut them off. The handle is captured by value and also ends the wait if the trail is
    // destroyed.
    co_await Until([trail = trailParticle] { return !trail || trail->particles.empty(); });
  }
  GetNode().SetActive(false);
}

void ButterflyProgressIndicatorCtrl::OnDisable() {
  // Without this the tweens would go on moving and turning a node that has been taken back.
  move_.Kill();
  turn_.Kill();
  // Taken back on the way: the row still counts it.
  if (const auto target = std::exchange(target_, nullptr)) target->OnCollected.Raise();
}

// Gives null when the pool has no indicator to offer. The start position is reckoned in the
// container's coordinates, the same ones in which the indicator sets its own position.
BaseIndicatorCtrl* ButterflyIndicatorSpawnableItem::Spawn(IndicatorCallback) {
  auto* indicator = GetIndicatorCtrlFromPool<ButterflyProgressIndicatorCtrl>();
  if (!indicator) return nullptr;
  const Node& container = Container();
  return indicator->Spawn(GetCellAnchoredPosition(container), butterflyTarget, container, variant);
}

}  // namespace Kestrel

/*
 * Plays a tile's transitions by changing the scale of its node, switching images and child
 * objects, and starting sequencers or feedback. The routines are coroutines, and the time they
 * wait is the time they hold up whoever awaits them. A collection can leave that wait to a second
 * routine, and passes a health change on to the health handler, which picks the objects to show.
 * Sequencers, images and health or shield objects are tested before use, so they may be left
 * unset.
 */
#include "gameplay/presentation/visuals/tiles/tile_handlers.h"

#include "engine/anim/clip.h"
#include "shared/shell/sequencer.h"

namespace Kestrel::Visuals {

// One shared bit is enough, so the order of States is the priority: for a tile with Flying and
// Gliding, an entry for Gliding placed before one for Flying wins. Idle is answered first because
// it has no bits to share. The result points into the profile and is valid only while that stays
// unchanged.
const TileStatesProfile::StateData* TileStatesProfile::Choose(Layered::TileStateFlags flags) const {
  if (flags == Layered::TileStateFlags::Idle) return &IdleState;
  const auto found = std::ranges::find_if(
      States, [flags](const StateData& state) { return (state.Flags & flags) != Layered::TileStateFlags::Idle; });
  return found == States.end() ? nullptr : &*found;
}

void TileStateEvaluator::Evaluate(Layered::TileStateFlags flags) {
  stateFlags_ = flags;
  const TileStatesProfile::StateData* state = tileStatesProfile ? tileStatesProfile->Choose(flags) : nullptr;
  // The empty list is ruled out before a random name is picked from it.
  if (!state || state->AnimationNames.empty() || !animator) return;
  animator->Play(Random::Shared().Pick(state->AnimationNames));
}

float TileStateEvaluator::GetNormalizedTime() const { return animator ? animator->NormalizedTime() : 0; }

void TileStateEvaluator::PushEvent(std::string_view id) const {
  for (const EventData& event : events)
    if (event.Id == id && event.Sequencer) event.Sequencer->Play();
}

void TilePictureThemer::ApplyTheme(Layered::TileVariant variant) {
  if (!picture) return;
  // Where the look knows no picture, the images keep the new tile's sprite.
  const Sprite sprite = picture(variant.value);
  if (!sprite) return;
  for (const Handle<Image>& image : images)
    if (image) image->sprite = sprite;
}

Routine TileEnterHandler::OnEnter() {
  Node& node = GetNode();
  // Starts from nothing, so that the tween to 1 shows the tile growing.
  node.scale = Vec2(0);
  co_await Tweens::Scale(node, 1, enterTime);
}

Routine TileExitHandler::OnExit(std::shared_ptr<TileContext> context) {
  // Hidden before the feedback starts; the duration then only holds up the caller, and 0 skips the
  // wait.
  if (instantlyDisappear) GetNode().scale = Vec2(0);
  context->PlayFeedback(feedback);
  if (duration != 0) co_await Seconds(duration);
}

Routine DebugTileExitHandler::OnExit(std::shared_ptr<TileContext>) {
  Node& node = GetNode();
  if (duration == 0)
    node.scale = Vec2(0);
  else
    co_await Tweens::Scale(node, 0, duration);
}

void TileCollectHandler::Play(int collectionTimes, const std::optional<Layered::HpChange>& change,
                              const SpawnIndicator& spawnIndicator) {
  // With the flag on, counts of 0 and 1 both give 1, while 3 stays 3. With it off the count passes
  // unchanged, 0 included.
  spawnIndicator(collectionTimes < 2 && forceCollectionIndicatorToSpawn ? 1 : collectionTimes);
  if (sequencer) sequencer->Play();
  if (change && healthHandler) healthHandler->Set(change->NewHp, change->Difference);
}

void TileCollectHandler::OnCollectInstant(const TileCollectData& data, const SpawnIndicator& spawnIndicator) {
  Play(data.CollectionTimes, data.NewHp, spawnIndicator);
}

// The data and the callback are taken by value, since they are used after the delay, when the
// caller's own may be gone. A fully collected tile can be hidden before the delay begins.
Routine TileCollectHandler::OnCollect(TileCollectData data, SpawnIndicator spawnIndicator) {
  if (instantlyDisappearIfFullyCollected && data.WillGetCleared) GetNode().scale = Vec2(0);
  if (!waitForGoalItemSpawn) {
    PlayLater(std::move(data), std::move(spawnIndicator));  // The sequence goes on without waiting for it.
    co_return;
  }
  co_await Seconds(data.CollectionDelay);
  Play(data.CollectionTimes, data.NewHp, spawnIndicator);
}

Routine TileCollectHandler::PlayLater(TileCollectData data, SpawnIndicator spawnIndicator) {
  co_await Seconds(data.CollectionDelay);
  Play(data.CollectionTimes, data.NewHp, spawnIndicator);
}

void ActivationHealthHandler::Show(Layered::TileHp hp) {
  // With 3 hit points, LessThanOrEqualTo shows objects 0, 1 and 2, and EqualTo only object 2. With
  // 0 neither shows one.
  for (int i = 0; i < std::ssize(healthObjects); ++i)
    if (healthObjects[i])
      healthObjects[i]->SetActive(behaviourType == BehaviourType::EqualTo ? i == hp.value - 1 : i < hp.value);
}

void ActivationHealthHandler::Set(Layered::TileHp value, int difference) {
  Show(value);
  // A positive difference counts as a loss. Initialize goes straight to Show, so a tile's starting
  // health plays nothing.
  if (difference > 0 && sequenceOnDecrease) sequenceOnDecrease->Play();
}

void ActivationShieldHandler::InitializeShield(TileContext&, Layered::TileShield value) {
  for (int i = 0; i < std::ssize(shieldObjects); ++i)
    if (shieldObjects[i]) shieldObjects[i]->SetActive(i < value.value);
}

void ActivationShieldHandler::ChangeShield(TileContext& context, Layered::TileShield value) {
  InitializeShield(context, value);
  // Reached only through a change: a tile that starts with a shield of 0 goes through
  // InitializeShield and plays no depletion.
  if (value.value != 0) return;
  if (sequenceOnDepleted) sequenceOnDepleted->Play();
  context.PlayFeedback(feedbackOnDepleted);
}

}  // namespace Kestrel::Visuals

/*
 * Moves the pictures of an apple crate while the crate's rules decide what happens. Show lays out
 * the heap and files each visible apple under the crate count at which it leaves; FlyApple looks
 * that number up later and sends the picture to its cell. A flight is registered as a moving board
 * element from its start until it lands or is disabled, and calls back on landing, so that the
 * rules know when the board may be evaluated.
 */
#include "gameplay/mechanics/apples/apple_crate_views.h"

#include "engine/ui/group.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/apples/apple_views.h"
#include "gameplay/mechanics/boxes/box_damage_effects.h"
#include "gameplay/presentation/ui_manager.h"

namespace Kestrel {
namespace {

constexpr auto& FlyingApples() { return DynamicGridElements::DynamicGridElement_Mechanic_AppleCrates; }

}  // namespace

// Row n holds each number from 1 to n once, so a crate counting down finds one picture at every
// count. With seven shown, slot 6 leaves first, at count 7, then slot 3 at 6 and slot 4 at 5.
const std::vector<int>& AppleCrateReleaseNumbers(int shown) {
  static const std::array<std::vector<int>, kAppleCrateSlots + 1> numbers{{
      {},
      {1},
      {1, 2},
      {1, 2, 3},
      {1, 2, 3, 4},
      {2, 1, 4, 3, 5},
      {3, 1, 5, 4, 2, 6},
      {4, 1, 2, 6, 5, 3, 7},
      {5, 1, 2, 7, 6, 3, 4, 8},
      {6, 2, 1, 4, 8, 7, 3, 5, 9},
      {7, 3, 1, 5, 9, 8, 4, 2, 6, 10},
  }};
  return numbers[std::clamp(shown, 0, kAppleCrateSlots)];
}

void AppleCrateAppleCtrl::PlaySecondaryMotion() {
  Node& root = scaleRoot ? *scaleRoot : GetNode();
  if (!root.IsActive() || Tweens::IsTweening(root)) return;
  Tweens::Punch(root, root.position, Vec2(0, 18), 0.35f, {.vibrato = 4, .elasticity = 0.3f});
}

void AppleCrateAppleCtrl::MoveToTarget(GridTileUiCtrl& tile, int index, std::function<void()> done) {
  if (!animConfig) animConfig = std::make_shared<AppleCrateFlightConfig>();
  done_ = std::move(done);
  Node& node = GetNode();
  if (_parentContainer) node.SetParent(*_parentContainer, Node::Keep::WorldPlace);
  node.SetAsLastSibling();
  // The flag pairs a registration with one deregistration, whether the flight ends in Land or in
  // OnDisable; an unpaired one would keep the board waiting.
  if (!std::exchange(_dynamicGridUpdating, true))
    DynamicGridElementState::RegisterUpdatingDynamicGridElement(FlyingApples());
  Fly(tile, index);
}

Routine AppleCrateAppleCtrl::Fly(Handle<GridTileUiCtrl> tile, int index) {
  const AppleCrateFlightConfig& config = *animConfig;
  if (index > 0) co_await Seconds(config.timeBetweenSeedSpawns * static_cast<float>(index));
  // The tile may go during the wait, so it is held as a handle. The flight then still ends through
  // Land, which settles its registration and callback.
  if (!tile || !GetNode().Parent()) co_return Land();
  Node& node = GetNode();
  Node& root = scaleRoot ? *scaleRoot : node;
  const Vec2 target = UiHelpers::GetRelativeCellPosition(*tile, *node.Parent());
  // The height lengthens the flight: 300 pixels of distance and 500 of height at 1000 pixels a
  // second take 0.8 seconds. A speed of zero or less gives no flight time instead of a division by
  // zero.
  const float seconds =
      config.speedInPixelsPerSecond > 0
          ? (glm::distance(node.position, target) + config.seedHeightInPixels) / config.speedInPixelsPerSecond
          : 0;
  const Tween move = Tweens::Move(node, target, seconds).SetEase(config.seedMoveEase);
  const Tween arc =
      Tweens::Sequence(*this)
          .Append(Tweens::Scale(root, config.seedScaleAtTopOfArc, seconds / 2).SetEase(config.seedScaleUpEase))
          .Append(Tweens::Scale(root, 1, seconds / 2).SetEase(config.seedScaleDownEase));
  Tweens::Rotate(node, -360.f * static_cast<float>(config.seedNumRotations), seconds)
      .SetRelative()
      .SetEase(config.seedRotationEase);
  WithAudio(&AudioManager::PlayFlowerSpitsSeed);
  co_await arc;
  move.Kill();
  node.position = target;
  node.rotation = 0;
  root.scale = Vec2(1);
  // The apple is still on its way while it bounces: only its landing starts the board's evaluation that clears the line
  // it fills, and until then the board is not at rest.
  WithAudio(&AudioManager::PlayAppleBounce);
  co_await Tweens::Scale(root, {1.25f, 0.8f}, 0.08f).SetLoops(2, LoopType::Yoyo);
  Land();
}

// Deregisters before the callback, so that a callback asking whether apples still fly does not
// count this one. Both fields are emptied as they are used, which leaves OnDisable nothing to undo
// once the node is destroyed.
void AppleCrateAppleCtrl::Land() {
  if (std::exchange(_dynamicGridUpdating, false)) DynamicGridElementState::DeregisterDynamicGridElement(FlyingApples());
  if (const auto done = std::exchange(done_, nullptr)) done();
  GetNode().Destroy();
}

// Taken away on the way, with its board or its scene: the board waits no longer, and no apple lands.
void AppleCrateAppleCtrl::OnDisable() {
  done_ = nullptr;
  if (std::exchange(_dynamicGridUpdating, false)) DynamicGridElementState::DeregisterDynamicGridElement(FlyingApples());
}

void AppleCrateLidCtrl::OnEnable() {
  if (autoPlay) Play();
}

void AppleCrateLidCtrl::Play() {
  if (!lidPhysics) return;
  (crateLid ? *crateLid : GetNode()).SetAsLastSibling();
  lidPhysics->Explode(std::nullopt, lidPhysicsConfig ? lidPhysicsConfig : std::make_shared<const BoxConfigDataModel>(),
                      [] { WithAudio(&AudioManager::PlayBalloonPop); });
}

// Seven apples give a lower row of four and an upper row of three. With the default measures and
// an area 200 wide, the lower four lie (200 - 24 - 96) / 3, about 26.7, apart, from -40 to 40; in
// an area 300 wide the 60 is cut to 32. A row of one has no spacing, which avoids dividing by
// zero.
Vec2 AppleCrateHeap::SlotPosition(int slot, int shown, Vec2 area) const {
  const int bottom = (shown + 1) / 2;
  const bool onBottom = slot < bottom;
  const int inRow = onBottom ? bottom : shown - bottom, place = onBottom ? slot : slot - bottom;
  const float spacing =
      inRow >= 2 ? std::min(maxSeparation, (area.x - 2 * edgePadding - appleWidth) / static_cast<float>(inRow - 1)) : 0;
  const float x = spacing * static_cast<float>(place) - spacing * static_cast<float>(inRow - 1) / 2;
  const float inner = (area.y - topPadding - bottomPadding) / 2;
  return {x, onBottom ? bottomPadding - inner + appleWidth / 2 : inner - topPadding - appleWidth / 2};
}

void AppleCrateViewCtrl::Show(const std::shared_ptr<AppleDataModel>& type, int count, bool hasLid) {
  appleType_ = type;
  _crateReleaseOrder.clear();
  if (lid) lid->GetNode().SetActive(hasLid);
  ShowCount(count);
  if (!type || appleCtrls.empty()) return;
  // The pictures limit this too: a crate of 12 with ten pictures files the numbers 1 to 10, and
  // FlyApple makes the other two.
  const int shown = std::min<int>(count, std::ssize(appleCtrls));
  const std::vector<int>& numbers = AppleCrateReleaseNumbers(shown);
  for (int i = 0; i < std::ssize(appleCtrls); ++i) {
    const Handle<AppleCrateAppleCtrl>& apple = appleCtrls[i];
    if (!apple) continue;
    apple->GetNode().SetActive(i < shown);
    if (i >= shown) continue;
    apple->GetNode().position = heap.SlotPosition(i, shown, GetNode().RectSize());
    if (apple->image) apple->image->sprite = ApplePicture(*type, false);
    if (!_crateReleaseOrder.try_emplace(numbers[i], apple).second)
      Log::Warning("[JQ][AppleCrateCtrl][InitAppleSprites] {}/{}: FAILED TO ADD {}", i + 1, shown, numbers[i]);
  }
}

void AppleCrateViewCtrl::ShowCount(int applesLeft) {
  if (appleCounterText) appleCounterText->text = std::to_string(applesLeft);
}

// The crate's parent where it has one, since an empty crate switches its own node off and would
// take flying apples and broken pieces with it.
Node& AppleCrateViewCtrl::FlightContainer() const {
  Node* parent = GetNode().Parent();
  return parent ? *parent : GetNode();
}

bool AppleCrateViewCtrl::FlyApple(GridTileUiCtrl& tile, int flightIndex, int releaseNumber,
                                  std::function<void()> landed) {
  if (!flyingAppleTemplate || _crateReleaseOrder.empty() || !appleType_) return false;
  AppleCrateAppleCtrl* apple = nullptr;
  // The map shrinks by one with each picture released, so its size keeps step with the count: from
  // 12 apples, 12 and 11 exceed the ten entries and are made anew, and 10 is the first to be
  // looked up.
  if (releaseNumber > std::ssize(_crateReleaseOrder)) {
    // More apples than pictures: one more comes out of the heap.
    apple = &Instantiate<AppleCrateAppleCtrl>(FlightContainer(), flyingAppleTemplate);
    apple->GetNode().position = GetNode().position;
    if (apple->image) apple->image->sprite = ApplePicture(*appleType_, false);
  } else if (const auto found = _crateReleaseOrder.find(releaseNumber);
             found != _crateReleaseOrder.end() && found->second) {
    apple = found->second.Get();
    _crateReleaseOrder.erase(found);
  } else {
    Log::Warning("[JQ][AppleCrateCtrl][GetOrSpawnApple] failed to retrieve apple release order with crate count {}",
                 releaseNumber);
    return false;
  }
  apple->_parentContainer = FlightContainer();
  apple->MoveToTarget(tile, flightIndex, std::move(landed));
  return true;
}

void AppleCrateViewCtrl::Shake(int applesLeft) {
  // A second shake would take a shifted position for its rest. The flag drops as the tween is
  // killed, and CollectCrate waits for that before it checks for an empty crate.
  if (_isAnimating) return;
  _isAnimating = true;
  Node& shaken = body ? *body : GetNode();
  shake_ = Tweens::Shake(shaken, shaken.position, shakeStrength, shakeSeconds, {.vibrato = 14}).OnKill(*this, [this] {
    _isAnimating = false;
  });
  SecondaryMotion(applesLeft);
}

Routine AppleCrateViewCtrl::SecondaryMotion(int apples) {
  if (apples <= 0 || appleCtrls.empty()) co_return;
  co_await Seconds(heap.delayBeforeStartingAppleSequences);
  for (int i = 0; i < std::min(5, apples); ++i) {
    // Hops go in pairs five slots apart: with seven apples, slots 0 and 5 hop first, then 1 and 6,
    // then 2, 3 and 4 singly.
    for (const int slot : {i, i + 5})
      if (slot < std::min<int>(apples, std::ssize(appleCtrls)) && appleCtrls[slot] &&
          appleCtrls[slot]->GetNode().IsActive())
        appleCtrls[slot]->PlaySecondaryMotion();
    co_await Seconds(heap.delayBetweenEachAppleSequence);
  }
}

void AppleCrateViewCtrl::KnockLid() {
  if (lid) lid->Play();
  Shake(0);
}

void AppleCrateViewCtrl::Break() {
  if (!breakEffectTemplate) return;
  Instantiate<BoxDamageEffectCtrl>(FlightContainer(), breakEffectTemplate)
      .Explode(GetNode().WorldPosition(), boxConfig ? boxConfig : std::make_shared<const BoxConfigDataModel>());
}

}  // namespace Kestrel

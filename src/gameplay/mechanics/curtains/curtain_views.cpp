/*
 * Moves the curtain's sign, rope and cloth, and carries each landed block to its curtain. During
 * an opening the rope's fixed step moves the sign, which is its last link, while
 * CurtainAnimationCtrl::Update reads the sign's height and derives the cloth, roll and dust from
 * it. After the first drop the rope lets the sign go, and the animation moves it through a bounce
 * and a last fall. Init has to come before Play, as it supplies the container, size and
 * configuration that the later phases use, and it also returns a used curtain to its waiting
 * phase.
 */
#include "gameplay/mechanics/curtains/curtain_views.h"

#include "engine/ui/particles.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/curtains/curtains.h"

namespace Kestrel {
namespace {

constexpr float kCellUnits = 128;

constexpr auto& Curtains() { return DynamicGridElements::DynamicGridElement_Mechanic_Curtains; }

float Degrees(Vec2 direction) { return std::atan2(direction.y, direction.x) * 180 / std::numbers::pi_v<float>; }

}  // namespace

int CurtainFrameBorderCells(int width, int height) {
  if (width < 1 || height < 1) return 0;
  // A frame one cell thick is all border. The general formula would count its cells wrongly: 1 by
  // 3 would give 4, not 3. For 3 by 2 it gives 2 * 5 - 4 = 6, the four corners having been counted
  // twice.
  if (width == 1 || height == 1) return width * height;
  return 2 * (width + height) - 4;
}

void CurtainViewCtrl::Init(const CurtainCtrl& curtain) { GetNode().Place(curtain.Position(), curtain.Size()); }

void CurtainGoalCtrl::Init(int blockType, int cumulativeGoal) {
  _blockType = blockType;
  if (blockImage && blockSprites && BlockTypes::IsBetween(blockType, 1, 8))
    if (Sprite sprite = blockSprites->GetSpriteByIndex(blockType)) blockImage->sprite = std::move(sprite);
  _cumulativeGoal = cumulativeGoal;
  ownGoalShown_ = false;
  Show(cumulativeGoal);
}

void CurtainGoalCtrl::OnEnable() {
  Listen(this, CurtainEvents::Get().CurtainGoalTextUpdated, &CurtainGoalCtrl::OnGoalTextUpdated);
}

void CurtainGoalCtrl::UpdateGoal(int value) {
  Show(value);
  _goalTextWasUpdated = ownGoalShown_ = true;
  WithAudio(&AudioManager::PlayCurtainGoalUpdated);
  if (goalParticles) goalParticles->Play();
}

// Each landing raises this for every sign of its colour; the sign that took the block has shown its own goal already,
// and a sign that has taken one shows only its own goal from then on.
void CurtainGoalCtrl::OnGoalTextUpdated(int blockType) {
  if (blockType != _blockType) return;
  if (std::exchange(_goalTextWasUpdated, false) || ownGoalShown_) return;
  // A sign that starts at 7 shows 6 after the first matching landing elsewhere.
  Show(--_cumulativeGoal);
}

void CurtainGoalCtrl::Show(int value) {
  if (goalText) goalText->text = fmt::format("{}", value);
}

int CurtainChainCtrl::LinkCount(float curtainHeight, const CurtainChainConfigDataModel& config) {
  // Guards the division below. With the default spacing and nudge of 32, a height of 384 gives
  // (192 - 32) / 32 = 5 links, while 128 gives 1 and is raised to 3, which leaves room for a fixed
  // end, a middle link and the sign.
  if (config.nodeDistance <= 0) return MinNodeCount;
  return std::max(static_cast<int>((curtainHeight / 2 - config.chainLengthNudge) / config.nodeDistance), MinNodeCount);
}

void CurtainChainCtrl::Init(Node& container, Vec2 curtainPosition, Vec2 curtainSize) {
  if (!config || !ropeRoot) return;
  const int count = LinkCount(curtainSize.y, *config);
  Node& root = *ropeRoot;
  root.SetParent(container);
  root.anchorMin = root.anchorMax = Anchor::Center;
  // The root sits just above the curtain's top edge: for a curtain 256 high at y 0 and a nudge of
  // 4, that is 0 + 128 + 4 = 132. Link positions are relative to this point.
  root.position = curtainPosition + Vec2(0, curtainSize.y / 2 + config->chainAttachPositionNudge);
  root.SetActive(true);
  // A rope hung again, as a pooled tile's is, keeps its sign and makes its links anew.
  for (const Handle<CurtainChainNode>& link : std::exchange(links_, {}))
    if (link && &link->GetNode() != goalNode.Get()) link->GetNode().Destroy();
  for (int i = 0; i < count; ++i) {
    const bool last = i == count - 1;
    Node* node = nullptr;
    if (last && goalNode) {
      node = goalNode.Get();
      node->SetParent(root);
    } else if (config->linkTemplate) {
      node = &Instantiate(root, config->linkTemplate);
    } else {
      node = &root.AddChild("Link");
    }
    node->anchorMin = node->anchorMax = Anchor::Center;
    node->position = Vec2(0, -i * config->nodeDistance);
    node->rotation = 0;
    auto& link = node->GetOrAdd<CurtainChainNode>();
    // Equal positions mean no speed, so a sign used before does not carry its old motion into the
    // new rope.
    link.PreviousPosition = node->position;
    // Five links become fixed, alternate, main, alternate, goal. The test for the last link comes
    // first, and the sign keeps its own picture below.
    link.nodeType = last     ? CurtainChainNodeType::GoalLink
                    : i == 0 ? CurtainChainNodeType::FixedLink
                    : i % 2  ? CurtainChainNodeType::AlternateLink
                             : CurtainChainNodeType::MainLink;
    if (!link.image) link.image = node->Get<Image>();
    if (link.image && !last)
      link.image->sprite = i == 0 ? config->chainFixedEnd : i % 2 ? config->chainAlternateLink : config->chainMainLink;
    links_.emplace_back(link);
  }
  // The alternate links lie over the main ones, the fixed end over them, and the sign over all.
  for (int i = 1; i < count - 1; i += 2) links_[i]->GetNode().SetAsLastSibling();
  links_.front()->GetNode().SetAsLastSibling();
  links_.back()->GetNode().SetAsLastSibling();
  pendingForce_ = {};
  _isBroken = goalReleased_ = false;
  _isReady = true;
}

void CurtainChainCtrl::ApplyForce(Vec2 direction) {
  // Only the direction of the blow counts: (3, 4) with a power of 100 becomes (60, 80). A length
  // near zero gives no force, which avoids dividing by it. A second blow before the next step
  // replaces the first.
  const float length = glm::length(direction);
  pendingForce_ = length > 0.00001f ? direction / length * (config ? config->forcePower : 0) : Vec2();
  _willApplyForceThisFrame = true;
}

void CurtainChainCtrl::CleanUp() {
  _isReady = false;
  if (ropeRoot) ropeRoot->SetActive(false);
}

void CurtainChainCtrl::OnDestroy() {
  // Init moved the root into the container, so it would outlive this component if it were not
  // destroyed here. A root still inside this node is left to the node.
  if (ropeRoot && !ropeRoot->IsWithin(GetNode())) ropeRoot->Destroy();
}

void CurtainChainCtrl::FixedUpdate() {
  if (_isReady) Step(Time::kFixedStep);
}

void CurtainChainCtrl::Step(float seconds) {
  // The empty check also protects the later steps, which take the front link and subtract one from
  // the size.
  if (!config || links_.empty()) return;
  Integrate(seconds);
  Constrain();
  if (!_isBroken) Turn(seconds);
}

// Each link keeps the way it was going, plus gravity. A broken rope's sign is not pulled down itself: the falling rope
// drags it.
void CurtainChainCtrl::Integrate(float seconds) {
  const std::size_t free = _isBroken || goalReleased_ ? links_.size() - 1 : links_.size();
  for (std::size_t i = 0; i < free; ++i) {
    if (!links_[i]) continue;
    Node& node = links_[i]->GetNode();
    const Vec2 current = node.position;
    // Speed is not stored: it is the distance covered since the previous step. With gravity -150
    // and a step of 0.02 s, a link that last moved 2 down now moves 2 + 3 = 5 down. Corrections
    // made by Constrain therefore also change the speed.
    node.position = current + (current - links_[i]->PreviousPosition) + config->gravity * seconds;
    links_[i]->PreviousPosition = current;
    // Added after PreviousPosition is stored, so the push counts as motion in the next step too. A
    // power of 100 over 0.02 s shifts the sign by 2.
    if (i == links_.size() - 1 && _willApplyForceThisFrame) node.position += pendingForce_ * seconds;
  }
  // Cleared even when the sign was left out of the loop, so a blow to a broken rope is dropped and
  // not kept for later.
  _willApplyForceThisFrame = false;
  pendingForce_ = {};
}

void CurtainChainCtrl::Constrain() {
  const float rest = config->nodeDistance;
  const std::size_t joined = goalReleased_ ? links_.size() - 1 : links_.size();
  // Correcting one pair disturbs its neighbours, so the whole rope is gone over several times.
  // More passes make it stiffer.
  for (int pass = 0; pass < config->solverIterations; ++pass) {
    // Pinned again in each pass, because the pair corrections below move the first link as well.
    if (!_isBroken && links_.front()) links_.front()->GetNode().position = {};
    for (std::size_t i = 0; i + 1 < joined; ++i) {
      if (!links_[i] || !links_[i + 1]) continue;
      Vec2 &a = links_[i]->GetNode().position, &b = links_[i + 1]->GetNode().position;
      const Vec2 apart = b - a;
      const float distance = glm::length(apart);
      // Two links on the same spot have no direction to be parted in, and dividing by their
      // distance would fail.
      if (distance == 0 || distance == rest) continue;
      // Towards each other when stretched, apart when squashed.
      const Vec2 shift = apart / distance * ((distance - rest) / 2);
      // Both ends take half of the error: links 40 apart at a rest of 32 move 4 each.
      a += shift;
      b -= shift;
    }
  }
}

void CurtainChainCtrl::Turn(float seconds) {
  for (std::size_t i = 1; i < links_.size(); ++i) {
    if (!links_[i] || !links_[i - 1]) continue;
    Node& node = links_[i]->GetNode();
    // A link hanging straight below its neighbour sees it at 90 degrees, so subtracting 90 leaves
    // it upright at 0.
    const float angle = Degrees(links_[i - 1]->GetNode().position - node.position) - 90;
    if (i + 1 < links_.size()) {
      node.rotation = angle;
      continue;
    }
    const float limit = config->goalMaxRotation;
    // The angle can be as low as -270, so it is folded into -180 to 180 before the limit applies:
    // -225 becomes 135 and is then held to 70.
    const float wanted = std::clamp(std::remainder(angle, 360.f), -limit, limit);
    // The sign eases towards its angle: a damping of 4 over 0.02 s closes 8% of the gap per step.
    // The cap at 1 keeps a long step from overshooting.
    const float share = std::min(config->goalRotationalDamping * seconds, 1.f);
    node.rotation += std::remainder(wanted - node.rotation, 360.f) * share;
  }
}

void CurtainRaisingVfxCtrl::Init(float width, float height) {
  GetNode().SetActive(true);  // A pooled tile's curtain raises its dust again.
  // The node must already stand at the curtain's lower edge, where CurtainAnimationCtrl::Init puts
  // it, since the whole climb is measured from here.
  start_ = GetNode().position;
  end_ = start_ + Vec2(0, height);
  if (particles) {
    particles->settings.shape.kind = EmitterShape::Box;
    particles->settings.shape.size = {width / 2, 1024};
    // Wider curtains shed more dust: 384 units are 3 cells, so the default rate becomes 0.06.
    particles->settings.rateOverDistance = width / kCellUnits * emissionRateOverDistancePerCell;
    particles->Play();
  }
  HideWhenDone();
}

void CurtainRaisingVfxCtrl::Animate(float t) { GetNode().position.y = start_.y + t * (end_.y - start_.y); }

Routine CurtainRaisingVfxCtrl::HideWhenDone() {
  co_await Seconds(0.2f);
  while (particles && !particles->IsFinished()) co_await NextFrame();
  GetNode().SetActive(false);
}

void CurtainAnimationCtrl::Init(CurtainCtrl& curtain, Node& container) {
  curtain_ = curtain;
  Init(curtain.Size(), container);
}

void CurtainAnimationCtrl::Init(Vec2 size, Node& container) {
  // Later phases read animationConfig without checking it, so defaults stand in when none was
  // given. chainConfig may stay null and is tested where it is used.
  if (!animationConfig) animationConfig = std::make_shared<CurtainAnimationConfigDataModel>();
  size_ = size;
  cells_ = Vec2i(size / kCellUnits);
  container_ = container;
  Close();
  if (!raisingParticlesTemplate) return;
  // The dust is kept for the next opening unless it lies outside the new container, in which case
  // it is replaced.
  if (!raisingParticles_ || !raisingParticles_->GetNode().IsWithin(container)) {
    if (raisingParticles_) raisingParticles_->GetNode().Destroy();
    raisingParticles_ = Instantiate<CurtainRaisingVfxCtrl>(container, raisingParticlesTemplate);
  }
  raisingParticles_->GetNode().position = container.WorldToLocal(GetNode().WorldPosition()) - Vec2(0, size.y / 2);
}

// What an earlier opening moved or still has to do stops, and the cloth, its roll and the frame are back in place.
void CurtainAnimationCtrl::Close() {
  breakFrame_.Stop();
  // A bounce still running would otherwise complete later and start the final fall on a closed
  // curtain.
  if (goalRect) Tweens::Kill(*goalRect);
  // Callbacks still waiting are dropped without being called.
  onFinished_ = onCascade_ = {};
  rows_.clear();
  phase_ = Phase::Waiting;
  _currentSpeed = 0;
  revealedStep_ = -1;
  _hasAnimated = false;
  if (body) {
    body->size.y = 0;
    body->SetActive(true);
  }
  if (roll) {
    roll->scale.y = 0;
    roll->SetActive(true);
  }
  if (frame) frame->SetActive(true);
}

void CurtainAnimationCtrl::OnDestroy() {
  if (raisingParticles_) raisingParticles_->GetNode().Destroy();
}

// A tile of the layered engine opens itself, with nobody to call back.
void CurtainAnimationCtrl::OnStart() {
  if (autoStart) Play({}, {});
}

void CurtainAnimationCtrl::Play(std::function<void()> onFinished, std::function<void()> onCascade) {
  onFinished_ = std::move(onFinished);
  onCascade_ = std::move(onCascade);
  if (!goalRect || !body || !container_) {
    // Nothing to show the rise with: it ends at once, and the cells it covered are free.
    if (curtain_) curtain_->RevealAllRows();
    // Each callback is moved out before it runs, so it fires once and may itself call Play or
    // Close. The cascade comes before the finish, as in the animated opening.
    if (auto cascade = std::exchange(onCascade_, {})) cascade();
    if (auto finished = std::exchange(onFinished_, {})) finished();
    return;
  }
  // A Play during an opening only replaces the callbacks and does not restart the rise.
  if (std::exchange(_hasAnimated, true)) return;
  if (raisingParticles_) raisingParticles_->Init(size_.x, size_.y);
  Rise();
}

// Measured in the container because the sign's own position is relative to its parent, the rope's
// root, when it hangs on a rope. Callers must have checked both handles.
Vec2 CurtainAnimationCtrl::SignPosition() const { return container_->WorldToLocal(goalRect->WorldPosition()); }

void CurtainAnimationCtrl::Rise() {
  const float own = container_->WorldToLocal(GetNode().WorldPosition()).y;
  // The drop ends at the curtain's lower edge plus the nudge: a curtain 256 high centred at 0,
  // with a nudge of 32, gives -96.
  targetHeight_ = own - size_.y / 2 + (chainConfig ? chainConfig->chainLengthNudge : 0);
  startHeight_ = SignPosition().y;
  rows_.clear();
  if (curtain_)
    for (const auto& tile : curtain_->CurtainTiles)
      if (tile && std::ranges::find(rows_, tile->RowIdx) == rows_.end()) rows_.push_back(tile->RowIdx);
  std::ranges::sort(rows_);  // The top row first, so that the bottom one comes off the end first.
  // No real step equals -1, so the first frame of the rise already uncovers a row.
  revealedStep_ = -1;
  phase_ = Phase::Rising;
}

void CurtainAnimationCtrl::Update() {
  if (!container_ || !goalRect) return;
  const float delta = Time::Get().delta;
  if (phase_ == Phase::Rising) {
    CurtainChainCtrl* rope = curtain_ ? curtain_->ChainCtrl.Get() : GetNode().Get<CurtainChainCtrl>();
    // Without a rope to drop it, the sign falls as it will at the end.
    if (!rope || !rope->IsReady()) {
      _currentSpeed = std::min(_currentSpeed + animationConfig->acceleration * delta, animationConfig->maxFallSpeed);
      goalRect->position.y -= _currentSpeed * delta;
    }
    const float height = SignPosition().y;
    if (height > targetHeight_) {
      const float span = startHeight_ - targetHeight_;
      // The share of the drop already covered: from 100 down to -100, a sign at 0 gives 0.5. A
      // sign that starts at or below its target counts as fully dropped, which avoids dividing by
      // zero.
      const float t = span > 0 ? std::clamp((startHeight_ - height) / span, 0.f, 1.f) : 1.f;
      // A height of 0 is the cloth hanging in full and -size_.y is the cloth rolled up, so 256
      // units at half way give -128.
      body->size.y = -t * size_.y;
      if (roll) roll->scale.y = t;
      if (raisingParticles_) raisingParticles_->Animate(t);
      const int step = static_cast<int>(std::floor(static_cast<float>(rows_.size()) * t));
      if (step != revealedStep_) {
        revealedStep_ = step;
        RevealNextRow();
      }
      return;
    }
    while (!rows_.empty()) RevealNextRow();
    body->SetActive(false);
    // Called after the remaining rows are uncovered, so the cascade callback finds none of them
    // still waiting.
    FirstDropEnded();
  } else if (phase_ == Phase::Falling) {
    _currentSpeed = std::min(_currentSpeed + animationConfig->acceleration * delta, animationConfig->maxFallSpeed);
    goalRect->position.y -= _currentSpeed * delta;
    if (SignPosition().y > targetHeight_) return;
    phase_ = Phase::Done;
    body->SetActive(false);
    if (auto finished = std::exchange(onFinished_, {})) finished();
  }
}

void CurtainAnimationCtrl::RevealNextRow() {
  if (rows_.empty()) return;
  const int row = rows_.back();
  // Removed even if the curtain is gone, or the loop in Update that empties the list would never
  // end.
  rows_.pop_back();
  if (curtain_) curtain_->SetRowAsRevealed(row);
}

void CurtainAnimationCtrl::FirstDropEnded() {
  // Set before the callback runs, so that Update does not treat the drop as still in progress.
  phase_ = Phase::Bouncing;
  if (auto cascade = std::exchange(onCascade_, {})) cascade();
  if (CurtainChainCtrl* rope = curtain_ ? curtain_->ChainCtrl.Get() : GetNode().Get<CurtainChainCtrl>())
    rope->ReleaseGoal();
  Tweens::MoveY(*goalRect, goalRect->position.y + animationConfig->bounceAmount, animationConfig->bounceDuration)
      .SetEase(animationConfig->bounceEase)
      .OnComplete(*this, [this] { FinalFall(); });
  if (roll) roll->SetActive(false);
  // Cell centres lie 128 apart from the first, where the emitters sit, so 3 cells have their
  // middle at 3 * 64 - 64 = 128. Half their width is 3 * 64 = 192.
  const float cells = static_cast<float>(cells_.x), x = cells * 64 - 64;
  Burst(clothParticles.Get(), cells_.x, {x, 1024}, x);
  const int pieces = cells_.x * animationConfig->curtainRollParticlesPerCell;
  Burst(pieceParticles.Get(), pieces, {cells * 64, 1024}, x);
  Burst(moteParticles.Get(), pieces, {cells * 64, 512}, x);
  if (topParticles) topParticles->Play();
  WithAudio(&AudioManager::PlayCurtainBreak);
  WithAudio(&AudioManager::PlayCurtainGoalBounce);
  CurtainEvents::Get().CurtainBreakAnimComplete.Raise();
}

void CurtainAnimationCtrl::FinalFall() {
  phase_ = Phase::Falling;
  // Without a rope the first drop built up speed, which must not carry over into this fall.
  _currentSpeed = 0;
  targetHeight_ = static_cast<float>(-static_cast<int>(kScreenSize.y) / 2);
  // Kept in a member so that Close can stop it before it hides the frame of a curtain hung again.
  // It runs beside the fall, not after it.
  breakFrame_ = BreakFrame();
  WithAudio(&AudioManager::PlayCurtainGoalFall);
}

Routine CurtainAnimationCtrl::BreakFrame() {
  co_await Seconds(animationConfig->frameBreakDelayAfterFinalFall);
  if (frame) frame->SetActive(false);
  WithAudio(&AudioManager::PlayCurtainFrameBreak);
  Burst(frameParticles.Get(),
        CurtainFrameBorderCells(cells_.x, cells_.y) * animationConfig->curtainFrameParticlesPerCell, size_, 0);
}

// Each burst is shaped to the curtain's width; the emitters sit on its first cell.
void CurtainAnimationCtrl::Burst(ParticleSystem* particles, int count, Vec2 shapeScale, float x) {
  if (!particles) return;
  particles->settings.shape.kind = EmitterShape::Box;
  particles->settings.shape.size = shapeScale;
  particles->settings.shape.position.x = x;
  particles->settings.bursts = {{.time = 0, .count = count}};
  particles->Play();
}

void LandCurtainBlock(const Handle<CurtainCtrl>& curtain, Vec2 impactVelocity) {
  if (curtain) curtain->UpdateGoalVisuals(impactVelocity);
  // Done even when the curtain no longer exists, so a block whose target vanished does not leave
  // its element registered.
  DynamicGridElementState::DeregisterDynamicGridElement(Curtains());
}

void CurtainBlockProgressIndicatorCtrl::Spawn(Vec2 origin, int blockValue, Handle<Node> goalRect,
                                              Handle<CurtainCtrl> curtain, const Node& container,
                                              IndicatorCallback onComplete) {
  // Stored before the early return, because MoveCompleted reads both to decide where the landing
  // goes.
  curtain_ = std::move(curtain);
  onComplete_ = std::move(onComplete);
  if (!goalRect) return MoveCompleted();
  const Vec2 to = container.WorldToLocal(goalRect->WorldPosition());
  if (blockSprites) SetImage(blockSprites->GetSpriteByIndex(blockValue));
  GetNode().position = _previousPosition = origin;
  PlayParticleSystem(launchEffect.Get());
  WithAudio(&AudioManager::PlayGemSpawns);
  onSpawned.Raise();
  DoMove(origin, to, Vec2(goalCounterScale));
  rotation_ = DoRotation();
}

void CurtainBlockProgressIndicatorCtrl::MoveCompleted() {
  ArcMoveProgressIndicatorCtrl::MoveCompleted();
  // With a live curtain the landing goes there and the callback is not called; otherwise the
  // callback receives it. The exchange clears the handle, so a reused indicator does not keep its
  // old target.
  if (curtain_) return LandCurtainBlock(std::exchange(curtain_, {}), Velocity());
  if (auto done = std::exchange(onComplete_, {})) done({this, Velocity()});
}

BaseIndicatorCtrl* CurtainBlockIndicatorSpawnableItem::Spawn(IndicatorCallback callback) {
  // A null result means that nothing was launched: the callback has not run and no landing will
  // follow.
  if (!goalRect) return nullptr;
  auto* indicator = GetIndicatorCtrlFromPool<CurtainBlockProgressIndicatorCtrl>();
  if (!indicator) return nullptr;
  const Node& container = Container();
  const Vec2 from = board ? container.WorldToLocal(board->ToWorld() * origin) : origin;
  indicator->Spawn(from, blockValue, goalRect, curtain, container, std::move(callback));
  return indicator;
}

}  // namespace Kestrel

/*
 * Shows feedbacks under a chosen parent, drives their sequences each frame and removes them when
 * they end. Play() builds and places the node, announces it and only then starts it. The ending
 * runs through deactivation: OnDisable() calls the action that Play() passed in, which destroys
 * the node. The triggers reach the manager through the root scope.
 */
#include "shared/shell/feedback.h"

#include "engine/di/lifetime_scope.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/sequencer.h"

namespace Kestrel {
namespace {

void PlayOnFullScreen(const Template& feedback) {
  LifetimeScope::Root().Resolve<IFeedbackManager>()->Play(feedback, Positions::UseParentPosition(),
                                                          Parents::TargetType::FullScreen);
}

Vec2 PositionFor(const Node& feedback, const Positions::Option& position) {
  const Vec2 parent = feedback.Parent()->WorldPosition();
  const auto* screen = std::get_if<Positions::ScreenPosition>(&position);
  if (!screen) return parent;
  // The absolute size keeps the lower bound of the clamp below the upper. With the parent at x 100
  // and a width of 40 the reach is 20, so x 130 becomes 120.
  const Vec2 reach = glm::abs(feedback.RectSize()) * 0.5f;
  return screen->FitWithinParent ? glm::clamp(screen->Position, parent - reach, parent + reach) : screen->Position;
}

}  // namespace

void FeedbackBehaviour::Initialize(std::function<void(FeedbackBehaviour&)> finishedAction) {
  finishedAction_ = std::move(finishedAction);
  if (sequencer) sequencer->Play();
  if (VozazozodeSequences) {
    VozazozodeSequences->Initialize();
    VozazozodeSequences->PlayInstantly(vozazozodeSequenceName.empty() ? BasicVozazozodeSequenceKeys::Open
                                                                      : vozazozodeSequenceName);
  }
  if (lifetime > 0) After(*this, lifetime, [this] { GetNode().SetActive(false); });
}

void FeedbackBehaviour::OnDisable() {
  if (finishedAction_) finishedAction_(*this);
}

void FeedbackManager::Play(const Template& feedback, const Positions::Option& position, const Parents::Option& parent) {
  const auto* named = std::get_if<Parents::TargetType>(&parent);
  // A target that was never set yields an empty handle here, and so falls back to defaultParentT.
  const Handle<Node> wanted = named ? parentLookup[*named] : std::get<Parents::Override>(parent).Parent;
  auto& instance = Instantiate<FeedbackBehaviour>(wanted ? *wanted : *defaultParentT, [&](Node& under) -> Node& {
    Node& node = feedback(under);
    node.SetWorldPosition(PositionFor(node, position));
    // Cancels the turn inherited from the parents: with an own rotation of 10 under a parent at 30
    // the world rotation is 40, and 10 - 40 = -30 brings it to 0.
    node.rotation -= node.WorldRotation();
    return node;
  });

  if (instance.VozazozodeSequences) vozazozodeContainers_.push_back(instance.VozazozodeSequences);
  onFeedbackEntered.Raise(instance);
  instance.Initialize([](FeedbackBehaviour& finished) { finished.GetNode().Destroy(); });
}

void FeedbackManager::Update() {
  // Drops the players that have gone with their feedback before the loop dereferences the rest.
  std::erase(vozazozodeContainers_, Handle<VozazozodeSequencesWrapper>());
  // By index, since a tick may play another feedback.
  for (std::size_t index = 0; index < vozazozodeContainers_.size(); ++index)
    if (VozazozodeSequencesWrapper& player = *vozazozodeContainers_[index]; player.GetNode().IsActive())
      player.Tick(Time::Get().delta);
}

void FeedbackTrigger::Trigger() { PlayOnFullScreen(feedback); }

void FeedbackTrigger::OnEnable() {
  if (triggerOnEnable) Trigger();
}

void AnimationFeedbacks::Trigger(const std::string& id) {
  for (const EventData& entry : data)
    if (entry.Id == id) PlayOnFullScreen(entry.Feedback);
}

}  // namespace Kestrel

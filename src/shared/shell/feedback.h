// A feedback is a short visual reaction: it is shown at a point, plays its animation and perhaps a sound and a
// vibration, and is destroyed as soon as its node is deactivated. One manager makes and drives them all.
// The shell offers the triggers to screens; no screen of this game places one.
#pragma once

#include "engine/audio/audio.h"
#include "prelude.h"

namespace Kestrel {

class SequencerCtrl;
class VozazozodeSequencesWrapper;

namespace Parents {
enum class TargetType { FullScreen, Grid };
struct Override {
  Handle<Node> Parent;
};
using Option = std::variant<TargetType, Override>;
}  // namespace Parents

namespace Positions {
struct ScreenPosition {
  Vec2 Position{};
  bool FitWithinParent = false;  // Keeps it within half of the feedback's own size from the parent's position.
};
struct UseParentPosition {};
using Option = std::variant<ScreenPosition, UseParentPosition>;
}  // namespace Positions

class FeedbackBehaviour : public Component {
 public:
  float lifetime = 0;  // 0 or less leaves the ending to its animation.
  Handle<SequencerCtrl> sequencer;
  Handle<VozazozodeSequencesWrapper> VozazozodeSequences;
  std::string vozazozodeSequenceName;  // Empty means "Open".
  std::vector<AudioClip> SoundEffectsOnEnter;
  bool TriggerHapticFeedbackOnEnter = false;

  void Initialize(std::function<void(FeedbackBehaviour&)> finishedAction);

 protected:
  void OnDisable() override;

 private:
  std::function<void(FeedbackBehaviour&)> finishedAction_;
};

struct IFeedbackManager {
  virtual ~IFeedbackManager() = default;
  virtual void SetTargetParent(Parents::TargetType target, Node& parent) = 0;
  // The template's node carries a FeedbackBehaviour.
  virtual void Play(const Template& feedback, const Positions::Option& position, const Parents::Option& parent) = 0;
};

class FeedbackManager : public Component, public IFeedbackManager {
 public:
  std::map<Parents::TargetType, Handle<Node>> parentLookup;
  Handle<Node> defaultParentT;  // For a parent that is not set, or has gone with its scene.
  // Each feedback as it appears, before it starts: the scene's sound plays what it asks for.
  Event<const FeedbackBehaviour&> onFeedbackEntered;

  void SetTargetParent(Parents::TargetType target, Node& parent) override { parentLookup[target] = parent; }
  void Play(const Template& feedback, const Positions::Option& position, const Parents::Option& parent) override;

 protected:
  void Update() override;

 private:
  std::vector<Handle<VozazozodeSequencesWrapper>> vozazozodeContainers_;
};

// These two play in the middle of the full screen.
class FeedbackTrigger : public Component {
 public:
  Template feedback;
  bool triggerOnEnable = false;

  void Trigger();

 protected:
  void OnEnable() override;
};

struct AnimationFeedbacks : Component {
  struct EventData {
    std::string Id;
    Template Feedback;
  };

  // Plays every entry with that id.
  void Trigger(const std::string& id);

  std::vector<EventData> data;
};

}  // namespace Kestrel

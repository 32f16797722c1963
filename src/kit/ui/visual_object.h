// A visual object shows named states, each a clip, and moves between them by sequences of transitions. Its states come
// in groups, which run side by side; each group starts in its first state. Nothing here runs by itself: playing a
// sequence only queues it, and the owner's Tick (or a VisualObjectUpdater) moves it on.
// The kit offers this to games; this game uses it in part.
//
//   node.Add<VisualObject>()
//       .AddGroup({{"Hidden", Clip().Alpha("", 0).Scale("Panel", 0.8f)}, {"Shown"}})
//       .AddGroup({{"Still"}, {"Glow", Clip().Rotation("Rays", {{0, 0}, {8, 360}}), PlaybackMode::Loop}});
//   view.opened.CrossFade("Glow").CrossFade("Shown", 0.3f, EaseType::EaseOutBack);
//   view.closed.Wait("Shown", 1).CrossFade("Hidden", 0.15f);
#pragma once

#include "engine/anim/clip.h"
#include "kit/ui/transitions.h"
#include "prelude.h"

namespace Corvane::Ui {

enum class PlaybackMode { Hold, Loop, PingPong };

struct State {
  std::string id;      // Unique within the visual object.
  Clip animationClip;  // An empty one shows the nodes as they were built.
  PlaybackMode playbackMode = PlaybackMode::Hold;
  bool reversePlayback = false;

  float Weight = 0;  // Set it through the group.
  double time = 0;   // Runs whatever the weight.

  // For authors' tools: playback always follows the time step.
  float Speed = 1;
  float Length() const;
  void SetLength(float seconds);
};

class Group {
 public:
  std::vector<State> states;
  // The weights of a linked group add up to 1; in an unlinked one each is set alone.
  bool isUnlinked = false;
  Sequencer sequencer;

  bool HasPendingTransitions() const { return sequencer.Count() > 0; }
  // Whether anything is moving.
  bool Tick(float deltaTime);
  // An interrupt drops what is queued, where it is, without completing it.
  void SetTransition(std::shared_ptr<Transition> transition, bool interrupt);

  void SetWeight(State& target, float value);
  // Times are fractions of the clip's length.
  void SetAnimationTime(State& target, float value);
  float GetAnimationLength(const State& target) const { return target.animationClip.length; }
  float GetAnimationTime(const State& target) const;
  float GetAnimationTimeRelative(const State& target) const;
};

class VisualObject : public Component {
 public:
  struct StateInfo {
    Group& group;
    State& state;
  };

  // Where two groups move the same value, the later one wins. Complete them before Initialize.
  std::deque<Group> groups;
  // Makes the next Tick write the pose even if nothing moves.
  bool ForceAnimatorUpdate = false;

  VisualObject& AddGroup(std::vector<State> states, bool isUnlinked = false);

  // Binds the clips and shows each group's first state.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  // Does nothing while the component is disabled. Ticking by 0 shows at once what was just queued.
  void Tick(float deltaTime);
  // Completes everything queued, callbacks included. The next Tick shows the result.
  void Skip();

  std::optional<StateInfo> TryGetState(std::string_view stateId) const;
  std::vector<const Clip*> GetAnimationClips() const;

  // These throw for an id that names no state.
  void AddTransitionCrossFade(const TransitionDataCrossFade& data, bool instant, bool interrupt);
  void AddTransitionOneShot(const TransitionDataOneShot& data, bool interrupt);
  void AddWait(const TransitionDataWait& data, bool interrupt);
  void AddCallback(TransitionCallback::Data data, bool interrupt);

 private:
  StateInfo Find(std::string_view stateId) const;

  std::map<std::string, StateInfo, std::less<>> lookup_;
  ClipMixer mixer_;
  bool initialized_ = false;
};

// Transitions that are played as one. Those of one group follow each other, and the groups run side by side. The
// sequence itself starts, ends and interrupts on the group of its last transition only. An empty one raises nothing.
// A playing sequence must stay where it is in memory.
class Sequence : public Object {
 public:
  std::vector<TransitionData> transitionData;
  // These change and are raised in the visual object's ticks, never in Play.
  bool IsPlaying = false;
  Event<> Start, Complete;

  Sequence& CrossFade(std::string id, float seconds = 0.25f, EaseType ease = EaseType::Linear,
                      bool restartAnimation = false);
  Sequence& OneShot(std::string id, float exitTime = 1);
  // For these two the id only picks the group.
  Sequence& Wait(std::string id, float seconds);
  Sequence& Call(std::string id, const Object& owner, std::function<void()> callback);

  // `instant` shortens only the cross-fades.
  void Play(VisualObject& visualObject, bool instant = false, bool interrupt = true, bool fireEvents = true);
  // Each transition waits for the one before it, whatever its group.
  void PlaySequentially(VisualObject& visualObject, bool instant = false, bool interrupt = true,
                        bool fireEvents = true);
  void Skip(VisualObject& visualObject) { visualObject.Skip(); }

 private:
  void QueueReport(VisualObject& visualObject, bool playing, bool interrupt, bool fireEvents);
  void QueueStep(VisualObject& visualObject, std::size_t index, bool instant, bool fireEvents);
};

}  // namespace Corvane::Ui

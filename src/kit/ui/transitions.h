// What a group of a visual object does next. Each group runs its transitions one after another, and a time step is
// never split: when one completes, the next starts and is given the whole step too.
#pragma once

#include "kit/ui/easing.h"
#include "prelude.h"

namespace Corvane::Ui {

class Group;
struct State;

struct TransitionSettingsCrossFade {
  enum class Mode { Ease, AnimationCurve } mode = Mode::Ease;
  Curve animationCurve = Curve::Linear(0, 1);
  EaseType easeType = EaseType::Linear;
  float duration = 0.25f;
  bool restartAnimation = false;
};
struct TransitionSettingsOneShot {
  float exitTime = 1;  // As a fraction of the clip.
};
struct TransitionSettingsWait {
  float duration = 0;
};
struct TransitionSettingsEvent {
  Event<> boundEvent;
};

// Settings that many transitions share.
template <class T>
struct TransitionSettingsAsset {
  T settings;
};
using TransitionSettingsAssetCrossFade = TransitionSettingsAsset<TransitionSettingsCrossFade>;
using TransitionSettingsAssetOneShot = TransitionSettingsAsset<TransitionSettingsOneShot>;
using TransitionSettingsAssetWait = TransitionSettingsAsset<TransitionSettingsWait>;

// The description of a transition. `id` names a state, and with it the group that runs the transition.
template <class T>
struct TransitionDataOf {
  std::string id;
  T settings;
  std::shared_ptr<const TransitionSettingsAsset<T>> settingsAsset;

  const T& Settings() const { return settingsAsset ? settingsAsset->settings : settings; }
};
using TransitionDataCrossFade = TransitionDataOf<TransitionSettingsCrossFade>;
using TransitionDataOneShot = TransitionDataOf<TransitionSettingsOneShot>;
using TransitionDataWait = TransitionDataOf<TransitionSettingsWait>;
struct TransitionDataEvent {
  std::string id;
  TransitionSettingsEvent settings;
};
using TransitionData =
    std::variant<TransitionDataCrossFade, TransitionDataOneShot, TransitionDataWait, TransitionDataEvent>;

class Transition {
 public:
  enum class Progress { NotStarted, InProgress, Complete };

  virtual ~Transition() = default;
  virtual void Start() = 0;
  virtual void Tick(float /*deltaTime*/) {}
  void Complete() { CurrentProgress = Progress::Complete; }

  Progress CurrentProgress = Progress::NotStarted;
};

class TransitionCallback final : public Transition {
 public:
  struct Data {
    std::string id;
    std::function<void()> callback;
  };

  explicit TransitionCallback(std::function<void()> callback) : callback_(std::move(callback)) {}
  void Start() override;

 private:
  std::function<void()> callback_;
};

// Takes the less time the more weight the target already has.
class TransitionCrossFade final : public Transition {
 public:
  TransitionCrossFade(Group& group, State& target, TransitionSettingsCrossFade settings)
      : group_(group), target_(target), settings_(std::move(settings)) {}
  void Start() override;
  void Tick(float deltaTime) override;

 private:
  Group& group_;
  State& target_;
  TransitionSettingsCrossFade settings_;
  float duration_ = 0, elapsed_ = 0, weightOnStart_ = 0;
};

// Cuts to the target and plays its clip from the start.
class TransitionOneShot final : public Transition {
 public:
  TransitionOneShot(Group& group, State& target, float exitTime)
      : group_(group), target_(target), exitTime_(Clamp01(exitTime)) {}
  void Start() override;
  void Tick(float deltaTime) override;

 private:
  Group& group_;
  State& target_;
  float exitTime_, elapsed_ = 0;
};

class TransitionWait final : public Transition {
 public:
  explicit TransitionWait(float duration) : duration_(duration) {}
  void Start() override { elapsed_ = 0; }
  void Tick(float deltaTime) override;

 private:
  float duration_, elapsed_ = 0;
};

// A callback may add to, clear or tick the very queue that is running it.
class Sequencer {
 public:
  int Count() const { return static_cast<int>(queue_.size()); }
  void Add(std::shared_ptr<Transition> transition) { queue_.push_back(std::move(transition)); }
  void Clear() { queue_.clear(); }
  void Tick(float deltaTime);
  // The head is a callback that has not returned yet, so no amount of ticking would get past it.
  bool IsHeldByCallback() const;

 private:
  std::vector<std::shared_ptr<Transition>> queue_;
};

}  // namespace Corvane::Ui

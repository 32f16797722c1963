// The lobby's side buttons ("nags"), one for each live-operations event that the player can see now. The bar builds
// each from its template with a scope of its own, whose presenter fills a NagModel; every nag then looks the same
// way: locked with a progress bar and a hint, unlocked with a countdown, marked when something waits, and "+N" when
// tiles fly in. The first four stand on the left, the rest on the right.
#pragma once

#include "engine/di/lifetime_scope.h"
#include "liveops/game/live_ops_events.h"
#include "liveops/game/unlock_condition.h"
#include "prelude.h"
#include "shared/shell/date_time_provider.h"

namespace Corvane::Ui {
class Sequence;
}

namespace Kestrel {

class TimerView;
class VozazozodeSequencesWrapper;
struct IAppStateMachine;

enum class NagPosition { Left, Right };
ENUM_NAMES(NagPosition, Left, Right)

// The side of the nag at that place of the visible list.
NagPosition GetNagPosition(int index);

// Filled by a nag's presenter, read by its view.
struct NagModel {
  std::shared_ptr<IDateTimeProvider> DateTimeProvider;
  std::function<void()> OnClickAction;
  bool IsUnlocked = false, IsFirstUnlock = false, IsExclamationMarkEnabled = false;
  int CurrentProgressUnlockValue = 0, TargetProgressUnlockValue = 0;
  DateTime EndTime;
  Kestrel::NagPosition NagPosition = NagPosition::Left;
};

// An event's own part of its nag.
class BaseNagSpecificView : public Component {
 public:
  virtual void OnRefreshView() {}
  virtual void OnSetupUnlockedState() {}
};

class BaseNagView : public Component {
 public:
  static constexpr std::string_view LockedToUnlockedStateKey = "LockedToUnlocked", LockedStateKey = "Locked",
                                    UnlockedStateKey = "Unlocked", CollectStateKey = "Collect", IdleStateKey = "Idle",
                                    LeftPositionAccumulationKey = "AccumulationLeft",
                                    RightPositionAccumulationKey = "AccumulationRight", CurrentValueKey = "NUM1",
                                    TargetValueKey = "NUM2";

  // The locked bar's fill: full when there is nothing to reach.
  static float UnlockProgress(int current, int target);

  void SetupModel(std::shared_ptr<NagModel> model) { nagModel_ = std::move(model); }
  const std::shared_ptr<NagModel>& Model() const { return nagModel_; }
  // Shows what the model says now; nothing, and no tap, without one.
  void UpdateView();
  // "+N", then the side's accumulation; ends when that has played.
  Task<> AnimateAccumulations(int numberOfTiles);
  Handle<Corvane::Ui::Sequence> CurrentNagStateSequence() const { return currentNagStateSequence_; }

  Handle<VozazozodeSequencesWrapper> nagStates, lockedClickAnimation;
  Handle<Button> nagButton;
  Handle<Text> unlockProgressText, accumulatedTilesCounter;
  Handle<Image> progressbar;
  Handle<TimerView> timerView;
  Handle<BaseNagSpecificView> nagSpecificView;  // Optional.

 protected:
  void OnStart() override;
  void Update() override;

 private:
  void SetupUnlockedState();
  void SetupLockedState();
  void SetupExclamationMarkState();
  void PlayState(std::string_view key);
  void Click(bool locked);

  std::shared_ptr<NagModel> nagModel_;
  Handle<Corvane::Ui::Sequence> currentNagStateSequence_;
};

// Shown for a while, in frame time; showing it again meanwhile does not make it last longer.
class BaseTooltip : public Component {
 public:
  virtual float TooltipLifetime() const { return 5; }
  void Show();
  bool IsShown() const { return tooltipEnabled_; }

  Handle<Node> tooltipObject;

 protected:
  void Update() override;

 private:
  float timeLeft_ = 0;
  bool tooltipEnabled_ = false;
};

// Says what the player must still do to open the event, beside the nag and away from the screen's edge.
class NagTooltip : public BaseTooltip {
 public:
  void Refresh(LeaderboardsModule::Data::UnlockConditionEnum unlockType, NagPosition nagPosition,
               int targetValueToUnlock);

  Handle<Text> text;
  std::map<LeaderboardsModule::Data::UnlockConditionEnum, std::string> unlockConditionLocalisationKeyMap = {
      {LeaderboardsModule::Data::UnlockConditionEnum::NumberOfGamesPlayed, "lo_nag/unlock_hint_tooltip_games"},
      {LeaderboardsModule::Data::UnlockConditionEnum::JourneyLevelReached, "lo_nag/unlock_hint_tooltip_levels"}};
};

// One per nag, built by the nag's scope: it subscribes, then builds the model; it unsubscribes when the nag goes.
class BaseNagPresenter : public Object, public IStartable, public IDisposable {
 public:
  explicit BaseNagPresenter(Container& container);

  void Start() override {
    Initialize();
    OnStarted();
  }
  void Dispose() override { Unsubscribe(); }

 protected:
  virtual void Initialize() {
    Subscribe();
    SetupNag();
  }
  virtual void SetupNag() = 0;
  virtual void Subscribe() {}
  virtual void Unsubscribe() {}
  // After Initialize, once.
  virtual void OnStarted() {}

  Handle<BaseNagView> baseNagView;
  std::shared_ptr<IAppStateMachine> appStateMachine;
};

// On each nag's template: its parent is the lobby's scope.
template <class TPresenter>
class BaseNagLifetimeScope : public LifetimeScope {
 public:
  Handle<BaseNagView> baseNagView;

 protected:
  void Configure(Container& builder) override {
    LifetimeScope::Configure(builder);
    builder.RegisterInstance(*baseNagView);
    builder.Register<TPresenter>(Lifetime::Scoped).template As<BaseNagPresenter>();
  }
};

// The template of each event's nag: it builds the nag, its scope included, under the parent and switched off, so that
// its scope is built once its parts are set, when the factory switches it on.
struct Nag {
  LiveOpsEventType liveOpsEventType{};
  std::function<BaseNagView&(Node& parent)> baseNagTemplate;
};
struct Nags {
  std::vector<Nag> nags;
};

class NagFactory {
 public:
  explicit NagFactory(Container& container) : nags_(container.Resolve<Nags>()) {}

  // Null when the event has no template.
  BaseNagView* GetNag(LiveOpsEventType liveOpsEventType, Node& parent) const;

 private:
  std::shared_ptr<Nags> nags_;
};

struct NagContainer {
  Kestrel::NagPosition NagPosition = NagPosition::Left;
  Handle<Node> Container;
};
struct NagItem {
  LiveOpsEventType LiveOpsEventType{};
  Handle<BaseNagView> NagView;
  int Index = 0;
};

// Rebuilds the whole bar when it starts and whenever an event starts or completes.
class NagManager : public Component, public ILiveOpsEventStateChangedListener {
 public:
  void SetupNags();
  NagPosition GetNagPosition(LiveOpsEventType type) const;
  void OnAnyLiveOpsEventStateChanged() override { SetupNags(); }
  const std::vector<NagItem>& Items() const { return nags_; }

  std::vector<NagContainer> containers;

 protected:
  void Inject(Container& container) override;
  void OnStart() override { SetupNags(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { Clear(); }

 private:
  void Clear();
  std::shared_ptr<ILiveOpsEventStateChangedListener> AsListener();

  std::vector<NagItem> nags_;
  std::shared_ptr<IVisibleLiveOpsEventTypesProvider> eventsTypesProvider_;
  std::shared_ptr<NagFactory> nagFactory_;
  std::shared_ptr<IRegistry<std::shared_ptr<ILiveOpsEventStateChangedListener>>> liveOpsEventStateChangeRegistry_;
};

struct NagInstaller {
  // With the scene's bar.
  static void Install(Container& builder, NagManager& manager);
};

}  // namespace Kestrel

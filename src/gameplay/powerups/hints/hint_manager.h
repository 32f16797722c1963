// The hint engine of one game scene. It owns a hint per enabled power-up and shows at most one at a time: when the
// player is idle and some bank shape fits nowhere, the unlocked power-up owned most is suggested. Whatever completes
// a hint restarts the cooldown in placed shapes; an unused completion counts toward the suppression; a silent hide
// (the game ended, the revive offer opened) reports nothing. Its parts are built in a fixed order, which is also the
// order in which they hear one game event: the context first, then the cooldown, the idle countdown, the checks.
#pragma once

#include "gameplay/powerups/hints/hint_conditions.h"

namespace Kestrel {
struct PowerupsProgressionDataModel;
}

namespace Kestrel::PowerupsHints {

class PowerupHint : public Object {
 public:
  enum class State { Hidden = 0, Visible = 1 };

  PowerupHint(std::string id, PowerupHintConfig config) : Id(std::move(id)), Config(config) {}

  // The state changes after the notifications, which still see the old one.
  void Show();
  // Silent: no completion is reported.
  void Hide();
  void Complete(bool wasUsed);
  bool IsVisible() const { return state_ == State::Visible; }
  std::string Text() const { return "Hint_" + Id; }

  Event<> OnShow, OnHide;
  Event<std::string, bool> OnComplete;  // The power-up's id, and whether it was used.
  const std::string Id;
  const PowerupHintConfig Config;

 private:
  State state_ = State::Hidden;
};

struct IPowerupsStateProvider {
  virtual ~IPowerupsStateProvider() = default;
  virtual const PowerupsProgressionDataModel& Get() = 0;
};

// The inventory as it stands.
struct StaticPowerupsStateProvider : IPowerupsStateProvider {
  const PowerupsProgressionDataModel& Get() override;
};

// A fixed inventory, for tests.
class MockPowerupsStateProvider : public IPowerupsStateProvider {
 public:
  explicit MockPowerupsStateProvider(std::shared_ptr<PowerupsProgressionDataModel> data) : data_(std::move(data)) {}
  const PowerupsProgressionDataModel& Get() override { return *data_; }

 private:
  std::shared_ptr<PowerupsProgressionDataModel> data_;
};

// The unlocked power-up of which most are owned, ties drawn uniformly; none without an unlocked one. Only the offered
// ids count: the inventory keeps the records of power-ups that have since been disabled.
class PowerupHintSelector {
 public:
  // Draws from the stream only to break a tie, so that making one leaves the game's numbers as they were.
  PowerupHintSelector(Random& random, std::shared_ptr<IPowerupsStateProvider> powerupsStateProvider)
      : selectionRandom_(&random), powerupsStateProvider_(std::move(powerupsStateProvider)) {
    selectionCache_.reserve(5);
  }
  std::optional<std::string> GetSelectedId(const std::function<bool(const std::string&)>& offered);

 private:
  std::vector<std::string> selectionCache_;
  Random* selectionRandom_;
  std::shared_ptr<IPowerupsStateProvider> powerupsStateProvider_;
};

// The hints of one game scene, one for each enabled power-up. Its notifications, OnHintShow and OnHintComplete, are
// the events of the implementation.
struct IPowerupHintsHandler {
  virtual ~IPowerupHintsHandler() = default;
  virtual void StartCompletionObserving() = 0;
  virtual void StopCompletionObserving() = 0;
  virtual void ShowHint() = 0;
  virtual void HideHint() = 0;
  virtual void ForceComplete() = 0;
  virtual bool IsHintActive(std::string_view hintId) const = 0;
  virtual const OrderedMap<std::string, std::shared_ptr<PowerupHint>>& GetAll() const = 0;
};

class PowerupHintsHandler : public Object, public IPowerupHintsHandler {
 public:
  PowerupHintsHandler(PowerupHintConfig config, IPowerupsConfigState& powerups,
                      std::unique_ptr<PowerupHintSelector> selector);
  ~PowerupHintsHandler() override { StopCompletionObserving(); }

  void StartCompletionObserving() override;
  void StopCompletionObserving() override;
  void ShowHint() override;
  void HideHint() override;
  void ForceComplete() override;
  bool IsHintActive(std::string_view hintId) const override;
  const OrderedMap<std::string, std::shared_ptr<PowerupHint>>& GetAll() const override { return hints_; }
  PowerupHint* CurrentHint() const { return currentHint_.get(); }

  Event<std::string> OnHintShow;
  Event<std::string, bool> OnHintComplete;  // Heard in the order of adding: cooldown, suppression, analytics.

 private:
  OrderedMap<std::string, std::shared_ptr<PowerupHint>> hints_;
  std::unique_ptr<PowerupHintSelector> hintSelector_;
  std::shared_ptr<PowerupHint> currentHint_;
};

class ShapeCooldownHandler : public Object {
 public:
  ShapeCooldownHandler(ShapeCooldown& cooldown, ITrigger& tick, PowerupHintsHandler& hints)
      : cooldown_(cooldown), tick_(tick), hints_(hints) {}
  ~ShapeCooldownHandler() override { Stop(); }
  void Start();
  void Stop();

 private:
  ShapeCooldown& cooldown_;
  ITrigger& tick_;
  PowerupHintsHandler& hints_;
};

class SuppressionHandler : public Object {
 public:
  SuppressionHandler(ISuppression& suppression, PowerupHintsHandler& hints) : supression_(suppression), hints_(hints) {}
  ~SuppressionHandler() override { Stop(); }
  void OnSessionStarted() { supression_.OnSessionStarted(); }
  void Start();
  void Stop();

 private:
  ISuppression& supression_;
  PowerupHintsHandler& hints_;
};

struct IPowerupHintsManager {
  virtual ~IPowerupHintsManager() = default;
  virtual PowerupHintsHandler& Hints() = 0;
  // Does nothing outside a journey game, or with the feature or every power-up off.
  virtual void Start() = 0;
  virtual void Stop() = 0;
};

// Listens from construction on: its triggers subscribe and the idle countdown runs, whether or not it starts.
class PowerupHintsManager : public Object, public IPowerupHintsManager {
 public:
  PowerupHintsManager(IPowerupHintConfigProvider& configProvider, std::shared_ptr<ITicker> ticker,
                      std::shared_ptr<IPowerupsStateProvider> powerupsStateProvider,
                      std::shared_ptr<IPowerupsConfigState> powerupsConfigProvider,
                      std::shared_ptr<ISuppressionStateProvider> suppressionStateProvider);
  ~PowerupHintsManager() override;

  PowerupHintsHandler& Hints() override { return *hints_; }
  void Start() override;
  void Stop() override;

 private:
  std::shared_ptr<IPowerupsConfigState> powerupsConfig_;
  std::unique_ptr<PowerupHintsHandler> hints_;
  std::unique_ptr<PowerupContextHandler> context_;
  std::unique_ptr<ShapeCooldown> cooldown_;
  std::unique_ptr<Suppression> suppression_;
  std::unique_ptr<ICondition> activationCondition_, showHintCondition_, silentHideHintCondition_,
      forceCompleteHintCondition_;
  std::unique_ptr<ITrigger> cooldownTickTrigger_;
  std::unique_ptr<ShapeCooldownHandler> cooldownHandler_;
  std::unique_ptr<ITrigger> showHintTrigger_, silentHideHintTrigger_, forceCompleteHintTrigger_;
  std::unique_ptr<SuppressionHandler> suppressionHandler_;
};

}  // namespace Kestrel::PowerupsHints

// The moments at which the hints look again: each trigger subscribes to its source when it is built, not when a
// handler is added, and fires on every notification of it until it is disposed. Since game events call their
// listeners in the order of subscription, the order in which triggers are built is the order in which they hear one
// event. Timing runs on a ticker, so that the virtual clock drives it.
#pragma once

#include "prelude.h"

namespace Kestrel::PowerupsHints {

struct IPowerupContextHandler;

// A handler is added by subscribing to the public event and removed by unsubscribing its owner.
struct ITicker {
  virtual ~ITicker() = default;
  Event<float> OnTick;  // The frame's game seconds.
};

// Ticks with every frame's update.
class EventManagerTicker : public Object, public ITicker {
 public:
  EventManagerTicker();
  ~EventManagerTicker() override;
};

// Counts game time down on its ticker and completes once; a time of 0 or less completes at the next tick.
class Timer : public Object {
 public:
  explicit Timer(std::shared_ptr<ITicker> ticker) : ticker_(std::move(ticker)) {}
  ~Timer() override { Stop(); }

  Event<> OnCompleted;
  void Start(float time);
  // Keeps the time left.
  void Stop() { ticker_->OnTick.Unsubscribe(*this); }

 private:
  std::shared_ptr<ITicker> ticker_;
  float timeLeft_ = 0;
};

struct IClickListener {
  virtual ~IClickListener() = default;
  Event<> OnClick;
  virtual void StartListen() = 0;
  virtual void StopListen() = 0;
};

// For the idle countdown, a "click" is a shape placed on the board.
class ShapePlacedClickListener : public Object, public IClickListener {
 public:
  ~ShapePlacedClickListener() override { StopListen(); }
  void StartListen() override;
  void StopListen() override;
};

struct ITrigger {
  virtual ~ITrigger() = default;
  Event<> OnTrigger;
};

// Fires on every notification of one or more events, ignoring their arguments.
class EventTrigger : public Object, public ITrigger {
 public:
  template <class... Sources>
  explicit EventTrigger(Sources&... sources) {
    (sources.Subscribe(*this, [this] { OnTrigger.Raise(); }), ...);
  }
};

std::unique_ptr<ITrigger> GameFinishedTrigger();
std::unique_ptr<ITrigger> ReviveScreenShowTrigger();
// On a revive and on a declined one.
std::unique_ptr<ITrigger> ReviveScreenHideTrigger();
std::unique_ptr<ITrigger> ShapePlacedTrigger();
std::unique_ptr<ITrigger> ShapeBankChangedTrigger();
std::unique_ptr<ITrigger> ShapeStatesChangedTrigger();
std::unique_ptr<ITrigger> ProgressionChangedTrigger();
std::unique_ptr<ITrigger> PowerupCompletedTrigger();

// Fires once per stretch of inactivity: the countdown runs from construction and restarts at each click, and the
// context's idle flag follows it.
class PlayerIdleTrigger : public Object, public ITrigger {
 public:
  PlayerIdleTrigger(float cooldownTime, std::unique_ptr<Timer> timer, std::unique_ptr<IClickListener> listener,
                    IPowerupContextHandler& context);
  ~PlayerIdleTrigger() override;

 private:
  float cooldownTime_;
  std::unique_ptr<Timer> timer_;
  std::unique_ptr<IClickListener> listener_;
  IPowerupContextHandler& context_;
};

// Fires once whenever any member fires.
class TriggersGroup : public Object, public ITrigger {
 public:
  explicit TriggersGroup(std::vector<std::unique_ptr<ITrigger>> triggers);

 private:
  std::vector<std::unique_ptr<ITrigger>> triggers_;
};

}  // namespace Kestrel::PowerupsHints

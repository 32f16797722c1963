// How a hint is seen: its power-up's button plays the "Hint" sequence cycle after cycle until the hint's time is up,
// then rests on "Idle". Only the views know that a hint has played its time or that its button was pressed, so they
// report those two completions to the hint, which ignores them once it is no longer shown. Each power-up button carries
// an adapter, a view and an animation; one object of the scene carries the group controller, the adapters' container
// and the bootstrap that binds them to the scene's hints.
#pragma once

#include "gameplay/powerups/hints/hint_manager.h"

namespace Corvane::Ui {
class Sequence;
}

namespace Kestrel {
class PowerupsButtonCtrl;
class PowerupsButtonContainerCtrl;
class VozazozodeSequencesWrapper;
}  // namespace Kestrel

namespace Kestrel::PowerupsHints {

struct ShowRequestMeta {
  float duration = 0;
  std::function<void()> onCompleteCallback;
};

// One hint, as its view sees it.
class PowerupHintViewModel : public Object {
 public:
  explicit PowerupHintViewModel(std::shared_ptr<PowerupHint> model);
  ~PowerupHintViewModel() override { Dispose(); }
  void Dispose();

  const std::string& Id() const { return model_->Id; }
  void OnPowerupTapped() { model_->Complete(true); }

  Event<ShowRequestMeta> OnShow;
  Event<> OnHide;

 private:
  std::shared_ptr<PowerupHint> model_;
};

class PowerupHintGroupViewModel {
 public:
  explicit PowerupHintGroupViewModel(const PowerupHintsHandler& hints);
  ~PowerupHintGroupViewModel() { Dispose(); }
  void Dispose();

  // Null for an id without a hint.
  PowerupHintViewModel* Get(std::string_view id) const;
  const OrderedMap<std::string, std::shared_ptr<PowerupHintViewModel>>& GetAll() const { return hints_; }

 private:
  OrderedMap<std::string, std::shared_ptr<PowerupHintViewModel>> hints_;
};

// Plays whole cycles of "Hint" while showing time is owed, counted in game time from the start of the cycle, then
// "Idle", and calls the request's callback once. Its sequences advance only through its own ticker.
class PowerupHintAnimation : public Component {
 public:
  static constexpr std::string_view HINT_ANIM_KEY = "Hint", IDLE_ANIM_KEY = "Idle";

  Handle<VozazozodeSequencesWrapper> vozazozode;

  // A request while a cycle runs replaces only the callback and the time owed.
  void RequestShow(ShowRequestMeta request);
  // The running cycle plays to its end.
  void RequestHide() { duration_ = 0; }
  bool IsCycling() const;

 protected:
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Routine Cycle();

  std::unique_ptr<EventManagerTicker> ticker_;
  Handle<Corvane::Ui::Sequence> sequence_;
  double sequenceStartTime_ = 0;
  float duration_ = 0;
  std::function<void()> onCompleteCallback_;
  Routine cycle_;
};

class PowerupHintView : public Component {
 public:
  Handle<PowerupHintAnimation> animation;

  void Bind(PowerupHintViewModel* model);
  void Unbind();
  void OnPowerupTapped();

 protected:
  void OnDestroy() override { Unbind(); }

 private:
  Handle<PowerupHintViewModel> viewModel_;
};

// On each power-up button: a press that used owned stock completes that button's hint as used.
class PowerupHintViewIdAdapter : public Component {
 public:
  Handle<PowerupsButtonCtrl> powerupFunctionalityCtrl;
  Handle<PowerupHintView> view;

  std::string Id() const;

 protected:
  void OnStart() override;
  void OnDestroy() override;
};

class PowerupHintGroupViewController : public Component {
 public:
  // Views without a hint, and hints without a view, stay unbound.
  void Bind(std::shared_ptr<PowerupHintGroupViewModel> model);
  // The views stay registered.
  void Unbind();
  // The first view of an id stays.
  void AddView(const std::string& id, PowerupHintView& view);
  void RemoveView(const std::string& id);

 protected:
  void OnDestroy() override { Unbind(); }

 private:
  OrderedMap<std::string, Handle<PowerupHintView>> hintViews_;
  std::shared_ptr<PowerupHintGroupViewModel> viewModel_;
};

// Registers the view of every power-up button, those there already and those created later.
class PowerupHintAdaptersContainer : public Component {
 public:
  Handle<PowerupHintGroupViewController> hintsController;
  Handle<PowerupsButtonContainerCtrl> powerupButtonsContainer;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OnButtonAdded(PowerupsButtonCtrl& button);

  std::vector<Handle<PowerupHintViewIdAdapter>> adapters_;
};

// Binds the views to the hints of the scene's scope as the scope injects it.
class PowerupHintsBootstrapInjectable : public Component {
 public:
  Handle<PowerupHintGroupViewController> viewsGroupController;

 protected:
  void Inject(Container& container) override;
  void OnDestroy() override;

 private:
  std::shared_ptr<PowerupHintGroupViewModel> hintsViewModel_;
};

}  // namespace Kestrel::PowerupsHints

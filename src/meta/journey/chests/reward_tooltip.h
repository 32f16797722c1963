// The bubble that tells what a chest holds: an entry for each nested reward with its amount, above the tapped chest.
// It pops in, stays two seconds and pops out; a tap anywhere hides it early. The presenter lives for the run and the
// view in the screen that shows it, so a view that has gone with its screen is made again for the next one.
#pragma once

#include "kit/core/game_server_models.h"
#include "prelude.h"
#include "shared/data/view_sources.h"

namespace Kestrel {

class RewardView : public Component {
 public:
  Handle<Text> amountText;

  void Initialize(int amount);
};

class RewardTooltipView : public Component {
 public:
  Handle<Node> rewardsContainer;
  // Optional: the part that points at the target.
  Handle<Node> tail;
  float yOffset = 110, margin = 0;

  // Centred over the target, `yOffset` higher, but moved sideways as far as it takes to stay `margin` inside its
  // parent; the tail still points at the target.
  void PositionAt(const Node& target);
  Node& RewardsContainer() const { return *rewardsContainer; }
  // The view's rectangle, of its interface; nothing in this game asks it.
  Node& LayoutTransform() const { return GetNode(); }
  Task<> ShowAsync(CancellationToken cancellation);
  Task<> HideAsync(CancellationToken cancellation = {});

 private:
  void OnCreate() override { GetNode().scale = Vec2(0); }
};

struct IRewardTooltipPresenter {
  virtual ~IRewardTooltipPresenter() = default;
  // Callers need not wait for it.
  virtual Task<> ShowAsync(Node& parent, Corvane::Reward reward, Handle<Node> position) = 0;
};

class RewardTooltipPresenter : public Object, public IRewardTooltipPresenter, public ITickable, public IDisposable {
 public:
  static constexpr double AutoHideTooltipAfterSeconds = 2;

  explicit RewardTooltipPresenter(Container& container);
  RewardTooltipPresenter(std::shared_ptr<IAppViewSources> appViewSources,
                         std::shared_ptr<IRewardViewSources> rewardViewSources)
      : appViewSources_(std::move(appViewSources)), rewardViewSources_(std::move(rewardViewSources)) {}

  Task<> ShowAsync(Node& parent, Corvane::Reward reward, Handle<Node> position) override;
  // A tap hides what is shown, or abandons what is being prepared.
  void Tick() override;
  void Dispose() override;

  const Handle<RewardTooltipView>& View() const { return view_; }

 private:
  Task<> Show(Handle<Node> parent, Corvane::Reward reward, Handle<Node> position);
  Task<> FillEntries(Corvane::Reward reward, CancellationToken token);

  std::shared_ptr<IAppViewSources> appViewSources_;
  std::shared_ptr<IRewardViewSources> rewardViewSources_;
  Handle<RewardTooltipView> view_;
  std::optional<CancellationSource> showCts_;
  bool isShowingBlocked_ = false;
  int shows_ = 0;  // Counts the shows begun, so that one knows whether a later one has taken over.
  Task<> hideTask_;
};

}  // namespace Kestrel

/*
 * Shows one reusable bubble of rewards at a time and hides it after a wait or a tap. Show is a
 * coroutine that waits for a running hide, gets the view, places it, fills it, pops it in, and
 * later pops it out. Tick and Dispose end it through the cancellation source in showCts_, and a
 * blocking flag turns away a second show while one is being prepared.
 */
#include "meta/journey/chests/reward_tooltip.h"

#include "engine/ui/input.h"
#include "kit/ui/asset_source.h"

namespace Kestrel {

using Corvane::Ui::AssetScope;

void RewardView::Initialize(int amount) {
  if (amountText) amountText->text = std::to_string(amount);
}

void RewardTooltipView::PositionAt(const Node& target) {
  const std::array<Vec2, 4> corners = target.WorldCorners();
  const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  Node& node = GetNode();
  const Node* parent = node.Parent();
  if (!parent) {
    node.position = centre + Vec2(0, yOffset);
    return;
  }
  // The bubble pops in from nothing, so its width is taken at full size.
  const float scale = parent->WorldScale().x, half = node.size.x / 2 * scale;
  const Rect room = parent->WorldRect();
  const float left = room.min.x + margin * scale + half, right = room.max.x - margin * scale - half;
  // In a parent from 0 to 1000 at scale 1, without margin, a bubble 300 wide may centre from 150
  // to 850. A target at 950 gives a shift of -100, and the tail moves 100 the other way. A bubble
  // too wide for its parent has left above right, which std::clamp does not allow, so it stays
  // centred on the target.
  const float shift = left <= right ? std::clamp(centre.x, left, right) - centre.x : 0;
  node.position = parent->WorldToLocal(centre + Vec2(shift, 0)) + Vec2(0, yOffset);
  if (tail) tail->position.x = -shift / scale;
}

Task<> RewardTooltipView::ShowAsync(CancellationToken cancellation) {
  const Tween pop = Tweens::Scale(GetNode(), Vec2(1), 0.25f).SetEase(Ease::OutBack);
  // The tween is killed as well as the wait, so that it does not go on growing the bubble against
  // the hide that Tick starts.
  cancellation.WhenCancelled([pop] { pop.Kill(); });
  co_await WithCancellation(pop.AsTask(), cancellation);
}

Task<> RewardTooltipView::HideAsync(CancellationToken cancellation) {
  const Tween pop = Tweens::Scale(GetNode(), Vec2(0), 0.15f).SetEase(Ease::InBack);
  cancellation.WhenCancelled([pop] { pop.Kill(); });
  co_await WithCancellation(pop.AsTask(), cancellation);
}

RewardTooltipPresenter::RewardTooltipPresenter(Container& container)
    : RewardTooltipPresenter(container.Resolve<IAppViewSources>(), container.Resolve<IRewardViewSources>()) {}

// The parent goes on as a handle, because the coroutine outlives this call and has to notice when
// the node is gone.
Task<> RewardTooltipPresenter::ShowAsync(Node& parent, Corvane::Reward reward, Handle<Node> position) {
  return Show(parent, std::move(reward), std::move(position));
}

Task<> RewardTooltipPresenter::Show(Handle<Node> parent, Corvane::Reward reward, Handle<Node> position) {
  if (isShowingBlocked_) co_return;  // A show in preparation wins.
  isShowingBlocked_ = true;
  const int show = ++shows_;
  showCts_.emplace();
  const CancellationToken token = showCts_->Token();
  try {
    // A hide still under way would shrink the bubble while this show grows it.
    if (hideTask_ && !hideTask_.IsDone()) co_await hideTask_;
    // A view that went with the last screen is made again.
    if (!view_) {
      if (!appViewSources_ || !appViewSources_->RewardTooltipView) throw std::runtime_error("No tooltip view");
      view_ = co_await appViewSources_->RewardTooltipView->GetInstanceAsync(AssetScope::Transient);
    }
    // The waits above may have let a tap cancel this show or a screen take its nodes away, so both
    // are checked before any node is touched.
    token.ThrowIfCancelled();
    if (!view_ || !parent || !position) throw Cancelled();
    // The parent comes first, since PositionAt measures against the parent's rectangle.
    view_->GetNode().SetParent(*parent);
    view_->PositionAt(*position);
    co_await FillEntries(std::move(reward), token);
    if (!view_) throw Cancelled();
    co_await view_->ShowAsync(token);
    isShowingBlocked_ = false;
    co_await Seconds(AutoHideTooltipAfterSeconds, token);
    if (view_) co_await view_->HideAsync(token);
  } catch (const Cancelled&) {
  } catch (const std::exception& error) {
    Log::Error("The reward tooltip could not show: {}", error.what());
  }
  // Whatever ended it, a later show is not held back; a later show that is being prepared holds the flag itself.
  if (show == shows_) isShowingBlocked_ = false;
}

Task<> RewardTooltipPresenter::FillEntries(Corvane::Reward reward, CancellationToken token) {
  // The view is kept between shows, so the entries of the last one are cleared first.
  view_->RewardsContainer().DestroyChildren();
  for (const std::optional<Corvane::Reward>& nested : reward.Rewards) {
    const auto source =
        nested && rewardViewSources_ ? rewardViewSources_->GetRewardByType(nested->RewardType) : nullptr;
    if (!source) continue;  // A reward without an entry view is left out.
    const Handle<RewardView> entry = co_await WithCancellation(source->GetInstanceAsync(AssetScope::Transient), token);
    // The view may have gone while the entry was loading.
    if (!entry || !view_) throw Cancelled();
    entry->GetNode().SetParent(view_->RewardsContainer());
    entry->Initialize(static_cast<std::int32_t>(nested->Quantity));
  }
}

void RewardTooltipPresenter::Tick() {
  if (!Input::Get().pointerPressed || !view_ || !showCts_ || showCts_->IsCancelled()) return;
  if (hideTask_ && !hideTask_.IsDone()) return;
  // The source is taken out before it is cancelled, so further taps find none and start no second
  // hide.
  std::exchange(showCts_, std::nullopt)->Cancel();
  // Freed at once, so that a tap on another chest can begin its show, which then waits for
  // hideTask_.
  isShowingBlocked_ = false;
  hideTask_ = view_->HideAsync();
}

void RewardTooltipPresenter::Dispose() {
  // Cancelled before the view is handed back, so that a running show stops instead of using it.
  if (showCts_) showCts_->Cancel();
  if (view_ && appViewSources_ && appViewSources_->RewardTooltipView)
    appViewSources_->RewardTooltipView->DestroyInstance(view_.Get());
  view_ = {};
}

}  // namespace Kestrel

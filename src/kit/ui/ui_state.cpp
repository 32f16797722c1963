/*
 * Runs a switch between states as a coroutine. SetStateInternal records the new state, then plays
 * clips or calls ShowOnly, and calls back last.
 */
#include "kit/ui/ui_state.h"

namespace Corvane::Ui {

Routine UIStateBase::SetStateInternal(std::size_t state, std::function<void()> callback) {
  const std::optional<std::size_t> previous = std::exchange(currentState_, state);
  if (animationComponent_) {
    const int process = ++animationProcess_;
    if (previous) co_await PlayAnimation(values.at(*previous).OutAnimation);
    if (process == animationProcess_) co_await PlayAnimation(values.at(state).InAnimation);
  } else {
    ShowOnly(values.at(state));
  }
  if (callback) callback();
}

// Membership in the shown state decides, so a node that several states share stays visible
// whatever their order.
void UIStateBase::ShowOnly(const UIStateState& shown) {
  for (const UIStateState& state : values)
    for (const Handle<Node>& object : state.Objects)
      if (object) object->SetActive(std::count(shown.Objects.begin(), shown.Objects.end(), object) > 0);
}

Routine UIStateBase::PlayAnimation(std::optional<Clip> clip) {
  if (!clip || !animationComponent_) co_return;
  if (!animationComponent_->HasClip(clip->name)) animationComponent_->AddClip(*clip);
  animationComponent_->Play(clip->name);
  // A clip of 1.2 s is given 2.01 s.
  co_await RealSeconds(std::ceil(clip->length) + 0.01);
}

}  // namespace Corvane::Ui

// Switches a piece of UI between states that are named by keys: at once, by showing the nodes of one state and hiding
// those of the others, or through a clip player, by the old state's out clip and then the new one's in clip.
// The kit offers this to games; this game does not use it.
#pragma once

#include "engine/anim/clip.h"
#include "prelude.h"

namespace Corvane::Ui {

struct UIStateState {
  std::vector<Handle<Node>> Objects;
  // The player knows clips by name, so each needs its own.
  std::optional<Clip> InAnimation, OutAnimation;
};

class UIStateBase : public Object {
 public:
  std::vector<UIStateState> values;

 protected:
  // A later switch makes this one skip its remaining clips, but not its callback.
  Routine SetStateInternal(std::size_t state, std::function<void()> callback);

  Handle<ClipPlayer> animationComponent_;

 private:
  void ShowOnly(const UIStateState& shown);
  Routine PlayAnimation(std::optional<Clip> clip);

  std::optional<std::size_t> currentState_;
  int animationProcess_ = 0;
};

template <class T>
class UIState : public UIStateBase {
 public:
  std::vector<T> keys;  // Of the `values`, by index.

  // Neither the current key nor an unknown one changes anything or calls back.
  void SetState(const T& key, ClipPlayer* animation = nullptr, std::function<void()> callback = {}) {
    if (std::exchange(currentKey_, key) == key) return;
    const auto found = std::find(keys.begin(), keys.end(), key);
    if (found == keys.end()) return;
    animationComponent_ = animation;
    SetStateInternal(found - keys.begin(), std::move(callback));
  }

 private:
  std::optional<T> currentKey_;
};

}  // namespace Corvane::Ui

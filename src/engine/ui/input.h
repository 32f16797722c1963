// Pointer and key input. The app's owner queues events, and they are delivered together at one point of the frame.
// A press goes to the topmost node under the pointer that has a handler or a `raycastTarget` graphic, or else to the
// nearest handler above that node; everything up to the release then goes to the same node, wherever the pointer is.
#pragma once

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/static_state.h"

namespace Engine {

class Node;

// In world units.
struct Pointer {
  Vec2 position{};
  Vec2 delta{};  // Since the last event.
  Vec2 pressPosition{};
  bool cancelled = false;  // The press is ending although the finger was not lifted.
};

// A component that implements one of these three makes its node's rectangle catch the pointer.
struct IPointerHandler {
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const Pointer&) {}
  // Also when the press is cancelled, or another node's drag takes it over.
  virtual void OnPointerUp(const Pointer&) {}
  // After OnPointerUp, when the pointer is still on the pressed node.
  virtual void OnPointerClick(const Pointer&) {}
  virtual void OnPointerEnter(const Pointer&) {}
  virtual void OnPointerExit(const Pointer&) {}
};

struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnBeginDrag(const Pointer&) {}
  virtual void OnDrag(const Pointer&) {}
  // After OnPointerUp.
  virtual void OnEndDrag(const Pointer&) {}
};

struct IWheelHandler {
  virtual ~IWheelHandler() = default;
  // Up and right are positive.
  virtual void OnWheel(Vec2 notches) = 0;
};

enum class Key { Back, Enter, Backspace, Delete, Left, Right, Home, End };

struct IKeyHandler {
  virtual ~IKeyHandler() = default;
  virtual void OnKey(Key key) = 0;
  virtual void OnText(std::string_view utf8) = 0;
  virtual void OnKeyboardLost() = 0;
};

class Input : public StaticState<Input> {
 public:
  // How far a press must move to become a drag.
  static constexpr float kDragThreshold = 12;

  void Init();

  void QueuePointerDown(Vec2 position);
  void QueuePointerMove(Vec2 position);
  void QueuePointerUp(Vec2 position);
  void QueueWheel(Vec2 position, Vec2 notches);
  void QueueKey(Key key);
  void QueueText(std::string utf8);
  // A letter key, A to Z in either case; no repeats. Unheard while a handler owns the keyboard.
  void QueueLetter(char letter);
  void QueueLeftShift(bool held);

  Pointer pointer;
  bool pointerHeld = false;
  // True for one frame.
  bool pointerPressed = false, pointerReleased = false, backPressed = false;
  // The letter keys that went down this frame, upper case, in order.
  std::string lettersDown;
  bool LetterDown(char letter) const { return lettersDown.find(letter) != std::string::npos; }
  // Until its release, or the focus goes.
  bool leftShiftHeld = false;
  // A touch still counts in the frame in which it ends.
  int TouchCount() const { return pointerHeld || pointerReleased; }

  Event<> OnBack;

  // While false no handler hears of anything, and a press in progress is cancelled. The state above and OnBack go on.
  bool uiEnabled = true;

  // Who receives keys and text, the back key included. A press on any other node takes the keyboard away.
  IKeyHandler* KeyboardOwner() const { return keyboardOwner_.Get(); }
  void SetKeyboardOwner(IKeyHandler* owner);

 private:
  void Queue(std::function<void()> event);
  void Deliver();
  void MoveTo(Vec2 position);
  void Press();
  void Release();
  void Cancel();
  void EndPress(bool cancelled);
  void Hover(Node* node);

  std::deque<std::function<void()>> queue_;
  Handle<Node> pressed_, dragged_, hovered_;
  Handle<IKeyHandler> keyboardOwner_;
  bool dragging_ = false;
};

}  // namespace Engine

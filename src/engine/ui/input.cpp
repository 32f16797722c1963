/*
 * Turns queued pointer and key events into calls on handler components. The queueing methods only
 * store closures; Deliver, subscribed to the app's input event, runs them in order, so hit tests
 * and state changes happen then and not at queueing time. A press remembers one node for pointer
 * calls and one for drags, and movement past the threshold hands the press from the first to the
 * second. Release and Cancel both finish in EndPress.
 */
#include "engine/ui/input.h"

#include "engine/scene/app.h"
#include "engine/ui/handlers.h"
#include "engine/ui/stage.h"

namespace Engine {
namespace {

// To each of the node's enabled handlers. They may add components, so the list is indexed afresh every time.
template <class Handler, class Parameter, class Argument>
void Send(const Handle<Node>& node, void (Handler::*method)(Parameter), Argument argument) {
  // The handle is tested before each component, so the loop ends if a handler has destroyed the
  // node, and a null node is sent nothing.
  for (std::size_t i = 0; node && i < node->Components().size(); ++i) {
    Component& component = *node->Components()[i];
    if (auto* handler = dynamic_cast<Handler*>(&component); handler && component.IsActiveAndEnabled())
      Guarded([&] { (handler->*method)(argument); });
  }
}

}  // namespace

void Input::Init() {
  AppEvents& app = AppEvents::Get();
  app.OnInput.Subscribe(*this, &Input::Deliver);
  // The release may never arrive. It is queued, so that components hear of the interruption first.
  const auto cancelSoon = [this] { Queue([this] { Cancel(); }); };
  app.OnPause.Subscribe(*this, [=](bool paused) { paused ? cancelSoon() : void(); });
  app.OnFocus.Subscribe(*this, [=, this](bool focused) {
    if (focused) return;
    cancelSoon();
    QueueLeftShift(false);
  });
}

void Input::Queue(std::function<void()> event) { queue_.push_back(std::move(event)); }

void Input::QueuePointerMove(Vec2 position) {
  Queue([=, this] { MoveTo(position); });
}

void Input::QueuePointerDown(Vec2 position) {
  Queue([=, this] {
    // Ends a press that is still open before the pointer moves, or the move could start a drag for
    // the old press.
    Cancel();
    MoveTo(position);
    Press();
  });
}

void Input::QueuePointerUp(Vec2 position) {
  Queue([=, this] {
    // The move comes first because the release point counts: it can still start a drag, and a
    // click needs the pointer over the pressed node.
    MoveTo(position);
    Release();
  });
}

void Input::QueueWheel(Vec2 position, Vec2 notches) {
  Queue([=, this] {
    if (uiEnabled) Send(HandlerNode<IWheelHandler>(HitTest(position)), &IWheelHandler::OnWheel, notches);
  });
}

void Input::QueueKey(Key key) {
  Queue([=, this] {
    if (uiEnabled && keyboardOwner_) {
      keyboardOwner_->OnKey(key);
    } else if (key == Key::Back) {
      backPressed = true;
      OnBack.RaiseGuarded();
    }
  });
}

void Input::QueueText(std::string utf8) {
  Queue([this, utf8 = std::move(utf8)] {
    if (uiEnabled && keyboardOwner_) keyboardOwner_->OnText(utf8);
  });
}

void Input::QueueLetter(char letter) {
  Queue([=, this] {
    // toupper is undefined for negative values, which a plain char may hold, hence the inner cast.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (upper >= 'A' && upper <= 'Z' && !(uiEnabled && keyboardOwner_)) lettersDown += upper;
  });
}

void Input::QueueLeftShift(bool held) {
  Queue([=, this] { leftShiftHeld = held; });
}

void Input::SetKeyboardOwner(IKeyHandler* owner) {
  IKeyHandler* previous = keyboardOwner_.Get();
  keyboardOwner_ = owner;
  if (previous && previous != owner) previous->OnKeyboardLost();
}

void Input::Deliver() {
  pointerPressed = pointerReleased = backPressed = false;
  lettersDown.clear();
  // What a handler queues waits for the next frame.
  for (std::size_t count = queue_.size(); count > 0; --count) {
    // Tested before every event, since the previous one may have switched the UI off. The test
    // after the loop covers the last event and an empty queue.
    if (!uiEnabled) EndPress(true);
    const auto event = std::move(queue_.front());
    queue_.pop_front();
    Guarded(event);
  }
  if (!uiEnabled) EndPress(true);
}

void Input::MoveTo(Vec2 position) {
  pointer.delta = position - pointer.position;
  pointer.position = position;
  Hover(uiEnabled ? HandlerNode<IPointerHandler>(HitTest(position)) : nullptr);
  if (!dragged_ || pointer.delta == Vec2{}) return;

  if (!dragging_) {
    // Measured from the press and not from the last event, so slow movement adds up: steps of 5
    // units in one direction reach 15 on the third, and the drag starts there.
    if (glm::distance(position, pointer.pressPosition) < kDragThreshold) return;
    dragging_ = true;
    // A drag handler on another node, such as a list around a button, takes the press over. The
    // pressed node gets its up call now, and with `pressed_` null it can get no click later.
    if (pressed_ != dragged_) {
      Pointer taken = pointer;
      taken.cancelled = true;
      Send(std::exchange(pressed_, nullptr), &IPointerHandler::OnPointerUp, taken);
    }
    Send(dragged_, &IDragHandler::OnBeginDrag, pointer);
  }
  Send(dragged_, &IDragHandler::OnDrag, pointer);
}

void Input::Hover(Node* node) {
  if (hovered_.Get() == node) return;
  Send(std::exchange(hovered_, node), &IPointerHandler::OnPointerExit, pointer);
  Send(hovered_, &IPointerHandler::OnPointerEnter, pointer);
}

void Input::Press() {
  pointerHeld = pointerPressed = true;
  pointer.pressPosition = pointer.position;
  pointer.delta = {};
  if (!uiEnabled) return;

  Node* hit = HitTest(pointer.position);
  pressed_ = HandlerNode<IPointerHandler>(hit);
  dragged_ = HandlerNode<IDragHandler>(hit);
  // Comes before the down call, so that a handler may claim the keyboard in OnPointerDown and keep
  // it. A press on nothing also takes the keyboard away.
  if (!pressed_ || pressed_->Get<IKeyHandler>() != KeyboardOwner()) SetKeyboardOwner(nullptr);
  Send(pressed_, &IPointerHandler::OnPointerDown, pointer);
}

void Input::Release() {
  pointerReleased |= std::exchange(pointerHeld, false);
  EndPress(false);
}

void Input::Cancel() {
  pointerReleased |= std::exchange(pointerHeld, false);
  EndPress(true);
}

void Input::EndPress(bool cancelled) {
  // Cleared before any handler runs, so a press ends only once: another EndPress finds null
  // handles and sends nothing.
  const Handle<Node> pressed = std::exchange(pressed_, nullptr), dragged = std::exchange(dragged_, nullptr);
  const bool wasDragging = std::exchange(dragging_, false);
  const bool clicks = !cancelled && !wasDragging && pressed == hovered_;
  Pointer last = pointer;
  last.cancelled = cancelled;
  Send(pressed, &IPointerHandler::OnPointerUp, last);
  if (clicks) Send(pressed, &IPointerHandler::OnPointerClick, last);
  if (wasDragging) Send(dragged, &IDragHandler::OnEndDrag, last);
}

}  // namespace Engine

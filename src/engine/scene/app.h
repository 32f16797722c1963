// One run of the app. Scenes, coroutines and statics exist only while an App does, and there is one at a time. Its
// owner (the window's loop, the driver or a test) feeds it frames and the system's pause and focus changes.
#pragma once

#include "engine/core/event.h"
#include "engine/core/static_state.h"

namespace Engine {

// Where engine systems and other code that is not a component take part in the frame, in this order. An exception
// from a listener is reported and does not disturb the others.
struct AppEvents : StaticState<AppEvents> {
  Event<> OnBeginFrame;  // After scene loads and starts: network and file completions.
  Event<> OnInput;       // Pointer and key delivery. Then come fixed steps.
  Event<> OnUpdate;      // Ticking services. Then come the components' updates, and waits.
  Event<> OnAnimate;     // Tweens and clips. Then come late updates.
  Event<> OnLayout;      // Then come end-of-frame waits and destruction.

  // These come before the components' hooks of the same names.
  Event<bool> OnPause;
  Event<bool> OnFocus;
  Event<> OnQuit;
  // After everything else has heard of a pause, or has been destroyed on quitting: the moment to write to disk.
  Event<> OnFlush;

  bool isPaused = false;
  bool isFocused = true;
  bool quitRequested = false;  // Set it to have the App's owner end the run after this frame.
};

class App {
 public:
  App();
  App(const App&) = delete;
  ~App();

  // Everything in a frame but drawing.
  void RunFrame(double realSeconds);
  // Lets real time pass without a frame, as it does in the background.
  void Sleep(double realSeconds);
  void SetPaused(bool paused);
  void SetFocused(bool focused);

 private:
  double fixedTimeOwed_ = 0;
};

}  // namespace Engine

/*
 * Drives one run of the app from the first static to the last. The constructor brings the shared
 * statics up, RunFrame moves the clock and then calls listeners and component hooks in a fixed
 * order, and the destructor tells everyone of the quit before it takes the scenes down. Pause and
 * focus changes reach the listeners first, then the components.
 */
#include "engine/scene/app.h"

#include "engine/core/time.h"
#include "engine/core/wait.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scenes.h"

namespace Engine {

App::App() {
  // Built first, these are torn down last, so the other statics' destructors can use them.
  Log::OnLine();
  WholeRun();
  Time::Get();
  Lifecycle::Get();
  Scenes::Get();
  AppEvents::Get();
}

App::~App() {
  Lifecycle& lifecycle = Lifecycle::Get();
  AppEvents::Get().OnQuit.RaiseGuarded();
  lifecycle.TellQuit();
  Scenes::Get().UnloadAll();
  lifecycle.DestroyNow(Scenes::Get().Persistent());
  lifecycle.DestroyDoomed();
  Coroutine::StopAll();
  AppEvents::Get().OnFlush.RaiseGuarded();
  Detail::TearDownStatics();
}

void App::RunFrame(double realSeconds) {
  Time& time = Time::Get();
  Lifecycle& lifecycle = Lifecycle::Get();
  const AppEvents& events = AppEvents::Get();

  // A stall counts as at most kLongestFrame of game time, before scaling, which also limits the
  // fixed steps it can cause. Real time takes it in full.
  const double gameSeconds = std::min<double>(realSeconds, Time::kLongestFrame) * time.scale;
  ++time.frame;
  time.real += realSeconds;
  time.now += gameSeconds;
  time.unscaledDelta = static_cast<float>(realSeconds);
  time.delta = static_cast<float>(gameSeconds);

  Scenes::Get().RunRequestedLoads();
  lifecycle.StartNewComponents();
  events.OnBeginFrame.RaiseGuarded();
  events.OnInput.RaiseGuarded();
  // The remainder carries over: a frame worth 2.5 steps runs two and leaves half a step owed to
  // the next.
  for (fixedTimeOwed_ += gameSeconds; fixedTimeOwed_ >= Time::kFixedStep; fixedTimeOwed_ -= Time::kFixedStep) {
    lifecycle.FixedUpdate();
    Wait::ResumeDue(WaitPhase::FixedStep);
  }
  events.OnUpdate.RaiseGuarded();
  lifecycle.Update();
  Wait::ResumeDue(WaitPhase::Update);
  events.OnAnimate.RaiseGuarded();
  lifecycle.LateUpdate();
  events.OnLayout.RaiseGuarded();
  Wait::ResumeDue(WaitPhase::EndOfFrame);
  lifecycle.DestroyDoomed();
}

void App::Sleep(double realSeconds) { Time::Get().real += realSeconds; }

void App::SetPaused(bool paused) {
  AppEvents& events = AppEvents::Get();
  // The flag is stored before anyone is told, and repeating the current state tells no one.
  if (std::exchange(events.isPaused, paused) == paused) return;
  events.OnPause.RaiseGuarded(paused);
  Lifecycle::Get().TellPause(paused);
  if (paused) events.OnFlush.RaiseGuarded();
}

void App::SetFocused(bool focused) {
  AppEvents& events = AppEvents::Get();
  if (std::exchange(events.isFocused, focused) == focused) return;
  events.OnFocus.RaiseGuarded(focused);
  Lifecycle::Get().TellFocus(focused);
}

}  // namespace Engine

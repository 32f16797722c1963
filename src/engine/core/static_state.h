// The only home of mutable global data. A static is built on first use and torn down with the App, so a test can start
// a fresh app, or restart one, in the same process.
#pragma once

#include "engine/core/object.h"

namespace Engine {

namespace Detail {
template <class T>
inline T* staticInstance = nullptr;
void AtStaticTeardown(void (*destroy)());
// Destroys the statics, newest first, including any that a destructor brings back.
void TearDownStatics();
}  // namespace Detail

// The app's one T. Set-up that may come back to this very static belongs in a public `void Init()`, which runs once
// the instance can be found; the constructor must not ask for it.
template <class T>
T& Static() {
  if (T* existing = Detail::staticInstance<T>) return *existing;
  T* created = Detail::staticInstance<T> = new T();
  Detail::AtStaticTeardown([] {
    delete Detail::staticInstance<T>;
    Detail::staticInstance<T> = nullptr;
  });
  if constexpr (requires { created->Init(); }) created->Init();
  return *created;
}

// The base of a static state class or event hub; as an Object it can own subscriptions.
//
//   struct ScoreState : StaticState<ScoreState> { int Score = 0; Event<int> OnScoreChanged; };
//   ScoreState::Get().Score += 10;
template <class T>
struct StaticState : Object {
  static T& Get() { return Static<T>(); }
};

// The owner of subscriptions that last for the whole run.
const Object& WholeRun();

}  // namespace Engine

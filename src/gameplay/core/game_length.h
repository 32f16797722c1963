// How long the current game has really been played: seconds in the foreground and in the app state "game". Each mode's
// count is kept in the preferences, so a restored game carries on from it.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct ISaveService;

struct IGameLenghtStopwatch {
  virtual ~IGameLenghtStopwatch() = default;
  virtual float Value() const = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  // Also pauses.
  virtual void Reset() = 0;

  int Seconds() const { return FloorToInt(Value()); }
};

class GameLenghtStopwatch : public Object, public IGameLenghtStopwatch, public ITickable {
 public:
  explicit GameLenghtStopwatch(Container& container);
  // For code that is not injected. Throws outside the game scene.
  static std::shared_ptr<IGameLenghtStopwatch> GetGameLenghtStopwatch();

  float Value() const override { return value_; }
  void Pause() override { isPaused_ = true; }
  void Resume() override { isPaused_ = false; }
  void Reset() override;
  void Tick() override;

 private:
  std::shared_ptr<ISaveService> saveService_;
  float value_;
  int lastSavedSecond_ = -1;
  bool isPaused_ = true;
};

}  // namespace Kestrel

// The whole game without a window, for quendrix-drive, the flow tests and the benchmarks. It runs 60 Hz frames on a
// virtual clock, draws only for a screenshot, and acts only as a player can: through pointer, key and focus events.
// What cannot be done throws.
#pragma once

#include <set>

#include "engine/json/json.h"
#include "engine/scene/app.h"
#include "screens/start_game.h"

namespace Engine::Platform {
class Offscreen;
}

namespace Kestrel {

class Driver {
 public:
  static constexpr int kFramesPerSecond = 60;

  // Runs the first frame. `prepare` runs just before it, once the game has been set up.
  explicit Driver(GameOptions options, const std::function<void()>& prepare = {});
  ~Driver();

  // One line of the command language. The answer has "ok", and "error" when that is false.
  Json Execute(std::string_view line);

  Json State() const;
  std::vector<std::string> Buttons() const;
  bool CanTap(std::string_view name) const;
  // Whether any visible text contains this one.
  bool Shows(std::string_view text) const;

  // In the background the time passes without frames.
  void RunFrames(int count = 1);
  void Wait(double seconds);
  // Whether the condition came true in time.
  [[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, double seconds = 15);

  // Of several with that name, the topmost.
  void Tap(std::string_view name);
  // These two take world points.
  void TapAt(Vec2 point);
  void DragBetween(Vec2 from, Vec2 to, int frames = 8);
  // Presses at the first point, moves through the others at a hand's pace, and lifts at the last.
  void Stroke(const std::vector<Vec2>& points);
  void Back();
  // Types into the focused text field in place of what it holds, as a keyboard does, and presses Enter.
  void Type(std::string text);
  void Pause();
  void Resume();
  // Moves the wall clock on in the background, then returns: days pass at once, as when a phone lies unused.
  void Skip(double seconds);
  // Ends in the foreground. No press lands on a control named in `spared`, nor on anything inside one.
  void Monkey(int actions, const std::set<std::string, std::less<>>& spared = {});
  // Of the screen, or of a window of that size around it.
  void Shot(const std::filesystem::path& file, std::optional<Vec2i> window = {});

 private:
  void RequireForeground() const;

  std::unique_ptr<Platform::Offscreen> offscreen_;
  App app_;
  // Since the last screenshot, which draws the only lists that the renderer sees.
  int framesUndrawn_ = 0;
  // In real milliseconds, since `State` last told it: a frame that freezes shows here even when nothing throws.
  mutable double slowestFrameMs_ = 0;
};

}  // namespace Kestrel

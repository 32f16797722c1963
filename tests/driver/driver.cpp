/*
 * Runs the game frame by frame and acts on it as a person would, through queued pointer, key and
 * text input. An action queues its input and then runs frames so that the game takes it in; State,
 * Buttons, CanTap and Shows look at the result. All time passes through RunFrames or the app's
 * Sleep, and while the app is paused no frames run at all. The methods that press or type
 * therefore refuse to work until Resume.
 */
#include "tests/driver/driver.h"

#include <fstream>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "engine/io/files.h"
#include "engine/io/json_in_background.h"
#include "engine/io/off_the_frame.h"
#include "engine/net/http.h"
#include "engine/scene/scenes.h"
#include "engine/ui/controls.h"
#include "engine/ui/input.h"
#include "engine/ui/stage.h"
#include "engine/ui/utf8.h"
#include "platform/system.h"
#include "platform/window.h"
#include "shared/shell/app_state.h"
#include "tests/driver/player.h"

namespace Kestrel {

Driver::Driver(GameOptions options, const std::function<void()>& prepare) {
  if (!options.clock) options.clock = DateTime::UtcNow();
  StartGame(options);
  // Runs once the game is started but before the frame below, so it can still set up what that
  // frame will see.
  if (prepare) prepare();
  RunFrames();
}

Driver::~Driver() = default;

Json Driver::State() const {
  constexpr double kRecentSoundSeconds = 3;
  Json states = JsonObject();
  for (const auto& [name, context] : AppState::Get().StateContexts) states.Set(name, context.StateValue());
  const auto list = [](const std::vector<std::string>& texts) { return JsonArray(texts.begin(), texts.end()); };

  Json state = JsonObject{{"scene", Scenes::Get().ActiveName()}, {"appStates", states}};
  DescribeGame(state);
  state.Set("buttons", list(Buttons()));
  state.Set("texts", list(ListVisibleTexts()));
  std::vector<std::string> sounds;
  for (const Audio::Played& played : Audio::Get().history)
    if (played.volume > 0 && Time::Get().real - played.time <= kRecentSoundSeconds) sounds.push_back(played.name);
  state.Set("sounds", list(sounds));
  state.Set("opened", list(Platform::System::Get().openedUrls));
  state.Set("faults", FaultCount());
  // Reading resets the figure, so each call reports the slowest frame since the call before, and a
  // second call in a row gives 0.
  state.Set("slowest_frame_ms", std::exchange(slowestFrameMs_, 0));
  return state;
}

std::vector<std::string> Driver::Buttons() const {
  std::vector<std::string> names;
  for (const Tappable& tappable : ListTappable()) names.push_back(tappable.name);
  return names;
}

bool Driver::CanTap(std::string_view name) const {
  // A walk of the tree by name costs far less than placing the whole stage, and most waits ask for what is not there.
  bool named = false;
  // The walk cannot be broken off, but once a root matches, the test on named spares the others
  // the search.
  Scenes::Get().ForEachRoot([&](const Node& root) { named = named || root.name == name || root.FindNode(name); });
  return named && !ListTappable(name).empty();
}

bool Driver::Shows(std::string_view text) const {
  // A part of a text is enough: "Play" is found in "Play again".
  return std::ranges::any_of(ListVisibleTexts(), [&](const std::string& shown) { return Contains(shown, text); });
}

void Driver::RunFrames(int count) {
  // In the background the same span of time passes without frames, so the count of undrawn frames
  // and the slowest frame stay as they are.
  if (AppEvents::Get().isPaused) return app_.Sleep(static_cast<double>(count) / kFramesPerSecond);
  while (count-- > 0) {
    const auto start = std::chrono::steady_clock::now();
    // These are running totals in seconds, so only the difference across the frame counts. A frame
    // that took 30 ms and waited 0.012 s of them is recorded as 18 ms.
    const auto waited = [] {
      return Http::Get().waited + Files::WaitedForResults() + WaitedForParses() + WaitedOffTheFrame();
    };
    const double waitedBefore = waited();
    app_.RunFrame(1.0 / kFramesPerSecond);
    ++framesUndrawn_;
    // The frame's work. Its waits for the network, the file worker, the parse thread and other work off the frame,
    // which keep a run on the virtual clock in step with them, stand in for a window's wait for the screen.
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    slowestFrameMs_ = std::max(slowestFrameMs_, took.count() - 1000 * (waited() - waitedBefore));
  }
}

void Driver::Wait(double seconds) { RunFrames(RoundToInt(seconds * kFramesPerSecond)); }

bool Driver::WaitUntil(const std::function<bool()>& condition, double seconds) {
  // The condition is tested before the first frame and once more after the last. One that already
  // holds costs no time, and one that comes true in the last frame still counts.
  for (int left = RoundToInt(seconds * kFramesPerSecond); !condition(); --left) {
    if (left <= 0) return false;
    RunFrames();
  }
  return true;
}

void Driver::Tap(std::string_view name) {
  const std::vector<Tappable> tappable = ListTappable(name);
  // Searched from the back, so of several with the same name the last one listed is tapped.
  const auto found = std::ranges::find(tappable.rbegin(), tappable.rend(), name, &Tappable::name);
  if (found == tappable.rend())
    throw std::runtime_error(fmt::format("cannot tap {} now, only: {}", name, Join(Buttons(), ", ")));
  TapAt(found->point);
}

// With 0 frames the loop of moves is skipped, and its division with it: the press and the release
// fall on one point.
void Driver::TapAt(Vec2 point) { DragBetween(point, point, 0); }

void Driver::DragBetween(Vec2 from, Vec2 to, int frames) {
  RequireForeground();
  Input& input = Input::Get();
  input.QueuePointerDown(from);
  // The press gets frames of its own before the first move is queued.
  RunFrames(2);
  for (int frame = 1; frame <= frames; ++frame) {
    input.QueuePointerMove(Lerp(from, to, static_cast<float>(frame) / frames));
    RunFrames();
  }
  input.QueuePointerUp(to);
  // Enough for a scene that this asks for to load.
  RunFrames(4);
}

// Needs at least one point, since the first is pressed and the last released.
void Driver::Stroke(const std::vector<Vec2>& points) {
  constexpr float kStepPerFrame = 60;
  RequireForeground();
  Input& input = Input::Get();
  input.QueuePointerDown(points.front());
  RunFrames(2);
  for (std::size_t i = 1; i < points.size(); ++i) {
    // A stretch of 150 takes ceil(150 / 60) = 3 frames of 50 each. A repeated point still takes
    // one frame.
    const int frames = std::max(1, CeilToInt(glm::distance(points[i - 1], points[i]) / kStepPerFrame));
    for (int frame = 1; frame <= frames; ++frame) {
      input.QueuePointerMove(Lerp(points[i - 1], points[i], static_cast<float>(frame) / frames));
      RunFrames();
    }
  }
  input.QueuePointerUp(points.back());
  RunFrames(4);
}

void Driver::Back() {
  RequireForeground();
  Input::Get().QueueKey(Key::Back);
  RunFrames(4);
}

void Driver::Type(std::string text) {
  RequireForeground();
  Input& input = Input::Get();
  // As a tester selects what the field holds and types over it: from its end, a backspace for each character.
  if (const auto* field = dynamic_cast<const TextField*>(input.KeyboardOwner())) {
    input.QueueKey(Key::End);
    // Counts characters, not bytes: "Zoë" is four bytes in UTF-8 but needs three backspaces.
    for (std::size_t i = DecodeUtf8(field->Value()).size(); i > 0; --i) input.QueueKey(Key::Backspace);
  }
  input.QueueText(std::move(text));
  input.QueueKey(Key::Enter);
  RunFrames(2);
}

// Focus goes before the pause and comes back after it in Resume, so the app is never paused and
// focused at once between these calls.
void Driver::Pause() {
  app_.SetFocused(false);
  app_.SetPaused(true);
}

void Driver::Resume() {
  app_.SetPaused(false);
  app_.SetFocused(true);
  RunFrames();
}

void Driver::Skip(double seconds) {
  Pause();
  // Sleeps for the exact time, where Wait would round it to whole frames.
  app_.Sleep(seconds);
  Resume();
}

void Driver::Monkey(int actions, const std::set<std::string, std::less<>>& spared) {
  // A run may start with the app in the background, where the first tap would throw.
  Resume();
  Random random;
  // A point is spared when a press there would reach a spared control, or anything inside one.
  const auto isSpared = [&](Vec2 point) {
    // With nothing to spare the walk starts at null, which saves the hit test. Otherwise it climbs
    // from the node that was hit through all its parents.
    for (const Node* node = spared.empty() ? nullptr : HitTest(point); node; node = node->Parent())
      if (spared.contains(node->name)) return true;
    return false;
  };
  const auto anywhere = [&] {
    constexpr int kTries = 100;
    Vec2 point;
    // The first try always draws a point. After 100 tries the last one is used even if it is
    // spared, so that a screen covered by a spared control cannot hang the run.
    for (int tries = 0; tries < kTries && (tries == 0 || isSpared(point)); ++tries)
      point = Vec2{random.Value(), random.Value()} * kScreenSize;
    return point;
  };
  const auto somewhereLive = [&] {
    std::vector<Tappable> tappable = ListTappable();
    // The name alone is not enough: a control may lie inside a spared one, or have one at its
    // point.
    std::erase_if(tappable, [&](const Tappable& each) { return spared.contains(each.name) || isSpared(each.point); });
    return tappable.empty() ? anywhere() : random.Pick(tappable).point;
  };

  while (actions-- > 0) {
    // Out of 100 rolls, 30 tap something live, 8 tap anywhere, 40 drag, 6 go back, 4 visit the
    // background and 12 just wait. Of the drags, 32 start on something live.
    const int roll = random.Next(100);
    if (roll < 30) {
      TapAt(somewhereLive());
    } else if (roll < 38) {
      TapAt(anywhere());
    } else if (roll < 78) {
      const Vec2 from = roll < 70 ? somewhereLive() : anywhere(), to = anywhere();
      DragBetween(from, to, random.Next(1, 8));
    } else if (roll < 84) {
      Back();
    } else if (roll < 88) {
      // Half of these interrupt a press.
      const Vec2 finger = somewhereLive();
      if (roll % 2) Input::Get().QueuePointerDown(finger);
      RunFrames();
      Pause();
      // The app is paused here, so these seconds pass as sleep, with no frames run.
      Wait(random.Next(300));
      // Queued in the background and left for the frame that Resume runs, so the finger is lifted
      // only on return.
      Input::Get().QueuePointerUp(finger);
      Resume();
    } else {
      Wait(random.Range(0.f, 2.f));
    }
  }
}

void Driver::Shot(const std::filesystem::path& file, std::optional<Vec2i> window) {
  // Made at the first shot, so a run that takes none never sets it up.
  if (!offscreen_) offscreen_ = std::make_unique<Platform::Offscreen>();
  // A screen closed since the last shot leaves the renderer as it would leave a window drawn every frame.
  offscreen_->CountUndrawn(std::exchange(framesUndrawn_, 0));
  std::ofstream out(file, std::ios::binary);
  offscreen_->CapturePng([&](std::string_view bytes) { out.write(bytes.data(), std::ssize(bytes)); }, window);
  // Flushing inside the check brings out a failed open or a full disk here; the stream's
  // destructor would drop the error.
  if (!(out << std::flush)) throw std::runtime_error("cannot write " + file.string());
}

// In the background no frame would run to take the input in, so it would stay queued and reach the
// game only after Resume.
void Driver::RequireForeground() const {
  if (AppEvents::Get().isPaused) throw std::runtime_error("the app is in the background: resume first");
}

}  // namespace Kestrel

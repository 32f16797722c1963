// What the lobby's frames cost with the journey's pages in the middle: still, while a finger drags over them, and while
// it reveals what the player has won.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/running_game.h"
#include "bench/statistics.h"
#include "engine/io/files.h"
#include "engine/render/texture.h"
#include "engine/ui/input.h"
#include "engine/ui/typeface.h"
#include "meta/journey/core/journey_state.h"
#include "meta/lobby/list/lobby_states.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

// The lobby on the first journey's second page, drawn as a window of a phone's size would draw it. Its last second
// before the measured frames is drawn too, so that what the lobby uploads ahead goes up as a window's frames take it,
// not all in the first measured frame.
struct DrawnLobby {
  DrawnLobby() {
    Files::Write(patch, R"({"journeyConfig": {"enabled": true}})");
    driver.emplace(GameOptions{
        .dataDirectory = temp.path, .remoteConfig = patch, .seed = 1, .clock = DateTime::Of(2026, 3, 4, 12)});
    DrawTitleCard(*driver, offscreen);
    driver->Wait(15 - kTitleSeconds);
    Reach(*driver, Destination::Lobby);
    driver->Execute("reach journey 14");
    Reach(*driver, Destination::Lobby);
    driver->Wait(2);
    for (int frame = 0; frame < Driver::kFramesPerSecond; ++frame) Frame();
  }
  int Frame() {
    driver->RunFrames();
    return offscreen.Draw();
  }

  Testing::TempFolder temp;
  std::filesystem::path patch = temp.path / "journey-on.json";
  std::optional<Driver> driver;
  Platform::Offscreen offscreen{kPhonePixels};
};

void LobbyFrame(benchmark::State& state) {
  DrawnLobby lobby;
  int drawCalls = 0;
  for (auto _ : state) drawCalls = lobby.Frame();
  state.counters["draw_calls"] = drawCalls;
  state.counters["filled_screens"] = FilledScreens();
}
BENCHMARK(LobbyFrame)->Unit(benchmark::kMillisecond);

// Each iteration drags over eight pages and back; its time is the drag's slowest frame.
void LobbyDrag(benchmark::State& state) {
  DrawnLobby lobby;
  std::vector<double> frames;
  for (auto _ : state) {
    double slowest = 0;
    Input& input = Input::Get();
    for (const float direction : {-1.f, 1.f}) {
      Vec2 at{540 - direction * 400, 960};
      input.QueuePointerDown(at);
      for (int step = 0; step < 8 * 12; ++step) {
        at.x += direction * 75;
        if (at.x < 100 || at.x > 980) {
          input.QueuePointerUp(at);
          lobby.Frame();
          at.x = 540 - direction * 400;
          input.QueuePointerDown(at);
        }
        input.QueuePointerMove(at);
        slowest = std::max(slowest, TimeInto(frames, [&] { lobby.Frame(); }));
      }
      input.QueuePointerUp(at);
      lobby.Frame();
    }
    state.SetIterationTime(slowest / 1000);
  }
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["p99_ms"] = Percentile(frames, 0.99);
  state.counters["max_ms"] = Percentile(frames, 1);
}
BENCHMARK(LobbyDrag)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each iteration reopens the lobby as if it had shown nothing since the start: the first page's cells pop in, its rows
// sweep open, the page is revealed and its medallion flies, the list moves on and the second page's won cells follow.
// Its time is the slowest frame from the reveal's start until five seconds later.
void LobbyReveal(benchmark::State& state) {
  DrawnLobby lobby;
  std::vector<double> frames;
  bool revealing = false;
  for (auto _ : state) {
    JourneyState::SetLobbyLastSeenPageIdx(-1);
    JourneyState::SetLobbyLastSeenCellIdx(-1);
    JourneyState::SetLobbyLastRevealedCellIdx(-1);
    ReloadCurrentSceneCmd::Execute();
    revealing = false;
    LobbyJourneyEvents::Get().LobbyRevealAnimationActive.Subscribe(
        Scenes::Get().Persistent(), [&](bool active) { revealing = revealing || active; });
    for (int frame = 0; frame < 600 && !revealing; ++frame) lobby.Frame();
    double slowest = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
      slowest = std::max(slowest, TimeInto(frames, [&] { lobby.Frame(); }));
    }
    state.SetIterationTime(slowest / 1000);
  }
  state.counters["revealed"] = revealing;
  state.counters["median_ms"] = Percentile(frames, 0.5);
  state.counters["max_ms"] = Percentile(frames, 1);
}
BENCHMARK(LobbyReveal)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each iteration has the lobby's glyph page go up whole, as it does for a new context, after the renderer let it go
// unseen, or once grown: every glyph on it is painted again from its outline within that frame. Its time is that frame;
// `plain_ms` and `plain_own_ms` are the median of the frames between, which upload nothing.
void LobbyGlyphPageFrame(benchmark::State& state) {
  DrawnLobby lobby;
  FrameTimes whole, plain;
  std::vector<ShapedGlyph> digit;
  Typeface& face = Typeface::Of(Font::Bold);
  face.Shape(U"0", 0, 1, digit);
  const std::shared_ptr<Texture> page = face.Picture(digit.at(0).id).distances;
  lobby.Frame();
  for (auto _ : state) {
    // A block of the whole page: the next upload takes it all, painted as before.
    page->Change({}, page->Size(), {});
    state.SetIterationTime(whole.Time([&] { lobby.Frame(); }) / 1000);
    for (int frame = 0; frame < 5; ++frame) plain.Time([&] { lobby.Frame(); });
  }
  whole.Report(state);
  state.counters["page_rows"] = page->Size().y;
  state.counters["plain_ms"] = Percentile(plain.wall, 0.5);
  state.counters["plain_own_ms"] = Percentile(plain.own, 0.5);
}
BENCHMARK(LobbyGlyphPageFrame)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel

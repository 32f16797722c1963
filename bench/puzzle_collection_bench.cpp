// What the frames of opening the collection cost with every shipped puzzle's card unlocked, drawn as a window of a
// phone's size would draw it.
#include <benchmark/benchmark.h>

#include "bench/running_game.h"
#include "bench/statistics.h"
#include "engine/io/files.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/ui/collection_screen.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

struct DrawnCollection : DrawnRunningGame {
  DrawnCollection() {
    Reach(driver, Destination::Lobby);
    IQPuzzleProgressionState::SetPuzzleUnlockValue(std::numeric_limits<int>::max());
    IQPuzzleProgressionState::Save();
    // A lobby built afresh builds the collection's cards unlocked.
    Reach(driver, Destination::Classic);
    Reach(driver, Destination::Lobby);
    driver.Wait(5);
    if (!Scenes::Get().Find<IQPuzzleCollectionScreenCtrl>()) throw std::runtime_error("the lobby has no collection");
    offscreen.Draw();
    // From here the frames take what the file worker and the pictures' decoding have done and wait for none of it, as
    // the game's do on the real clock.
    Files::WaitForResultsEachFrame(false);
  }
};

// Each iteration opens the collection and lets it settle for two seconds; its time is the slowest of those frames.
void OpenCollection(benchmark::State& state) {
  DrawnCollection lobby;
  FrameTimes frames;
  int drawCalls = 0;
  for (auto _ : state) {
    ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "show");
    double slowest = 0;
    for (int frame = 0; frame < 120; ++frame)
      slowest = std::max(slowest, frames.Time([&] { drawCalls = std::max(drawCalls, lobby.Frame()); }));
    ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "hide");
    for (int frame = 0; frame < 30; ++frame) lobby.Frame();
    state.SetIterationTime(slowest / 1000);
  }
  state.counters["draw_calls"] = drawCalls;
  frames.Report(state);
}
BENCHMARK(OpenCollection)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel

// What a frame of the league's leaderboard costs while its list of a hundred places scrolls, drawn as a window of a
// phone's size would draw it.
#include <benchmark/benchmark.h>

#include "bench/running_game.h"
#include "bench/statistics.h"
#include "engine/ui/scroll_view.h"
#include "kit/ui/asset_source.h"
#include "meta/leagues/views/leaderboard.h"
#include "screens/league_leaderboard.h"
#include "shared/shell/date_time_provider.h"

namespace Kestrel {
namespace {

using namespace LeaderboardsModule;

struct DrawnLeaderboard : DrawnRunningGame {
  DrawnLeaderboard() {
    Reach(driver, Destination::Lobby);
    auto sources = std::make_shared<AppViewSources>();
    sources->LeaderboardPlayerEntryView = std::make_shared<Corvane::Ui::AssetSource<LeaderboardPlayerEntryView>>(
        Corvane::Ui::AssetSource<LeaderboardPlayerEntryView>::FromTemplate("LeaderboardEntry", BuildLeaderboardEntry));
    view = Instantiate<LeaderboardView>(Scenes::Get().Active()->Root(), BuildLeaderboard);
    std::vector<ParticipantViewData> rows;
    for (int place = 1; place <= 103; ++place)
      rows.push_back({.Name = fmt::format("Player {}", place),
                      .AvatarPicture = fmt::format("avatars/avatar_{:02}", place % 14),
                      .LeaguePosition = place,
                      .Score = 5000 - place * 7,
                      .IsUser = place == 60});
    ActiveLeagueData league;
    league.Color = "Blue";
    league.EndDate = DateTime::Now() + TimeSpan::FromDays(3);
    const Task<> made = view->InitializeAsync(
        {"Blue", std::move(rows), league, std::make_shared<SystemDateTimeProvider>(), std::move(sources)});
    while (!made.IsDone()) driver.RunFrames();
    view->ShowAsync();
    driver.Wait(3);
    offscreen.Draw();
  }

  Handle<LeaderboardView> view;
};

// Each iteration is one frame, with the list a step further along: down through the hundred rows and back up.
void LeaderboardFrame(benchmark::State& state) {
  DrawnLeaderboard board;
  FrameTimes frames;
  int drawCalls = 0, frame = 0;
  for (auto _ : state) {
    const float along = static_cast<float>(frame++ % 240) / 120;
    board.view->scrollRect->SetVerticalPosition(along <= 1 ? 1 - along : along - 1);
    state.SetIterationTime(frames.Time([&] { drawCalls = std::max(drawCalls, board.Frame()); }) / 1000);
  }
  state.counters["draw_calls"] = drawCalls;
  frames.Report(state);
}
BENCHMARK(LeaderboardFrame)->Iterations(480)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Kestrel

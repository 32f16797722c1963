/*
 * Wins the first journey page through game commands, then follows the lobby as it reveals that
 * page. The fixture writes the remote config before the game starts, and its win helper resets the
 * lobby's progress markers just before the deciding level. One test watches the cells change stage
 * by stage, then restarts to check that nothing is left to reveal. The other sends random input
 * during the reveal and expects no faults.
 */
#include "engine/audio/audio.h"
#include "engine/io/files.h"
#include "engine/ui/image.h"
#include "meta/journey/core/journey_state.h"
#include "meta/lobby/list/lobby_states.h"
#include "meta/lobby/pages/page_grid_cell.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

// The first journey's first page, won up to its last level by a player who has not been to the lobby since the start:
// online and offline, as journey 1 ships.
struct LobbyRevealFlow : Testing::FlowTest, testing::WithParamInterface<bool> {
  LobbyRevealFlow() {
    options.offline = GetParam();
    options.remoteConfig = temp.path / "journey-on.json";
    Files::Write(options.remoteConfig, R"({"journeyConfig": {"enabled": true}})");
  }
  Json Run(std::string_view line) {
    Json answer = game->Execute(line);
    EXPECT_TRUE(answer["ok"].As<bool>()) << line << ": " << answer.Dump();
    return answer;
  }
  void WinTheFirstPage() {
    Start();
    Run("reach lobby");
    Run(fmt::format("reach journey {}", FirstPageLevels() - 1));
    // Indexes count from zero, so -1 marks even page 0 and its first cell as unseen. The reset
    // must follow the lobby visit above and precede the win.
    JourneyState::SetLobbyLastSeenPageIdx(-1);
    JourneyState::SetLobbyLastSeenCellIdx(-1);
    JourneyState::SetLobbyLastRevealedCellIdx(-1);
    bool won = false;
    // A play can end without a win, so up to eight are tried; the loop stops at the first win and
    // so starts no level of the next page.
    for (int attempt = 0; attempt < 8 && !won; ++attempt) {
      Run("reach journey");
      won = Run("play 1000")["outcome"] == "won";
    }
    ASSERT_TRUE(won);
  }
  static int FirstPageLevels() { return JourneyState::GetCurrentJourneyPaginationGrid()->front().levelCount; }
  // The level cells of the first page that the lobby shows.
  static std::vector<Handle<EndlessScrollGridItemCellCtrl>> FirstPageCells() {
    std::vector<Handle<EndlessScrollGridItemCellCtrl>> cells;
    for (const auto& cell : Scenes::Get().FindAll<EndlessScrollGridItemCellCtrl>())
      if (cell->IsJourneyLevel() && cell->journeyLevelIdx < FirstPageLevels()) cells.push_back(cell);
    return cells;
  }
};

TEST_P(LobbyRevealFlow, AWinPopsTheCellsInSweepsTheRowsRevealsThePageAndARestartReplaysNothing) {
  WinTheFirstPage();
  Run("reach lobby");
  const auto cells = FirstPageCells();
  ASSERT_FALSE(cells.empty());
  // Counts afresh over the same cells at each poll, so the waits below see their sprites and
  // colours change.
  const auto count = [&](auto test) {
    return std::ranges::count_if(cells, [&](const auto& cell) { return test(*cell); });
  };
  const auto block = [](const EndlessScrollGridItemCellCtrl& cell) { return cell.img->sprite != cell.defaultSprite; };
  const auto open = [](const EndlessScrollGridItemCellCtrl& cell) { return cell.img->color.a == 0; };
  // Both bounds are strict to catch the reveal part-way: with 10 cells, 1 to 9 pass, while a jump
  // from 0 to 10 would time out.
  EXPECT_TRUE(Await([&] { return count(block) > 0 && count(block) < std::ssize(cells); })) << "block by block";
  EXPECT_TRUE(Await([&] { return count(open) > 0 && count(open) < std::ssize(cells); })) << "row by row";
  EXPECT_TRUE(Await([&] { return count(open) == std::ssize(cells); }));
  int landed = 0;
  LobbyJourneyEvents::Get().LobbyAwardLanded.Subscribe(Scenes::Get().Active()->Root(), [&](auto) { ++landed; });
  ASSERT_TRUE(Await([&] { return landed == 1; })) << "the page is revealed and its medallion flies";
  EXPECT_TRUE(Await([] { return RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.GetValue() == 1; }));
  EXPECT_EQ(JourneyState::LobbyLastSeenPageIdx(), 0);
  // Relies on the scene search returning the page's last cell last.
  const int lastCell = cells.back()->gridIdx;
  EXPECT_EQ(JourneyState::LobbyLastSeenCellIdx(), lastCell);
  EXPECT_EQ(JourneyState::LobbyLastRevealedCellIdx(), lastCell);
  std::set<std::string> heard;
  for (const Audio::Played& played : Audio::Get().history) heard.insert(played.name);
  for (const char* cue : {"lobby-block", "lobby-line", "lobby-reveal"}) EXPECT_TRUE(heard.contains(cue)) << cue;
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);

  Start();
  Run("reach lobby");
  // Gives a wrongly repeated reveal time to begin before the counters are read.
  game->Wait(1);
  EXPECT_EQ(LobbyJourneyPageRevealState::Get().CellsToReveal, 0);
  EXPECT_EQ(LobbyJourneyPageRevealState::Get().PagesToReveal, 0);
  EXPECT_EQ(RecyclingLobbyJourneyState::Get().CurrentViewedPageIndex.GetValue(), 1);
}

TEST_P(LobbyRevealFlow, RandomInputDuringTheRevealsLeavesNoFault) {
  WinTheFirstPage();
  Run("reach lobby");
  Run("monkey 600");
  // The random input may have left the lobby, so getting back there also shows that the game still
  // responds.
  Run("reach lobby");
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

INSTANTIATE_TEST_SUITE_P(, LobbyRevealFlow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Offline" : "Online"; });

}  // namespace
}  // namespace Kestrel

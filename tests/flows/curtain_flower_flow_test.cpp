/*
 * Plays one-level journeys on hand-written boards to check curtains, flowers and the vines that
 * flowers plant, from the first move to a win, a loss, a restart or random play. Each test writes
 * its board as rows of cell codes, which the fixture turns into one flat grid before the journey
 * starts. Moves then go through the driver, and the results are read both from the driver's state
 * and from the live scene. Tests that restart the game read what they need from the shared curtain
 * state before the kill and compare it after the resume.
 */
#include "engine/audio/audio.h"
#include "gameplay/classic/board_utils.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_tile.h"
#include "gameplay/mechanics/curtains/curtain_views.h"
#include "gameplay/mechanics/curtains/curtains.h"
#include "gameplay/mechanics/flowers/flower_views.h"
#include "gameplay/mechanics/flowers/flowers.h"
#include "tests/driver/player.h"
#include "tests/support/one_level_journey.h"

namespace Testing {
namespace {

using namespace Kestrel;
using Testing::BotMove;

// A journey of one level with these goals on a board given row by row from the top, cell codes apart by spaces; a
// missing row is empty.
struct CurtainFlowerFlow : OneLevelJourneyFlow {
  // Rows are aligned to the bottom: with two rows given and a board of eight, six empty ones go in
  // front and the two become rows 6 and 7. No more than kBoardSize rows may be given, as the
  // difference is used as a count.
  void StartLevel(std::string_view goals, std::vector<std::string> rows) {
    rows.insert(rows.begin(), kBoardSize - rows.size(), "");
    std::vector<std::string> grid;
    for (const std::string& row : rows) {
      std::vector<std::string> cells = Split(row, " ");
      // Doubled spaces and an empty row leave empty strings behind, which would otherwise count as
      // cells and shift the rest of the row.
      std::erase(cells, "");
      // A short row is filled with "0" on its right, so seven codes leave column 7 open. The flat
      // grid relies on each row having exactly kBoardSize cells.
      cells.resize(kBoardSize, "0");
      grid.insert(grid.end(), cells.begin(), cells.end());
    }
    StartJourney(goals, grid);
  }
  // Looked up at each call and not kept, because a restart replaces the scene's objects. The level
  // must be on screen, since the result is dereferenced at once.
  static GridCtrl& Board() { return *Scenes::Get().Find<GridCtrl>(); }
  static const CurtainsByGroup& Curtains() { return Scenes::Get().Find<CurtainSpawnCtrl>()->Curtains(); }
  static std::string Sign(char group) { return Curtains().at(group)->GoalCtrl->goalText->text; }
  // Matches a cue's whole name; cues known only by their beginning need a prefix search of their
  // own.
  static bool Played(std::string_view cue) {
    return std::ranges::any_of(Audio::Get().history, [cue](const auto& played) { return played.name == cue; });
  }
};

TEST_F(CurtainFlowerFlow, ACurtainThatRisesLetsTheLineUnderItClearAndWinsTheLevel) {
  // Row 6 lacks only its last cell, so one block there completes it. Row 7 is full from the start
  // but lies partly under curtain a, whose goal of 1 comes from na1.
  StartLevel(R"([{"enabled":true,"targetType":"flower_daisy","targetValue":1}])",
             {"ab ab ab ab ab ab ab", "ab|ib|na1 ab ab ab ab ab ab ab"});
  ASSERT_EQ(Curtains().size(), 1u);
  EXPECT_TRUE(Board().GridCells[7][0]->IsCoveredByCurtain);
  EXPECT_EQ(Sign('a'), "1");
  // Index 56 is row 7, column 0, as 7 * 8 + 0.
  EXPECT_EQ(game->State()["board"][56].As<int>(), 2);  // The full bottom row stays: the curtain holds it.

  const Json played = game->Execute("play 30");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_EQ(game->State()["board"][56].As<int>(), 0);
  // The win can be reported while pieces are still moving, so the sounds are checked only after
  // the movement ends and two more seconds have passed.
  ASSERT_TRUE(Await([] { return !DynamicGridElementState::DynamicGridElementsUpdating(); }));
  game->Execute("wait 2");
  for (const char* cue : {"curtain-sign", "curtain-break", "bounce", "fall", "frame-break"})
    EXPECT_TRUE(Played(cue)) << cue;
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(CurtainFlowerFlow, ACurtainThatNeverGetsItsBlocksLosesTheLevel) {
  std::vector<std::string> rows;
  rows.push_back("");
  rows.push_back("");
  // Blocks alternate so that the holes of rows 2 to 5 touch only at their corners, which leaves
  // little room for shapes and jams the board soon.
  for (int row = 2; row < 6; ++row) rows.push_back(row % 2 ? "0 ab 0 ab 0 ab 0 ab" : "ab 0 ab 0 ab 0 ab 0");
  // The four cells marked na999 form one curtain over the lower left corner, with a goal far
  // beyond what the play can collect.
  rows.push_back("ab|na999 ab|na999 0 ab 0 ab 0 ab");
  rows.push_back("ab|ib|na999 ab|na999 ab 0 ab 0 ab 0");
  StartLevel(R"([{"enabled":true,"targetType":"flower_daisy","targetValue":1}])", rows);
  const Json played = game->Execute("play 200");
  EXPECT_EQ(played["outcome"].As<std::string>(), "lost") << game->State().Dump();
  EXPECT_TRUE(Board().GridCells[7][0]->IsCoveredByCurtain);
  EXPECT_EQ(game->State()["goals"][0]["left"].As<int>(), 1);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The blocks of the first clear are in the air when the game is killed: the saved curtain still needs the rest.
TEST_F(CurtainFlowerFlow, AGameKilledWhileBlocksFlyResumesWithTheSignOfItsSavedGoal) {
  StartLevel(R"([{"enabled":true,"targetType":"flower_daisy","targetValue":1}])",
             {"ab ab ab ab ab ab ab", "ab|ib|na12 ab|na12 ab|na12 ab|na12 ab ab ab ab"});
  // Stops after the first move that collects anything, while the curtain's goal is still partly
  // open.
  for (int move = 0; move < 20 && CurtainState::Get().TotalCollected == 0; ++move) game->Execute("play 1");
  ASSERT_GT(CurtainState::Get().TotalCollected, 0);
  // Read before the kill, as the resumed game has to arrive at the same number. Had 8 blocks been
  // collected, 4 would be left and the sign would have to read 4.
  const int left = 12 - CurtainState::Get().TotalCollected;
  Kill();
  StartAgain();
  ASSERT_EQ(Curtains().size(), 1u);
  EXPECT_EQ(Curtains().at('a')->Goal, left);
  EXPECT_EQ(Sign('a'), fmt::format("{}", left));
  // The requirement stays 12 although four cells carry na12: it belongs to the group, not to each
  // cell. The resume must also keep it at 12 with the collected part beside it, not start a
  // smaller goal from zero.
  EXPECT_EQ(std::pair(CurtainState::Get().TotalRequired, CurtainState::Get().TotalCollected), std::pair(12, 12 - left));
  EXPECT_TRUE(Board().GridCells[7][3]->IsCoveredByCurtain);
}

// The last block is on its way to the sign, or the curtain is already rising, when the game is killed. The game comes
// back as last saved, its curtain down over the cells that its layer still covers, and is won from there.
TEST_F(CurtainFlowerFlow, AGameKilledWhileACurtainRisesResumesFromItsSaveAndStillRises) {
  StartLevel(R"([{"enabled":true,"targetType":"flower_daisy","targetValue":1}])",
             {"ab ab ab ab ab ab ab", "ab|ib|na1 ab ab ab ab ab ab ab"});
  // Searches the scene afresh at each call, so no pointer to a curtain is held between frames.
  const auto rising = [] {
    const auto curtains = Scenes::Get().FindAll<CurtainAnimationCtrl>();
    return std::ranges::any_of(curtains, [](const auto& curtain) { return curtain->IsRising(); });
  };
  // Dropped, not played, so that the rise is not awaited.
  for (int move = 0; move < 20 && !rising(); ++move) {
    const std::optional<BotMove> next = NextMove(*game);
    ASSERT_TRUE(next);
    const auto [from, to] = DragPath(next->slot, next->row, next->col);
    game->DragBetween(from, to);
    // Advances in small steps for at most three seconds after each drop and stops as soon as a
    // curtain rises, so that the kill lands at the start of the rise.
    for (int frame = 0; frame < 3 * Driver::kFramesPerSecond && !rising(); ++frame) game->RunFrames();
  }
  ASSERT_TRUE(rising());
  Kill();
  StartAgain();

  // The layer is flat, indexed by row * kBoardSize + column, and each tile's covered flag must
  // agree with it.
  const std::vector<int>& layer = *Board().GetGridDataLayerForMechanic(MechanicBlockTypes::Curtain);
  for (const auto& row : Board().GridCells)
    for (const auto& tile : row)
      EXPECT_EQ(tile->IsCoveredByCurtain, layer[tile->RowIdx * kBoardSize + tile->ColIdx] != 0)
          << tile->RowIdx << "," << tile->ColIdx;
  ASSERT_EQ(Curtains().size(), 1u);
  const CurtainCtrl& curtain = *Curtains().at('a');
  EXPECT_EQ(Sign('a'), fmt::format("{}", curtain.Goal));
  // The sign, the curtain's goal and the shared totals are compared with one another, so a resume
  // that restores only some of them fails.
  EXPECT_EQ(CurtainState::Get().TotalRequired - CurtainState::Get().TotalCollected, curtain.Goal);
  // A second view here would mean that the resume had built the curtain twice.
  EXPECT_EQ(std::ssize(Scenes::Get().FindAll<CurtainViewCtrl>()), 1);
  EXPECT_TRUE(Board().GridCells[7][0]->IsCoveredByCurtain);
  EXPECT_EQ(game->State()["goals"][0]["left"].As<int>(), 1);
  EXPECT_EQ(game->Execute("play 30")["outcome"].As<std::string>(), "won") << game->State().Dump();
  EXPECT_FALSE(Board().GridCells[7][0]->IsCoveredByCurtain);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// Each vine that the collected flower planted is shown once its seed has landed, and nothing is left waiting.
TEST_F(CurtainFlowerFlow, ACollectedFlowerThrowsSeedsThatShowItsNewVines) {
  // The goal is three while the board holds a single ib cell, so collecting the first flower
  // leaves the level running and its vines can be counted.
  StartLevel(R"([{"enabled":true,"targetType":"flower_daisy","targetValue":3}])",
             {"ab ab ab ab ab ab ab", "ab|ib ab ab ab ab ab ab"});
  for (int move = 0; move < 20 && game->State()["goals"][0]["left"].As<int>() == 3; ++move) game->Execute("play 1");
  ASSERT_EQ(game->State()["goals"][0]["left"].As<int>(), 2);
  ASSERT_TRUE(Await([] { return !DynamicGridElementState::DynamicGridElementsUpdating(); }));
  game->Execute("wait 1");  // The last vine's reveal.
  const std::vector<int>& vines = *Board().GetGridDataLayerForMechanic(MechanicBlockTypes::Vine);
  // Counted in the layer's data, to be compared with the views that are really visible.
  const int planted = std::ranges::count(vines, 201);
  EXPECT_GE(planted, 1);
  int shown = 0;
  // Inactive views are searched too, and a view counts only with its image enabled and a vine cell
  // under it. The tile is tested first because a view may have none.
  for (const auto& vine : Board().GetNode().GetScene().Root().FindAll<VineViewCtrl>(Search::IncludeInactive))
    shown += vine->image->IsEnabled() && vine->tile && vine->tile->IsVineCell();
  EXPECT_EQ(shown, planted);
  for (const char* cue : {"seed-spit-", "vine-sprout-"})
    EXPECT_TRUE(std::ranges::any_of(Audio::Get().history, [cue](const auto& played) {
      return played.name.starts_with(cue);
    })) << cue;
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);

  // A restored game shows its vines at once.
  Kill();
  StartAgain();
  // Counted without any wait after the restart, so a vine that was still to be revealed would make
  // the number fall short.
  int restored = 0;
  for (const auto& vine : Board().GetNode().GetScene().Root().FindAll<VineViewCtrl>(Search::IncludeInactive))
    restored +=
        vine->image->IsEnabled() && vine->tile && vine->tile->GetMechanicCellValue(MechanicBlockTypes::Vine) == 201;
  EXPECT_EQ(restored, planted);
}

TEST_F(CurtainFlowerFlow, RandomPlayOnCurtainsAndFlowersRaisesNoFault) {
  // Seven rows are given, so one empty row is added on top and the first blocks stand in row 4.
  // Two curtain groups, a and b, are in play together.
  StartLevel(R"([{"enabled":true,"targetType":"flower_daisy","targetValue":4}])",
             {"", "", "", "0 0 ha|nb1", "ab|na2 ab|na2 ab ab ab 0 hb", "ab|ib|na2 ab|na2 ab ab ab ab ab",
              "ab ab ab ab ab ab ab"});
  game->Execute("monkey 150");
  EXPECT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
  // Leaving in the middle of an animation must not leave the board marked as still updating.
  EXPECT_FALSE(DynamicGridElementState::DynamicGridElementsUpdating());
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

}  // namespace
}  // namespace Testing

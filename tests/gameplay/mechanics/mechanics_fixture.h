// The real board in a journey game of one level, for the tests of the mechanics that count what its cleared lines
// hold.
#pragma once

#include "gameplay/classic/grid_codes.h"
#include "gameplay/session/game_states.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/board_test.h"

namespace Testing {

struct MechanicsTest : BoardTest {
  // The level's goals, from JourneyTest::Goal. A test gives gems, balloons and butterflies their targets itself, of
  // kinds of its own.
  void PlayLevel(const std::vector<std::string>& goals) {
    JourneyTest::StoreEvents({JourneyTest::Event(1, "1", 0, R"({"levels_file_id":1})")});
    JourneyGameServerState::CheckAndSetNextJourneyOffline();
    JourneyState::SetGameServerJourneyDataModelFromResources(
        JourneyFiles::ReadLevels(
            fmt::format(R"({{"levels":[{{"id":"L0","goals":{}}}]}})", JourneyTest::Targets(goals))),
        1, true);
    GameStates::Get().SetGameMode(GameModes::Journey);
  }

  template <class Target, class Item>
  static std::shared_ptr<Target> TargetOf(std::shared_ptr<Item> Target::* member, std::string guid, int kind,
                                          int count) {
    auto item = std::make_shared<Item>();
    item->guid = item->iconImgName = std::move(guid);
    item->imageLutIdx = kind;
    auto target = std::make_shared<Target>();
    (*target).*member = std::move(item);
    target->targetCount = count;
    return target;
  }

  // Row 0 from these cell codes, with the rest of the board empty.
  void LoadRow(std::vector<std::string> codes) {
    codes.resize(kBoardCells);
    HandleStringGridDataCmd::Execute(codes, *engine, true);
  }
  // Fills what is still empty of the row, or also of the column, and clears what is full.
  void Clear(int row, std::optional<int> col = {}) {
    for (int i = 0; i < kBoardSize; ++i) {
      if (Tile(row, i).IsEmpty()) Tile(row, i).SetCellValue(1);
      if (col && Tile(i, *col).IsEmpty()) Tile(i, *col).SetCellValue(1);
    }
    grid->EvalCellValues();
  }
  int Value(int row, int col) const { return Tile(row, col).CellValue(); }
  int Layer(MechanicBlockTypes mechanic, int row, int col) const {
    return Tile(row, col).GetMechanicCellValue(mechanic);
  }
};

}  // namespace Testing

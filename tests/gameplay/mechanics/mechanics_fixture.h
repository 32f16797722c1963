// The real board in a journey game of one level, for the tests of the mechanics that count what its cleared lines
// hold.
#pragma once

#include "gameplay/classic/grid_codes.h"
#include "gameplay/core/game_states.h"
#include "gameplay/presentation/goal_indicators.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/presentation/ui_manager.h"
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

  // The goal's row in the HUD, and a pool of indicators that fly to it, taken by a spawner of the given kind: each an
  // arc of half a second, which switches off 4 s after it was taken, with what `indicator` adds to it.
  template <class Row, class Spawner = GameMechanicIndicatorSpawnCtrl>
  std::pair<Handle<Row>, Handle<Spawner>> GoalRowAndPool(const std::string& type, int target, IndicatorType kind,
                                                         std::function<void(Node&, LevelGoalArcMoveCtrl&)> indicator,
                                                         std::optional<int> maxPooledObjects = {}) {
    if (!UiManager::Instance()) Root().AddChild("Ui").Add<UiManager>();
    UiManager::Instance()->GridCtrl = grid;
    Handle<Row> row = Instantiate<Row>(Root(), [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Row").Place({}, {150, 150});
      node.Add<Row>().goalTargetText = node.AddChild("Count").Add<Text>();
      return node;
    });
    row->SetData({.enabled = true, .targetType = type, .targetValue = target}, true, 1, false);

    Node& pools = Root().AddChild("Pools");
    auto& pool = pools.Add<IndicatorPoolCtrl>();
    pool.indicatorTypes = kind;
    pool.PoolContainer = pools;
    pool.poolItemTemplate = [indicator = std::move(indicator)](Node& parent) -> Node& {
      Node& node = parent.AddChild("Indicator").Place({}, {100, 100});
      node.Add<PoolItemCtrl>().DisableAfter = 4;
      auto& mover = node.Add<LevelGoalArcMoveCtrl>();
      mover.arcMoveData = {.Duration = 0.5f, .UseSpeedInsteadOfDuration = false};
      indicator(node, mover);
      return node;
    };
    if (maxPooledObjects) pool.maxPooledObjects = *maxPooledObjects;
    Handle<Spawner> spawner = Root().AddChild("Spawner").Add<Spawner>();
    spawner->indicatorPools = {pool};
    RunFrames(2);
    return {row, spawner};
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

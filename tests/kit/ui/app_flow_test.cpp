/*
 * Runs the layered state machine over states that write their steps into one shared string, so
 * that their order can be compared as text. The main layer holds menu and game, and buy puts the
 * popup layer on top of game. A fired trigger takes effect at the next Tick, while NavigateTo acts
 * at once.
 */
#include "kit/ui/app_flow.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Corvane::Flow;

struct AppFlowTest : AppTest {
  struct Noting : AppState {
    Noting(std::string& calls, std::string name) : calls(calls), name(std::move(name)) {}
    // The task is already finished, so a whole transition fits into one Tick.
    Task<> Note(std::string_view step) {
      calls += fmt::format("{}.{} ", name, step);
      return CompletedTask();
    }
    Task<> Load() override { return Note("load"); }
    Task<> Enter() override { return Note("enter"); }
    void Suspend() override { Note("suspend"); }
    void Resume() override { Note("resume"); }
    Task<> Exit() override { return Note("exit"); }
    Task<> Unload() override { return Note("unload"); }

    std::string& calls;
    std::string name;
  };

  // The popup layer is built first, since the main layer names it as the target of buy.
  AppFlowTest() {
    const Layer popups = AppStateLayerBuilder::New(shop, "Popups").Exit(shop, close).Exit(secret, close).Build();
    machine->AddLayers({popups, AppStateLayerBuilder::New(menu, "Main")
                                    .Connect(menu, game, play)
                                    .Connect(game, popups, buy)
                                    .Connect(game, menu, quit)
                                    .Build()});
    machine->Start();
  }
  State Make(std::string name) { return std::make_shared<Noting>(calls, std::move(name)); }
  std::string After(const AppStateTrigger& trigger) {
    // Drops the steps of earlier calls, including those made by Start.
    calls.clear();
    trigger.Fire();
    EXPECT_EQ(calls, "");
    machine->Tick(0);
    return calls;
  }

  // Declared before the states, which are built with a reference to it.
  std::string calls;
  State menu = Make("menu"), game = Make("game"), shop = Make("shop"), secret = Make("secret");
  AppStateTrigger play, buy, close, quit;
  std::shared_ptr<AppStateMachine> machine = std::make_shared<AppStateMachine>();
};

TEST_F(AppFlowTest, TriggersChangePushAndPopAtTheNextTick) {
  // No connection leads out of menu by buy. The trigger is not kept either, as the next step
  // shows.
  EXPECT_EQ(After(buy), "");
  EXPECT_EQ(After(play), "menu.exit game.load menu.unload game.enter ");
  EXPECT_EQ(After(buy), "game.suspend shop.load shop.enter ");
  EXPECT_EQ(After(close), "shop.exit shop.unload game.resume ");
  After(buy);
  // A trigger of game also works with shop on top: the popup layer closes first, and then game
  // changes to menu.
  EXPECT_EQ(After(quit), "shop.exit shop.unload game.resume game.exit menu.load game.unload menu.enter ");
}

TEST_F(AppFlowTest, NavigationGoesStraightToAStateThatCanBeReached) {
  EXPECT_TRUE(machine->NavigateTo(secret).Result());
  EXPECT_EQ(machine->CurrentState(), menu);
  // This state belongs to neither layer, so the navigation fails.
  EXPECT_FALSE(machine->NavigateTo(Make("stray")).Result());
  calls.clear();
  machine->NavigateTo(shop);
  EXPECT_EQ(calls, "menu.suspend shop.load shop.enter ");
  machine->NavigateTo(game);
  EXPECT_EQ(machine->CurrentState(), game);
  machine->PopLayer();
  EXPECT_EQ(machine->CurrentState(), menu);
}

}  // namespace
}  // namespace Testing

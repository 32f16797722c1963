#include "app/shell/action_queue.h"
#include "app/shell/app_state.h"
#include "app/shell/scene_loading.h"
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/render/bitmap.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

using ShellFlow = Testing::FlowTest;
using testing::ElementsAre;

TEST_F(ShellFlow, GoesFromTheSplashToTheLobbyIntoAGameAndBack) {
  Start();
  EXPECT_TRUE(IsInSplashScreenQry::Execute());
  ASSERT_TRUE(AwaitScene(SceneNames::AssetsLoading));
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_EQ(AppState::GetState(""), "main-menu");

  game->Tap("Classic");
  ASSERT_TRUE(AwaitScene(SceneNames::Game));
  game->Wait(1);
  EXPECT_EQ(AppState::GetState(""), "game");
  // The back key opens the settings, whose way home leads to the lobby.
  game->Back();
  ASSERT_TRUE(AwaitButton("Home"));
  game->Tap("Home");
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  EXPECT_EQ(SceneState::Get().PreviousSceneName, SceneNames::Game);
}

TEST_F(ShellFlow, ABlockerStopsTheBackKeyAndALoadStopsTapsToo) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  ASSERT_TRUE(AwaitScene(SceneNames::Game));
  game->Wait(1);

  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Ftue, true);
  game->Back();
  game->Wait(0.5);
  EXPECT_TRUE(IsInGameQry::Execute());
  EXPECT_EQ(AppState::GetState(""), "game");
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::InputBlocker_Ftue, false);

  const auto loader = LifetimeScope::Root().Resolve<LoadSceneCtrl>();
  loader->loadDelay = 1;
  loader->LoadScene(SceneNames::Game);
  EXPECT_THAT(game->Buttons(), ElementsAre("InputBlocker"));
  game->Back();
  game->Wait(0.5);
  EXPECT_TRUE(IsInGameQry::Execute());
  EXPECT_EQ(AppState::GetState(""), "game");
  game->Wait(2);
  EXPECT_FALSE(game->CanTap("InputBlocker"));
}

TEST_F(ShellFlow, AnActionQueuedBeforeAKillRunsAtTheNextStart) {
  Start();
  game->Wait(2);
  game->Pause();
  AddToPersistentQueueCmd::Execute({kGameEndedAction, JsonObject{{"score", 120}}});
  Preferences::SetInt("NeverFlushed", 1);
  Kill();

  Start();
  EXPECT_FALSE(Preferences::HasKey("NeverFlushed"));
  EXPECT_EQ(QueueState::GetActionQueue().size(), 1u);
  game->Wait(2);
  // PENDING(services): expect the "Game_End" event with the reason "discontinue"
  EXPECT_EQ(Files::ReadText(File("queue.json")), R"({"queue":[]})");
}

using DriverFlow = Testing::FlowTest;

TEST_F(DriverFlow, RefusesWhatItCannotDoAndGoesOn) {
  Start();
  for (const char* line :
       {"", "fly", "wait", "wait soon", "wait -1", "wait NaN", "wait 1 2", "state now", "monkey 1.5", "tap Nothing"}) {
    const Json answer = game->Execute(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_TRUE(answer["error"].IsString()) << line;
  }
  game->Pause();
  EXPECT_EQ(game->Execute("back")["ok"], false);
  EXPECT_EQ(game->Execute(" wait  60\r")["ok"], true);
  EXPECT_EQ(game->Execute("state")["scene"], SceneNames::Splash);
}

TEST_F(DriverFlow, TakesAScreenshotWithoutADisplay) {
  Start();
  game->Shot(temp.path / "splash.png");
  const Bitmap shot = Bitmap::Decode(Files::Read(temp.path / "splash.png").value()).value();
  EXPECT_EQ(shot.Size(), Vec2i(1080, 1920));
  // The dusk sky reddens towards the horizon.
  EXPECT_GT(shot.Sample({0.5f, 0.2f}).r, shot.Sample({0.5f, 0.95f}).r + 0.2f);
}

TEST_F(DriverFlow, TheSameSeedGivesTheSameRun) {
  const GameOptions same = options;
  const auto run = [&](const char* folder) {
    options = same;
    options.dataDirectory = temp.path / folder;
    Start();
    game->Monkey(80);
    const std::string outcome = game->State().Dump() + DateTime::UtcNow().ToIso();
    Quit();
    return outcome;
  };
  EXPECT_EQ(run("first"), run("second"));
}

}  // namespace
}  // namespace Kestrel

/*
 * Plays the whole game through its shell, from the splash to the lobby and a game, through
 * pop-ups, blocked input, kills and restarts, and then tries the text commands of the driver
 * itself. A test sets options and gives Start a hook for what must be in place before the first
 * scene, then alternates acts on the game with waits. It judges by what the screen shows and by
 * the process-wide state behind it, such as AppState and the action queue.
 */
#include "engine/core/strings.h"
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/render/bitmap.h"
#include "engine/ui/controls.h"
#include "engine/ui/stage.h"
#include "gameplay/session/game_entry.h"
#include "kit/core/support.h"
#include "platform/consent_form.h"
#include "platform/support_desk.h"
#include "platform/system.h"
#include "shared/shell/action_queue.h"
#include "shared/shell/app_state.h"
#include "shared/shell/popups.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

using ShellFlow = Testing::FlowTest;
using testing::ElementsAre;

TEST_F(ShellFlow, GoesFromTheSplashToTheLobbyIntoAGameAndBack) {
  std::vector<std::string> scenes, blockers;
  // Both subscriptions are made in the hook, since the list of scenes must begin with the splash,
  // which is already up by the time Start returns.
  Start([&] {
    Scenes::Get().OnLoaded.Subscribe(WholeRun(), [&](const std::string& name, LoadMode) { scenes.push_back(name); });
    AppState::Subscribe("input-blocker", WholeRun(), [&] {
      // Only a notification that finds the state on is recorded. Keys active at the same moment
      // become one entry joined by a space, so an unexpected overlap fails the comparison below.
      if (AppState::GetState("input-blocker") == "on")
        blockers.push_back(Join(InputBlockerState::GetAllActiveInputBlockerKeys(true, false), " "));
    });
  });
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
  EXPECT_THAT(scenes, ElementsAre(SceneNames::Splash, SceneNames::AssetsLoading, SceneNames::Lobby, SceneNames::Loading,
                                  SceneNames::Game, SceneNames::Lobby));
  // Each load that the player could interrupt blocks input until its scene is there.
  EXPECT_THAT(blockers, ElementsAre(SceneNames::AssetsLoading, SceneNames::MainMenu, SceneNames::Game, "Scene_Load",
                                    SceneNames::MainMenu));
}

TEST_F(ShellFlow, TheLoadingScreenWritesItsProgressAsEnglishDoes) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  std::set<std::string> progress;
  // The predicate gathers texts as a side effect, since Await asks it again and again on the way
  // to the game. It reads the screen before it looks at the scene, so the last poll is sampled
  // too.
  ASSERT_TRUE(Await([&] {
    for (const std::string& text : ListVisibleTexts())
      if (Contains(text, "%")) progress.insert(text);
    return Scenes::Get().ActiveName() == SceneNames::Game;
  }));
  ASSERT_FALSE(progress.empty());
  // The pattern has to match the whole text: "Loading 7%" passes, while "Loading 7 %" or "Loading
  // 7.5%" does not.
  for (const std::string& text : progress) EXPECT_THAT(text, testing::MatchesRegex("Loading [0-9]+%"));
}

// Help is the support form, which shows inside the game while the frames go on.
TEST_F(ShellFlow, HelpShowsTheSupportFormOnceWithoutStoppingTheGame) {
  Start();
  ASSERT_TRUE(AwaitButton("Settings"));
  game->Tap("Settings");
  ASSERT_TRUE(AwaitButton("Help"));
  game->Tap("Help");
  ASSERT_TRUE(AwaitButton("Answer1"));
  EXPECT_FALSE(game->CanTap("Help"));
  EXPECT_TRUE(game->Shows("Need help?"));
  EXPECT_THAT(game->Buttons(), testing::UnorderedElementsAre("Close", "Answer1"));
  const std::int64_t frame = Time::Get().frame;
  game->Wait(1);
  // A second holds 60 frames, and 59 leaves room for one at the edge. A form that stopped the loop
  // would leave the count where it was.
  EXPECT_GE(Time::Get().frame, frame + 59);
  EXPECT_EQ(Platform::System::Get().shownDialogs.size(), 1u);

  // The back key closes the form alone, and a second opening shows a fresh one.
  game->Back();
  game->Wait(0.5);
  EXPECT_FALSE(game->CanTap("Answer1"));
  EXPECT_TRUE(game->CanTap("Help"));
  EXPECT_TRUE(Platform::SupportDesk::Get().sentRequests.empty());
  game->Tap("Help");
  ASSERT_TRUE(AwaitButton("Answer1"));
  game->Tap("Answer1");
  game->Wait(0.5);
  EXPECT_TRUE(game->CanTap("Help"));
  EXPECT_EQ(Platform::SupportDesk::Get().sentRequests.size(), 1u);
  EXPECT_THAT(Platform::System::Get().openedUrls, ElementsAre(testing::StartsWith("mailto:")));

  // Opened twice at once, it still shows one form.
  Corvane::ZendeskManager::OpenSupport();
  // No frame runs between the two calls, so the second comes before the first form has had a frame
  // to appear in.
  Corvane::ZendeskManager::OpenSupport();
  game->Wait(0.5);
  EXPECT_EQ(std::ranges::count(ListVisibleTexts(), "Need help?"), 1);
  EXPECT_THAT(game->Buttons(), testing::UnorderedElementsAre("Close", "Answer1"));
}

TEST_F(ShellFlow, EscapeAnswersTheQuestionOnTheScreen) {
  // Turns on the game's own Back button, for the classic mode as well. Tap("Back") presses that
  // button, whereas Back() is the device's key, and the test needs both.
  Start([] { BackButtonConfigExt::Get().Default = {.enabled = true, .enabledClassic = true}; });
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  ASSERT_TRUE(AwaitButton("Back"));

  game->Tap("Back");
  EXPECT_EQ(AppState::GetState(""), ConfirmationPopupCtrl::State);
  ASSERT_TRUE(AwaitButton("Deny"));
  game->Back();
  game->Wait(0.5);
  EXPECT_EQ(AppState::GetState(""), "game");
  EXPECT_FALSE(game->CanTap("Deny"));
  EXPECT_TRUE(IsInGameQry::Execute());

  game->Tap("Back");
  ASSERT_TRUE(AwaitButton("Confirm"));
  game->Tap("Confirm");
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  EXPECT_EQ(AppState::GetState(""), "main-menu");
}

TEST_F(ShellFlow, StartUpPopupsShowOneAtATime) {
  Testing::TestServer server;
  server.Edit([](Backend::Server& backend) {
    backend.initSections.MergePatch(Json::Parse(R"({"data_regulations": {"gdpr": true}})"));
  });
  options.server = server.Url();
  Start([] {
    auto& form = Platform::ConsentForm::Get();
    form.consentRequired = true;
    form.answer = Platform::MakeTcfString(0b11);
  });
  ASSERT_TRUE(AwaitButton("Agree"));
  game->Wait(1);
  // The platform's own form is due as well, but has to wait until the player has answered the
  // game's question. The second of waiting shows that it does.
  EXPECT_EQ(Platform::ConsentForm::Get().timesShown, 0);

  game->Tap("Agree");
  EXPECT_TRUE(Await([] { return Platform::ConsentForm::Get().timesShown == 1; }));
  EXPECT_FALSE(game->CanTap("Agree"));
  EXPECT_TRUE(AwaitButton("Classic"));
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
  // The delay keeps the load pending for a second, long enough to press the key while it is under
  // way. The waits of 0.5 and 2 seconds below add up to 2.5, well past it.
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
  // The pause comes before the action is queued, so whatever a pause saves cannot include it: the
  // queue has to be written as it changes.
  game->Pause();
  AddToPersistentQueueCmd::Execute(
      {kGameEndedAction, JsonObject{{"gameMode", 2}, {"reason", "discontinue"}, {"totalSeconds", 75}, {"score", 120}}});
  // A preference set without a flush is lost in the kill. Its absence later shows that the kill
  // was abrupt, and that the queue did not survive through an orderly shutdown.
  Preferences::SetInt("NeverFlushed", 1);
  Kill();

  Testing::RecordingTracker analytics;
  Start([&] { analytics.Install(); });
  EXPECT_FALSE(Preferences::HasKey("NeverFlushed"));
  // Read back from disk but not yet run. Two seconds later it has become an event, in which mode 2
  // is reported as Classic and 75 seconds as "75.000".
  EXPECT_EQ(QueueState::GetActionQueue().size(), 1u);
  game->Wait(2);
  const Json ended = analytics.Last("Game_End");
  EXPECT_EQ(ended["GameType"], "Classic");
  EXPECT_EQ(ended["ArgumentValue"], "discontinue");
  EXPECT_EQ(ended["Payload"]["game_length"], "75.000");
  EXPECT_EQ(ended["Payload"]["score"], "120");
  EXPECT_EQ(Files::ReadText(File("queue.json")), R"({"queue":[]})");
}

TEST_F(ShellFlow, AGameLeftInTheBackgroundIsReportedAfterAKill) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  ASSERT_TRUE(AwaitScene(SceneNames::Game));
  ASSERT_EQ(Play(*game, 1), 1);
  game->Pause();
  ASSERT_EQ(QueueState::GetActionQueue().size(), 1u);
  Kill();

  Testing::RecordingTracker analytics;
  Start([&] { analytics.Install(); });
  game->Wait(2);
  EXPECT_THAT(analytics.Take(), testing::Contains("Game_End Classic Game_Screen reason=discontinue"));
  EXPECT_EQ(Files::ReadText(File("queue.json")), R"({"queue":[]})");

  // Back in the foreground before the end, the game is not reported as abandoned.
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  ASSERT_TRUE(AwaitScene(SceneNames::Game));
  game->Wait(1);
  game->Pause();
  game->Resume();
  EXPECT_TRUE(QueueState::GetActionQueue().empty());
}

using DriverFlow = Testing::FlowTest;

TEST_F(DriverFlow, RefusesWhatItCannotDoAndGoesOn) {
  Start();
  // An empty line, an unknown word, a missing, malformed, negative or surplus argument, a fraction
  // where a count is due, and a button that isn't on the screen: each gets an answer with an error
  // and leaves the driver usable.
  for (const char* line :
       {"", "fly", "wait", "wait soon", "wait -1", "wait NaN", "wait 1 2", "state now", "monkey 1.5", "tap Nothing"}) {
    const Json answer = game->Execute(line);
    EXPECT_EQ(answer["ok"], false) << line;
    EXPECT_TRUE(answer["error"].IsString()) << line;
  }
  game->Pause();
  EXPECT_EQ(game->Execute("back")["ok"], false);
  // Spare spaces and a carriage return are accepted. The wait is allowed while paused but moves
  // nothing on: after it, the splash is still the active scene.
  EXPECT_EQ(game->Execute(" wait  60\r")["ok"], true);
  EXPECT_EQ(game->Execute("state")["scene"], SceneNames::Splash);
}

TEST_F(DriverFlow, TypesIntoTheFieldBeingEditedAsAKeyboardDoes) {
  Start();
  Node& node = Scenes::Get().Active()->Root().AddChild("Name").Place({0, 0}, {600, 120});
  auto& field = node.Add<Engine::TextField>();
  field.label = node.AddChild("Label").Stretch().Add<Text>();
  field.SetValue("Grace Hopper");
  field.BeginEdit();
  EXPECT_EQ(game->Execute("type Ada Lovelace ")["ok"], true);
  EXPECT_EQ(field.Value(), "Ada Lovelace") << "in place of the old text, to the line's end, as that is trimmed";
  EXPECT_FALSE(field.IsEditing()) << "Enter ends the editing";
  EXPECT_EQ(game->Execute("type more")["ok"], true);
  EXPECT_EQ(field.Value(), "Ada Lovelace") << "nothing is being edited";
  EXPECT_EQ(game->Execute("type")["ok"], false);
  game->Pause();
  EXPECT_EQ(game->Execute("type late")["ok"], false);
}

TEST_F(DriverFlow, TellsTheSlowestFrameSinceItLastTold) {
  // One frame is held far longer than any frame of a loaded machine takes, so that the two answers
  // tell it apart from the frames around it.
  constexpr double kHeldMs = 2000;
  bool freeze = false;
  Start([&] {
    AppEvents::Get().OnBeginFrame.Subscribe(WholeRun(), [&] {
      // The exchange clears the flag as it reads it, so exactly one frame sleeps. The sleep takes
      // real time, which is what the figure measures, unlike the game's own clock.
      if (std::exchange(freeze, false)) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(kHeldMs));
    });
  });
  // Asking resets the figure, so slow frames from the start-up are out of it before the held one.
  game->State();
  freeze = true;
  game->Wait(0.5);
  EXPECT_GE(game->Execute("state")["slowest_frame_ms"].As<double>(), kHeldMs);
  game->Wait(0.5);
  EXPECT_LT(game->Execute("state")["slowest_frame_ms"].As<double>(), kHeldMs);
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
    // A folder for each run, or the second would find what the first one saved.
    options.dataDirectory = temp.path / folder;
    Start();
    game->Monkey(80);
    Json state = game->State();
    state.Remove("slowest_frame_ms");  // Real time, which no seed decides.
    // The clock is part of the outcome: it has to have advanced by the same amount in both runs,
    // so it must follow the game's frames and not the machine.
    const std::string outcome = state.Dump() + DateTime::UtcNow().ToIso();
    Quit();
    return outcome;
  };
  EXPECT_EQ(run("first"), run("second"));
}

}  // namespace
}  // namespace Kestrel

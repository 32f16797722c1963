/*
 * Checks when the red dots of the classic and journey modes light up, and what is stored about the
 * modes already played. Open builds a small scene for a mode, lets it run and returns the two dots
 * as a pair, classic first; Lobby and Game are shorthands for it. What one scene leaves behind
 * counts in the next, so the order of the Lobby, Game and Restart calls is part of what a test
 * checks.
 */
#include "app/services/notification_badges.h"
#include "engine/io/files.h"
#include "gameplay/core/game_states.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Testing {
namespace {

using namespace Kestrel;
using Scene = TutorialRedDotNotificationCtrl::SceneNames;

struct BadgesTest : AppTest {
  // The two dots of a screen with a button for each mode, as the player would see them.
  std::pair<bool, bool> Open(const std::string& scene, GameModes mode) {
    // Set before the scene loads, so the controllers already find the mode when they come up.
    GameStates::Get().SetGameMode(mode);
    Scenes::Get().Register(scene, [](Node& root) {
      if (root.GetScene().name == SceneNames::Game) root.Add<TutorialRedDotNotificationHandlerCtrl>();
      auto& host = root.Add<TutorialRedDotNotificationCtrl>();
      host.usedInScene = root.GetScene().name == SceneNames::MainMenu ? Scene::MainMenu : Scene::Game;
      host.notificationObjsClassic = {root.AddChild("ClassicDot").SetActive(false)};
      // The second entry is an empty handle, so the controller has to get past a slot without a
      // node. Both dots start off, so a true in the result means that something lit them.
      host.notificationObjsJourney = {root.AddChild("JourneyDot").SetActive(false), Handle<Node>()};
    });
    Scenes::Get().Load(scene);
    RunFrames(2);
    return {Root().FindNode("ClassicDot")->IsActiveSelf(), Root().FindNode("JourneyDot")->IsActiveSelf()};
  }
  std::pair<bool, bool> Lobby() { return Open(SceneNames::MainMenu, GameModes::None); }
  std::pair<bool, bool> Game(GameModes mode) { return Open(SceneNames::Game, mode); }

  const std::filesystem::path file =
      temp.path / "data/files/onboarding-notification/onboarding-notification-progression.json";
  using Dots = std::pair<bool, bool>;
};

TEST_F(BadgesTest, TheLobbyMarksEachModeNeverPlayedUntilTheFileIsGone) {
  EXPECT_EQ(Lobby(), Dots(true, true));
  Game(GameModes::Classic);
  EXPECT_EQ(Files::ReadText(file), R"({"HasPlayedClassic":true,"HasPlayedJourney":false})");
  Restart();
  EXPECT_EQ(Lobby(), Dots(false, true));

  Files::Delete(file);
  Restart();
  EXPECT_EQ(Lobby(), Dots(true, true));
}

TEST_F(BadgesTest, ADamagedFileIsSetAsideAndStartsAgain) {
  Files::CreateFolder(file.parent_path());
  Files::Write(file, R"({"HasPlayedClassic":tr)");
  EXPECT_EQ(Lobby(), Dots(true, true));
  EXPECT_TRUE(Logged("onboarding-notification-progression.json"));
  EXPECT_EQ(Files::ReadText(file.string() + ".corrupt"), R"({"HasPlayedClassic":tr)");
  EXPECT_EQ(Files::ReadText(file), R"({"HasPlayedClassic":false,"HasPlayedJourney":false})");
}

TEST_F(BadgesTest, TheGamesAfterTheTutorialPointAtTheOtherModeUntilTheLobby) {
  UseRemoteConfig(R"({"journeyConfig": {"enabled": true}, "onboarding": {"modeAfterTutorial": "classic"}})");
  Game(GameModes::Tutorial);
  // The journey is still unplayed, which would light its dot in the lobby. In a game the run after
  // the tutorial decides: nothing at the first classic game, the journey dot at the second.
  EXPECT_EQ(Game(GameModes::Classic), Dots(false, false));
  EXPECT_EQ(Game(GameModes::Classic), Dots(false, true));  // The second classic game after the tutorial.
  Lobby();
  EXPECT_EQ(Game(GameModes::Classic), Dots(false, false));
  EXPECT_EQ(Game(GameModes::Classic), Dots(false, false));

  // Sent to the journey, four journey games bring the classic dot.
  UseRemoteConfig(R"({"journeyConfig": {"enabled": true}, "onboarding": {"modeAfterTutorial": "journey"}})");
  Game(GameModes::Tutorial);
  for (int game = 1; game < 4; ++game) EXPECT_EQ(Game(GameModes::Journey), Dots(false, false)) << game;
  EXPECT_EQ(Game(GameModes::Journey), Dots(true, false));
}

TEST_F(BadgesTest, WithoutTheJourneyNoRunOfGamesBegins) {
  UseRemoteConfig(R"({"journeyConfig": {"enabled": false}, "onboarding": {"modeAfterTutorial": "classic"}})");
  Game(GameModes::Tutorial);
  for (int game = 0; game < 3; ++game) EXPECT_EQ(Game(GameModes::Classic), Dots(false, false));
  EXPECT_FALSE(NotificationState::IsTutorialSession());
  // The lobby's mark does not depend on the journey being enabled: classic has been played by now
  // and the journey has not.
  EXPECT_EQ(Lobby(), Dots(false, true));
}

}  // namespace
}  // namespace Testing

/*
 * Loads a small lobby with a classic button and checks, press by press, whether a classic game
 * starts or the journey is offered instead. The remote config says whether the offer is on and at
 * which classic start it comes, so it is set before the scene loads. The controller answers a
 * press through one of two events, which the tests count or write down in order. The count of
 * starts and the shown mark live in JourneySurfacingState, outside the scene. The last test
 * presses the pop-up's own two buttons.
 */
#include "meta/lobby/menu/classic_new_game_button.h"

#include "engine/io/preferences.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/meta/journey/journey_fixture.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Testing {
namespace {

using namespace Kestrel;
using ClassicNewGameButtonTest = AppTest;

TEST_F(ClassicNewGameButtonTest, WithoutAJourneyEveryPressStartsAClassicGame) {
  // With a journey, a threshold of 0 would bring the offer at the first press, so here only the
  // missing journey holds it back.
  UseRemoteConfig(R"({"onboarding": {"enableJourneySurfacing": true, "showJourneyPopupAfterClassicStartCount": 0}})");
  int started = 0, offered = 0;
  Button* button = nullptr;
  LoadScene([&](Node& root) {
    button = &root.AddChild("Classic").Add<Button>();
    auto& ctrl = root.Add<ClassicNewGameButtonCtrl>();
    ctrl.classicNewGameButtons = {*button};
    ctrl.onButtonClicked.Subscribe(root, [&] { ++started; });
    ctrl.onShowPopup.Subscribe(root, [&] { ++offered; });
  });
  for (int press = 0; press < 3; ++press) button->OnClicked.Raise();
  EXPECT_EQ(started, 3);
  EXPECT_EQ(offered, 0);
  EXPECT_EQ(JourneySurfacingState::Get().ClassicGamesStarted, 0) << "only starts that may lead to the pop-up count";
  EXPECT_FALSE(Preferences::HasKey(JourneySurfacingState::PreferencesKey));
  EXPECT_NE(AppState::GetState("journey-popup"), "show");
  EXPECT_TRUE(Logged("[ShouldShowPopup] currentJourney is null"));
}

struct JourneySurfacingTest : JourneyTest {
  // The first journey, an activation journey, current with its levels, and a lobby with a classic button.
  void Start(std::string_view onboarding) {
    PlayJourney(Levels(3));
    // Doubled braces print as single ones and the inner pair takes the argument, so {"a": 1}
    // becomes {"onboarding": {"a": 1}}.
    UseRemoteConfig(fmt::format(R"({{"onboarding": {}}})", onboarding));
    LoadScene([&](Node& root) {
      button = root.AddChild("Classic").Add<Button>();
      auto& ctrl = root.Add<ClassicNewGameButtonCtrl>();
      ctrl.classicNewGameButtons = {*button};
      ctrl.onButtonClicked.Subscribe(root, [this] { presses += "classic "; });
      ctrl.onShowPopup.Subscribe(root, [this] { presses += "popup "; });
    });
  }
  // Returns the answers to these presses alone, in order, such as "classic popup " for two.
  std::string Press(int times) {
    presses.clear();
    for (int press = 0; press < times; ++press) button->Click();
    return presses;
  }

  Handle<Button> button;
  std::string presses;
};

TEST_F(JourneySurfacingTest, TheJourneyIsOfferedOnceAtTheConfiguredClassicStart) {
  Start(R"({"enableJourneySurfacing": true, "showJourneyPopupAfterClassicStartCount": 3})");
  // Presses 1 and 2 start classic games, press 3 reaches the threshold and gets the offer instead
  // of a game, and 4 and 5 are classic again.
  EXPECT_EQ(Press(5), "classic classic popup classic classic ");
  EXPECT_EQ(AppState::GetState("journey-popup"), "show");
  EXPECT_TRUE(JourneySurfacingState::PopupWasShown());
  Restart();
  // The count reads 0 after the restart, so only the separate mark can tell that the offer was
  // made.
  EXPECT_EQ(JourneySurfacingState::Get().ClassicGamesStarted, 0);
  EXPECT_TRUE(JourneySurfacingState::PopupWasShown()) << "for good";
}

TEST_F(JourneySurfacingTest, NoOfferWithoutSurfacingAndAtOnceAtAThresholdOfZero) {
  Start(R"({"enableJourneySurfacing": false, "showJourneyPopupAfterClassicStartCount": 0})");
  EXPECT_EQ(Press(2), "classic classic ");
  EXPECT_EQ(JourneySurfacingState::Get().ClassicGamesStarted, 0);
  // The first half left no count and no shown mark behind, so the new config starts from a clean
  // state.
  Start(R"({"enableJourneySurfacing": true, "showJourneyPopupAfterClassicStartCount": 0})");
  EXPECT_EQ(Press(2), "popup classic ");
}

TEST_F(JourneySurfacingTest, ThePopupsPlayStartsTheJourneyInTheLobbyAndCloseOnlyCloses) {
  PlayJourney(Levels(3));
  // An empty lobby is enough: Play only needs a registered scene to arrive in.
  Scenes::Get().Register(SceneNames::Lobby, [](Node&) {});
  Handle<JourneyPopupCtrl> popup;
  LoadScene([&](Node& root) {
    popup = root.Add<JourneyPopupCtrl>();
    popup->btnPlay = root.AddChild("Play").Add<Button>();
    popup->btnClose = root.AddChild("Close").Add<Button>();
    popup->timeLeft = root.AddChild("TimeLeft");
    popup->loadMainMenuCtrl = root.Add<LoadSceneCtrl>();
    popup->loadMainMenuCtrl->sceneNameToLoad = SceneNames::MainMenu;
  });
  EXPECT_FALSE(popup->timeLeft->IsActiveSelf()) << "an activation journey";
  ChangeAppStateCmd::Execute("journey-popup", "show");
  popup->btnClose->Click();
  EXPECT_NE(AppState::GetState("journey-popup"), "show");
  EXPECT_EQ(Scenes::Get().ActiveName(), "Test");

  // Close took the state away from "show", so it is set again before Play is pressed.
  ChangeAppStateCmd::Execute("journey-popup", "show");
  popup->btnPlay->Click();
  EXPECT_EQ(AppState::Get().ForcedState, "show-journey-in-main");
  EXPECT_TRUE(ActivationJourneyState::GetStartTime());
  // The forced state and the start time are there at once, while the scene change needs frames.
  RunFrames(3);
  EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Lobby);
}

}  // namespace
}  // namespace Testing

#include "meta/lobby/menu/classic_new_game_button.h"

#include "app/shell/app_state.h"
#include "engine/io/preferences.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Testing {
namespace {

using namespace Kestrel;
using ClassicNewGameButtonTest = AppTest;

TEST_F(ClassicNewGameButtonTest, WithoutAJourneyEveryPressStartsAClassicGame) {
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

}  // namespace
}  // namespace Testing

/*
 * Follows a loading spinner from the empty picture through the arrival of a sprite to a change of
 * journey. Frames drive the first part, while the journey events must take effect at once.
 */
#include "shared/shell/widgets.h"

#include "engine/render/texture.h"
#include "meta/journey/core/journey_events.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using WidgetsTest = Testing::AppTest;

TEST_F(WidgetsTest, TheSpinnerTurnsWhileThePlaceholderShowsAndAgainForANewJourney) {
  LoadScene([](Node& root) {
    auto& ctrl = root.Add<LoadingSpinnerCtrl>();
    ctrl.spinnerImage = root.AddChild("Spinner");
    ctrl.targetImage = root.AddChild("Picture").Add<Image>();
  });
  Node& spinner = *Root().FindNode("Spinner");
  auto& picture = *Root().FindNode("Picture")->Find<Image>();
  auto& ctrl = *Root().Find<LoadingSpinnerCtrl>();
  RunFrames(2);
  EXPECT_TRUE(spinner.IsActiveSelf());
  EXPECT_LT(spinner.rotation, 0);

  picture.sprite = Sprite::Of(std::make_shared<Texture>(Bitmap({4, 4})));
  RunFrames(2);
  EXPECT_FALSE(spinner.IsActiveSelf());
  // Taking the sprite away is not enough to bring the spinner back, as only a journey event starts
  // it again.
  picture.sprite = {};
  RunFrames(2);
  EXPECT_FALSE(spinner.IsActiveSelf()) << "until the journey changes";
  JourneyEvents::Get().CurrentJourneyDataModelChanged.Raise();
  EXPECT_TRUE(spinner.IsActiveSelf());

  // No frame runs from here to the check, so the spinner cannot owe its new state to a per-frame
  // update.
  ctrl.SetEnabled(false);
  picture.sprite = Sprite::Of(std::make_shared<Texture>(Bitmap({4, 4})));
  JourneyEvents::Get().OnGameServerJourneyDataModelChanged.Raise();
  EXPECT_FALSE(spinner.IsActiveSelf());
}

}  // namespace
}  // namespace Kestrel

/*
 * Checks features that reach the device: vibration, opening links and saving captured pictures.
 * The platform objects record what was asked of them, so the tests read the played patterns and
 * opened addresses instead of needing real hardware. The capture test goes the whole way to disk
 * and decodes the written picture again.
 */
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/render/bitmap.h"
#include "platform/system.h"
#include "shared/services/haptics.h"
#include "shared/services/screen_services.h"
#include "shared/services/settings_state.h"
#include "shared/shell/consent_ctrls.h"
#include "shared/shell/event_hubs.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;

using DeviceServicesTest = Testing::AppTest;

TEST_F(DeviceServicesTest, ALineClearPreviewVibratesAsItAppearsIfThePlayerWantsThat) {
  Platform::Vibrator::Get().isPresent = true;
  Root().Add<TriggerHapticsOnLineClearPreviewCtrl>();
  const auto& preview = BoardClearEvents::Get().LineClearPreviewUpdated;
  preview.Raise(ShapeColor::Blue, true);
  // False reports that the preview went away and must not vibrate. With the last raise muted by
  // the setting, exactly one pattern is left.
  preview.Raise(ShapeColor::Blue, false);
  SettingsState::SetVibrationEnabled(false);
  preview.Raise(ShapeColor::Blue, true);
  EXPECT_THAT(Platform::Vibrator::Get().played, ElementsAre(ElementsAre(0, 12, 8)));
}

TEST_F(DeviceServicesTest, AConsentLinkOpensOnAPressAndNotUnderAPassingMouse) {
  Text& body = Root().AddChild("Body").Place({}, {900, 100}).Add<Text>("<link=a>T</link> and <link=b>P</link>");
  Instantiate(Root(), [&](Node& parent) -> Node& {
    Node& node = parent.AddChild("Popup");
    auto& popup = node.Add<GdprPopupCtrl>();
    popup.bodyText = body;
    popup.agreeButton = node.Add<Button>();
    popup.privacyUrl = "https://example.invalid/privacy";
    return node;
  });
  // Characters are counted without the link tags: 0 is the T of link a, 3 is plain text and 6 is
  // the P of link b.
  const auto at = [&](int character) { return body.GetNode().ToWorld() * body.CharacterRect(character).Center(); };
  const auto& opened = Platform::System::Get().openedUrls;

  Input::Get().QueuePointerMove(at(6));
  RunFrames(3);
  EXPECT_TRUE(opened.empty());
  for (int character : {0, 3, 6}) {
    Input::Get().QueuePointerDown(at(character));
    // The button stays down for three frames, yet the link may open only once. Link a opens
    // nothing here, since only the privacy address is set.
    RunFrames(3);
    Input::Get().QueuePointerUp(at(character));
    RunFrames();
  }
  EXPECT_THAT(opened, ElementsAre("https://example.invalid/privacy"));
}

TEST_F(DeviceServicesTest, ACaptureHoldsTheTargetAloneAndStaysInItsFolder) {
  // The width of 40.5 becomes 40 whole pixels in the picture.
  Node& piece = Root().AddChild("Piece").Place({}, {40.5f, 20});
  piece.AddChild("Left").Place({-10, 0}, {20, 20}).Add<Image>(Color{1, 0, 0, 0.5f});
  auto& capture = ScreenCaptureCtrl::Instance();
  // This white image shares the container with the piece and must not show up: the piece's empty
  // right half has to stay transparent.
  capture.container->Add<Image>(kWhite);
  capture.MoveObjAndSetTarget(piece);
  capture.CaptureAndSave("puzzle", "piece.png", true);
  // Taken as a folder name, the two dots would put the file directly into the persistent folder,
  // which the last line rules out.
  capture.CaptureAndSave("..", "piece.png", true);

  const auto file = DataDirectory::Persistent() / "puzzle-pieces/puzzle/piece.png";
  const Bitmap picture = Bitmap::Decode(Files::Read(file).value()).value();
  EXPECT_EQ(picture.Size(), Vec2i(40, 20));
  // The colour is still full red at half alpha, so the capture has not darkened it by blending
  // with the background.
  EXPECT_EQ(picture.At({5, 10}).WithAlpha(1), (Color{1, 0, 0}));
  EXPECT_NEAR(picture.At({5, 10}).a, 0.5f, 0.01f);
  EXPECT_EQ(picture.At({35, 10}).a, 0);
  // The piece is enlarged to fit the container, while the saved picture keeps the piece's own
  // size.
  EXPECT_EQ(piece.scale, Vec2(27));
  EXPECT_FALSE(Files::Exists(DataDirectory::Persistent() / "piece.png"));
}

}  // namespace
}  // namespace Kestrel

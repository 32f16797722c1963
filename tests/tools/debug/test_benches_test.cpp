/*
 * Opens the developer benches on their panels and works their controls, checking the results in
 * the fake vibrator, the data folder, the scene tree and the clipboard. Benches do their set-up in
 * the frames after opening, so most tests go through Open, which runs frames before handing over
 * the controller. The capture test also depends on elapsed time, as its routine moves a piece
 * away, writes a file and brings the piece back in steps.
 */
#include "tools/debug/test_benches.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/ui/text.h"
#include "kit/core/haptics.h"
#include "platform/system.h"
#include "screens/debug_benches.h"
#include "shared/content/game_server_state.h"
#include "shared/services/screen_services.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using testing::ElementsAre;

class TestBenches : public Testing::AppTest {
 protected:
  TestBenches() { RegisterDebugScreens(); }

  template <class T>
  T& Open(DebugBench bench) {
    Node* panel = OpenDebugBench(bench);
    EXPECT_NE(panel, nullptr);
    T& ctrl = *Handle(panel->Find<T>());
    RunFrames();
    return ctrl;
  }
};

TEST_F(TestBenches, APulseHasTheSlidersLengthAndStrengthOnceTheBenchHasStarted) {
  auto& vibrator = Platform::Vibrator::Get();
  vibrator.isPresent = true;
  // Opened without the Open helper, which would run frames: the press below has to arrive before
  // the bench has started, when it must play nothing.
  Node* panel = OpenDebugBench(DebugBench::Haptics);
  auto& bench = *Handle(panel->Find<HapticTestCtrl>());
  bench.OnBtnRawTriggerClicked();
  EXPECT_TRUE(vibrator.played.empty());

  RunFrames();
  // Starting the bench may already have stopped the vibrator, so the check below counts from here.
  const int stops = vibrator.stops;
  // The label keeps the fraction but the pulse takes whole milliseconds, cut and not rounded:
  // 250.7 gives 250.
  bench.sliderDuration->SetValue(250.7f);
  bench.sliderScale->SetValue(0.8f);
  EXPECT_EQ(bench.txtDurationValue->text, "250.7");
  EXPECT_EQ(bench.txtScaleValue->text, "0.8");
  bench.btnRawTrigger->OnClicked.Raise();
  bench.btnShapeTrigger->OnClicked.Raise();
  bench.btnStopAll->OnClicked.Raise();
  EXPECT_THAT(vibrator.played, ElementsAre(Corvane::ShapeBuilderOffOnIntervals().Buzz(250, 0.8f).CreateRaw()));
  EXPECT_EQ(vibrator.stops, stops + 1);
}

TEST_F(TestBenches, ACaptureWritesThePieceAndPutsItBack) {
  auto& bench = Open<ScreenCaptureCtrl_Test>(DebugBench::ScreenCapture);
  Node& piece = *bench._piecePieceRt;
  Node* const home = piece.Parent();
  const Vec2 position = piece.position, size = piece.size;
  const auto file = DataDirectory::Persistent() / "puzzle-pieces/puzzle-01/puzzle-piece-99.png";

  // No frame runs between this call and the checks, so the file must be written and the piece back
  // in place when it returns.
  bench.TestSync();
  EXPECT_TRUE(Files::Exists(file));
  EXPECT_EQ(piece.Parent(), home);
  EXPECT_EQ(piece.position, position);
  EXPECT_EQ(piece.size, size);
  EXPECT_EQ(piece.scale, Vec2(1));

  // Without this, the file from the first capture would satisfy the later check that the routine
  // wrote one.
  Files::Delete(file);
  Node& container = *ScreenCaptureCtrl::Instance().container;
  bench.TestWithRoutine();
  // The waits add up: at 0.5 s the piece is in the container with no file yet, at 1.5 s the file
  // exists and the piece is still there, at 2.5 s it is home.
  RunSeconds(0.5);
  EXPECT_EQ(piece.Parent(), &container);
  EXPECT_FALSE(Files::Exists(file));
  RunSeconds(1);
  EXPECT_TRUE(Files::Exists(file));
  EXPECT_EQ(piece.Parent(), &container);
  RunSeconds(1);
  EXPECT_EQ(piece.Parent(), home);

  // Closed while the piece is away, the bench takes it along.
  bench.TestWithRoutine();
  RunSeconds(0.5);
  bench.GetNode().Destroy();
  RunFrames(2);
  // The container belongs to the shared capture controller and outlives the bench, so a piece left
  // behind would stay in it.
  EXPECT_EQ(container.ChildCount(), 0);
}

TEST_F(TestBenches, TheGameServerPanelShowsTheIdsAndCopiesTheExternalOne) {
  auto& state = GameServerState::Get();
  state.ExternalId = "external";
  state.InstallId = "install";
  state.PublicId = "PUBLIC";
  auto& bench = Open<GameServerDebugCtrl>(DebugBench::GameServer);
  EXPECT_THAT(bench._debugTxt->text, testing::StartsWith("ExternalId: external\nInstallId: install\nPublicId: PUBLIC\n"
                                                         "Version: "));
  bench.CopyIdToClipboard();
  EXPECT_EQ(Platform::System::Get().clipboard, "external");

  // With a panel of its own it stays hidden, and silent.
  Node& node = Instantiate(Root(), [](Node& parent) -> Node& {
    Node& hidden = parent.AddChild("Hidden");
    auto& ctrl = hidden.Add<GameServerDebugCtrl>();
    // Both fields are set while the node is being built, before the controller sees its first
    // frame.
    ctrl._debugPanel = hidden.AddChild("Panel");
    ctrl._debugTxt = hidden.AddChild("Text").Add<Text>("unchanged");
    return hidden;
  });
  RunFrames();
  const auto& hidden = *Handle(node.Find<GameServerDebugCtrl>());
  EXPECT_FALSE(hidden._debugPanel->IsActiveSelf());
  EXPECT_EQ(hidden._debugTxt->text, "unchanged");
}

}  // namespace
}  // namespace Kestrel

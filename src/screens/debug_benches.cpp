/*
 * Builds the testers' screens in code and hands over their builders in RegisterDebugScreens, which
 * builds no screen itself. A bench builder opens a dialog on the debug layer, adds the bench
 * component to the dialog's root, then lays out the controls and either stores them in the
 * component's fields or wires them to its methods. Small helpers share the sizes of buttons, grids
 * and sliders. The ads screen follows the same pattern on a page of its own, with a scrolling list
 * above a strip of timers.
 */
#include "screens/debug_benches.h"

#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "kit/ads/debug_screen.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/scene_loading.h"
#include "tools/debug/download_bench.h"
#include "tools/debug/test_benches.h"

namespace Kestrel {
namespace {

using Corvane::Ads::DebugScreen;
using Corvane::Ads::DebugScreenAdPlacementsDropdown;
using Corvane::Ads::DebugScreenAdUnitButton;

constexpr float kRowHeight = 110, kGap = 16;
constexpr Theme::Type kCaption = Theme::kBody.Sized(40), kReadout = Theme::kSmall;

// A compact button, so that a bench's controls fit on one screen with the targets at full size.
Button& BenchButton(Node& parent, std::string name, std::string caption, float width,
                    Theme::Hue hue = Theme::Hue::Blue) {
  Node& node = parent.AddChild(std::move(name)).Place({}, {width, kRowHeight});
  // The hue's number is the index, so the faces must stand in the order of Theme::Hue's values; a
  // new hue needs a face here, or the index runs past the array.
  static constexpr std::string_view kFaces[] = {"ui/button_green", "ui/button_blue", "ui/button_violet",
                                                "ui/button_red", "ui/button_gold"};
  Image& face = node.AddChild("Face").Stretch().Add<Image>(kFaces[static_cast<int>(hue)]);
  // Fits the art to the row's height whatever its own size: a sprite 220 high gets a scale of 110
  // / 220 = 0.5.
  face.spriteScale = kRowHeight / face.sprite.size.y;
  Ui::Label(face.GetNode(), "Caption", std::move(caption), kCaption, width - 40).GetNode().position.y = 6;
  return Ui::MakeButton(node);
}

// Buttons side by side, as many to a row as are given.
Node& ButtonGrid(Node& parent, std::string name, int columns) {
  Node& grid = parent.AddChild(std::move(name));
  // The gaps come off first and the rest is shared out: at a content width of 1000, two columns
  // give (1000 - 16) / 2 = 492, and three give (1000 - 32) / 3, about 322.7. The count must be at
  // least 1.
  const float width = (Theme::kContentWidth - kGap * (columns - 1)) / columns;
  grid.Add<GridLayout>(Vec2(width, kRowHeight), columns, Vec2(kGap)).fit = Fit::Both;
  return grid;
}

// Must agree with the width in ButtonGrid, since callers pass it to BenchButton, where it bounds
// the caption. Change both formulas together.
float CellWidth(int columns) { return (Theme::kContentWidth - kGap * (columns - 1)) / columns; }

Text& Readout(Node& parent, std::string name, std::string text = {}) {
  return Ui::Paragraph(parent, std::move(name), std::move(text), kReadout);
}

// A track that fills from the left, with a knob.
Slider& SliderRow(Node& parent, std::string name, float minValue, float maxValue, float value) {
  Node& row = parent.AddChild(std::move(name)).Place({}, {Theme::kContentWidth - 60, kRowHeight});
  // Anchored at the row's left and, on the next line, at its right as well, a track of width 0
  // spans the full row.
  Node& track = row.AddChild("Track").Place(Anchor::Left, {0, 0}, {0, 24});
  track.anchorMax = Anchor::Right;
  track.pivot = Anchor::Left;
  track.Add<Image>("ui/bar_track");
  Node& fill = track.AddChild("Fill").Stretch();
  fill.Add<Image>("ui/bar_fill");
  // A clear image over the whole row takes the finger, so there are 110 units of height to grab
  // instead of the track's 24.
  row.Add<Image>(Color{0, 0, 0, 0}).raycastTarget = true;
  Node& knob = row.AddChild("Knob").Place(Anchor::Left, {}, {72, 72});
  knob.pivot = Anchor::Center;
  knob.Add<Image>("ui/toggle_knob");
  auto& slider = row.Add<Slider>();
  slider.minValue = minValue;
  slider.maxValue = maxValue;
  slider.fill = fill;
  slider.knob = knob;
  // Set last, when the range, the fill and the knob are in place, and without telling listeners,
  // since a starting value is not a tester's move.
  slider.SetValue(value, Notify::No);
  return slider;
}

Toggle& SwitchRow(Node& parent, std::string name, std::string caption) {
  return Ui::ToggleRow(parent, std::move(name), std::move(caption), "icons/gear", false);
}

// A panel over the scene, above its pop-ups, whose close takes it away.
Ui::DialogParts BenchPanel(Node& parent, std::string name, std::string title) {
  Ui::DialogParts panel = Ui::Dialog(parent, std::move(name), std::move(title));
  // Relies on Ui::Dialog having put this component on the root, and moves the bench to the debug
  // layer through it.
  Handle(panel.root.Get<Palefern::CanvasSortOrderApplierCtrl>())->assignedLayer = Palefern::CanvasLayer::Debug;
  Node& root = panel.root;
  // The lambda holds the node, not the local DialogParts, which is gone by the time of the tap.
  // Destroying the root takes the bench component on it along.
  Ui::CloseButton(panel).OnClick(root, [&root] { root.Destroy(); });
  return panel;
}

Node& BuildHapticsBench(Node& parent) {
  Ui::DialogParts panel = BenchPanel(parent, "HapticsBench", Term("Debug/Bench/Haptics"));
  // Added before the controls, because its rawDuration and rawScale give the sliders and their
  // readouts the starting values.
  auto& bench = panel.root.Add<HapticTestCtrl>();
  Node& content = panel.content;
  Ui::Label(content, "DurationCaption", Term("Debug/Bench/Duration"), kCaption);
  bench.sliderDuration = SliderRow(content, "Duration", 0, 2000, float(bench.rawDuration));
  bench.txtDurationValue = Ui::Label(content, "DurationValue", ToText(bench.rawDuration), kReadout);
  Ui::Label(content, "ScaleCaption", Term("Debug/Bench/Strength"), kCaption);
  bench.sliderScale = SliderRow(content, "Scale", 0, 1, bench.rawScale);
  bench.txtScaleValue = Ui::Label(content, "ScaleValue", ToText(bench.rawScale), kReadout);
  Node& buttons = ButtonGrid(content, "Buttons", 2);
  bench.btnRawTrigger = BenchButton(buttons, "RawPulse", Term("Debug/Bench/RawPulse"), CellWidth(2), Theme::Hue::Green);
  bench.btnShapeTrigger = BenchButton(buttons, "ShapePulse", Term("Debug/Bench/ShapePulse"), CellWidth(2));
  bench.btnStopAll = BenchButton(buttons, "StopAll", Term("Debug/Bench/StopAll"), CellWidth(2), Theme::Hue::Red);
  bench.btnGoToGame = BenchButton(buttons, "GoToGame", Term("Debug/Bench/GoToGame"), CellWidth(2), Theme::Hue::Violet);
  auto& loader = panel.root.Add<LoadSceneCtrl>();
  loader.sceneNameToLoad = SceneNames::Game;
  bench.loadSceneCtrl = loader;
  return panel.root;
}

Node& BuildScreenCaptureBench(Node& parent) {
  Ui::DialogParts panel = BenchPanel(parent, "ScreenCaptureBench", Term("Debug/Bench/Capture"));
  auto& bench = panel.root.Add<ScreenCaptureCtrl_Test>();
  Node& content = panel.content;
  Node& well = content.AddChild("Well").Place({}, {Theme::kContentWidth, 300});
  Node& piece = well.AddChild("Piece").Place({}, {256, 256});
  piece.Add<Image>("ui/rounded").color = Color::Hex(0x3D9BFF);
  // The star is a child of the piece, so that it belongs to the one node that the bench is handed.
  Ui::Icon(piece, "Star", "icons/star", 160);
  bench._piecePieceRt = piece;
  Readout(content, "Note", Term("Debug/Bench/CaptureNote"));
  Node& buttons = ButtonGrid(content, "Buttons", 2);
  // These buttons call the bench's methods directly, so the component keeps no handles to them,
  // unlike the haptics bench.
  BenchButton(buttons, "CaptureNow", Term("Debug/Bench/CaptureNow"), CellWidth(2), Theme::Hue::Green)
      .OnClick(bench, &ScreenCaptureCtrl_Test::TestSync);
  BenchButton(buttons, "CaptureSlowly", Term("Debug/Bench/CaptureSlowly"), CellWidth(2))
      .OnClick(bench, &ScreenCaptureCtrl_Test::TestWithRoutine);
  return panel.root;
}

Node& BuildGameServerBench(Node& parent) {
  Ui::DialogParts panel = BenchPanel(parent, "GameServerBench", Term("Debug/Bench/GameServer"));
  auto& bench = panel.root.Add<GameServerDebugCtrl>();
  bench._debugTxt = Readout(panel.content, "Ids");
  BenchButton(panel.content, "CopyExternalId", Term("Debug/Bench/CopyId"), Theme::kContentWidth, Theme::Hue::Green)
      .OnClick(bench, &GameServerDebugCtrl::CopyExternalIdToClipboard);
  return panel.root;
}

// One request: its address, its state and a cancel.
Node& BuildDownloadRow(Node& parent) {
  // The row comes back inactive and stays out of sight until something switches it on. Its height
  // of 310 holds the texts: 128 for the address, a gap of 4 and 170 for the progress make 302.
  Node& row = parent.AddChild("Download").Place({}, {Theme::kContentWidth, 310}).SetActive(false);
  auto& item = row.Add<DownloadOrchestratorListItemCtrlTests>();
  item.img = row.AddChild("Tint").Place(Anchor::Left, {0, 0}, {16, 290}).Add<Image>("ui/rounded");
  item.img->GetNode().pivot = Anchor::Left;
  Node& texts = row.AddChild("Texts").Stretch();
  // The insets, 32 beside the tint strip and 116 beside the cancel button, add up to the 148 that
  // the two texts' widths leave out. Change them together.
  texts.SetOffsets({32, 0}, {-116, 0});
  // Fit::None leaves the node's size to the stretch and the offsets above instead of fitting it to
  // the texts.
  texts.Add<Column>(4).fit = Fit::None;
  // An address wraps, so that its file's name stays in view.
  item.txtUrl = Ui::AddText(texts.AddChild("Url").Place({}, {Theme::kContentWidth - 148, 128}), {}, kReadout, true);
  item.txtProgress = Ui::AddText(texts.AddChild("Progress").Place({}, {Theme::kContentWidth - 148, 170}), {},
                                 kReadout.Colored(Theme::kText), true);
  item.btnClear = Ui::At(Ui::IconButton(row, "Cancel", "icons/close"), Anchor::Right, {-50, 0});
  return row;
}

Node& BuildDownloadsBench(Node& parent) {
  Ui::DialogParts panel = BenchPanel(parent, "DownloadsBench", Term("Debug/Bench/Downloads"));
  auto& bench = panel.root.Add<DownloadOrchestratorCtrlTests>();
  Node& content = panel.content;
  bench.txtStatus = Ui::Label(content, "Status", {}, kReadout);
  Node& buttons = ButtonGrid(content, "Buttons", 3);
  const float width = CellWidth(3);
  // Capturing by reference holds because the lambda is called only while this function runs. It
  // returns a handle for the bench's fields to keep.
  const auto button = [&](std::string name, std::string_view term, Theme::Hue hue = Theme::Hue::Blue) {
    return Handle(BenchButton(buttons, std::move(name), Term(term), width, hue));
  };
  // Eleven buttons in three columns make four rows, 4 * 110 + 3 * 16 = 488 high, with two buttons
  // in the last.
  bench.btnDownloadJson = button("Manifest", "Debug/Bench/Manifest");
  bench.btnDownloadJsonFail = button("ManifestFail", "Debug/Bench/ManifestFail");
  bench.btnCrvSdkInstallInit = button("InstallStart", "Debug/Bench/InstallStart");
  bench.btnDownload1kb = button("File1Kb", "Debug/Bench/File1Kb");
  bench.btnDownload1mb = button("File1Mb", "Debug/Bench/File1Mb");
  bench.btnDownload10mb = button("File10Mb", "Debug/Bench/File10Mb");
  bench.btnDownload100x1mb = button("File100x1Mb", "Debug/Bench/File100x1Mb");
  bench.btnDownload500mb = button("File500Mb", "Debug/Bench/File500Mb");
  bench.btnDownload1gb = button("File1Gb", "Debug/Bench/File1Gb");
  bench.btnCancelAll = button("CancelAll", "Debug/Bench/CancelAll", Theme::Hue::Red);
  bench.btnClearList = button("ClearList", "Debug/Bench/ClearList", Theme::Hue::Violet);

  // At 620 high, the window shows one row of 310, the gap of 8 and 302 of the next row; a longer
  // list has to be scrolled.
  Node& view = content.AddChild("Rows").Place({}, {Theme::kContentWidth, 620});
  view.Add<Image>(Theme::kInk.WithAlpha(0.35f)).raycastTarget = true;
  bench.downloadsListContainer = Ui::ScrollColumn(view, "List", Theme::kContentWidth, 8);
  // The function itself is stored, so a call makes a fresh row with an item component of its own.
  bench.downloadItemTemplate = BuildDownloadRow;
  return panel.root;
}

// Three buttons to each list of units: the first always shows, the others only for a loaded unit.
std::vector<Handle<DebugScreenAdUnitButton>> UnitButtons(Node& parent, std::string_view name) {
  std::vector<Handle<DebugScreenAdUnitButton>> buttons;
  for (int i = 0; i < 3; ++i) {
    Node& node = parent.AddChild(fmt::format("{}{}", name, i)).Place({}, {Theme::kContentWidth, 150});
    auto& unit = node.Add<DebugScreenAdUnitButton>();
    Image& face = node.AddChild("Face").Stretch().Add<Image>("ui/button_blue");
    face.spriteScale = 150 / face.sprite.size.y;
    unit.title =
        Ui::AddText(face.GetNode().AddChild("Caption").Stretch({40, 8}), {}, kReadout.Colored(Theme::kText), true);
    unit.button = Ui::MakeButton(node);
    buttons.push_back(unit);
  }
  return buttons;
}

Handle<DebugScreenAdPlacementsDropdown> PlacementChoice(Node& parent, std::string name) {
  Node& node = parent.AddChild(std::move(name)).Place({}, {Theme::kContentWidth, 100});
  node.Add<Image>("ui/well");
  auto& dropdown = node.Add<Dropdown>();
  dropdown.label = Ui::Label(node, "Chosen", {}, kCaption);
  // Anchored to the choice's bottom with its pivot at the top, the list hangs from the choice's
  // lower edge. Its height starts at 0 and follows the options through Fit::Height.
  Node& list = node.AddChild("List").Place(Anchor::Bottom, {}, {Theme::kContentWidth, 0});
  list.pivot = Anchor::Top;
  // Drawn and hit above the unit buttons that it drops over.
  Palefern::SetCanvasLayer(list, Palefern::CanvasLayer::Debug, 3);
  list.Add<Image>(Theme::kPanel);
  list.Add<Column>(0).fit = Fit::Height;
  dropdown.list = list;
  dropdown.itemTemplate = [](Node& items) -> Node& {
    Node& item = items.AddChild("Option").Place({}, {Theme::kContentWidth, 100});
    Ui::Label(item, "Caption", {}, kCaption);
    Ui::At(Ui::Icon(item, "Checkmark", "icons/check", 56, Theme::kAccent), Anchor::Right, {-60, 0});
    Ui::MakeButton(item);
    return item;
  };
  auto& choice = node.Add<DebugScreenAdPlacementsDropdown>();
  choice.dropdown = dropdown;
  return choice;
}

// The ads module's screen for testers, over the developer menu that opens it and under the ads that it shows.
Node& BuildAdsDebugScreen(Node& parent) {
  Node& root = parent.AddChild("CorvaneAdsDebugScreen").Stretch();
  // On this layer the developer menu's page has order 1 and the placement lists have 3, so this
  // order must stay between them.
  Palefern::SetCanvasLayer(root, Palefern::CanvasLayer::Debug, 2);
  Ui::Background(root);
  auto& screen = root.Add<DebugScreen>();
  // The button answers the back key as well as a tap, so both ways out run DebugScreen::Close.
  Ui::At(Ui::OnBackKey(Ui::IconButton(root, "Close", "icons/close")), Anchor::TopRight, {-98, -98})
      .OnClick(screen, &DebugScreen::Close);

  Node& view = root.AddChild("View").Stretch();
  // Keeps 300 free at the foot for the timers, placed 170 up, and the message, placed 60 up, and
  // 210 at the head for the close button.
  view.SetOffsets({48, 300}, {-48, -210});
  Node& list = Ui::ScrollColumn(view, "List", Theme::kContentWidth + 100, kGap);

  Ui::Label(list, "Title", Term("Debug/Ads/Title"), Theme::kTitle);
  screen.packageVersionText = Readout(list, "Versions");
  screen.primaryMediationText = Readout(list, "Mediation");
  screen.idfa = Readout(list, "Idfa");
  screen.idfaStatus = Readout(list, "IdfaStatus");
  Node& tools = ButtonGrid(list, "Tools", 2);
  BenchButton(tools, "Idfa", Term("Debug/Ads/Idfa"), CellWidth(2)).OnClick(screen, [&screen] {
    screen.IdfaButtonPressed();
  });
  Button& banner = BenchButton(tools, "ToggleBanner", "", CellWidth(2));
  banner.OnClick(screen, &DebugScreen::ToggleBannerAd);
  screen.toggleBannerAdsText = Ui::Caption(banner);
  BenchButton(tools, "MediationDebugger", Term("Debug/Ads/MediationDebugger"), CellWidth(2), Theme::Hue::Violet)
      .OnClick(screen, &DebugScreen::ShowMediationDebugger);
  BenchButton(tools, "LoadFakeInterstitial", Term("Debug/Ads/LoadFakeInterstitial"), CellWidth(2))
      .OnClick(screen, &DebugScreen::LoadFakeAdInterstitial);
  BenchButton(tools, "LoadFakeRewarded", Term("Debug/Ads/LoadFakeRewarded"), CellWidth(2))
      .OnClick(screen, &DebugScreen::LoadFakeAdRewardedVideo);

  const auto toggle = [&](std::string name, std::string_view term, void (DebugScreen::*operation)()) {
    Toggle& row = SwitchRow(list, std::move(name), Term(term));
    // The toggle's new value is dropped and the operation runs without it. The operation is
    // captured by copy, since it is a parameter that is gone when the toggle changes; the screen
    // is a component on the root, so a reference serves.
    row.OnValueChanged.Subscribe(screen, [&screen, operation](bool) { (screen.*operation)(); });
    return Handle(row);
  };
  screen.mediationLogsToggle = toggle("DebugLogs", "Debug/Ads/DebugLogs", &DebugScreen::MediationLogs);
  screen.freqRulesToggle = toggle("RulesBypass", "Debug/Ads/RulesBypass", &DebugScreen::SetRules);
  screen.fakeAdsEnabledToggle = toggle("FakeAds", "Debug/Ads/FakeAds", &DebugScreen::EnableFakeAds);
  screen.fakeAdsAutoLoadToggle =
      toggle("FakeAdsAutoLoad", "Debug/Ads/FakeAdsAutoLoad", &DebugScreen::EnableFakeAdsAutoLoad);
  screen.metaTestModeToggle = toggle("TestMode", "Debug/Ads/TestMode", &DebugScreen::SetMetaTestMode);

  // The order of creation puts the caption, the placement choice and the unit buttons of one ad
  // kind together, ahead of the next kind.
  Ui::Label(list, "InterstitialsCaption", Term("Debug/Ads/Interstitials"), kCaption);
  screen.interstitialAdPlacements = PlacementChoice(list, "InterstitialPlacement");
  screen.interstitialAdButtons = UnitButtons(list, "Interstitial");
  Ui::Label(list, "RewardedCaption", Term("Debug/Ads/Rewarded"), kCaption);
  screen.rewardedVideoAdPlacements = PlacementChoice(list, "RewardedPlacement");
  screen.rewardedAdUnitButtons = UnitButtons(list, "Rewarded");

  // Seconds since the screen opened, and at the start and the end of the last show: outlined, since they stand on the
  // sky's bright foot and its hills.
  Node& timers = Ui::Strip(root, "Timers", 48);
  Ui::At(timers, Anchor::Bottom, {0, 170});
  const auto timer = [&](std::string name, std::string_view term, std::string value) {
    Node& column = Ui::Stack(timers, name, 4);
    Ui::Label(column, "Caption", Term(term), kReadout.Outlined(), 240);
    return Handle(Ui::Label(column, "Seconds", std::move(value), kCaption.Colored(Theme::kText).Outlined(), 240));
  };
  // The first count starts at "0.0" because it runs from the opening; the other two hold "-" as
  // there has been no show yet.
  screen.timeCounterText = timer("Open", "Debug/Ads/Open", "0.0");
  screen.timeCounterBeforeShowText = timer("BeforeShow", "Debug/Ads/ShowStart", "-");
  screen.timeCounterAfterShowText = timer("AfterShow", "Debug/Ads/ShowEnd", "-");
  screen.infoText = Ui::Label(root, "Message", {}, Theme::kBody.Colored(Theme::kAccent));
  // Starts hidden, with no text; the screen holds the label in infoText and can fill and show it.
  Ui::At(screen.infoText->GetNode(), Anchor::Bottom, {0, 60}).SetActive(false);
  return root;
}

}  // namespace

void RegisterDebugScreens() {
  // Stores the builders by bench, so registering again replaces the entries. It has to run before
  // a tester opens a bench.
  auto& panels = DebugBenchTemplates::Get().panels;
  panels[DebugBench::Haptics] = BuildHapticsBench;
  panels[DebugBench::ScreenCapture] = BuildScreenCaptureBench;
  panels[DebugBench::GameServer] = BuildGameServerBench;
  panels[DebugBench::Downloads] = BuildDownloadsBench;
  DebugScreen::ScreenTemplate() = BuildAdsDebugScreen;
}

}  // namespace Kestrel

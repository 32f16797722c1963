#include "screens/debug_views.h"

#include "engine/ui/layout.h"
#include "gameplay/classic/debug_grid.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "tools/debug/debug_ctrl.h"
#include "tools/debug/debug_widgets.h"
#include "tools/debug/game_debug_overlay.h"
#include "tools/debug/test_benches.h"

namespace Kestrel {
namespace {

using Palefern::CanvasLayer;

constexpr Color kLabelInk = kBlack.WithAlpha(0.85f);
// Five buttons share the row inside the margins.
constexpr float kButtonGap = 6, kButtonWidth = (kScreenSize.x - 2 * Theme::kMargin - 4 * kButtonGap) / 5;

Text& OutlinedLabel(Node& node, float size, Vec2 align) {
  Text& text = node.Add<Text>(std::string(), TextStyle{.size = size, .align = align, .wrap = false});
  text.Outline(kLabelInk, size / 7);
  return text;
}

Node& BuildOverlayCell(Node& parent) {
  Node& node = parent.AddChild("DebugCell");
  auto& cell = node.Add<GameDebugOverlayCell>();
  cell.BackgroundImage = node.AddChild("Flash").Stretch().Add<Image>(kClear);
  cell.CoordsText = OutlinedLabel(node.AddChild("Coords").Stretch({6, 4}), 20, Anchor::TopLeft);
  cell.ValuesText = OutlinedLabel(node.AddChild("Values").Stretch({6, 6}), 24, Anchor::BottomRight);
  cell.ValuesText->style.wrap = true;
  return node;
}

// A shape's section is centred on the shape, as the shape's own position is its centre.
Node& BuildShapeSection(Node& parent) {
  Node& node = parent.AddChild("ShapeSection");
  node.Add<GameDebugCellOverlaySection>();
  return node;
}

// A debug button: a full-size target with a short caption at the type's least size, as its neighbours' are: a caption
// of two words takes two lines rather than a smaller type.
Button& SmallButton(Node& parent, std::string name, std::string caption) {
  Node& node = parent.AddChild(std::move(name)).Place({}, {kButtonWidth, 100});
  node.AddChild("Face").Stretch().Add<Image>("ui/rounded", Theme::kPanelEdge.WithAlpha(0.9f));
  Text& label = OutlinedLabel(node.AddChild("Caption").Stretch(), Theme::kSmall.size, Anchor::Center);
  label.text = std::move(caption);
  label.style.wrap = true;
  label.style.lineSpacing = 0.85f;
  label.style.autoSize = true;
  label.style.minSize = 24;
  return Ui::MakeButton(node);
}

}  // namespace

void BuildGameDebugOverlay(Node& screen, const BoardView& board) {
  auto& overlay = screen.AddChild("GameDebugOverlay").Add<GameDebugOverlayCtrl>();
  overlay.boardCellTemplate = overlay.shapeCellTemplate = BuildOverlayCell;
  overlay.sectionTemplate = BuildShapeSection;

  Node& boardCanvas = Palefern::AddCanvas(board.board, "BoardDebugOverlay", CanvasLayer::GameSpecialMechanics, 1);
  boardCanvas.SetActive(false);
  overlay.boardCanvasActivation = boardCanvas;
  Node& section = boardCanvas.AddChild("Board").Place(Anchor::TopLeft, {}, {});
  section.pivot = Anchor::TopLeft;
  overlay.boardOverlay = section.Add<GameDebugCellOverlaySection>();
  // Over the board's right end, beside the score: the gap under the board holds the bank shapes' debug names.
  Node& legend = boardCanvas.AddChild("Legend").Place(Anchor::TopRight, {0, 12}, {400, 160});
  legend.pivot = Anchor::BottomRight;
  overlay.legendText = OutlinedLabel(legend, 26, Anchor::BottomRight);
  // A tap on the legend writes the board's layers to the log.
  Ui::MakeButton(legend).OnClick([] { DebugGrid::LogCurrentGrid(); });

  Node& shapesCanvas = Palefern::AddCanvas(screen, "ShapeDebugOverlay", CanvasLayer::GameSpecialMechanics, 1);
  shapesCanvas.SetActive(false);
  overlay.shapeCanvasActivation = shapesCanvas;
  overlay.shapeSectionsParent = shapesCanvas;
}

// The diagnostics and the debug buttons fold into a tab at the top left corner, in the margin above everything the
// screen shows; opened, they cover the screen, the buttons in rows along its bottom edge and the texts above them.
Node& BuildDebugTexts(Node& screen, CanvasLayer layer) {
  constexpr float kLeast = Theme::kSmall.size, kTabWidth = 260, kTabHeight = 44, kRowsBottom = 124;
  Node& canvas = Palefern::AddCanvas(screen, "DebugTexts", layer, -1);
  auto& debug = canvas.Add<DebugCtrl>();
  auto& fold = canvas.Add<DebugTextsFoldCtrl>();

  // Beside the frame-rate graph, which the performance page puts at the middle of the edge.
  Node& tab =
      canvas.AddChild("DebugInfo")
          .Place(Anchor::TopLeft, {Theme::kMargin + kTabWidth / 2, -kTabHeight / 2 - 2}, {kTabWidth, kTabHeight});
  tab.AddChild("Face").Stretch().Add<Image>("ui/rounded", kLabelInk);
  fold.headline = OutlinedLabel(tab.AddChild("Headline").Stretch({16, 0}), kLeast, Anchor::Center);
  fold.caption = Term("Debug/Buttons/Tab");
  Ui::MakeButton(tab).OnClick(fold, &DebugTextsFoldCtrl::Toggle);
  fold.tab = tab;

  Node& panel = canvas.AddChild("DebugPanel").Stretch();
  panel.Add<Image>("ui/rounded", kLabelInk);
  Ui::MakeButton(panel).OnClick(fold, &DebugTextsFoldCtrl::Toggle);
  fold.panel = panel;
  // The list above the configuration's source, in two columns where it is longer than that; the fold puts both above
  // the buttons.
  Node& list = panel.AddChild("List").Stretch();
  const auto column = [&](std::string name) -> Text& {
    Text& text = OutlinedLabel(list.AddChild(std::move(name)).Stretch(), kLeast, Anchor::TopLeft);
    text.style.wrap = true;
    text.style.lineSpacing = 0.9f;
    return text;
  };
  debug._txtDebug = column("Info");
  fold.more = column("More");
  Node& info = debug._txtDebug->GetNode();
  Node& source = panel.AddChild("CdnInfo");
  source.pivot = Anchor::BottomLeft;
  debug._txtCdnUrl = OutlinedLabel(source, kLeast, Anchor::BottomLeft);
  debug._txtCdnUrl->style.wrap = true;
  debug._txtCdnUrl->style.lineSpacing = 0.9f;
  // A tap on the configuration source copies its address.
  Ui::MakeButton(source).OnClick(debug, &DebugCtrl::HandleCdnTap);
  fold.info = debug._txtDebug;
  fold.source = debug._txtCdnUrl;

  Node& buttons = Ui::Strip(panel, "DebugButtons", kButtonGap);
  Ui::At(buttons, Anchor::Bottom, {0, 62});
  Button& fail = SmallButton(buttons, "ForceGameFail", Term("Debug/Buttons/ForceFail"));
  fail.GetNode().Add<ForceGameFailBtnCtrl>().button = fail;
  for (const auto& [bench, name, term] :
       {std::tuple{DebugBench::Haptics, "HapticsBenchButton", "Debug/Bench/Haptics"},
        {DebugBench::ScreenCapture, "ScreenCaptureBenchButton", "Debug/Bench/Capture"},
        {DebugBench::GameServer, "GameServerBenchButton", "Debug/Bench/GameServer"},
        {DebugBench::Downloads, "DownloadsBenchButton", "Debug/Bench/Downloads"}})
    SmallButton(buttons, name, Term(term)).OnClick([bench] { OpenDebugBench(bench); });
  debug.debugButtonsContainer = buttons;
  fold.buttons = buttons;
  // Over the strip, the rows that the screen's features add, growing upwards.
  Node& rows =
      panel.AddChild("DeveloperRows").Place(Anchor::Bottom, {0, kRowsBottom}, {kScreenSize.x - 2 * Theme::kMargin, 0});
  rows.pivot = Anchor::Bottom;
  rows.Add<Column>(kButtonGap).fit = Fit::Height;
  fold.rows = rows;
  fold.margin = Theme::kMargin;
  fold.sourceHeight = 3 * kLeast * 1.2f;
  // Hidden until the controller finds a debug install.
  for (Node* node : {&info, &source, &tab, &panel, &buttons}) node->SetActive(false);
  return rows;
}

}  // namespace Kestrel

#include "screens/debug_screen.h"

#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/palefern/view_ctrls.h"
#include "shared/shell/app_state.h"
#include "shared/shell/ui_helpers.h"
#include "tools/debug/debug_menu_opening.h"
#include "tools/debug/debug_screen_view.h"
#include "tools/debug/debug_widgets.h"

namespace Kestrel {
namespace {

// The header band leaves the top edge to the frame-rate graph.
constexpr float kRowWidth = 1000, kRowHeight = 128, kHeaderHeight = 256, kHeaderY = -140;
constexpr Theme::Type kCellText = Theme::kBody.Sized(40);
constexpr Theme::Type kSmallText = Theme::kSmall;

// A holder in the row's line, `width` wide, or taking what is left when the width is 0.
Node& Holder(Node& row, std::string name, float width) {
  Node& holder = row.AddChild(std::move(name));
  holder.size = {width, kRowHeight};
  auto& element = holder.Add<LayoutElement>();
  if (width == 0) element.flexible = 1;
  return holder;
}

Image& Box(Node& parent, std::string name, Color color, std::string_view sprite = "ui/rounded") {
  Image& box = parent.AddChild(std::move(name)).Stretch().Add<Image>(sprite, color);
  box.raycastTarget = true;
  return box;
}

Text& CellText(Node& node, Theme::Type type, Vec2 align = Anchor::Left) {
  Text& text = Ui::AddText(node, "", type, false);
  text.style.align = align;
  text.style.richText = false;
  return text;
}

// A value takes most of what the title leaves. A readout shows every line of its text, on as many lines as it needs
// (its row grows to hold them).
void BuildTextValue(Node& row, DebugInfoCell& cell) {
  Node& holder = Holder(row, "TextValueHolder", 0);
  auto& element = *holder.Get<LayoutElement>();
  element.flexible = 4;
  element.minimum.x = 300;
  Node& field = holder.AddChild("Field").Stretch({0, 12});
  Box(field, "Well", kWhite, "ui/well");
  Node& clip = field.AddChild("Clip").Stretch({16, 0});
  clip.Add<RectClip>();
  auto& input = field.Add<TextField>();
  input.label = CellText(clip.AddChild("Value").Stretch(), kCellText);
  cell.TextValueText = input;
  Text& readout = CellText(clip.AddChild("Readout").Stretch({0, 14}), kCellText);
  readout.style.wrap = true;
  readout.style.minSize = kSmallText.size;
  cell.ReadoutText = readout;
  cell.TextValueHolder = holder;
}

void BuildButton(Node& row, DebugInfoCell& cell) {
  Node& holder = Holder(row, "ActionButtonHolder", Theme::kTouchTarget);
  cell.ActionButton = Ui::IconButton(holder, "Action", "icons/play");
  cell.ActionButtonHolder = holder;
}

void BuildToggle(Node& row, DebugInfoCell& cell) {
  Node& holder = Holder(row, "ToggleHolder", 160);
  Node& face = holder.AddChild("Switch").Place({}, {160, 104});
  auto& toggle = face.Add<DebugToggle>();
  toggle.indicatorOn = Box(face, "On", Theme::kAccent).GetNode();
  CellText(toggle.indicatorOn->AddChild("Caption").Stretch(), kCellText.Colored(Theme::kInk), Anchor::Center).text =
      "ON";
  toggle.indicatorOff = Box(face, "Off", Theme::kPanelEdge).GetNode();
  CellText(toggle.indicatorOff->AddChild("Caption").Stretch(), kCellText, Anchor::Center).text = "OFF";
  cell.Toggle = toggle;
  cell.ToggleHolder = holder;
}

// The whole 100 px band takes the finger; the track drawn in it is thinner.
void BuildSlider(Node& row, DebugInfoCell& cell) {
  Node& holder = Holder(row, "SliderHolder", 420);
  Node& band = holder.AddChild("Slider").Place(Anchor::Top, {}, {380, 100});
  band.Add<Image>(kClear).raycastTarget = true;
  Node& track = band.AddChild("Track").Stretch({0, 32});
  Box(track, "Well", kWhite, "ui/well");
  auto& slider = band.Add<Slider>();
  slider.fill = Box(track, "Fill", Theme::kPanelEdge).GetNode();
  slider.knob = band.AddChild("Knob").Place(Anchor::Left, {}, {56, 84});
  Box(*slider.knob, "Face", Theme::kAccent);
  cell.DebugSlider = slider;
  Node& labels = holder.AddChild("Values").Place(Anchor::Bottom, {}, {380, 40});
  cell.SliderMinText = CellText(labels.AddChild("Min").Stretch(), kSmallText, Anchor::Left);
  cell.SliderCurrentText = CellText(labels.AddChild("Current").Stretch(), kSmallText.Colored(kWhite), Anchor::Center);
  cell.SliderMaxText = CellText(labels.AddChild("Max").Stretch(), kSmallText, Anchor::Right);
  cell.SliderHolder = holder;
}

// The open list drops over the rows below, on a canvas of its own so that it is drawn and hit above them.
void BuildDropDown(Node& row, DebugInfoCell& cell) {
  Node& holder = Holder(row, "DropDown", 360);
  Node& face = holder.AddChild("Choice").Stretch({0, 12});
  Box(face, "Well", kWhite, "ui/well");
  auto& dropdown = face.Add<Dropdown>();
  dropdown.label = CellText(face.AddChild("Chosen").Stretch({20, 0}), kCellText);
  Node& list = face.AddChild("Options").Place(Anchor::Bottom, {}, {360, 0});
  list.pivot = Anchor::Top;
  Palefern::SetCanvasLayer(list, Palefern::CanvasLayer::Debug, 2);
  // Behind the options and between them, so that the rows below neither show nor take a tap.
  list.Add<Image>(Theme::kInk).raycastTarget = true;
  auto& column = list.Add<Column>(4);
  column.fit = Fit::Height;
  dropdown.list = list;
  dropdown.itemTemplate = [](Node& parent) -> Node& {
    Node& item = parent.AddChild("Option");
    item.size = {360, Theme::kTouchTarget};
    Box(item, "Face", Theme::kPanelEdge);
    CellText(item.AddChild("Caption").Stretch({20, 0}), kCellText);
    Ui::At(Ui::Icon(item, "Checkmark", "icons/check", 56, Theme::kAccent), Anchor::Right, {-44, 0});
    Ui::MakeButton(item);
    return item;
  };
  cell.DropDownOptions = dropdown;
  cell.DropDown = holder;
}

Node& BuildDebugCell(Node& parent) {
  Node& node = parent.AddChild("DebugCell");
  node.size = {kRowWidth, kRowHeight};
  auto& cell = node.Add<DebugInfoCell>();
  auto& line = node.Add<Row>(16);
  line.padding = {24, 16, 0, 0};
  line.align = Anchor::Left;
  line.fill = true;

  // A title keeps room enough to be read beside a value.
  Node& title = Holder(node, "TitleHolder", 0);
  title.Get<LayoutElement>()->minimum.x = 360;
  cell.TitleText = CellText(title.AddChild("Title").Stretch(), kCellText);
  cell.TitleText->style.autoSize = true;
  cell.TitleHolder = title;
  BuildTextValue(node, cell);
  BuildButton(node, cell);
  BuildToggle(node, cell);
  BuildSlider(node, cell);
  BuildDropDown(node, cell);
  cell.SpacerHolder = Holder(node, "SpacerHolder", 0);
  return node;
}

// The player's ids, to read off before the menu opens; a tap on an id's caption or value copies the id. A value takes
// the panel's width, so that an id of 36 characters keeps the type's least size.
void BuildIds(Node& parent) {
  constexpr float kIdWidth = 800;
  Node& ids = Ui::Stack(parent, "Ids", 8);
  auto& panel = ids.Add<DebugIdsCtrl>();
  const auto line = [&ids](std::string name, std::string caption) {
    Node& row = Ui::Stack(ids, std::move(name), 0);
    Ui::Label(row, "Caption", std::move(caption), kSmallText, kIdWidth).style.align = Anchor::Left;
    Text& value = Ui::Label(row, "Value", "", kSmallText.Colored(kWhite), kIdWidth);
    value.style.align = Anchor::Left;
    value.style.richText = false;
    value.style.minSize = kSmallText.size;
    auto& label = value.GetNode().Add<DebugMenuLabelCtrl>();
    label.label = value;
    Ui::MakeButton(row).OnClick(label, &DebugMenuLabelCtrl::CopyToClipboard);
    return Handle(label);
  };
  panel.idfv = line("Idfv", "IDFV");
  panel.idfa = line("Idfa", "IDFA");
  panel.externalId = line("ExternalId", "External ID");
  panel.installId = line("InstallId", "Install ID");
  panel.publicId = line("PublicId", "Public ID");
  panel.onesignalPushToken = line("PushToken", "Push token");
}

}  // namespace

Node& BuildDebugScreen(Node& parent) {
  // Above the panel that opens it.
  Node& page = Palefern::AddCanvas(parent, "DebugScreen", Palefern::CanvasLayer::Debug, 1).Stretch();
  auto& view = page.Add<DebugScreenView>();
  page.Add<Image>(Theme::kInk);
  page.Add<Palefern::Touchable>();

  view.closeButton =
      Ui::OnBackKey(Ui::At(Ui::IconButton(page, "Close", "icons/back"), Anchor::TopLeft, {104, kHeaderY}));
  view.headerText = Ui::At(Ui::Label(page, "Header", "", Theme::kTitle, 760), Anchor::Top, {0, kHeaderY});
  view.headerText->style.richText = false;
  Node& version = page.AddChild("AppVersion").Place(Anchor::Top, {0, kHeaderY - 74}, {760, 54});
  version.Add<SetAppVersionTextCtrl>().text = CellText(version, kSmallText, Anchor::Center);

  constexpr float kSide = (kScreenSize.x - kRowWidth) / 2;
  Node& list = page.AddChild("List").Stretch();
  list.SetOffsets({kSide, Theme::kMargin}, {-kSide, -kHeaderHeight});
  Node& rows = Ui::ScrollColumn(list, "Rows", kRowWidth, 8);
  // Room under the last row, so that a drop-down opened near the bottom can be scrolled up into view.
  Handle(rows.Get<Column>())->padding.bottom = 3 * (Theme::kTouchTarget + 4);
  auto& scroll = *Handle(list.Get<ScrollView>());
  scroll.edges = ScrollView::Edges::Clamped;
  view.scroll = scroll;
  view.container = rows;
  view.list.Content = rows;
  view.list.cellTemplate = BuildDebugCell;
  return page;
}

void BuildDebugMenuOpening(Node& root) {
  constexpr const char* kContext = "settings";
  Node& gestures = root.AddChild("DebugGestures");
  auto& detector = gestures.Add<Corvane::DebugGesturesDetector>();
  gestures.Add<DebugGestureCtrl>().debugGesturesDetector = detector;

  Node& canvas = Palefern::AddCanvas(root, "DebugMenuPanel", Palefern::CanvasLayer::Debug).Stretch();
  const Ui::DialogParts panel = Ui::Dialog(canvas, "DebugMenuPanel", "Developer");
  panel.root.SetActive(false);
  AppState::Subscribe(kContext, canvas,
                      [&root = panel.root] { root.SetActive(AppState::GetState(kContext) == "debugmenu"); });
  Button& open = Ui::PrimaryButton(panel.content, "OpenDebugMenu", "Open Menu");
  open.GetNode().Add<LoadDebugMenuController>().button = open;
  BuildIds(panel.content);
  Ui::CloseButton(panel).OnClick(canvas, [] {
    if (AppState::GetState(kContext) == "debugmenu") ChangeAppStateCmd::Execute(kContext, AppState::BackStateName);
  });
}

}  // namespace Kestrel

/*
 * Builds the look and behaviour of the standard controls by adding small components to a tree of
 * nodes. A public function makes a node of a fixed size, hangs pictures and text on its children,
 * then adds components that do the animating. Buttons share one route: the caller's function picks
 * size, hue and icon, a private builder makes the face and caption, and MakeButton adds the press,
 * the click sound and the sinking. Dialogs and back-key buttons also depend on one another while
 * shown: dialogs agree through an order number on which one dims, and buttons register in one list
 * that the back key searches from its end. Components look up or hold their neighbours, so a
 * Button or Image has to be on its node before the component that uses it.
 */
#include "screens/theme/widgets.h"

#include "engine/ui/group.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/stage.h"
#include "gameplay/core/audio_manager.h"
#include "gameplay/core/sound_cues.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel::Ui {
namespace {

// One row for a hue: the ending of its sprite names, and the dark colour that edges its captions.
struct Paint {
  std::string_view name;
  Color lip;
};

// The table is indexed by the enumerator's value, so its rows must stay in the order of Hue. The
// name completes both "ui/button_" and "ui/ribbon_", so a new hue needs a row here and both
// sprites.
Paint PaintOf(Hue hue) {
  static constexpr Paint kPaints[] = {{"green", Color::Hex(0x1A8547)},
                                      {"blue", Color::Hex(0x1F63C9)},
                                      {"violet", Color::Hex(0x6339C8)},
                                      {"red", Color::Hex(0xB3232F)},
                                      {"gold", Color::Hex(0xA86A08)}};
  return kPaints[static_cast<int>(hue)];
}

Node& AddImage(Node& parent, std::string name, std::string_view sprite, Vec2 size) {
  return Sized(Picture(parent, std::move(name), sprite), size).GetNode();
}

// Keeps a child of a stack where it is put.
Node& Unstacked(Node& node) {
  node.Add<LayoutElement>().ignore = true;
  return node;
}

// What the player hears and feels when any control acts.
void PlayClick() {
  WithAudio(&AudioManager::PlayButtonClick);
  WithAudio(&AudioManager::PlayTinyLittleHaptic);
}

// Eases a value towards its target at the same pace whatever the frame rate.
float Approach(float value, float target) {
  // What is left of the gap shrinks by a power of the elapsed time, so two short frames leave as
  // much as one long one. At 1/60 s the factor is exp(-0.367), about 0.69: a value of 1 heading
  // for 0 becomes 0.69, then 0.48.
  const float next = Lerp(target, value, std::exp(-22 * Time::Get().unscaledDelta));
  // The decay alone would go on creeping towards the target, so the last 0.002 is jumped. Sink
  // relies on this to reach exactly 0 and stop its work in Update.
  return std::abs(next - target) < 0.002f ? target : next;
}

// Shrinks and lowers a button's children, and not the button, so that the finger cannot slip off a moving edge.
class Sink : public Component {
  void OnEnable() override {
    auto& button = *GetNode().Get<Button>();
    Listen(this, button.OnPressed, [this] { Press(true); });
    Listen(this, button.OnReleased, [this] { Press(false); });
  }
  // Update does not finish the release while the button is off, so the children are put back at
  // once. Otherwise they would be still sunk when it is shown again.
  void OnDisable() override {
    pressed_ = false;
    Show(0);
  }
  void Update() override {
    if (!pressed_ && depth_ > 0) Show(Approach(depth_, 0));
  }

  // A press goes to full depth at once, while a release just clears the flag and leaves Update to
  // ease the children up.
  void Press(bool pressed) {
    pressed_ = pressed;
    if (pressed) Show(1);
  }
  // Applies the change from the old depth and not an absolute pose, so the children keep their own
  // places and scales. From 0 to 1 a child drops by 5 and its scale is multiplied by 0.95; going
  // back to 0 adds the 5 and divides by 0.95. This works because depth_ is updated after the loop
  // and tells what is applied now.
  void Show(float depth) {
    const auto scaleAt = [](float at) { return 1 - 0.05f * at; };
    for (const auto& child : GetNode().Children()) {
      child->position.y -= 5 * (depth - depth_);
      child->scale *= scaleAt(depth) / scaleAt(depth_);
    }
    depth_ = depth;
  }

  bool pressed_ = false;
  // How far the children are sunk at present, from 0 at rest to 1 when pressed.
  float depth_ = 0;
};

// Watches the button's flag and exchanges the face's sprite and the caption's outline when it
// changes. The set that is not on show waits in otherFace_ and otherInk_, which begin with the
// disabled look.
class GreyWhenDisabled : public Component {
 public:
  GreyWhenDisabled(Button& button, Image& face, Text& caption) : button_(button), face_(face), caption_(caption) {}

 private:
  void LateUpdate() override {
    // The two flags are opposites when the look is right, so unequal means nothing to do. With
    // interactable false and grey_ still false they are equal, and one swap follows.
    if (button_->interactable != grey_) return;
    grey_ = !grey_;
    // The same swap serves both directions. A sprite or outline set from outside therefore belongs
    // to whichever state is showing at that moment, and is stowed away with it.
    std::swap(face_->sprite, otherFace_);
    std::swap(caption_->outlineColor, otherInk_);
    caption_->shadowColor = caption_->outlineColor;
  }

  Handle<Button> button_;
  Handle<Image> face_;
  Handle<Text> caption_;
  Sprite otherFace_ = Sprite::Find("ui/button_disabled");
  Color otherInk_ = Color::Hex(0x4B4972);
  bool grey_ = false;
};

// Sizes nearly everything from the button's height, so that the large and the smaller button keep
// the same proportions. The face is a child of the button's node, which lets Sink move the looks
// and leave the touch area still.
Button& CaptionedButton(Node& parent, std::string name, std::string caption, std::string_view icon, Hue hue, Vec2 size,
                        float textSize) {
  Node& node = parent.AddChild(std::move(name)).Place({}, size);
  const Paint paint = PaintOf(hue);
  Image& face = node.AddChild("Face").Stretch().Add<Image>("ui/button_" + std::string(paint.name));
  // Scales the sprite's artwork by height alone: a sprite 92 high on a button 184 high is drawn at
  // scale 2, whatever the button's width.
  face.spriteScale = size.y / face.sprite.size.y;

  Node& line = face.GetNode().AddChild("Caption").Stretch({44, 16});
  line.position.y = size.y * 0.075f;
  if (!icon.empty()) {
    // The icon has its own place at the left, so that the caption can be replaced.
    const Vec2 place{size.y * 0.58f, size.y * 0.07f};
    const Color shade = Theme::kInk.WithAlpha(0.35f);
    // A translucent dark copy, 5 units lower, gives the icon a lip like the one that Emboss gives
    // the caption.
    At(Icon(face.GetNode(), "IconLip", icon, textSize * 1.1f, shade), Anchor::Left, place - Vec2(0, 5));
    At(Icon(face.GetNode(), "Icon", icon, textSize * 1.1f), Anchor::Left, place);
    // Adds to the margins already set, to make room for the icon. At a height of 184 the left
    // margin of 44 grows by about 114 to 158, and the right one by about 18 to 62.
    line.SetOffsets(line.OffsetMin() + Vec2(size.y * 0.62f, 0), line.OffsetMax() - Vec2(size.y * 0.1f, 0));
  }
  Text& text = Emboss(AddText(line, std::move(caption), Theme::kTitle.Sized(textSize), false), paint.lip, 0.055f);

  Button& button = MakeButton(node);
  node.Add<GreyWhenDisabled>(button, face, text);
  return button;
}

// The node has the size of a touch target and carries no picture itself; the disc and icon sit
// below it so that they can sink.
Button& RoundButton(Node& parent, std::string name, std::string_view face, std::string_view icon, float iconSize) {
  Node& node = parent.AddChild(std::move(name)).Place({}, Vec2(Theme::kTouchTarget));
  Node& disc = node.AddChild("Face").Stretch();
  disc.Add<Image>(face);
  At(Icon(disc, "Icon", icon, iconSize), Anchor::Center, {0, 5});
  return MakeButton(node);
}

// One listener serves all the buttons: were each to listen, a press that closes a dialog would go on to press the
// button that this uncovers.
struct BackKeyButtons : StaticState<BackKeyButtons> {
  void Init() { Input::Get().OnBack.Subscribe(*this, &BackKeyButtons::Press); }

  // Goes from the button shown last to the one shown first and clicks the first that a tap could
  // reach. The hit test at the button's centre finds what lies on top there: a dialog that covers
  // the button is not within its node, so that button is passed over.
  void Press() {
    if (!Input::Get().uiEnabled || InputBlockerState::HardwareInputBlocked()) return;
    const auto found = std::find_if(shown.rbegin(), shown.rend(), [](const Handle<Button>& button) {
      const Node* hit = HitTest(button->GetNode().WorldRect().Center());
      return hit && hit->IsWithin(button->GetNode()) && button->IsInteractable();
    });
    // The click may hide the button, which erases its entry from `shown`. `found` may then be
    // invalid, so nothing should use it after this call.
    if (found != shown.rend()) (*found)->Click();
  }

  std::vector<Handle<Button>> shown;
};

// Keeps a button in the list exactly while it is enabled. Hiding and showing it again moves it to
// the end, and so to the front of the search.
class BackKeyTarget : public Component {
 public:
  explicit BackKeyTarget(Button& button) : button_(button) {}

 private:
  void OnEnable() override { BackKeyButtons::Get().shown.push_back(button_); }
  void OnDisable() override { std::erase(BackKeyButtons::Get().shown, button_); }

  Handle<Button> button_;
};

// Follows the toggle's value and not its event, which a screen may silence when it shows the stored settings.
class SwitchView : public Component {
 public:
  SwitchView(Toggle& toggle, Image& lit, Node& knob) : toggle_(toggle), lit_(lit), knob_(knob) {}

 private:
  // A row that has just appeared takes its state without a slide, so that opening a screen does
  // not set its switches moving.
  void OnEnable() override { justShown_ = true; }
  void LateUpdate() override {
    const float target = toggle_->IsOn();
    // The lit picture's alpha is itself the animated state, with no second copy. The knob follows
    // it from -40 to 40, so at an alpha of 0.5 it stands at 0.
    lit_->color.a = std::exchange(justShown_, false) ? target : Approach(lit_->color.a, target);
    knob_->position.x = Lerp(-40.f, 40.f, lit_->color.a);
  }

  Handle<Toggle> toggle_;
  Handle<Image> lit_;
  Handle<Node> knob_;
  bool justShown_ = true;
};

// Clicks for the player's tap only, not when code sets the value.
class ClickingToggle : public Toggle {
 public:
  using Toggle::Toggle;

  void OnPointerClick(const Pointer& pointer) override {
    // Returns before the sound too, so a disabled toggle neither changes nor clicks.
    if (!IsInteractable()) return;
    Toggle::OnPointerClick(pointer);
    PlayClick();  // Afterwards, so that switching the sound on is heard.
  }
};

// Shortens the picture where a plain image would cut it, so that its end stays round.
class RoundedFill : public Image {
 public:
  using Image::Image;

  // Maps the amount to a width between the bar's height and its full length. In a rectangle 600
  // wide and 40 high, 0.5 draws 40 + 0.5 * 560 = 320, and a tiny amount draws a piece about 40
  // wide. An amount of 0 draws nothing.
  void Draw(DrawList& list, const Rect& rect) override {
    if (fillAmount <= 0) return;
    // The base class must see a full image, or it would cut the shortened picture again. The real
    // amount is put back after drawing, since callers use the field as the progress.
    const float amount = std::exchange(fillAmount, 1);
    Image::Draw(list, {rect.min, {Lerp(rect.min.x + rect.Height(), rect.max.x, amount), rect.max.y}});
    fillAmount = amount;
  }
};

// Narrows a wrapped text to the least width that keeps its number of lines, so that the lines come out even and no
// word is left alone on the last one.
// Only the topmost of the dialogs that stand on one another dims what lies below it, the other dialogs included: two
// layers would all but black out the screen. A dialog whose dimming is lent out still takes every press.
class DialogDim : public Component {
  // Takes a number above all the dialogs shown and switches off their dimming. If A has 1 and B
  // opens, B gets 2 and dims alone; when B closes, A is the highest left and dims again.
  void OnEnable() override {
    order_ = 1;
    for (const Handle<DialogDim>& below : Others()) {
      order_ = std::max(order_, below->order_ + 1);
      below->Dim(false);
    }
    Dim(true);
  }
  void OnDisable() override {
    // Zero marks this dialog as hidden, so the others leave it out when they open or close in
    // turn.
    order_ = 0;
    const std::vector<Handle<DialogDim>> others = Others();
    const auto top = std::ranges::max_element(others, {}, [](const Handle<DialogDim>& dim) { return dim->order_; });
    // With no other dialog shown, the search gives end() and there is nothing to dim. If a lower
    // dialog closes, the top one is simply told again to dim.
    if (top != others.end()) (*top)->Dim(true);
  }

  // The other dialogs shown in this tree.
  std::vector<Handle<DialogDim>> Others() const {
    // Climbs to the root first, so that dialogs built under different parents still find one
    // another.
    const Node* top = &GetNode();
    while (top->Parent()) top = top->Parent();
    std::vector<Handle<DialogDim>> others = top->FindAll<DialogDim>();
    std::erase_if(others, [this](const Handle<DialogDim>& dim) { return dim.Get() == this || dim->order_ == 0; });
    return others;
  }
  // Changes the alpha and leaves the Image in place, because that Image is what catches the
  // presses.
  void Dim(bool dims) { GetNode().Get<Image>()->color = Theme::kDim.WithAlpha(dims ? Theme::kDim.a : 0); }

  int order_ = 0;  // Higher for a dialog shown later, and 0 while this one is hidden.
};

// Finds by bisection the least width at which the text is no taller than at full width. That evens
// out the lines without changing their number.
class EvenLines : public Component {
 public:
  explicit EvenLines(float width) : width_(width) {}

 private:
  void LateUpdate() override {
    Text& text = *GetNode().Get<Text>();
    // Measuring takes several layouts of the text, so it is done again only when the words or the
    // style have changed.
    if (text.text == text_ && text.style == style_) return;
    text_ = text.text;
    style_ = text.style;
    const float height = text.PreferredSize(width_).y;
    float narrow = 0, wide = width_;
    // `wide` is a width known to keep the height, and `narrow` one that is too small. From 960, a
    // first try at 480 that adds a line moves `narrow` there, and 720 is tried next; nine halvings
    // bring the gap below 2.
    while (wide - narrow > 2) {
      const float width = (narrow + wide) / 2;
      (text.PreferredSize(width).y > height ? narrow : wide) = width;
    }
    // Takes the end that was measured to fit. `narrow` or the middle could bring back an extra
    // line.
    GetNode().size.x = wide;
  }

  float width_;
  std::string text_;
  TextStyle style_;
};

// The padding is added to the content width, so children of that width fit exactly between the
// sides. The height starts at 0 and comes from the column, which fits itself to its children.
Node& Card(Node& parent, std::string name, std::string_view sprite, Padding padding, float spacing) {
  Node& card = AddImage(parent, std::move(name), sprite, {Theme::kContentWidth + padding.left + padding.right, 0});
  auto& column = card.Add<Column>(spacing);
  column.padding = padding;
  column.fit = Fit::Height;
  return card;
}

}  // namespace

Image& Picture(Node& parent, std::string name, std::string_view sprite) {
  return parent.AddChild(std::move(name)).Add<Image>(sprite).SetNativeSize();
}

// EvenLines settles the width and TextFit the height, with 16 spare above and below. The size
// given here is thus a start, and `width` is the most that the text may take.
Text& Paragraph(Node& parent, std::string name, std::string text, Theme::Type type, float width) {
  Node& node = parent.AddChild(std::move(name)).Place({}, {width, type.size});
  Text& paragraph = AddText(node, std::move(text), type, true);
  node.Add<EvenLines>(width);
  node.Add<TextFit>(Fit::Height).padding = {.top = 16, .bottom = 16};
  return paragraph;
}

// The Button goes on before Sink, which looks it up on the same node when enabled. The click sound
// is subscribed here, so callers add just their own action.
Button& MakeButton(Node& node) {
  Button& button = node.Add<Button>().OnClick(PlayClick);
  node.Add<Sink>();
  return button;
}

Button& PrimaryButton(Node& parent, std::string name, std::string caption, std::string_view icon) {
  return CaptionedButton(parent, std::move(name), std::move(caption), icon, Hue::Green, {740, 184}, 76);
}

Button& SecondaryButton(Node& parent, std::string name, std::string caption, Hue hue, std::string_view icon) {
  return CaptionedButton(parent, std::move(name), std::move(caption), icon, hue, {600, 148}, 58);
}

Button& IconButton(Node& parent, std::string name, std::string_view icon) {
  return RoundButton(parent, std::move(name), "ui/button_round", icon, 64);
}

Button& TextButton(Node& parent, std::string name, std::string caption) {
  Node& node = parent.AddChild(std::move(name)).Place({}, {480, 100});
  AddText(node.AddChild("Caption").Stretch(), std::move(caption), Theme::kQuiet, false);
  return MakeButton(node);
}

Button& OnBackKey(Button& button) {
  button.GetNode().Add<BackKeyTarget>(button);
  return button;
}

// The toggle sits on the row and holds the value, while SwitchView copies that value to the lit
// picture and the knob. The caption's margins, 128 on the left and 208 on the right, keep it clear
// of the icon and the switch.
Toggle& ToggleRow(Node& parent, std::string name, std::string caption, std::string_view icon, bool isOn) {
  Node& row = AddImage(parent, std::move(name), "ui/well", {Theme::kContentWidth, 128});
  At(Icon(row, "Icon", icon, 68, Theme::kQuietText), Anchor::Left, {68, -2});
  Text& label = AddText(row.AddChild("Caption").Stretch(), std::move(caption), Theme::kBody.Sized(52), false);
  label.style.align = Anchor::Left;
  label.GetNode().SetOffsets({128, 0}, {-208, 0});

  Node& track = At(Picture(row, "Switch", "ui/toggle_off"), Anchor::Right, {-108, -2}).GetNode();
  Image& lit = Picture(track, "On", "ui/toggle_on");
  Node& knob = Picture(track, "Knob", "ui/toggle_knob").GetNode();
  Toggle& toggle = row.Add<ClickingToggle>(isOn);
  row.Add<SwitchView>(toggle, lit, knob);
  return toggle;
}

Node& Stack(Node& parent, std::string name, float spacing) {
  Node& node = parent.AddChild(std::move(name));
  node.Add<Column>(spacing).fit = Fit::Both;
  return node;
}

Node& Strip(Node& parent, std::string name, float spacing) {
  Node& node = parent.AddChild(std::move(name));
  node.Add<Row>(spacing).fit = Fit::Both;
  return node;
}

Node& ScrollColumn(Node& viewport, std::string name, float width, float spacing) {
  viewport.Add<RectClip>();
  auto& scroll = viewport.Add<ScrollView>();
  Node& column = viewport.AddChild(std::move(name)).Place(Anchor::Top, {}, {width, 0});
  // Pinned by its top, the column grows downwards as children are added. With a middle pivot it
  // would grow both ways and push its first items out of the view.
  column.pivot = Anchor::Top;
  column.Add<Column>(spacing).fit = Fit::Height;
  scroll.content = column;
  return column;
}

Node& Panel(Node& parent, std::string name, float spacing) {
  return Card(parent, std::move(name), "ui/panel", {20, 20, 40, 40}, spacing);
}

Node& Divider(Node& parent) { return AddImage(parent, "Divider", "ui/divider", {Theme::kContentWidth - 60, 32}); }

// The root holds the dim layer and the card as siblings, so they can enter and leave in different
// ways. Showing or hiding the dialog means switching the root, which also enables or disables
// DialogDim.
DialogParts Dialog(Node& parent, std::string name, std::string title, Hue hue) {
  Node& root = parent.AddChild(std::move(name)).Stretch();
  Palefern::SetCanvasLayer(root, Palefern::CanvasLayer::Popups);
  // Switched off, it fades while its card springs back.
  root.Add<Linger>(kLeaving);
  Node& dim = FadeIn(root.AddChild("Dim").Stretch(), 0, 0.18f);
  // The Image has to be there before DialogDim, which sets its colour as soon as it is enabled.
  dim.Add<Image>(Theme::kDim).raycastTarget = true;
  dim.Add<DialogDim>();

  const bool titled = !title.empty();
  Node& card = SpringIn(Card(root, "Card", "ui/dialog", {72, 72, titled ? 124.f : 80.f, 84}, 24));
  card.Add<Linger>(kLeaving, kSpringFrom, 1.f);
  // The ribbon is a child of the card but must not become the first item of its column, so it is
  // taken out of the layout and hung over the top edge.
  Node& ribbon = At(Unstacked(Ribbon(card, "Title", std::move(title), hue)), Anchor::Top, {0, -12});
  // The caption is looked up among inactive nodes too, so `title` refers to a real text even when
  // the ribbon is hidden.
  return {root, card, Caption(ribbon.SetActive(titled))};
}

Button& CloseButton(const DialogParts& dialog, std::string name) {
  Button& close = RoundButton(dialog.content, std::move(name), "ui/button_round_red", "icons/close", 58);
  // The card's column would otherwise stack the button below the other content.
  At(Unstacked(close.GetNode()), Anchor::TopRight, {-22, -26});
  return OnBackKey(close);
}

Node& Ribbon(Node& parent, std::string name, std::string caption, Hue hue) {
  const Paint paint = PaintOf(hue);
  Node& ribbon = AddImage(parent, std::move(name), "ui/ribbon_" + std::string(paint.name), {720, 160});
  // Inside the flat middle of the ribbon with a margin, so that a long title shrinks before it reaches the folds.
  Node& line = ribbon.AddChild("Caption").Stretch({120, 24});
  line.position.y = 18;
  Emboss(AddText(line, std::move(caption), Theme::kTitle.Sized(68), false), paint.lip, 0.055f);
  return ribbon;
}

Node& Banner(Node& parent, std::string name, std::string caption) {
  Node& banner = AddImage(parent, std::move(name), "ui/banner", {kScreenSize.x, 220});
  AddText(banner.AddChild("Caption").Stretch({120, 20}), std::move(caption), Theme::kTitle.Sized(88).Outlined(), false);
  return banner;
}

// Returns the fill and not the track, since the fill is what callers change. At its first amount
// of 0 RoundedFill draws nothing, so an empty bar shows the bare track.
Image& Bar(Node& parent, std::string name, float width) {
  Node& track = AddImage(parent, std::move(name), "ui/bar_track", {width, 56});
  Image& fill = track.AddChild("Fill").Stretch({8, 8}).Add<RoundedFill>("ui/bar_fill");
  fill.fillAmount = 0;
  return fill;
}

TimerParts RadialTimer(Node& parent, std::string name) {
  Node& root = Picture(parent, std::move(name), "ui/ring_track").GetNode();
  Image& ring = Picture(root, "Ring", "ui/ring_fill");
  ring.fill = Image::Fill::Anticlockwise;
  return {root, ring, Label(root, "Number", {}, Theme::kScore.Sized(150).Outlined(), 220)};
}

Node& RedDot(Node& parent, std::string name) {
  return Pulse(At(Picture(parent, std::move(name), "ui/red_dot"), Anchor::TopRight, {-18, -16}).GetNode(), 0.14f);
}

Node& Spinner(Node& parent, std::string name) {
  return Spin(Picture(parent, std::move(name), "ui/spinner").GetNode(), 270);
}

}  // namespace Kestrel::Ui

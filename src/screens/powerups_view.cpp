/*
 * Builds the power-ups' part of a game screen: the button bar with its hints, the popups, the
 * flying icons and the controller that runs the effects. BuildPowerups puts all this under one
 * root and connects the controllers by handing them nodes, handles and templates. A template is a
 * function that builds one node under a given parent, so buttons and indicators appear only when a
 * controller calls for them. The no-video popup is made before the button template, which keeps a
 * handle to it for every button. Showing or hiding the bar also moves the shape bank, through
 * BankAboveBar.
 */
#include "screens/powerups_view.h"

#include "gameplay/classic/shape_bank.h"
#include "gameplay/powerups/core/powerups_animations.h"
#include "gameplay/powerups/core/powerups_buttons.h"
#include "gameplay/powerups/core/powerups_flow.h"
#include "gameplay/powerups/hints/hint_views.h"
#include "gameplay/presentation/goal_movers.h"
#include "screens/bank_tornado_view.h"
#include "screens/board_view.h"
#include "screens/powerup_effects.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/widgets.h"

namespace Kestrel {
namespace {

using namespace PowerupsHints;
using Corvane::Ui::VisualObject;

// Neighbouring buttons stand 140 + 64 = 204 apart, centre to centre. Five take 5 * 140 + 4 * 64 =
// 956 of the bar's width of 1000; a sixth would not fit.
constexpr float kButtonSize = 140, kButtonGap = 64, kIconSize = 104;
// Below the raised bank. A press on the bar, badges included, is never taken by a shape's touch area.
constexpr Vec2 kBarCenter{540, 84};
// 84 + 140 / 2 + 30 = 184, with the last 30 as room for the badges above the buttons' edge.
constexpr float kBarTop = kBarCenter.y + kButtonSize / 2 + 30;

// On the bar: while it shows, the bank stands above it.
class BankAboveBar : public Component {
 public:
  Handle<ShapeBankCtrl> bank;

 private:
  // The floor is measured from the bank's centre, not from the screen's bottom: with a centre at
  // 300, say, it would be 184 - 300 = -116. Hiding the bar puts the bank back and removes the
  // floor.
  void OnEnable() override { Stand(kBankAboveBarCenter, kBarTop - kBankAboveBarCenter.y); }
  void OnDisable() override { Stand(kBankCenter, std::nullopt); }
  void Stand(Vec2 center, std::optional<float> touchFloor) {
    // The handle is empty until BuildPowerups sets it, and may be empty again if the bank goes
    // before the bar does.
    if (!bank) return;
    bank->GetNode().position = center;
    bank->touchFloor = touchFloor;
  }
};

Node& BuildNoVideoPopup(Node& screen) {
  const Ui::DialogParts dialog = Ui::Dialog(screen, "NoVideo", Term("Powerups/NoVideo/Title"));
  Ui::Paragraph(dialog.content, "Body", Term("Powerups/NoVideo/Text"));
  // The lambda takes the root node by reference and not the dialog parts, which are a local that
  // ends with this function. Closing only hides the popup, so it can be shown again.
  Ui::OnBackKey(Ui::PrimaryButton(dialog.content, "NoVideoOk", Term("Powerups/NoVideo/Ok")))
      .OnClick(dialog.root, [&root = dialog.root] { root.SetActive(false); });
  dialog.root.SetActive(false);
  return dialog.root;
}

// One cycle of a hint: the button swells twice over a golden glow while its icon wiggles, and ends at rest.
Clip HintCycle() {
  // The tracks find their nodes by name, so "HintGlow", "Looks" and "Icon" must match the names in
  // ButtonTemplate. The icon rests at 0.66, the button at 0.9 and the glow at 1.3, which is the
  // length of the cycle. The glow ends transparent but still active; "Idle" switches it off.
  return Clip("Hint")
      .Active("HintGlow", 1)
      .Alpha("HintGlow", {{0, 0}, {0.2f, 1, Ease::OutQuad}, {0.9f, 0.7f}, {1.3f, 0, Ease::InQuad}})
      .Scale("HintGlow", {{0, 0.8f}, {0.5f, 1.1f, Ease::OutQuad}, {1.3f, 0.9f}})
      .Scale("Looks", {{0, 1},
                       {0.18f, 1.14f, Ease::OutBack},
                       {0.42f, 0.97f, Ease::InOutQuad},
                       {0.62f, 1.08f, Ease::OutQuad},
                       {0.9f, 1, Ease::InOutQuad}})
      .Rotation("Icon", {{0, 0},
                         {0.14f, -12, Ease::OutQuad},
                         {0.32f, 10, Ease::InOutQuad},
                         {0.5f, -6, Ease::InOutQuad},
                         {0.66f, 0, Ease::OutQuad}});
}

// The button's hint: "Hint" plays one cycle, "Idle" is the resting look. The button reports a press that used stock
// to its hint view.
void AddHint(Node& node, PowerupsButtonCtrl& button) {
  node.Add<VisualObject>().AddGroup({{"Idle", Clip().Active("HintGlow", 0)}, {"Hint", HintCycle()}});
  auto& player = node.Add<VozazozodeSequencesWrapper>();
  player.sequences.emplace_back().OneShot(std::string(PowerupHintAnimation::HINT_ANIM_KEY));
  player.sequences.emplace_back().CrossFade(std::string(PowerupHintAnimation::IDLE_ANIM_KEY), 0);
  auto& animation = node.Add<PowerupHintAnimation>();
  animation.vozazozode = player;
  auto& view = node.Add<PowerupHintView>();
  view.animation = animation;
  auto& adapter = node.Add<PowerupHintViewIdAdapter>();
  // The field is named for the functionality, but what it gets here is the button's controller.
  adapter.powerupFunctionalityCtrl = button;
  adapter.view = view;
}

// One button: the tile and its icon, which sink when pressed, and over them the padlock with its level, the count or
// the video badge; behind them the glow of a hint.
Template ButtonTemplate(Handle<Node> noVideo) {
  // The template outlives the call that makes it, so it holds a handle by value. All the buttons
  // share this one popup.
  return [noVideo](Node& parent) -> Node& {
    Node& node = parent.AddChild("PowerupButton").Place({}, Vec2(kButtonSize));
    auto& button = node.Add<PowerupsButtonCtrl>();
    // Made before "Looks", so it is drawn behind it. At 140 * 2.5 = 350 across it shows all round
    // the tile.
    Ui::Icon(node, "HintGlow", "fx/glow", kButtonSize * 2.5f, Theme::kAccent).GetNode().SetActive(false);
    // The hint scales this node alone. The count and video badges hang on the button's node
    // instead, and so keep their size and place.
    Node& looks = node.AddChild("Looks").Stretch();
    Ui::Sized(Ui::Picture(looks, "Tile", "powerups/button"), Vec2(kButtonSize)).GetNode().Stretch();
    // The press belongs to the outer node, so the touch area holds still while the looks swell.
    button.button = Ui::MakeButton(node);
    Image& icon = Ui::At(Ui::Icon(looks, "Icon", "powerups/shuffle", kIconSize), Anchor::Center, {0, 8});
    button.iconImage = icon;
    button.iconAnimationCtrl = icon.GetNode().Add<SimpleIconAnimationCtrl>();
    button.iconAnimationCtrl->offset = {0, 24};
    button.iconAnimationCtrl->inDuration = button.iconAnimationCtrl->outDuration = 0.12f;

    Node& locked = looks.AddChild("Locked").Stretch();
    button.lockedParent = locked;
    Ui::At(Ui::Icon(locked, "Padlock", "powerups/padlock", 76), Anchor::Center, {0, 20});
    button.unlockLevelText =
        Ui::At(Ui::Label(locked, "UnlockLevel", "", Theme::kNumber.Sized(40).Colored(kWhite).Outlined(), 120),
               Anchor::Bottom, {0, 30});

    // The count and the video badge share the top right corner and would overlap if both showed.
    // Neither is hidden here: which one shows is left to the button's controller, which holds both
    // nodes.
    Node& owned = Ui::At(node.AddChild("Count").Place({}, {64, 60}), Anchor::TopRight, {-4, -4});
    owned.Add<Image>("powerups/badge_count");
    button.ownedAmountParent = owned;
    button.ownedAmountText = Ui::Label(owned, "Amount", "", Theme::kNumber.Sized(40).Colored(kWhite), 90);

    Node& video = Ui::At(node.AddChild("Video").Place({}, {84, 60}), Anchor::TopRight, {6, -4});
    video.Add<Image>("powerups/badge_video");
    button.adsParent = video;
    button.noAdsAvailablePopup = noVideo;
    // Comes after the nodes that the hint's clips name have been made.
    AddHint(node, button);
    return node;
  };
}

// What flies: the icon over a glow, moved along an arc and shrunk on the way.
template <class Indicator>
Template IndicatorTemplate() {
  return [](Node& parent) -> Node& {
    Node& node = parent.AddChild("PowerupIndicator").Place({}, Vec2(kIconSize * 1.4f));
    auto& indicator = node.Add<Indicator>();
    indicator.moveDelay = 0;
    indicator.glow = Ui::Sized(Ui::Picture(node, "Glow", "fx/glow"), Vec2(kIconSize * 2.2f));
    indicator.image = Ui::Icon(node, "Icon", "powerups/shuffle", kIconSize * 1.4f);
    auto& mover = node.Add<LevelGoalArcMoveCtrl>();
    // The flight and the shrinking below share a time of 0.6 and an ease, so both end together;
    // change them as a pair. With speed switched off, a long flight takes as long as a short one.
    mover.arcMoveData = {
        .Duration = 0.6f, .Ease = Ease::InOutCubic, .UseSpeedInsteadOfDuration = false, .ArcWidth = 260};
    indicator.arcMoveCtrl = mover;
    indicator.scaleCtrl = node.Add<LevelGoalScaleCtrl>();
    indicator.scaleCtrl->scaleData = ScaleSequencerCommandData{.duration = 0.6f, .ease = Ease::InOutCubic};
    return node;
  };
}

void BuildUnlockPopup(Node& screen) {
  // The title is the power-up's own, set as the popup opens.
  const Ui::DialogParts dialog = Ui::Dialog(screen, "PowerupUnlocked", Term("Powerups/Unlocked"), Ui::Hue::Gold);
  // The controller sits outside the dialog, so hiding the dialog does not disable it.
  auto& popup = screen.Add<PowerupsUnlockedUiAnimationCtrl>();
  popup.rootContainer = dialog.root;
  popup.titles = {dialog.title};
  Node& icon = dialog.content.AddChild("Icon").Place({}, Vec2(240));
  // The halo goes in first, so that the indicator built later into the same node lies over it.
  Ui::Halo(icon, "Halo", 380);
  popup.indicatorContainer = icon;
  popup.indicatorTemplate = IndicatorTemplate<PowerupUnlockedIndicatorCtrl>();
  popup.instructions = Ui::Paragraph(dialog.content, "Instructions", "");
  popup.tapToContinueButton =
      Ui::OnBackKey(Ui::PrimaryButton(dialog.content, "PowerupContinue", Term("Powerups/Continue")));
}

}  // namespace

void BuildPowerups(Node& screen, const BoardView& board) {
  Node& root = screen.AddChild("Powerups").Stretch();
  Palefern::SetCanvasLayer(root, Palefern::CanvasLayer::PowerupsUi);
  // A power-up without an entry here completes at once, as a failed one.
  root.Add<PowerupsCtrl>().powerupFunctionalityCtrls = {
      BuildShuffleEffect(root, board),
      BuildMagnetEffect(root, board),
      BuildBankTornado(root),
  };

  Node& noVideo = BuildNoVideoPopup(root);

  // Hidden before BankAboveBar is added, so its OnEnable waits until the bar is first shown, when
  // the bank is already set. Until then the bank keeps its usual place.
  Node& bar = root.AddChild("PowerupBar").Place(Anchor::BottomLeft, kBarCenter, {1000, kButtonSize}).SetActive(false);
  bar.Add<BankAboveBar>().bank = board.bank;
  // On the root and not on the bar, so that it stays enabled while the bar is hidden.
  auto& buttons = root.Add<PowerupsButtonContainerCtrl>();
  buttons.buttonContainerParent = bar;
  buttons.powerupsButtonParent = Ui::Strip(bar, "Buttons", kButtonGap);
  buttons.powerupButtonTemplate = ButtonTemplate(noVideo);

  auto& hintViews = root.Add<PowerupHintGroupViewController>();
  auto& adapters = root.Add<PowerupHintAdaptersContainer>();
  // The adapters and the bootstrap below must be given the same group controller; with two, the
  // buttons' hint views would be parted from the bootstrap.
  adapters.hintsController = hintViews;
  adapters.powerupButtonsContainer = buttons;
  root.Add<PowerupHintsBootstrapInjectable>().viewsGroupController = hintViews;

  auto& added = root.Add<PowerupsAddedUiAnimationCtrl>();
  added.powerupsUiPopupContainer = root.AddChild("AddedPowerups").Place({0, 120}, {1080, 200});
  // The same look as in the unlock popup, with a different controller type.
  added.powerupIndicatorTemplate = IndicatorTemplate<PowerupIndicatorCtrl>();

  // Given the root and not the screen, so that the popup belongs to the power-ups' canvas layer
  // and goes when the root goes.
  BuildUnlockPopup(root);
}

}  // namespace Kestrel

#include "screens/chest_open_popup.h"

#include "app/shell/app_state.h"
#include "meta/journey/chests/chest_open_popup.h"
#include "meta/journey/chests/reward_tooltip.h"
#include "meta/puzzles/chests/puzzle_chest_opening.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"

namespace Kestrel {
namespace {

constexpr const char* kPopupsContext = "popups";
constexpr Vec2 kCardSize{240, 312}, kChestSize{560, 560};

Handle<Image> ChestPart(Node& chest, std::string name) {
  Image& image = chest.AddChild(std::move(name)).Stretch().Add<Image>();
  image.preserveAspect = true;
  return image;
}

ParticleSystem& LandingSparks(Node& card) {
  return card.AddChild("Sparks").Add<ParticleSystem>(
      ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                       .additive = true,
                       .bursts = {{.count = 14}},
                       .shape = {.kind = EmitterShape::Ring, .size = {200, 260}},
                       .lifetime = {0.3f, 0.6f},
                       .speed = {160, 420},
                       .outward = true,
                       .size = {18, 40},
                       .drag = 3,
                       .sizeOverLife = Curve::Linear(1, 0)});
}

// A pale card with its flight; the sparks of its landing and a white cover that fades as it lands, which is returned.
template <class Flight>
Node& Card(Node& parent, std::string name) {
  Node& card = parent.AddChild(std::move(name));
  card.size = kCardSize;
  card.Add<Image>("chests/card");
  auto& flight = card.Add<Flight>();
  flight.canvasGroup = card.Add<Group>();
  return card;
}

Node& WhiteCover(Node& card) {
  auto& flight = *card.Find<BaseRewardAnimationCtrl>(Search::IncludeInactive);
  Node& cover = card.AddChild("WhiteCover").Stretch();
  flight.cardWhiteCover = cover.Add<Group>();
  cover.Add<Image>("chests/card", kWhite);
  flight.landedParticle = LandingSparks(card);
  return cover;
}

// A power-up's card: its icon and count, the icon's shape also on the cover.
Node& BuildItemCard(Node& parent) {
  Node& card = Card<ItemRewardAnimationCtrl>(parent, "RewardCard");
  auto& display = card.Add<ItemRewardDisplayCtrl>();
  Node& icon = card.AddChild("Icon").Place({0, 40}, {170, 170});
  display.itemIcon = icon.Add<Image>();
  display.itemIcon->preserveAspect = true;

  Node& shape = WhiteCover(card).AddChild("Shape").Place({0, 40}, {170, 170});
  display.whiteCardShape = shape.Add<Image>(kWhite);
  display.whiteCardShape->preserveAspect = true;
  // Over the cover, so that the count comes with the card rather than with its landing.
  display.countText = Ui::Label(card, "Count", "", Theme::kNumber, 180);
  display.countText->GetNode().position = {0, -100};
  return card;
}

// A puzzle piece's card: the piece's picture, once it has been cut.
Node& BuildPieceCard(Node& parent) {
  Node& card = Card<BaseRewardAnimationCtrl>(parent, "PieceCard");
  auto& display = card.Add<GachaPuzzlePieceRewardDisplayCtrl>();
  Node& picture = card.AddChild("Piece").Place({0, 20}, {200, 200});
  display.pieceImage = picture.Add<Image>();
  display.pieceImage->preserveAspect = true;
  picture.SetActive(false);
  WhiteCover(card);
  return card;
}

bool Asked() { return AppState::GetState(kPopupsContext) == ChestOpenPopupController::PopupName; }

}  // namespace

void BuildChestOpenPopup(Node& screen) {
  // Over the end of a game too.
  Node& canvas = Palefern::AddCanvas(screen, "ChestOpen", Palefern::CanvasLayer::Popups);
  Node& popup = canvas.AddChild("ChestOpenPopup").Stretch();
  popup.Add<Image>(Theme::kDim).raycastTarget = true;
  auto& controller = popup.Add<ChestOpenPopupController>();

  Node& stage = popup.AddChild("ChestContainer").Place({0, 120}, {1080, 1200});
  controller.chestContainer = stage.Add<ChestContainer>();
  Node& ribbon = Ui::At(Ui::Ribbon(stage, "Title", "", Ui::Hue::Violet), Anchor::Center, {0, 560});
  Text& title = Ui::Caption(ribbon);
  Ui::Halo(stage, "Halo", 980).position = {0, 60};

  Node& ray = stage.AddChild("GodRay").Place({0, 180}, {900, 900});
  ray.pivot = {0.5f, 0.2f};
  ray.Add<Image>("chests/god_ray", Theme::kAccent.WithAlpha(0.8f));
  ray.SetActive(false);

  // The chest's pieces share one frame, drawn back to front.
  Node& chest = stage.AddChild("Chest").Place({0, 60}, kChestSize);
  auto& display = chest.Add<ChestDisplayCtrl>();
  display.chestBaseBack = ChestPart(chest, "Back");
  display.chestOpenLid = ChestPart(chest, "OpenLid");
  display.chestBase = ChestPart(chest, "Base");
  display.chestClosedLid = ChestPart(chest, "ClosedLid");
  display.chestGodRay = ray;
  display.title = title;
  controller.chestDisplay = display;
  auto& idle = chest.Add<ChestIdleAnimationCtrl>();
  idle.animator = chest;
  idle.minIdleTime = 2.5f;
  idle.maxIdleTime = 5;
  controller.chestIdleAnimation = idle;
  auto& open = chest.Add<ChestOpenAnimationCtrl>();
  open.animator = chest;
  open.display = display;
  controller.gachaChestOpenAnimatorCtrl = open;
  auto& unlock = chest.Add<ChestUnlockAnimationCtrl>();
  unlock.chestParent = chest;
  controller.gachaChestUnlockAnimatorCtrl = unlock;

  ribbon.SetAsLastSibling();

  Node& rewards = stage.AddChild("Rewards").Place({0, -430}, {1000, kCardSize.y});
  controller.rewardResultsContainer = rewards;
  auto& flyOut = rewards.Add<RewardCardsAnimationCtrl>();
  flyOut.rewardsRoot = rewards;
  flyOut.origin = chest;
  controller.gachaRewardAnimationCtrl = flyOut;
  controller.rewardItemTemplate = BuildItemCard;
  controller.gachaPuzzlePieceRewardTemplate = BuildPieceCard;

  Button& openButton = Ui::PrimaryButton(popup, "OpenChest", Term("Chests/Open"));
  Ui::At(openButton, Anchor::Bottom, {0, 300});
  Ui::Pulse(openButton.GetNode());
  controller.openChestButton = Ui::OnBackKey(openButton);

  popup.SetActive(false);
  // Shown for its turn of the pop-up sequence, and gone as the sequence moves on.
  AppState::Subscribe(kPopupsContext, popup, [&popup, &controller] {
    if (popup.IsActiveSelf() == Asked()) return;
    popup.SetActive(Asked());
    if (Asked()) controller.Show();
  });
}

Node& BuildRewardTooltip(Node& parent) {
  Node& bubble = parent.AddChild("RewardTooltip");
  bubble.size = {520, 300};
  bubble.pivot = {0.5f, 0};
  bubble.Add<Image>("chests/tooltip");
  auto& view = bubble.Add<RewardTooltipView>();
  Text& heading = Ui::Label(bubble, "Heading", Term("Chests/Contents"), Theme::kSmall, 460);
  heading.GetNode().position = {0, 90};
  view.rewardsContainer = Ui::Strip(bubble, "Rewards", 16);
  view.rewardsContainer->position = {0, -10};
  return bubble;
}

Node& BuildRewardEntry(Node& parent, std::string_view icon) {
  Node& entry = Ui::Stack(parent, "RewardEntry", 0);
  Ui::Icon(entry, "Icon", icon, 96);
  entry.Add<RewardView>().amountText = Ui::Label(entry, "Amount", "", Theme::kNumber, 140);
  return entry;
}

}  // namespace Kestrel

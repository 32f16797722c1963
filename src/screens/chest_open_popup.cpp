#include "screens/chest_open_popup.h"

#include "app/services/ads.h"
#include "meta/journey/chests/reward_tooltip.h"
#include "meta/puzzles/chests/chest_open_popup.h"
#include "meta/puzzles/chests/puzzle_chest_opening.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/app_state.h"

namespace Kestrel {
namespace {

constexpr const char* kPopupsContext = "popups";
constexpr Vec2 kCardSize{240, 312}, kChestSize{440, 440};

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

// The cover is the card's own shape in white, or with a margin a plain white card over one that is larger than its
// sprite.
Node& WhiteCover(Node& card, std::optional<Vec2> margin = {}) {
  auto& flight = *card.Find<BaseRewardAnimationCtrl>(Search::IncludeInactive);
  Node& cover = card.AddChild("WhiteCover").Stretch(margin.value_or(Vec2()));
  flight.cardWhiteCover = cover.Add<Group>();
  if (margin)
    cover.Add<Image>("ui/rounded", kWhite);
  else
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

// A puzzle piece's card in its puzzle's rarity colours: the piece's picture over the puzzle's silhouette, and a spinner
// until the picture has been cut. It flies as a white card that shows the piece too, and turns to its colours as it
// lands.
Node& BuildPieceCard(Node& parent) {
  Node& card = Card<GachaPuzzlePieceRewardAnimationCtrl>(parent, "PieceCard");
  auto& display = card.Add<GachaPuzzlePieceRewardDisplayCtrl>();
  const auto image = [&card](std::string name, std::string_view sprite, Vec2 place, Vec2 size) -> Image& {
    Node& node = card.AddChild(std::move(name)).Place(place, size);
    // None for the silhouette and the piece, which the card's configuration fills in.
    Image& image = sprite.empty() ? node.Add<Image>() : node.Add<Image>(sprite);
    image.preserveAspect = true;
    return image;
  };
  constexpr Vec2 kBackdropMargin{-14, -14};
  display.rarityBaseColorImages = {card.AddChild("Backdrop").Stretch(kBackdropMargin).Add<Image>("chests/card")};
  Image& glow = image("Glow", "fx/glow", {0, 26}, {260, 260});
  glow.additive = true;
  display.rarityHighlightColorImages = {glow};
  display.rarityShadowColorImages = {image("Band", "chests/card", {0, -118}, {212, 44})};
  display.rarityShadowColorImages.front()->preserveAspect = false;
  Image& silhouette = image("Silhouette", {}, {0, 26}, {196, 196});
  silhouette.color = Color::Hex(0x1B1446).WithAlpha(0.35f);
  display.puzzlePreviewImages = {silhouette};
  display.pieceImages = {image("Piece", {}, {0, 26}, {176, 176})};
  display.debug_pieceIdDisplay = Ui::Label(card, "PieceId", "", Theme::kSmall.Sized(28), 220);
  display.debug_pieceIdDisplay->GetNode().position = {0, 128};
  display.debug_pieceIdDisplay->GetNode().SetActive(false);
  Node& cover = WhiteCover(card, kBackdropMargin);
  Image& coverPiece = cover.AddChild("Piece").Place({0, 26}, {176, 176}).Add<Image>();
  coverPiece.preserveAspect = true;
  display.pieceImages.push_back(coverPiece);
  // Over the cover, which would hide it in flight.
  display.loadingSpinner = Ui::At(Ui::Spinner(card), Anchor::Center, {0, 26});
  display.loadingSpinner->size = {90, 90};
  display.loadingSpinner->Get<Image>()->color = Theme::kPanelEdge;
  silhouette.GetNode().SetActive(false);
  for (const auto& piece : display.pieceImages) piece->GetNode().SetActive(false);
  display.loadingSpinner->SetActive(false);
  return card;
}

// The "+N" that rises from the counter after a video.
Node& BuildPiecesAddedText(Node& parent) {
  Node& node = parent.AddChild("PiecesAdded");
  node.size = {240, 120};
  auto& rise = node.Add<GachaPieceInformationTextAnimationCtrl>();
  Node& root = node.AddChild("Root").Stretch();
  rise.animationRoot = root;
  rise.amountIndicatorText = Ui::Label(root, "Amount", "", Theme::kNumber.Sized(84).Outlined(), 240);
  return node;
}

// Extra pieces for a video, and the counter of what the chest gives.
PuzzleRewardedVideoButton& BuildVideoOffer(Node& stage, Node& popup, ChestOpenPopupController& controller) {
  auto& offer = stage.Add<PuzzleRewardedVideoButton>();
  Node& counter = Ui::At(stage.AddChild("PieceCount"), Anchor::Center, {330, 110});
  counter.size = {200, 110};
  counter.Add<Image>("chests/tooltip");
  offer.rewardedPieceAmountText = Ui::Label(counter, "Amount", "", Theme::kNumber.Sized(64), 180);
  offer.rewardedVideoInfoContainer = counter;
  counter.SetActive(false);

  Button& watch = Ui::SecondaryButton(popup, "WatchVideo", "", Ui::Hue::Violet, "icons/video");
  Ui::At(watch, Anchor::Bottom, {0, 520});
  offer.rewardedVideoButton = watch;
  offer.rewardedVideoButtonText = Ui::Caption(watch);
  offer.rewardedVideoButtonContainer = watch.GetNode();
  watch.GetNode().SetActive(false);

  auto& info = counter.Add<GachaPieceInformationAnimationCtrl>();
  info.piecesAddedTextTemplate = BuildPiecesAddedText;
  info.piecesAddedTextContainer = stage;
  info.piecesAddedTextSpawnPosition = counter;
  offer.gachaPieceInformationAnimationCtrl = info;

  auto& video = popup.Add<RewardAdCtrl>();
  video.placementId = AdPlacementIds::extra_puzzle_piece_rewarded;
  video.onAdCompleted.Subscribe(controller,
                                [&controller](bool rewarded) { controller.OnRewardedVideoWatched(rewarded); });
  watch.OnClick(video, [&watch, &video] {
    watch.interactable = false;
    video.ShowAd();
  });
  return offer;
}

bool Asked() { return AppState::GetState(kPopupsContext) == ChestOpenPopupController::PopupName; }

}  // namespace

void BuildChestOpenPopup(Node& screen) {
  // Over the end of a game too.
  Node& canvas = Palefern::AddCanvas(screen, "ChestOpen", Palefern::CanvasLayer::Popups);
  Node& popup = canvas.AddChild("ChestOpenPopup").Stretch();
  popup.Add<Image>(Theme::kDim).raycastTarget = true;
  auto& controller = popup.Add<ChestOpenPopupController>();
  // The cards' page goes up while the chest waits, rather than in the frame that the first card flies out.
  popup.AddChild("CardsAhead").Stretch().Add<Preload>("chests/card");

  Node& stage = popup.AddChild("ChestContainer").Place({0, 120}, {1080, 1200});
  controller.chestContainer = stage.Add<ChestContainer>();
  Node& ribbon = Ui::At(Ui::Ribbon(stage, "Title", "", Ui::Hue::Violet), Anchor::Center, {0, 560});
  Text& title = Ui::Caption(ribbon);
  Ui::Halo(stage, "Halo", 860).position = {0, 200};

  Node& ray = Ui::GodRay(stage, "GodRay", Theme::kAccent.WithAlpha(0.8f)).Place({0, 300}, {800, 800});
  ray.pivot = {0.5f, 0.2f};
  ray.SetActive(false);

  // The chest's pieces share one frame, drawn back to front.
  Node& chest = stage.AddChild("Chest").Place({0, 200}, kChestSize);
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

  // Two rows of three cards fit, the outer ones tilted and raised; more cards squeeze together rather than leave it.
  Node& rewards = stage.AddChild("Rewards").Place({0, -310}, {1000, 600});
  controller.rewardResultsContainer = rewards;
  auto& flyOut = rewards.Add<GachaPuzzleRewardAnimationCtrl>();
  flyOut.rewardResultsContainer = rewards;
  flyOut.cardSpawnLocation = chest;
  flyOut.cardScale = 0.8f;
  flyOut.animationConfig.maxRotation = 6;
  controller.gachaRewardAnimationCtrl = flyOut;
  controller.rewardItemTemplate = BuildItemCard;
  controller.gachaPuzzlePieceRewardTemplate = BuildPieceCard;
  auto& unlockSounds = chest.Add<GachaChestUnlockAnimationAudioCtrl>();
  unlock.KeyTurned.Subscribe(unlockSounds, [&unlockSounds] { unlockSounds.PlayPlink(); });
  unlock.LockSprung.Subscribe(unlockSounds, [&unlockSounds] { unlockSounds.PlayClank(); });

  Button& openButton = Ui::PrimaryButton(popup, "OpenChest", Term("Chests/Open"));
  Ui::At(openButton, Anchor::Bottom, {0, 300});
  Ui::Pulse(openButton.GetNode());
  controller.openChestButton = Ui::OnBackKey(openButton);
  controller.puzzleRewardedVideoButton = BuildVideoOffer(stage, popup, controller);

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
  // The tail is drawn apart from the body, so that it can point at a chest near the screen's edge while the body stays
  // inside the margins.
  Node& body = Ui::At(bubble.AddChild("Body"), Anchor::Top, {});
  body.pivot = Anchor::Top;
  body.size = {520, 254};
  body.Add<Image>("chests/tooltip_body");
  Node& tail = Ui::At(bubble.AddChild("Tail"), Anchor::Bottom, {0, 27});
  tail.size = {87, 56};
  tail.Add<Image>("chests/tooltip_tail");
  auto& view = bubble.Add<RewardTooltipView>();
  view.tail = tail;
  view.margin = Theme::kMargin;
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

#include "screens/puzzle_collection.h"

#include "engine/anim/tween.h"
#include "engine/ui/group.h"
#include "engine/ui/layout.h"
#include "engine/ui/particles.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/terms.h"
#include "gameplay/presentation/goal_movers.h"
#include "gameplay/presentation/ui_manager.h"
#include "meta/lobby/menu/snapping_scroll.h"
#include "meta/puzzles/indicators/piece_indicators.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/puzzle_events.h"
#include "meta/puzzles/ui/collection_screen.h"
#include "meta/puzzles/ui/ftue_guidance.h"
#include "screens/effects.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/palefern/tweenable_ctrls.h"
#include "shared/palefern/view_ctrls.h"
#include "shared/shell/app_state.h"
#include "shared/shell/sequencer.h"
#include "shared/shell/sequencer_commands.h"
#include "shared/shell/widgets.h"

namespace Kestrel {
namespace {

constexpr Vec2 kCard{300, 400}, kGrandPrizeCard{600, 700};
constexpr float kCardPicture = 260, kGrandPrizePicture = 500;
constexpr float kRowTop = 210, kRowHeight = 740, kGridTop = kRowTop + kRowHeight + 10;
constexpr float kTile = 160;  // The grid's tile, "puzzles/socket".

void Open() { ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "show"); }
void Close() {
  if (AppState::GetState(kPuzzleCollectionContext) == "show")
    ChangeAppStateCmd::Execute(kPuzzleCollectionContext, "hide");
}

// The finished picture with a swell when the puzzle is finished, and a pop from small when a card opens.
void AddSequences(PuzzleCollectionInstanceCtrl& card, Node& picture) {
  auto& complete = picture.AddChild("CompleteSequence").Add<SequencerCtrl>();
  complete.onSequenceStart.Subscribe(card, &PuzzleCollectionInstanceCtrl::ShowCompletedPuzzle);
  complete.Then<PulseScaleSequencerCommand>(picture, {.duration = 0.35f, .pulseCount = 2, .scaleTo = 1.12f});
  card.puzzleCompleteSequence = complete;
  auto& unlocked = picture.AddChild("UnlockedSequence").Add<SequencerCtrl>();
  unlocked.Then<ScaleSequencerCommand>(card.GetNode(),
                                       {.duration = 0.4f, .ease = Ease::OutBack, .scaleFromValues = {0.7f, 0.7f}});
  card.puzzleUnlockedSequence = unlocked;
}

// The picture's area: a tile for each cell, the outline faintly over it, the pieces placed so far, or the finished
// picture; a spinner while the art loads, a lock while the puzzle waits for its unlock value.
Node& BuildPicture(Node& card, PuzzleCollectionInstanceCtrl& ctrl, float side, Vec2 position) {
  Node& picture = card.AddChild("Picture").Place(Anchor::Top, position, Vec2(side));
  picture.pivot = Anchor::Top;
  ctrl.pictureSide = static_cast<int>(side);
  Image& well = picture.AddChild("Well").Stretch(Vec2(-10)).Add<Image>("ui/well");
  ctrl.rarityShadowColorImages = {well};
  Image& backing = picture.AddChild("Grid").Stretch().Add<Image>("puzzles/socket", Color{1, 1, 1, 0.2f});
  backing.type = Image::Type::Tiled;
  backing.spriteScale = side / kTile;  // One tile across; the card divides it by the rows.
  ctrl.gridBackingImage = backing;

  Node& visuals = picture.AddChild("Visuals").Stretch();
  ctrl.puzzleVisualContainer = visuals;
  Node& progress = visuals.AddChild("Progress").Stretch();
  ctrl.puzzleProgressContainer = progress;
  Image& outline = progress.AddChild("Outline").Stretch().Add<Image>(Color{1, 1, 1, 0.14f});
  outline.preserveAspect = true;
  outline.SetEnabled(false);  // Each of the pictures until the card has it.
  ctrl.puzzleMaskImages = {outline};
  Image& placed = progress.AddChild("Placed").Stretch().Add<Image>(Color{1, 1, 1, 1});
  placed.preserveAspect = true;
  placed.SetEnabled(false);
  ctrl.puzzleProgressPreview = placed;
  Node& complete = visuals.AddChild("Complete").Stretch().SetActive(false);
  ctrl.puzzleCompleteContainer = complete;
  // Framed as the puzzle screen frames it, which also rounds off the picture's square corners over the well.
  complete.AddChild("Frame").Stretch(Vec2(-side * 0.025f)).Add<Image>("ui/rounded", Theme::kPictureFrame);
  Image& finished = complete.AddChild("Finished").Stretch().Add<Image>();
  finished.preserveAspect = true;
  finished.SetEnabled(false);
  ctrl.puzzleCompletePreview = finished;
  ctrl.loadingContainer = Ui::Spinner(picture);

  Node& locked = picture.AddChild("Locked").Stretch().SetActive(false);
  locked.Add<Image>("ui/rounded", Color{0.05f, 0.04f, 0.2f, 0.55f});
  Ui::At(Ui::Icon(locked, "Lock", "puzzles/lock", side * 0.4f), Anchor::Center, {0, side * 0.08f});
  ctrl.unlockProgressText =
      Ui::At(Ui::Label(locked, "UnlockValue", "", Theme::kNumber.Sized(side * 0.16f).Outlined(), side), Anchor::Center,
             {0, -side * 0.24f});
  // What the count under the lock counts, in the place where an open card shows its pieces.
  Ui::At(Ui::Paragraph(locked, "LockedText", Term("Puzzles/Locked"), Theme::kSmall, side), Anchor::Bottom,
         {0, -side * 0.2f});
  ctrl.lockedContainer = locked;
  AddSequences(ctrl, picture);
  return picture;
}

// The parts that every card has: its frame in the rarity's colour, the button, the rarity, the dot, the count.
template <class Card>
Card& BuildCardFrame(Node& parent, std::string name, Vec2 size, std::string_view frame) {
  Node& node = parent.AddChild(std::move(name)).Place({}, size);
  auto& card = node.Add<Card>();
  Image& base = node.AddChild("Frame").Stretch().Add<Image>(frame);
  card.rarityBaseColorImages = {base};
  Image& light = node.AddChild("Light").Place(Anchor::Top, {0, -14}, {size.x - 60, 18}).Add<Image>("ui/rounded");
  light.color = {1, 1, 1, 0.5f};
  card.rarityHighlightColorImages = {light};
  card.enterPuzzleButton = Ui::MakeButton(node);
  card.unlockedContainer = node.AddChild("Unlocked").Stretch();
  return card;
}

void AddBadges(Node& node, PuzzleCollectionInstanceCtrl& card) {
  card.rarityIcon = Ui::At(Ui::Icon(node, "Rarity", "icons/star", 72), Anchor::TopLeft, {34, -34});
  card.notification = Ui::RedDot(node).SetActive(false);
  Node& debug = node.AddChild("Debug").Stretch().SetActive(false);
  card.debugParent = debug;
  card.debugText = Ui::At(Ui::Label(debug, "Id", "", Theme::kSmall.Outlined(), node.size.x), Anchor::Top, {0, -40});
}

Node& BuildCard(Node& grid) {
  auto& card = BuildCardFrame<PuzzleCollectionInstanceCtrl>(grid, "Card", kCard, "puzzles/card");
  Node& node = card.GetNode();
  BuildPicture(node, card, kCardPicture, {0, -20});
  card.progressText = Ui::At(Ui::Label(*card.unlockedContainer, "Pieces", "", Theme::kNumber.Sized(54).Outlined(), 260),
                             Anchor::Bottom, {0, 58});
  AddBadges(node, card);
  return node;
}

// The current grand prize's card bounces and sparkles at each of its pieces that lands, so that its count is seen to
// grow.
class GrandPrizeLandingPop : public Component {
 public:
  GrandPrizeLandingPop(GrandPrizePuzzleCollectionInstanceCtrl& card, ParticleSystem& sparkles)
      : card_(card), sparkles_(sparkles) {}

 private:
  void OnEnable() override {
    IQPuzzleEvents::Get().GrandPrizePieceIndicatorLanded.Subscribe(*this, [this] { OnLanded(); });
  }
  void OnDisable() override { IQPuzzleEvents::Get().GrandPrizePieceIndicatorLanded.Unsubscribe(*this); }
  void OnLanded() {
    const PuzzlePtr current = GetCurrentGrandPrizeQry::Execute();
    if (!card_ || !card_->Puzzle() || !current || card_->Puzzle()->id != current->id) return;
    Node& node = card_->GetNode();
    node.scale = Vec2(1);
    Tweens::Punch(node, node.scale, Vec2(0.06f), 0.3f);
    if (sparkles_) sparkles_->Play();
  }

  Handle<GrandPrizePuzzleCollectionInstanceCtrl> card_;
  Handle<ParticleSystem> sparkles_;
};

// The grand prize's bar fills with the pieces that land on it.
Node& BuildGrandPrizeCard(Node& row) {
  auto& card = BuildCardFrame<GrandPrizePuzzleCollectionInstanceCtrl>(row, "GrandPrize", kGrandPrizeCard,
                                                                      "puzzles/card_grand_prize");
  Node& node = card.GetNode();
  Ui::At(Ui::Label(node, "Title", Term("Puzzles/GrandPrize"), Theme::kTitle.Sized(52).Outlined(), 520), Anchor::Top,
         {0, -56});
  BuildPicture(node, card, kGrandPrizePicture, {0, -104});

  Node& track = card.unlockedContainer->AddChild("Bar").Place(Anchor::Bottom, {0, 52}, {480, 52});
  track.Add<Image>("ui/rounded", Color::Hex(0x232059));
  Node& fill = track.AddChild("Fill").Place(Anchor::Left, {6, 0}, {0, 40});
  fill.pivot = Anchor::Left;
  fill.Add<Image>("ui/rounded", Theme::kAccent);
  auto& bar = node.Add<ProgressBarCtrl>();
  bar.progressBar = fill;
  bar.widthAtStart = 0;
  bar.widthAtEnd = 468;
  bar.duration = 0.25f;
  card.progressBar = bar;
  card.progressText =
      Ui::At(Ui::Label(track, "Pieces", "", Theme::kNumber.Sized(40).Outlined(), 460), Anchor::Center, {0, 0});
  ParticleSystem& sparkles = AddSparkles(
      track, "Landed",
      {.duration = 0.4f, .bursts = {{.count = 16}}, .lifetime = {0.3f, 0.7f}, .speed = {120, 360}, .size = {24, 50}});
  sparkles.GetNode().position = {};
  node.Add<GrandPrizeLandingPop>(card, sparkles);
  AddBadges(node, card);
  return node;
}

// The grand prizes, one in the middle of the view at a time.
void BuildGrandPrizeRow(Node& page, IQPuzzleCollectionScreenCtrl& collection) {
  Node& view = page.AddChild("GrandPrizes").Place(Anchor::Top, {0, -kRowTop}, {kScreenSize.x, kRowHeight});
  view.pivot = Anchor::Top;
  view.Add<RectClip>();
  auto& scroll = view.Add<ScrollView>();
  scroll.horizontal = true;
  scroll.vertical = false;
  Node& row = view.AddChild("Row").Place(Anchor::Left, {}, {0, kRowHeight});
  row.pivot = Anchor::Left;
  auto& layout = row.Add<Row>();
  layout.fit = Fit::Width;
  scroll.content = row;
  auto& tween = view.Add<Palefern::TweenableScrollViewCtrl>();
  tween.scrollView = scroll;
  auto& snapping = view.Add<SnappingScrollCtrl>();
  snapping.scrollRect = scroll;
  snapping.scrollTweener = tween;
  snapping.scrollDelay = 0.3f;

  collection.grandPrizeCollectionContainer = row;
  collection.grandPrizeCardTemplate = BuildGrandPrizeCard;
  collection.grandPrizeSnappingScrollCtrl = snapping;
  collection.grandPrizeLayoutGroup = layout;
  collection.grandPrizeLayoutView = view;
  collection.grandPrizeCardWidth = kGrandPrizeCard.x;
}

void BuildGrid(Node& page, IQPuzzleCollectionScreenCtrl& collection) {
  Node& view = page.AddChild("Puzzles").Stretch();
  view.SetOffsets({0, 0}, {0, -kGridTop});
  view.Add<RectClip>();
  auto& scroll = view.Add<ScrollView>();
  Node& grid = view.AddChild("Grid").Place(Anchor::Top, {0, -10}, {kScreenSize.x, 0});
  grid.pivot = Anchor::Top;
  auto& layout = grid.Add<GridLayout>(kCard, 3, Vec2(36, 36));
  layout.fit = Fit::Height;
  // At rest the first row, with its rarity and dot, stands clear below the shelf's shade.
  layout.padding.top = 44;
  layout.padding.bottom = 40;
  scroll.content = grid;
  collection.puzzleCollectionContainer = grid;
  collection.puzzleCardTemplate = BuildCard;
  // The cards scroll in under the lip of a shelf below the grand prizes, not under a bare cut.
  Node& shelf = page.AddChild("Shelf").Place(Anchor::Top, {0, -kGridTop + 8}, {kScreenSize.x - 2 * 48, 22});
  shelf.Add<Image>("ui/rounded", Theme::kPanelEdge);
  shelf.AddChild("Light")
      .Place(Anchor::Top, {0, -4}, {kScreenSize.x - 2 * 48 - 40, 6})
      .Add<Image>("ui/rounded", Theme::kQuietText);
  shelf.AddChild("Shade")
      .Place(Anchor::Bottom, {0, -16}, {kScreenSize.x - 2 * 48 - 20, 16})
      .Add<Image>("ui/rounded", Theme::kInk.WithAlpha(0.5f));
}

}  // namespace

Button& BuildPuzzleButton(Node& parent) {
  Button& button = Ui::IconButton(parent, "Puzzles", "puzzles/icon");
  Node& node = button.GetNode();
  node.Add<UIManagerHudTargetCtrl>(UIManagerHudTargetIds::IQPuzzleMainMenuButton, node);
  node.Add<IQPuzzleCollectionNotificationCtrl>().notificationObject = Ui::RedDot(node).SetActive(false);
  button.OnClick(button, Open);
  return button;
}

void BuildPuzzleCollection(Node& screen) {
  // The controller stays enabled while the page comes and goes: disabling it would end its cards.
  auto& collection = screen.AddChild("PuzzleCollection").Add<IQPuzzleCollectionScreenCtrl>();
  Node& page = Palefern::AddCanvas(screen, "PuzzleCollectionScreen", Palefern::CanvasLayer::IqCollection).Stretch();
  Ui::Background(page).Add<Palefern::Touchable>();
  Ui::At(Ui::Label(page, "Title", Term("Puzzles/Collection"), Theme::kHeadline.Sized(88), 640), Anchor::Top, {0, -104});
  BuildGrandPrizeRow(page, collection);
  BuildGrid(page, collection);
  Button& close =
      Ui::OnBackKey(Ui::At(Ui::IconButton(page, "CloseCollection", "icons/back"), Anchor::TopLeft, {104, -104}))
          .OnClick(page, Close);
  // For developers, in debug mode only.
  auto& debug = collection.GetNode().Add<PuzzleCollectionScreenDebugCtrl>();
  Button& unlockAll = Ui::TextButton(page, "UnlockAllPuzzles", Term("Puzzles/Debug/UnlockAllPuzzles"));
  debug.btnUnlockAllPuzzles = Ui::At(Ui::Sized(unlockAll, {240, 100}), Anchor::TopRight, {-150, -104});
  // The first-time steps of the collection: the guided puzzle's card, then the way out.
  collection.GetNode().Add<IQPuzzleOpenPuzzleFtueCtrl>().collectionCtrl = collection;
  collection.GetNode().Add<IQPuzzleExitCollectionFtueCtrl>().exitCollectionButton = close.GetNode();

  page.SetActive(false);
  AppState::Subscribe(kPuzzleCollectionContext, page, [&page, &collection] {
    const bool show = AppState::GetState(kPuzzleCollectionContext) == "show";
    if (show == page.IsActiveSelf()) return;
    page.SetActive(show);
    if (show)
      collection.OnShowComplete();
    else
      collection.OnHideComplete();
  });
}

namespace {

constexpr int kPuzzleIndicatorsOverGuide = 5;

Node& BuildFlyingPiece(Node& parent) {
  Node& node = parent.AddChild("Piece").Place({}, Vec2(96));
  Ui::Icon(node, "Picture", "puzzles/icon", 96);
  auto& mover = node.Add<LevelGoalArcMoveCtrl>();
  mover.arcMoveData = {
      .Delay = 0, .Duration = 0.6f, .Ease = Ease::InQuad, .UseSpeedInsteadOfDuration = false, .ArcWidth = 240};
  auto& indicator = node.Add<PendingPieceProgressIndicatorCtrl>();
  indicator.arcMoveCtrl = mover;
  indicator.endScale = {0.6f, 0.6f};
  indicator.onSpawned.Subscribe(node, [&node] {
    Tweens::Kill(node);
    Tweens::Scale(node, 1, 0.2f).From(0.3f).SetEase(Ease::OutBack);
  });
  return node;
}

IndicatorPoolCtrl& AddPool(Node& pools, Node& container, IndicatorType type) {
  auto& pool = pools.AddChild(std::string(EnumName(type))).Add<IndicatorPoolCtrl>();
  pool.indicatorTypes = type;
  pool.PoolContainer = container;
  pool.poolItemTemplate = BuildFlyingPiece;
  pool.minPooledObjects = 2;
  pool.maxPooledObjects = IQPuzzlePieceUnlockedIndicatorQueuerCtrl::MaxIndicatorCount;
  return pool;
}

}  // namespace

void BuildPuzzleIndicators(Node& root, Node& screen, Node& spawnPoint) {
  // Over the collection, where the grand prize's pieces fly, and over the first-time guide's dimming, which may point
  // the way out meanwhile.
  Node& container =
      Palefern::AddCanvas(screen, "PuzzleIndicators", Palefern::CanvasLayer::Ftue, kPuzzleIndicatorsOverGuide);
  Node& pools = container.AddChild("Pools");
  auto& spawner = container.AddChild("Spawner").Add<IQPuzzleIndicatorSpawnCtrl>();
  spawner.pendingPieceIndicatorSpawn = spawnPoint;
  spawner.indicatorPools = {AddPool(pools, container, IndicatorType::PuzzlePiece),
                            AddPool(pools, container, IndicatorType::GrandPrizePuzzlePiece)};
  root.Add<IQPuzzlePieceUnlockedIndicatorQueuerCtrl>();
}

}  // namespace Kestrel

#include "screens/puzzle_screen.h"

#include "engine/render/material.h"
#include "engine/ui/layout.h"
#include "engine/ui/particles.h"
#include "gameplay/presentation/material_effects.h"
#include "gameplay/presentation/pool.h"
#include "gameplay/scoring/grid_animations.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_reveal.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/screen/puzzle_bank.h"
#include "meta/puzzles/screen/puzzle_board.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "meta/puzzles/screen/puzzle_screen_flow.h"
#include "meta/puzzles/screen/puzzle_window.h"
#include "meta/puzzles/ui/cycling_ctrl.h"
#include "meta/puzzles/ui/ftue_guidance.h"
#include "screens/effects.h"
#include "screens/theme/widgets.h"
#include "shared/content/game_server_state.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/palefern/view_ctrls.h"
#include "shared/shell/app_state.h"
#include "shared/shell/sequencer.h"
#include "shared/shell/sequencer_commands.h"

namespace Kestrel {
namespace {

constexpr float kWindowSide = Theme::kContentWidth + 224;  // 984: the screen less its margins.
constexpr float kCell = 128;
// From the bottom of the screen: the reset button, the bank, and the window with its top under the title.
constexpr float kWindowY = 1208, kBankY = 472;
constexpr Vec2 kBank{kWindowSide, 440};
constexpr float kCyclingY = 130, kCyclingInset = 120;
// Inside the rim of a socket and clear of its round corners: where a piece and its silhouette sit.
constexpr float kSocketPadding = 22;
using Theme::kPictureFrame;
// The glow grows from the board to the picture: by a fifth for the smallest board of 6 × 6 cells, and a tenth more as
// it overshoots. At this size its rays still fade out within the screen's sides, beyond which only the sky is drawn.
constexpr float kGlowSide = 800;

// Stripes of the rarity's two colours, under the picture, sunk into the panel's colour: the window recedes behind the
// blocks as a board does, and the gaps between the cells' round corners stay dark.
std::shared_ptr<Material> PatternMaterial() {
  // Stripes of the screen's pixels, so that they keep their width whatever the sprite's place in its atlas.
  auto pattern = std::make_shared<Material>(R"(
    uniform vec4 _ForegroundColor;
    uniform vec4 _BackgroundColor;
    uniform vec4 _PanelColor;
    void main() {
      float stripe = step(0.5, fract((gl_FragCoord.x + gl_FragCoord.y) / 40.0));
      vec4 rarity = mix(_BackgroundColor, _ForegroundColor, 0.18 + 0.12 * stripe);
      color = mix(_PanelColor, rarity, 0.4) * texture(picture, uv).a * tint.a;
    })");
  pattern->Set(PuzzleGameWindowColorCtrl::ForegroundColor, Theme::kPanelEdge);
  pattern->Set(PuzzleGameWindowColorCtrl::BackgroundColor, Theme::kPanel);
  pattern->Set("_PanelColor", Theme::kPanel);
  return pattern;
}

// A picture that keeps the proportions of the sprite it is given.
ImageWithAspectRatioFilterCtrl& ProportionalImage(Node& node) {
  auto& image = node.Add<ImageWithAspectRatioFilterCtrl>();
  image._imgMask = node.Add<Image>();
  image._imgMask->type = Image::Type::Simple;
  image._aspectRatioKeeper = node.Add<AspectRatioFitter>();
  return image;
}

Node& BuildCell(Node& grid) {
  Node& node = grid.AddChild("Cell").Place({}, Vec2(kCell));
  auto& cell = node.Add<PuzzleGridCellCtrl>();
  cell._img = node.Add<Image>("ui/rounded", Color::Hex(0x232059));
  return node;
}

// A piece that lies on cells not its own stays faded, so that it reads as not yet in place; on its own cells, or back
// in the bank, it shows in full.
class PieceSpotLook : public Component {
 public:
  PieceSpotLook(PuzzlePieceDraggableCtrl& piece, Group& picture) : piece_(piece), picture_(picture) {}

 private:
  void Update() override {
    if (!piece_ || !picture_) return;
    const bool wrongSpot = piece_->PieceProgressDTO &&
                           piece_->PieceProgressDTO->puzzlePiecePlacementState == PuzzlePiecePlacementStates::OnBoard;
    picture_->alpha = wrongSpot ? kPieceOnWrongSpotAlpha : 1;
  }

  Handle<PuzzlePieceDraggableCtrl> piece_;
  Handle<Group> picture_;
};

// The piece's reactions to a drop: on wrong cells it shakes its head; on its own cells it swells and sparkles.
void AddPieceReactions(PuzzlePieceDraggableCtrl& piece, Node& picture) {
  Node& node = piece.GetNode();
  auto& wrong = node.AddChild("PlacedIncorrectly").Add<SequencerCtrl>();
  wrong.Then<ShakeAnchorSequencerCommand>(picture, {.duration = 0.4f, .strength = 16});
  piece.piecePlacedIncorrectlySequencer = wrong;
  ParticleSystem& sparkles = AddSparkles(
      node, "Sparkles",
      {.duration = 0.4f, .bursts = {{.count = 12}}, .lifetime = {0.3f, 0.6f}, .speed = {80, 260}, .size = {22, 46}});
  sparkles.GetNode().position = {};
  auto& right = node.AddChild("PlacedCorrectly").Add<SequencerCtrl>();
  right.onSequenceStart.Subscribe(sparkles, [&sparkles] { sparkles.Play(); });
  right.Then<PulseScaleSequencerCommand>(picture, {.duration = 0.3f, .pulseCount = 1, .scaleTo = 1.1f});
  piece.piecePlacedCorrectlySequencer = right;
}

// Invisible blocks over the picture of the piece's cells, which decide where it lands.
Node& BuildPiece(Node& pieces) {
  Node& node = pieces.AddChild("Piece").Place(Anchor::TopLeft, {}, Vec2(kCell));
  auto& piece = node.Add<PuzzlePieceDraggableCtrl>();
  piece._fadeGroup = node.Add<Group>();
  piece._lifted = node.Add<Lifted>();
  piece._lifted->SetEnabled(false);
  piece._imageWithAspectRatioFilterCtrl = ProportionalImage(node.AddChild("Picture").Stretch());
  piece._imageWithAspectRatioFilterCtrl->SetAspectRatioFilterEnabled(false);
  piece._blocksContainer = node.AddChild("Blocks").Stretch();
  // A grand prize's pieces catch a golden light: their own picture again, added over it.
  piece._goldSheen = node.AddChild("GoldSheen").Stretch().SetActive(false);
  Image& sheen = piece._goldSheen->Add<Image>(Color::Hex(0xFFF3C4, 0.22f));
  sheen.type = Image::Type::Simple;
  sheen.additive = true;
  piece._imageWithAspectRatioFilterCtrl->_additionalMasks = {sheen};
  Node& picture = piece._imageWithAspectRatioFilterCtrl->GetNode();
  node.Add<PieceSpotLook>(piece, picture.Add<Group>());
  AddPieceReactions(piece, picture);
  return node;
}

// A dark well in a rim of the rarity's colour, over its lip: the locked look until the piece is won; then its
// silhouette while it is out.
Node& BuildSocket(Node& bank) {
  constexpr float kRim = 6;
  Node& node = bank.AddChild("Socket").Place({}, Vec2(150));
  auto& item = node.Add<PuzzlePieceBankGridItemCtrl>();
  auto& colours = node.Add<PuzzlePieceGridItemColorizerCtrl>();
  // The panel's edge until a rarity gives its colours. The rim covers the lip's middle, and the well the rim's.
  Image& lip = node.AddChild("Lip").Stretch().Add<Image>("ui/rounded", Theme::kInk);
  lip.fillCenter = false;
  colours.rarityShadowColorImages = {lip};
  Node& rim = node.AddChild("Rim").Stretch();
  rim.SetOffsets({0, kRim}, {});
  Image& rimImage = rim.Add<Image>("ui/rounded", Theme::kPanelEdge);
  rimImage.fillCenter = false;
  colours.rarityBaseColorImages = {rimImage};
  rim.AddChild("Well").Stretch(Vec2(kRim)).Add<Image>("ui/well");
  item.lockedSocket = node.AddChild("Locked").Stretch();
  Ui::Icon(*item.lockedSocket, "Lock", "icons/lock", 64, Theme::kQuietText);
  item.unlockedSocket = node.AddChild("Silhouette").Stretch(Vec2(kSocketPadding)).SetActive(false);
  Image& silhouette = item.unlockedSocket->Add<Image>(Color{0, 0, 0, 0.35f});
  silhouette.preserveAspect = true;
  item.socketImages = {silhouette};
  return node;
}

PuzzlePieceBankGridCtrl& BuildBank(Node& main) {
  Node& node = main.AddChild("Bank").Place(Anchor::Bottom, {0, kBankY}, kBank);
  auto& bank = node.Add<PuzzlePieceBankGridCtrl>();
  bank._fadeGroup = node.Add<Group>(0.f);
  bank._dropZoneCtrl = node.Add<PuzzlePieceBankDropZoneCtrl>();
  Node& sockets = node.AddChild("Sockets").Stretch();
  bank._gridLayoutRectTransform = sockets;
  bank._gridLayout = sockets.Add<GridLayout>(Vec2(150), 0, Vec2(16));
  bank._gridItemTemplate = BuildSocket;
  bank._socketPadding = kSocketPadding;
  return bank;
}

void BuildWindow(Node& main, PuzzleGameGridCtrl& board, Node& container) {
  Node& window = main.AddChild("Window").Place(Anchor::Bottom, {0, kWindowY}, Vec2(kWindowSide));
  auto& colours = window.Add<PuzzleGameWindowColorCtrl>();
  Image& frame = window.AddChild("Frame").Stretch(Vec2(-12)).Add<Image>("ui/panel");
  frame.fillCenter = false;  // The pattern, opaque within its rounded corners, covers it.
  Image& pattern = window.AddChild("Pattern").Stretch().Add<Image>("ui/rounded");
  pattern.material = PatternMaterial();
  colours.backgroundPatternImage = pattern;
  colours.rarityBaseColorImages = {frame};

  Node& grid = container.AddChild("Cells").Place({}, {});
  grid.Add<GridLayout>(Vec2(kCell), 1).fit = Fit::Both;
  board._gridContainer = grid;
  board._gridLayoutGroup = grid.Get<GridLayout>();
  // A faint silhouette of the picture over its cells. The board makes the cells after it, so it moves over them once
  // they are made; the pieces, in their own container, still lie over it.
  Node& mask = grid.AddChild("Outline").Stretch();
  board._puzzleImgMaskCtrl = ProportionalImage(mask);
  board._puzzleImgMaskCtrl->_imgMask->color = {1, 1, 1, 0.12f};
  board._puzzleMaskRectTransform = mask;
  PuzzleEvents::Get().PuzzleGenerated.Subscribe(mask, [&mask] { mask.SetAsLastSibling(); });
  board._puzzlePiecesContainer = container.AddChild("Pieces").Stretch(Vec2(24));
}

// What the finished picture earned, shown with it whenever it is shown: the grand prize's pieces that it pays out.
class FinishRewardView : public Component {
 public:
  FinishRewardView(Node& row, Text& count) : row_(row), count_(count) {}

 private:
  void OnEnable() override {
    const PuzzlePtr puzzle = PuzzleGameState::GetConfig();
    const int pieces = puzzle && !IsPuzzleGrandPrizeQry::Execute(puzzle.get()) ? puzzle->completionRewardAmount : 0;
    row_->SetActive(pieces > 0);
    count_->text = Term("Puzzles/PiecesAdded", {{"COUNT", pieces}});
  }

  Handle<Node> row_;
  Handle<Text> count_;
};

// Under the finished picture: the word that it is done, its title, and the grand-prize pieces that it pays out.
void BuildFinishCaption(Node& tap, Node& main) {
  constexpr float kBelowPicture = kWindowY - kWindowSide / 2;
  Node& complete = Ui::At(Ui::Label(tap, "Complete", Term("Puzzles/Complete"), Theme::kHeadline.Sized(80), 984),
                          Anchor::Bottom, {0, kBelowPicture - 90})
                       .GetNode();
  Ui::SpringIn(complete, 0.05f, 0.5f);
  Text& title = Ui::Label(tap, "Title", "", Theme::kTitle.Outlined(), 900);
  Ui::FadeIn(Ui::At(title, Anchor::Bottom, {0, kBelowPicture - 190}).GetNode(), 0.2f);
  // Its own title control, on the screen that is always there, so that it hears of every puzzle that opens.
  main.AddChild("RevealTitle").Add<PuzzleGameTitleTextCtrl>()._txtTitle = title;

  Node& reward = Ui::Strip(tap, "Reward", 16);
  Ui::At(reward, Anchor::Bottom, {0, kBelowPicture - 300});
  Ui::Icon(reward, "GrandPrize", "puzzles/rarity_grand_prize", 84);
  Ui::Label(reward, "Name", Term("Puzzles/GrandPrize"), Theme::kBody.Outlined(), 300);
  Text& count = Ui::Label(reward, "Count", "", Theme::kNumber.Sized(60).Outlined(), 120);
  Ui::SpringIn(reward, 0.4f, 0.5f);
  tap.Add<FinishRewardView>(reward, count);
}

// The finished picture over the board, once its cells have been lit: the sky comes back over the window, the bank and
// the buttons, and the picture takes their place in a frame, as the lobby's pages show theirs; a tap then closes the
// screen.
void BuildReveal(Node& reveal, Node& main, PuzzleGameLogicCtrl& logic, const PuzzleGameGridCtrl& board) {
  auto& animation = reveal.Add<PuzzleRevealAnimationCtrl>();
  logic._puzzleRevealAnimationCtrl = animation;
  animation.lifted = reveal.Add<Lifted>();
  animation.lifted->SetEnabled(false);
  animation.animationPattern = std::make_shared<DiagonalRowGridAnimation>();
  // The colours of the lobby's page reveal, a little clear so that the blocks still show through.
  const std::array<std::pair<std::string_view, Color>, 4> corners{
      {{PuzzleRevealAnimationCtrl::TopLeft, Color::Hex(0x9B6BFF)},
       {PuzzleRevealAnimationCtrl::TopRight, Color::Hex(0xFF6FB5)},
       {PuzzleRevealAnimationCtrl::BottomLeft, Color::Hex(0x3D9BFF)},
       {PuzzleRevealAnimationCtrl::BottomRight, Color::Hex(0xFFD23F)}}};
  auto gradient = FourCornerGradientMaterial();
  std::vector<Color> palette;  // Of the sparks, when the blocks burst.
  for (const auto& [name, color] : corners) {
    gradient->Set(name, color.WithAlpha(0.85f));
    palette.push_back(color);
  }
  animation.revealGradientMaterial = std::move(gradient);
  // The page's own sky again, so that while it fades in the board fades out over the page's sky instead.
  Node& backdrop = Ui::Background(reveal);
  animation.backgroundGroup = backdrop.Add<Group>(0.f);
  animation.lifted->repeatsCover = true;
  // Over the pieces, which cover every cell once the picture is whole; the reveal lays it over the cells.
  animation.puzzleGridGradientRoot = reveal.AddChild("Gradient").Place({}, {}).SetActive(false);
  animation.puzzleGridGradientImage = animation.puzzleGridGradientRoot->Add<Image>();
  Node& glow = Ui::Halo(reveal, "Glow", kGlowSide);
  glow.anchorMin = glow.anchorMax = Anchor::Bottom;
  glow.position = {0, kWindowY};
  animation.glowRoot = glow;
  animation.glowGroup = glow.Add<Group>(0.f);
  Node& picture = reveal.AddChild("Picture").Place(Anchor::Bottom, {0, kWindowY}, Vec2(kWindowSide - 48));
  picture.AddChild("Frame").Stretch(Vec2(-22)).Add<Image>("ui/rounded", kPictureFrame);
  Image& image = picture.AddChild("Image").Stretch().Add<Image>();
  image.preserveAspect = true;
  // Drawn with the board, so that the picture is uploaded, and the reveal's gradient made, while the board is played.
  auto& ahead = main.AddChild("RevealPicture").Add<PuzzleRevealImgCtrl>();
  ahead._imgReveal = image;
  ahead.revealGradientMaterial = animation.revealGradientMaterial;
  animation.imageRoot = picture;
  animation.imageGroup = picture.Add<Group>(0.f);

  Node& cells = *board._gridContainer;
  animation.puzzleGameGrid = cells;
  animation.puzzleGameGridCellContainer = cells;
  // Over the gradient and the picture, centred where the board is: a burst on each cell as it lights, which the
  // reveal lays over the cells; then, once the glow is in, the cells fly off as blocks of their colour among sparks.
  Node& effects = reveal.AddChild("Effects").Place(Anchor::Bottom, {0, kWindowY}, Vec2(kWindowSide));
  PoolCtrl& bursts = AddRevealBursts(effects, 100);  // A burst a cell of the largest board lasts its second.
  animation.journeyRevealVfxPoolCtrl = bursts;
  animation.imageRevealVfxPoolContainer = bursts.GetNode();
  // A particle a cell, a cell wide: the reveal gives each its place, speed and colour.
  animation.gridEmissionVfx =
      effects.AddChild("Blocks").Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/cube"),
                                                                      .maxParticles = 100,
                                                                      .lifetime = {0.6f, 0.9f},
                                                                      .speed = {200, 600},
                                                                      .size = {100, 120},
                                                                      .spin = {-240, 240},
                                                                      .drag = 1.5f,
                                                                      .sizeOverLife = Curve::Linear(1, 0.3f),
                                                                      .colorOverLife = FadeOutFrom(0.5f)});
  animation.blockExplodeVfx = effects.AddChild("Sparks").Add<ParticleSystem>(
      ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                       .additive = true,
                       .duration = 0.2f,
                       .bursts = {{.count = 60}},
                       .shape = {.kind = EmitterShape::Box, .size = Vec2(kWindowSide - 120)},
                       .lifetime = {0.5f, 1.1f},
                       .speed = {150, 550},
                       .outward = true,
                       .size = {30, 70},
                       .spin = {-180, 180},
                       .palette = std::move(palette),
                       .drag = 2,
                       .sizeOverLife = Curve::Linear(1, 0)});

  Node& tap = reveal.AddChild("TapToContinue").Stretch().SetActive(false);
  BuildFinishCaption(tap, main);
  Ui::At(Ui::Label(tap, "Caption", Term("PuzzleScreen/TapToContinue"), Theme::kBody.Outlined(), 800), Anchor::Bottom,
         {0, 250});
  animation.tapToContinue = tap;
  logic._closeButtons.push_back(Ui::MakeButton(tap));
}

// The hand that shows a new player how a piece is placed: its fingertip is the node's origin, and a carried piece's
// centre sits there too, under the hand.
void BuildGuide(Node& page, Node& controllers, PuzzleGameGridCtrl& board) {
  Node& guide = page.AddChild("Guide").Stretch().SetActive(false);
  auto& fade = guide.Add<Group>(0.f);
  fade.blocksRaycasts = false;
  Node& hand = guide.AddChild("Hand").Place({}, {});
  hand.AddChild("Picture").Place({22, -88}, {150, 192}).Add<Image>("icons/hand");
  auto& ctrl = controllers.Add<PuzzleGameFtueCtrl>();
  ctrl.ftueFadeGroup = fade;
  ctrl.ftueHand = hand;
  ctrl.pieceParent = hand.AddChild("Piece").Place({}, {});
  ctrl.puzzleGameGridCtrl = board;
}

// For developers, in debug mode only: a row of buttons between the title and the window, and what the last drop
// decided under the bank.
void BuildDebug(Node& main) {
  Node& debug =
      main.AddChild("Debug").Stretch().SetActive(GameServerState::Get().GameServerConfig.IsDebugModeEnabled());
  auto& ctrl = debug.Add<PuzzleDebugCtrl>();
  const auto button = [&debug](std::string name, std::string_view term, float x) -> Button& {
    return Ui::At(Ui::Sized(Ui::TextButton(debug, std::move(name), Term(term)), {232, 90}), Anchor::Top, {x, -165});
  };
  ctrl.btnUnlockAllPieces = button("DebugUnlockAllPieces", "PuzzleScreen/Debug/UnlockAllPieces", -372);
  ctrl.btnMovePiecesBack = button("DebugMovePiecesBack", "PuzzleScreen/Debug/MovePiecesBack", -124);
  ctrl.btnResetProgress = button("DebugResetProgress", "PuzzleScreen/Debug/ResetProgress", 124);
  ctrl.btnCompletePuzzle = button("DebugCompletePuzzle", "PuzzleScreen/Debug/CompletePuzzle", 372);
  ctrl._txtDebug = Ui::At(Ui::Label(debug, "DebugFeedback", "", Theme::kQuiet.Sized(36), kWindowSide), Anchor::Bottom,
                          {0, kBankY - kBank.y / 2 - 20});
}

// Previous and next beside the reset button, with the open puzzle's place over them; above the reveal, so that a
// finished picture can be left for its neighbour too.
void BuildCycling(Node& page, Node& controllers) {
  Node& cycling = page.AddChild("Cycling").Stretch().SetActive(false);
  auto& ctrl = controllers.Add<PuzzleCyclingCtrl>();
  ctrl.cyclingContainers = {cycling};
  ctrl.cyclePreviousPuzzleButtons = {
      Ui::At(Ui::IconButton(cycling, "Previous", "icons/back"), Anchor::BottomLeft, {kCyclingInset, kCyclingY})};
  ctrl.cycleNextPuzzleButtons = {
      Ui::At(Ui::IconButton(cycling, "Next", "icons/next"), Anchor::BottomRight, {-kCyclingInset, kCyclingY})};
  ctrl.puzzleAmountTexts = {Ui::At(Ui::Label(cycling, "Position", "", Theme::kNumber.Sized(48).Outlined(), 200),
                                   Anchor::BottomLeft, {kCyclingInset, kCyclingY + 100})};
}

}  // namespace

void BuildPuzzleScreen(Node& screen) {
  // The controller listens while the screen is hidden, since opening a puzzle is what shows it.
  auto& logic = screen.AddChild("PuzzleGame").Add<PuzzleGameLogicCtrl>();
  Node& page = Palefern::AddCanvas(screen, "PuzzleScreen", Palefern::CanvasLayer::IqGame).Stretch();
  Ui::Background(page).Add<Palefern::Touchable>();

  Node& main = page.AddChild("Main").Stretch().SetActive(false);
  logic._mainCanvas = main;
  Button& back = Ui::At(Ui::IconButton(main, "Back", "icons/back"), Anchor::TopLeft, {104, -104});
  logic._closeButtons = {back};
  Text& title = Ui::At(Ui::Label(main, "Title", "", Theme::kTitle.Outlined(), 700), Anchor::Top, {0, -104});
  main.Add<PuzzleGameTitleTextCtrl>()._txtTitle = title;
  Image& rarity = Ui::At(Ui::Icon(main, "Rarity", "icons/star", 96), Anchor::TopRight, {-104, -104});
  main.Add<PuzzleGameRarityIconCtrl>()._targetImg = rarity;

  Node& container = main.AddChild("Board").Place(Anchor::Bottom, {0, kWindowY}, Vec2(kWindowSide)).SetActive(false);
  logic._puzzleGridContainer = container;
  auto& board = container.Add<PuzzleGameGridCtrl>();
  // The board shows once it is built, not cell by cell while its pieces are cut.
  logic.GetNode().Add<PuzzleWindowAnimationCtrl>().window = container.Add<Group>();
  board._canvasContainer = page;
  board._puzzleGridContainer = container;
  board._gridCellTemplate = BuildCell;
  board._draggablePuzzlePieceTemplate = BuildPiece;
  BuildWindow(main, board, container);
  auto& bank = BuildBank(main);
  board._puzzlePieceBankGridCtrl = bank;
  board._dropZoneCtrl = bank._dropZoneCtrl;
  // Over the window and the bank, so that a piece taken from the bank is drawn over both.
  container.SetAsLastSibling();

  Button& reset =
      Ui::At(Ui::SecondaryButton(main, "Reset", Term("PuzzleScreen/Reset"), Theme::Hue::Violet, "icons/restart"),
             Anchor::Bottom, {0, 130});
  logic._btnReset = reset;

  BuildDebug(main);
  BuildGuide(page, logic.GetNode(), board);

  Node& reveal = page.AddChild("Reveal").Stretch().SetActive(false);
  logic._puzzleRevealCanvas = reveal;
  BuildReveal(reveal, main, logic, board);

  BuildCycling(page, logic.GetNode());

  page.SetActive(false);
  AppState::Subscribe(kPuzzleGameContext, page,
                      [&page] { page.SetActive(AppState::GetState(kPuzzleGameContext) == "show"); });
}

}  // namespace Kestrel

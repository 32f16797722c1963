/*
 * Assembles the tutorial's layer over the game board, and the popup that explains a mechanic with
 * a video. BuildTutorial adds the tutorial controller in all modes, but the layer, with its hand,
 * round title, praise and timeouts, in tutorial mode alone. The parts are built separately and
 * then joined by events: a finished round leads to praise, an idle round or a taken-back drop
 * pulses the title, and a change to a playable mode loads the next game. Hands, praise and
 * timeouts are lists with one entry for each round, in the order of the content's rounds, so their
 * indices must agree. The video popup stands apart and follows a state string.
 */
#include "screens/tutorial_view.h"

#include "app/services/game_analytics.h"
#include "engine/assets/asset_bundle.h"
#include "engine/ui/group.h"
#include "gameplay/classic/draggable_shape.h"
#include "gameplay/classic/grid.h"
#include "gameplay/classic/shape_display.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/tutorial_state.h"
#include "gameplay/presentation/combo_popups.h"
#include "gameplay/session/game_persistence_ctrl.h"
#include "gameplay/session/level_ctrl.h"
#include "gameplay/session/mode_entry.h"
#include "meta/lobby/tutorial/ftue_video.h"
#include "meta/lobby/tutorial/game_tutorial.h"
#include "meta/lobby/tutorial/tutorial_views.h"
#include "screens/board_view.h"
#include "screens/combo_view.h"
#include "screens/scene_audio.h"
#include "screens/theme/widgets.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/data/shape.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/services/screen_services.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

// The carried shape floats this far above the fingertip, as a dragged one does.
constexpr float kShapeLift = 230;
constexpr float kSecondsBeforeTheGame = 1.6f;
// The shrinking and the fading of a copy both take this long, so destroying it when the fade ends
// cuts neither short.
constexpr float kTakeBackSeconds = 0.35f;

// The carried shape is seen only where it could be dropped: snapped onto empty cells of the board, as the drop's own
// preview would be, and hidden wherever it would cover a block or leave the grid.
class GhostOnEmptyCells : public Component {
 public:
  // Works on the ghost's own Group, so hiding the ghost does not disturb the alphas that the hand
  // and the shape have for themselves.
  GhostOnEmptyCells(ShapeUIDisplayCtrl& display, Group& group) : display_(&display), group_(&group) {}

 private:
  // After the hand's moves for the frame.
  void LateUpdate() override { group_->alpha = SnapOntoEmptyCells() ? 1 : 0; }

  // Finds the cell under the carrier, tests the cells that the blocks would take, and then scales
  // and places the ghost on the grid. A false result makes LateUpdate hide it. The carrier's
  // position is read and the ghost's is written, so one frame's snap has no effect on the next.
  bool SnapOntoEmptyCells() {
    const auto& engine = IGameplayCompatibility::Instance();
    Node& ghost = GetNode();
    const Vec2 carrierScale = ghost.Parent()->WorldScale();
    // The carrier's scale is a divisor below, so a carrier shrunk to 0 counts as nothing to show.
    if (!engine || !display_ || display_->BlockCtrls.empty() || carrierScale.x == 0 || carrierScale.y == 0)
      return false;
    // Uses the grid's scale and not the carrier's, so the ghost has the size that the shape has on
    // the board even while the carried one is being scaled.
    const Vec2 scale = engine->GetGridLossyScale(), extents = scale * display_->UnscaledBoundingBox.max;
    const Vec2i cell = TopLeftCellUnder(ghost.Parent()->WorldPosition(), extents);
    const BoardGrid board = engine->GetBaseLayerCellValues();
    for (const auto& block : display_->BlockCtrls) {
      // Block indices count from the shape's top left. With the shape over column 3, row 2, a
      // block at ColIdx 1, RowIdx 0 tests board[2][4]. The bounds are checked first, because the
      // board must not be read outside its edges.
      const Vec2i at = cell + Vec2i(block->ColIdx, block->RowIdx);
      if (at.x < 0 || at.y < 0 || at.x >= kBoardSize || at.y >= kBoardSize || board[at.y][at.x] != 0) return false;
    }
    const Rect grid = engine->GetGridWorldRect();
    const Vec2 cellSize = grid.Size() / Vec2(engine->GetGridDimensions());
    // The parent's scale multiplies this one, so it is divided out: on a carrier at 0.5 and a grid
    // at 1, the ghost gets 2.
    ghost.scale = scale / carrierScale;
    // Rows count downwards while y grows upwards. On a grid with its left at 0, its top at 800 and
    // cells of 100, column 2, row 1 has its corner at (200, 700); extents of (100, 50) then lead
    // to the shape's centre at (300, 650).
    ghost.SetWorldPosition(Vec2(grid.min.x + cell.x * cellSize.x, grid.max.y - cell.y * cellSize.y) +
                           Vec2(extents.x, -extents.y));
    return true;
  }

  Handle<ShapeUIDisplayCtrl> display_;
  Handle<Group> group_;
};

// A drop that clears no line is taken back when its round is dealt again. Its blocks fade away then, rather than
// vanish, and `takenBack` is raised.
class FadeTakenBackBlocks : public Component {
 public:
  FadeTakenBackBlocks(GridCtrl& grid, GridEventsCtrl& events) : grid_(&grid), events_(&events) {}

  Event<> takenBack;

 private:
  void OnCreate() override {
    events_->shapeDroppedEvent.Subscribe(*this, [this](const std::vector<Cell>& cells, IData&, Node&) {
      // The sprite is kept now, because the tile will no longer show the block when the copy is
      // made.
      for (const Cell& cell : cells) dropped_.push_back({cell, Tile(cell).img->sprite});
    });
    // Cleared cells are empty as well and would look as if they had been taken back, so a clearing
    // forgets all the drops noted so far.
    events_->cellsClearedEvent.Subscribe(*this, [this] { dropped_.clear(); });
    TutorialEvents::Get().OnTutorialRoundStarted.Subscribe(*this, &FadeTakenBackBlocks::FadeThoseGone);
  }

  // The tiles have already been emptied: copies of their blocks fade in their place.
  void FadeThoseGone() {
    bool faded = false;
    // Empties the list in the same step, so a drop is judged once, at the next start of a round,
    // and not again later.
    for (const auto& [cell, sprite] : std::exchange(dropped_, {})) {
      const GridTileUiCtrl& tile = Tile(cell);
      // A block that is still on the board was not taken back.
      if (tile.CellValue() != 0) continue;
      Node& copy = GetNode().AddChild("TakenBack").Place({}, Vec2(kCellSize));
      copy.SetWorldPosition(tile.GetNode().WorldPosition());
      copy.Add<Image>(sprite);
      // Both tweens ignore the time scale, so the copies go away at the same pace even if the
      // game's time is slowed or stopped.
      Tweens::Scale(copy, 0.8f, kTakeBackSeconds).SetEase(Ease::InQuad).SetUnscaled();
      Tweens::Fade(copy.Add<Group>(), 0, kTakeBackSeconds)
          .SetEase(Ease::InQuad)
          .SetUnscaled()
          .OnComplete(copy, [&copy] { copy.Destroy(); });
      faded = true;
    }
    // Raised once for the whole shape, after the loop, and not for a round that starts with
    // nothing taken back.
    if (faded) takenBack.Raise();
  }

  GridTileUiCtrl& Tile(const Cell& cell) const { return *grid_->GridCells[cell.RowIdx][cell.ColIdx]; }

  Handle<GridCtrl> grid_;
  Handle<GridEventsCtrl> events_;
  std::vector<std::pair<Cell, Sprite>> dropped_;  // With the block that each shows.
};

// Draws the eye back to the round's task.
void PulseTitle(TutorialRoundInfoCtrl& title) {
  Node& text = title.txtRoundTitle->GetNode();
  // A pulse still running would pull at the same scale, so it is stopped first. The new one starts
  // at 1.12 and settles at 1, so repeated calls leave the title at its normal size.
  Tweens::Kill(text);
  Tweens::Scale(text, 1, 0.4f).From(1.12f).SetEase(Ease::OutBack);
}

// Where the fingertip goes so that the carried shape covers the round's target cells.
Node& AddHandTarget(Node& board, const GameRoundDataModel& round) {
  const ShapeData* shape = round.targetDataModel.shapeData.get();
  const int row = round.targetDataModel.cellIdx / kBoardSize, col = round.targetDataModel.cellIdx % kBoardSize;
  const Vec2 cells = Vec2(col, row) + (shape ? Vec2(shape->Cols, shape->Rows) : Vec2(1)) * 0.5f;
  const Vec2 centre = Vec2(cells.x - kBoardSize / 2.f, kBoardSize / 2.f - cells.y) * kCellSize;
  // The shape hangs kShapeLift above the hand, so the hand has to stop that much lower for the
  // shape to cover the cells.
  return board.AddChild("HandTarget").Place(centre - Vec2(0, kShapeLift), {});
}

// Nests the ghost in the shape and the shape in the hand. The ghost can therefore snap to cells by
// itself, while the shape above it keeps the position from which the cell is worked out. The hand
// and the ghost start invisible.
TutorialFtueHandCtrl& BuildHand(Node& layer, Node& board, const TutorialDataModel* content) {
  Node& hand = layer.AddChild("Hand").Place({}, {160, 160});
  Node& shape = hand.AddChild("Shape").Place({0, kShapeLift}, {});
  Node& ghost = shape.AddChild("Ghost");
  Node& finger = hand.AddChild("Finger");
  // The icon's fingertip is at its top left.
  Ui::At(Ui::Icon(finger, "Picture", "icons/hand", 170), Anchor::Center, {50, -62});

  auto& ctrl = layer.Add<TutorialFtueHandCtrl>();
  ctrl.handParent = hand;
  ctrl.handCanvasGroup = hand.Add<Group>(0);
  ctrl.shapeDisplay = AddShapeDisplay(ghost);
  ghost.Add<GhostOnEmptyCells>(*ctrl.shapeDisplay, ghost.Add<Group>(0));
  ctrl.shapeVisualTransform = shape;
  ctrl.shapeCanvasGroup = shape.Add<Group>();
  // One target for each round, in order. Without content the list stays empty.
  if (content)
    for (const GameRoundDataModel& round : content->gameRounds)
      ctrl.tutorialFtueHands.push_back(TutorialFtueHandContainer{.handTarget = AddHandTarget(board, round)});
  return ctrl;
}

TutorialRoundInfoCtrl& BuildTitle(Node& layer) {
  Text& title =
      Ui::At(Ui::Paragraph(layer, "RoundTitle", "", Theme::kTitle.Sized(56).Outlined(), 960), Anchor::Top, {0, -382});
  auto& info = layer.Add<TutorialRoundInfoCtrl>();
  info.tutorialCanvas = layer;
  info.txtRoundTitle = title;
  // Hidden by the completion event of the same controller, so the last round's task does not stay
  // up over what follows.
  info.onTutorialCompleted.Subscribe(title, [&title] { title.GetNode().SetActive(false); });
  return info;
}

// Praise for every round, and for the last, which clears two lines, a combo too.
TutorialComboCtrl& BuildFeedback(Node& layer, int rounds) {
  Node& popups = layer.AddChild("Feedback").Place(Anchor::BottomLeft, kBoardCenter, {});
  auto& praise = *BuildPraiseText(popups).Get<FeedbackTextCtrl>();
  auto& combo = *BuildComboText(popups).Get<ComboTextCtrl>();
  auto& feedback = layer.Add<TutorialComboCtrl>();
  constexpr std::array kWords{"Praise/Nice", "Praise/Sweet", "Praise/Brilliant"};
  for (int round = 0; round < rounds; ++round) {
    auto container = std::make_unique<TutorialFeedbackContainer>();
    container->feedbackTextCtrl = praise;
    // Rounds past the end of the list keep its last word: of five rounds, the third, fourth and
    // fifth all say "Praise/Brilliant". The voices are limited in the same way by their own count.
    container->feedbackText = Term(kWords[std::min<std::size_t>(round, kWords.size() - 1)]);
    container->colour = Theme::kAccent;
    container->sfxName = kPraiseVoices[std::min<std::size_t>(round, kPraiseVoices.size() - 1)];
    container->OnRoundCompleted.Subscribe(feedback, [&feedback, round, last = round == rounds - 1] {
      feedback.TriggerTutorialRoundFeedback(round);
      if (last) feedback.TriggerTutorialRoundCombo(2);
    });
    if (round == rounds - 1) container->comboTextCtrl = combo;
    feedback.feedbackContainers.push_back(std::move(container));
  }
  return feedback;
}

// The scene's own copy, for a tutorial game that starts without the content that start-up read.
std::shared_ptr<const TutorialDataModel> ShippedContent() {
  const Handle<AssetBundle>& bundle = AssetBundleState::Get().TutorialShippedBundle;
  if (!bundle) return nullptr;
  try {
    for (const BundleAsset& asset : bundle->LoadAllAssets())
      if (asset.record) return ReadTutorialDataModel(*asset.record);
  } catch (const std::exception& error) {
    Log::Error("The shipped tutorial does not read: {}", error.what());
  }
  return nullptr;
}

}  // namespace

void BuildTutorial(Node& screen, const BoardView& board, LevelCtrl& level, GamePersistenceCtrl& persistence) {
  // Added before the test of the mode, so the controller and its links exist in other games too.
  // What comes after that test belongs to a tutorial game.
  auto& tutorial = level.GetNode().Add<GameTutorialCtrl>();
  tutorial.onFunnelStep.Subscribe(tutorial, [](const std::string& step) {
    TriggerUserFunnelEventCmd::Execute(GameTutorialCtrl::FunnelScreen, GameTutorialCtrl::FunnelType, step);
  });
  tutorial.levelCtrl = level;
  tutorial.gamePersistenceCtrl = persistence;
  if (GameStates::Get().GameMode() != GameModes::Tutorial) return;
  tutorial.tutorialDataModel = TutorialState::Get().CurrentTutorialDataModel;
  // The content already in the tutorial's state comes first, and the shipped copy is read just
  // when there is none.
  if (!tutorial.tutorialDataModel) tutorial.tutorialDataModel = ShippedContent();

  Node& layer = Palefern::AddCanvas(screen, "Tutorial", Palefern::CanvasLayer::TutorialUi);
  const auto& content = tutorial.tutorialDataModel;
  // Sets the length of the praise and timeout lists. The hand's list is built from the same
  // content, so all of them match.
  const int rounds = content ? static_cast<int>(content->gameRounds.size()) : 0;
  TutorialFtueHandCtrl& hand = BuildHand(layer, board.board, content.get());
  TutorialRoundInfoCtrl& title = BuildTitle(layer);
  TutorialComboCtrl& feedback = BuildFeedback(layer, rounds);

  auto& idle = layer.Add<TutorialIdleTimeoutCtrl>();
  // The events must exist before the loop subscribes to them, and the list should keep its size
  // afterwards.
  idle.onRoundTimeouts.resize(rounds);
  for (Event<>& timeout : idle.onRoundTimeouts)
    timeout.Subscribe(hand, [&hand, &title] {
      PulseTitle(title);
      // Besides the pulse, an idle round starts the hand's demonstration over.
      hand.ResetCurrentRound();
    });
  // Placed on the board's own node, so the fading copies become children of the board and are
  // positioned over its tiles.
  board.board.Add<FadeTakenBackBlocks>(board.grid, board.events).takenBack.Subscribe(title, [&title] {
    PulseTitle(title);
  });

  auto& events = layer.Add<TutorialEventListenerCtrl>();
  events.tutorialStarted.Subscribe(hand, &TutorialFtueHandCtrl::OnTutorialStarted);
  events.tutorialRoundCompleted.Subscribe(feedback, &TutorialComboCtrl::OnTutorialRoundCompleted);
  events.tutorialCompleted.Subscribe(hand, &TutorialFtueHandCtrl::OnTutorialCompleted);

  // Once the tutorial has chosen the mode that follows it, that game begins in a fresh scene.
  auto& loader = layer.Add<LoadSceneCtrl>();
  loader.sceneNameToLoad = SceneNames::Game;
  loader.loadSceneViaLoadingScene = true;
  loader.loadDelay = kSecondsBeforeTheGame;
  // Either mode starts the load, which goes through the loading scene after kSecondsBeforeTheGame.
  // The current mode is Tutorial, which is not in the list.
  auto& watcher = layer.Add<TriggerEventOnGameModeChangedCtrl>();
  watcher.matchingModes = {GameModes::Classic, GameModes::Journey};
  watcher.triggerOnStart = false;
  watcher.matchingEventHandler.Subscribe(loader, [&loader] { loader.LoadScene(); });
}

}  // namespace Kestrel

namespace Kestrel {

// The controller and the players sit on `holder`, which stays active, and just the dialog inside
// is switched. On the dialog itself they would be switched off along with it.
void BuildMechanicVideoPopup(Node& screen) {
  using Ftue = FtueVideoConstants;
  Node& holder = screen.AddChild("MechanicVideo").Stretch();
  // A single space counts as a title, so the ribbon is shown and the card leaves room for it. The
  // controller is given that text to fill in.
  const Ui::DialogParts dialog = Ui::Dialog(holder, "Popup", " ", Ui::Hue::Gold);
  Node& popup = dialog.root;
  popup.SetActive(false);
  Node& video = dialog.content.AddChild("Video").Place({}, {720, 720});
  auto& canvas = video.Add<VideoPlayerCanvasCtrl>();
  canvas.videoTargetImg = video.Add<Image>();
  // The button gets no action here; it is handed to the canvas controller, and the dialog closes
  // when the state says "hide".
  canvas.btnClose = Ui::CloseButton(dialog);

  auto& ctrl = holder.Add<GameplayMechanicFtueVideoCtrl>();
  auto& player = holder.Add<VideoPlayerCtrl>();
  player.videoPlayer = holder.Add<VideoPlayer>();
  ctrl._videoPlayerCtrl = player;
  ctrl._videoPlayerCanvasCtrl = canvas;
  ctrl._titleText = dialog.title;
  ctrl._descriptionText = Ui::Paragraph(dialog.content, "Description", "");
  // "show" springs the card in, "hide" lets it leave, and "none" follows once it has gone.
  AppState::Subscribe(Ftue::FtueVideoUIContext, holder, [&popup, &ctrl] {
    const std::string state = AppState::GetState(Ftue::FtueVideoUIContext);
    // Testing the popup as well as the state makes a repeated "show" harmless: the popup is not
    // opened twice and OnShowComplete is not scheduled again. The same holds for "hide" below, and
    // other states change nothing.
    if (state == Ftue::FtueVideoUIStateShow && !popup.IsActiveSelf()) {
      popup.SetActive(true);
      After(popup, Ui::kLeaving * 2, [&ctrl] { ctrl.OnShowComplete(); });
    } else if (state == Ftue::FtueVideoUIStateHide && popup.IsActiveSelf()) {
      popup.SetActive(false);
      ctrl.OnHideComplete();
    }
  });
}

}  // namespace Kestrel

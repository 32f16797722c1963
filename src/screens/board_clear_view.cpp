/*
 * Sets up animated pictures, made of cells in the blocks' colours, that play over the board.
 * BoardClearPicture turns text into layouts, and Shows, Openings and Endings pair these with entry
 * and exit patterns and delays to form the configs that the runners hold. Both public builders
 * call BuildAnimationGrid, so the celebration and the transition each have their own blocker and
 * cells. The cells start hidden and respond to their onEnter and onExit events.
 */
#include "screens/board_clear_view.h"

#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/scoring/board_clear_ctrls.h"
#include "meta/lobby/menu/board_transition.h"
#include "screens/board_view.h"
#include "screens/theme/widgets.h"
#include "shared/data/board.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/palefern/view_ctrls.h"

namespace Kestrel {
namespace {

// Each is over in about a second, since the player has to wait for it.
std::vector<BoardClearConfigDataModel> Shows() {
  const auto heart =
      BoardClearPicture(".pp..pp. prrpprrp prrrrrrp prrrrrrp .prrrrp. ..prrp.. ...pp... ........", kBoardSize);
  const auto star =
      BoardClearPicture("...yy... ...yy... yyyooyyy .yooooy. ..yooy.. .yyyyyy. .yy..yy. .y....y.", kBoardSize);
  const auto smile =
      BoardClearPicture("..yyyy.. .yyyyyy. yyvyyvyy yyyyyyyy yryyyyry yyrrrryy .yyyyyy. ..yyyy..", kBoardSize);
  const auto crown =
      BoardClearPicture("........ G..GG..G G..GG..G GG.GG.GG GGGGGGGG GbGrrGgG GGGGGGGG ........", kBoardSize);
  const auto gem =
      BoardClearPicture("........ ..bbbb.. .bvbbvb. bvvppvvb .bvppvb. ..bvvb.. ...bb... ........", kBoardSize);
  const auto flower =
      BoardClearPicture("...pp... ..pppp.. .ppyypp. .ppyypp. ..pppp.. g..gg..g .gggggg. ...gg...", kBoardSize);
  const auto rainbow =
      BoardClearPicture("gbvproyg ygbvproy oygbvpro roygbvpr proygbvp vproygbv bvproygb gbvproyg", kBoardSize);
  const auto rings =
      BoardClearPicture("bbbbbbbb bvvvvvvb bvppppvb bvpyypvb bvpyypvb bvppppvb bvvvvvvb bbbbbbbb", kBoardSize);

  // Entry and exit may be different pattern types, hence auto: decltype keeps the concrete type
  // when each is put behind a shared pointer.
  const auto show = [](std::vector<GridLayoutDataModel> layouts, auto entry, auto exit) {
    const auto stepDelay = [](const BaseGridAnimation& pattern) {
      // Dividing by the number of steps gives each sweep about 0.24 s whatever its pattern: 8
      // steps would be 0.03 s apart. A pattern has to yield at least one step.
      return 0.24f / pattern.ApplyPattern(kBoardSize).size();
    };
    // The patterns are copied, not moved, because stepDelay still reads them further down. The
    // waits and sweeps add up to 0.25 + 0.24 + 0.55 + 0.24 = 1.28 s, which is what to watch when
    // changing any of them.
    return BoardClearConfigDataModel{.gridLayouts = std::move(layouts),
                                     .entryPattern = std::make_shared<decltype(entry)>(entry),
                                     .exitPattern = std::make_shared<decltype(exit)>(exit),
                                     .preEntryDelay = 0.25f,
                                     .entryStepDelay = stepDelay(entry),
                                     .preExitDelay = 0.55f,
                                     .exitStepDelay = stepDelay(exit)};
  };
  return {show({rainbow}, DiagonalRowGridAnimation(), DiagonalRowGridAnimation()),
          show({heart, rings, gem}, ExpandingSquareGridAnimation(), ExpandingSquareGridAnimation()),
          show({flower, crown}, RowGridAnimation(false), RandomCellsGridAnimation(8)),
          show({star, smile}, RandomCellsGridAnimation(8), ExpandingSquareGridAnimation()),
          show({smile, heart}, StaggeredRowsGridAnimation(8), ColumnGridAnimation())};
}

}  // namespace

GridLayoutDataModel BoardClearPicture(std::string_view rows, int side) {
  // A letter's position here is its block image index, so the order matters. The leading blank
  // takes index 0 and puts b at 1; g is 2 and G is 8, so case counts.
  constexpr std::string_view kColours = " bgvyoprG";
  GridLayoutDataModel layout{.gridSize = side};
  // Blanks are skipped and add no cell, so "b. G" gives 1, kNoPicture, 8. The text must hold side
  // * side other characters, row by row, for the layout to match its gridSize.
  for (const char cell : rows)
    if (cell != ' ') layout.gridData.push_back(cell == '.' ? GridLayoutDataModel::kNoPicture : kColours.find(cell));
  return layout;
}

// The exit handler keeps a reference to sparkles, so the particle system has to live as long as
// the cell.
void AddBoardClearCell(Node& cells, Vec2 position, float size, ParticleSystem& sparkles) {
  Node& node = cells.AddChild("Cell").Place(position, Vec2(size)).SetActive(false);
  auto& cell = node.Add<BoardClearItemAnimationCtrl>();
  Image& image = node.Add<Image>();
  cell.cellImage = image;
  cell.onEnter.Subscribe(node, [&node] {
    // A shrink from an earlier exit may still be running, and its OnComplete would hide the cell
    // that has just entered, so it is killed before the growth starts.
    Tweens::Kill(node.SetActive(true));
    Tweens::Scale(node, 1, 0.22f).From(0).SetEase(Ease::OutBack);
  });
  cell.onExit.Subscribe(node, [&node, &image, &sparkles] {
    Tweens::Kill(node);
    // The cell is deactivated only once it has shrunk, or the exit would not be seen.
    Tweens::Scale(node, 0, 0.18f).SetEase(Ease::InBack).OnComplete(node, [&node] { node.SetActive(false); });
    // A cell with a fully transparent image asks for no particle, and Emit may return null. The
    // cell's local position can be used as it is because Cells and Sparkles both sit unshifted
    // under the same parent.
    if (Particle* sparkle = image.color.a > 0 ? sparkles.Emit() : nullptr) sparkle->position = node.position;
  });
}

namespace {

// Plays whenever it is shown, and hides itself.
Node& AddTitle(Node& parent) {
  constexpr float kSeconds = 1;
  Node& title = parent.AddChild("Title").SetActive(false);
  Ui::Halo(title, "Halo", 900);
  Ui::Label(title, "Text", Term("BoardClear/Title"), Theme::kHeadline.Sized(156), 960);
  const auto pose = [](Node& node, float seconds) {
    // The pop takes 0.3 s, after which the title goes on growing slowly: at 0.6 s the scale is 1 +
    // 0.036.
    node.scale = Vec2(Eased(Ease::OutBack, Clamp01(seconds / 0.3f)) + 0.06f * seconds);
    // The bounds are reversed to fade out: alpha is 1 at 0.75 s, 0.4 at 0.9 s and 0 at 1 s.
    node.GetOrAdd<Group>().alpha = InverseLerp(kSeconds, kSeconds - 0.25f, seconds);
    if (seconds >= kSeconds) node.SetActive(false);
  };
  title.Add<Group>();
  return Ui::Animate(title, pose, kSeconds);
}

// A full-screen blocker and an animation grid over the board, on a layer of its own.
struct AnimationGrid {
  // These refer to nodes in the tree under the caller's screen and own nothing.
  Node& overlay;
  Node& blocker;
  Node& board;
  BoardClearGridCtrl& grid;
};

// The layerTweak sets apart overlays that share the GameStreaks layer, so each caller passes its
// own value.
AnimationGrid BuildAnimationGrid(Node& screen, std::string name, int layerTweak) {
  // Below the move's points, which would otherwise be hidden.
  Node& overlay = Palefern::AddCanvas(screen, std::move(name), Palefern::CanvasLayer::GameStreaks, layerTweak);
  Node& blocker = overlay.AddChild("ClickBlocker").Stretch();
  blocker.Add<Palefern::Touchable>();

  // The anchor, centre and size equal those of the real board in BuildBoard, so each cell covers
  // one tile.
  Node& board = overlay.AddChild("Picture").Place(Anchor::BottomLeft, kBoardCenter, Vec2(kCellSize * kBoardSize));
  Node& cells = board.AddChild("Cells");
  auto& sparkles =
      board.AddChild("Sparkles")
          .Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                .additive = true,
                                                .lifetime = {0.5f, 0.9f},
                                                .speed = {80, 360},
                                                .size = {50, 110},
                                                .spin = {-120, 120},
                                                .startColor = {Theme::kAccent, kWhite},
                                                .drag = 2,
                                                .sizeOverLife = Curve::Through({{0, 0}, {0.3f, 1}, {1, 0}})});
  for (int cell = 0; cell < kBoardCells; ++cell) {
    // Cells run row by row from the top left, the order in which BoardClearPicture stores them.
    // The integer division gives the row: with 8 to a side, cell 0 lies at (-3.5, 3.5) cells from
    // the centre and cell 9 at (-2.5, 2.5). The 3.5 is half of 8 - 1 and has to change with
    // kBoardSize.
    const Vec2 position = (Vec2(cell % kBoardSize, -(cell / kBoardSize)) + Vec2(-3.5f, 3.5f)) * kCellSize;
    AddBoardClearCell(cells, position, kCellSize, sparkles);
  }

  auto& grid = overlay.Add<BoardClearGridCtrl>();
  grid.blocksContainer = cells;
  grid.spriteLookup = BlockImages();
  return {overlay, blocker, board, grid};
}

// A quick wave of colour that rolls over the empty cells and off again.
std::vector<BoardClearConfigDataModel> Openings() {
  const auto rainbow =
      BoardClearPicture("gbvproyg ygbvproy oygbvpro roygbvpr proygbvp vproygbv bvproygb gbvproyg", kBoardSize);
  const auto rings =
      BoardClearPicture("bbbbbbbb bvvvvvvb bvppppvb bvpyypvb bvpyypvb bvppppvb bvvvvvvb bbbbbbbb", kBoardSize);
  // One pattern serves both ways, and the delays add up to 0.05 + 0.2 + 0.05 + 0.2 = 0.5 s.
  const auto opening = [](GridLayoutDataModel layout, auto pattern) {
    const float stepDelay = 0.2f / pattern.ApplyPattern(kBoardSize).size();
    return BoardClearConfigDataModel{.gridLayouts = {std::move(layout)},
                                     .entryPattern = std::make_shared<decltype(pattern)>(pattern),
                                     .exitPattern = std::make_shared<decltype(pattern)>(pattern),
                                     .preEntryDelay = 0.05f,
                                     .entryStepDelay = stepDelay,
                                     .preExitDelay = 0.05f,
                                     .exitStepDelay = stepDelay};
  };
  return {opening(rainbow, DiagonalRowGridAnimation()), opening(rings, ExpandingSquareGridAnimation())};
}

// At the end of a classic game the empty cells fill from the top. The blocks stay until the end screen, which follows
// the "no space left" banner, has faded in over them and the board alike; only then do they leave, unseen.
std::vector<BoardClearConfigDataModel> Endings() {
  // Must outlast the banner and the end screen's fade; if either gets longer, raise this, or the
  // blocks will be seen leaving.
  constexpr float kUntilCovered = 1.6f;
  const auto dusk =
      BoardClearPicture("vvvvvvvv vpvpvpvv pvpvpvpv vpvpvpvp pvpvpvpv vpvpvpvp pvpvpvpv pppppppp", kBoardSize);
  const RowGridAnimation rows(true);
  const ExpandingSquareGridAnimation rings;
  // The entry delay counts one step per row, 0.3 / 8 = 0.0375 s, while the exit asks its pattern
  // for the number of steps. A different entry pattern would need the same treatment as the exit.
  return {BoardClearConfigDataModel{.gridLayouts = {dusk},
                                    .entryPattern = std::make_shared<RowGridAnimation>(rows),
                                    .exitPattern = std::make_shared<ExpandingSquareGridAnimation>(rings),
                                    .preEntryDelay = 0.1f,
                                    .entryStepDelay = 0.3f / kBoardSize,
                                    .preExitDelay = kUntilCovered,
                                    .exitStepDelay = 0.3f / rings.ApplyPattern(kBoardSize).size()}};
}

}  // namespace

void BuildBoardClearCelebration(Node& screen) {
  const AnimationGrid parts = BuildAnimationGrid(screen, "BoardClear", -2);
  Node& title = AddTitle(parts.board);

  auto& runner = parts.overlay.Add<BoardClearConfigRunnerCtrl>();
  runner.boardClearConfigs = Shows();
  runner.onEnterStarted.Subscribe(runner, [] { WithAudio(&AudioManager::PlayLevelStartWipe); });
  // The title is inactive until the picture starts to leave; activating it is what starts its
  // pose.
  runner.onExitStarted.Subscribe(title, [&title] {
    title.SetActive(true);
    WithAudio(&AudioManager::PlayFullScreenClearVO);
  });

  auto& boardClear = parts.overlay.Add<BoardClearCtrl>();
  boardClear.clickBlocker = parts.blocker;
  // The event hands over the grid and the blocker, which go straight on to the runner.
  boardClear.onBoardCleared.Subscribe(runner, [&runner](BoardClearGridCtrl& cleared, Handle<Node> clickBlocker) {
    runner.RunConfig(cleared, clickBlocker);
  });
}

void BuildBoardTransition(Node& screen) {
  const AnimationGrid parts = BuildAnimationGrid(screen, "BoardTransition", -3);
  auto& runner = parts.overlay.Add<StartTransitionConfigRunnerCtrl>();
  runner.boardClearConfigs = Openings();
  runner.onEnterStarted.Subscribe(runner, [] { WithAudio(&AudioManager::PlayLevelStartWipe); });

  // The ending has a runner of its own for its own configs, and no sound is subscribed to it here.
  auto& ending = parts.overlay.Add<BoardClearConfigRunnerCtrl>();
  ending.boardClearConfigs = Endings();

  auto& transition = parts.overlay.Add<BoardTransitionCtrl>();
  transition.configRunner = runner;
  transition.endGameConfigRunner = ending;
  // Opening and ending play on this one set of cells.
  transition.boardClearGridCtrl = parts.grid;
  // The field named canvas receives the full-screen blocker, not the overlay that carries the
  // canvas.
  transition.canvas = parts.blocker;
}

}  // namespace Kestrel

#include "screens/puzzle_screen.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/group.h"
#include "engine/ui/input.h"
#include "engine/ui/particles.h"
#include "engine/ui/stage.h"
#include "meta/journey/saga/saga_state.h"
#include "meta/puzzles/images/puzzle_game_events.h"
#include "meta/puzzles/images/puzzle_game_state.h"
#include "meta/puzzles/images/puzzle_reveal.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "meta/puzzles/puzzle_events.h"
#include "meta/puzzles/screen/puzzle_bank.h"
#include "meta/puzzles/screen/puzzle_board.h"
#include "meta/puzzles/screen/puzzle_piece.h"
#include "meta/puzzles/screen/puzzle_screen_flow.h"
#include "meta/puzzles/screen/puzzle_window.h"
#include "screens/theme/widgets.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
#include "tests/driver/puzzles.h"
#include "tests/meta/puzzles/images/puzzle_fixture.h"
#include "tests/support/held_worker.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

using States = PuzzlePiecePlacementStates;

// The kite's pieces: "Kite_A" belongs at the top-left cell, "kite_b" two columns on, "kite_c" two rows down.
struct PuzzleScreenTest : Testing::PuzzleTest {
  void SetUp() override {
    Prepare();
    for (const char* piece : {"Kite_A", "kite_b", "kite_c"}) IQPuzzleProgressionState::UnlockPuzzlePiece("kite", piece);
    PuzzleEvents::Get().PuzzleCompleted.Subscribe(
        listener, [this](const std::string& id) { heard.push_back("completed " + id); });
    IQPuzzleEvents& puzzles = IQPuzzleEvents::Get();
    puzzles.NewlyCompletedPuzzleClosed.Subscribe(listener,
                                                 [this](const std::string& id) { heard.push_back("newly " + id); });
    puzzles.TriggerGrandPrizePieceIndicators.Subscribe(
        listener, [this](const std::string& id) { heard.push_back("grand " + id); });
    puzzles.PuzzleClosed.Subscribe(listener, [this](const std::string& id) { heard.push_back("closed " + id); });
  }

  // The configuration, the art and the screen, as at every start.
  void Prepare() {
    auto config = Configure({Testing::Kite(), Testing::Kite("twin")});
    config->puzzleGameConfig = std::make_shared<PuzzleGameConfig>();
    config->puzzleGameConfig->puzzlePiecesBankConfig = PuzzlePiecesBankConfig{
        .cellSpacing = {16, 16}, .gridConfigRanges = {{.minPiecesInc = 1, .maxPiecesInc = 16, .rows = 1}}};
    AddArt(Testing::Kite());
    AddArt(Testing::Kite("twin"));
    LoadScene([](Node& root) { BuildPuzzleScreen(Ui::Screen(root, "Lobby")); });
  }

  PuzzleGameGridCtrl& Board() const { return *Root().Find<PuzzleGameGridCtrl>(Search::IncludeInactive); }
  PuzzlePieceDraggableCtrl& Piece(std::string_view id) const { return *Board().GetPuzzlePieceDraggableCtrl(id); }
  bool Ready() const { return InPuzzle(); }

  void Open(std::string_view id = "kite") {
    LoadAndShowPuzzleCmd::Execute(Puzzle(id));
    for (int frame = 0; frame < 30 && !Ready(); ++frame) RunFrames();
    ASSERT_TRUE(Ready());
  }

  // As a finger would: down, eight moves, up.
  void Drag(Vec2 from, Vec2 to, int frames = 8) {
    Input& input = Input::Get();
    input.QueuePointerDown(from);
    RunFrames(2);
    for (int frame = 1; frame <= frames; ++frame) {
      input.QueuePointerMove(Lerp(from, to, static_cast<float>(frame) / frames));
      RunFrames();
    }
    input.QueuePointerUp(to);
    RunFrames();
  }
  void Place(std::string_view id, int row, int col) {
    const auto [from, to] = PuzzlePlacementPath(Board(), Piece(id), row, col);
    Drag(from, to);
  }

  std::filesystem::path PlacementFile() const {
    return DataDirectory::Persistent() / "puzzle-placement-progress" / "kite.json";
  }
  // As the file has them, by piece id.
  std::map<std::string, States> Saved() const {
    std::map<std::string, States> states;
    for (const auto& piece :
         ParseJson<PuzzlePlacementProgressDTO>(Files::ReadText(PlacementFile()).value_or("")).pieces)
      if (piece) states[piece->pieceId] = piece->puzzlePiecePlacementState;
    return states;
  }
  States StateOf(std::string_view id) const { return Piece(id).PieceProgressDTO->puzzlePiecePlacementState; }

  Object listener;
  std::vector<std::string> heard;
};

TEST_F(PuzzleScreenTest, OpeningShowsTheBoardWithEveryPieceInItsSocket) {
  Open();
  EXPECT_EQ(AppState::GetState(kPuzzleGameContext), "show");
  for (const char* id : {"Kite_A", "kite_b", "kite_c"}) {
    const Node& piece = Piece(id).GetRectTransform();
    EXPECT_TRUE(piece.IsActive()) << id;
    EXPECT_TRUE(piece.Parent()->Get<PuzzlePieceBankGridItemCtrl>()) << id;
    EXPECT_EQ(StateOf(id), States::InBank);
    // Inside the socket's well, not over its rim.
    const Rect well = piece.Parent()->FindNode("Well")->WorldRect(), drawn = piece.WorldRect();
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(drawn.min, well.min)) &&
                glm::all(glm::lessThanEqual(drawn.max, well.max)))
        << id;
  }
  // A tap lifts it and puts it back, deciding and saving nothing.
  const Vec2 socket = Piece("kite_b").GetRectTransform().WorldRect().Center();
  Drag(socket, socket, 0);
  RunFrames(2);
  EXPECT_TRUE(Piece("kite_b").GetRectTransform().Parent()->Get<PuzzlePieceBankGridItemCtrl>());
  EXPECT_EQ(Piece("kite_b").GetRectTransform().WorldRect().Center(), socket);
  EXPECT_FALSE(Files::Exists(PlacementFile()));
}

TEST_F(PuzzleScreenTest, TheBoardIsHiddenFromTheOpeningUntilItIsBuilt) {
  const Group* window = Board().GetNode().Get<Group>();
  ASSERT_TRUE(window);
  LoadAndShowPuzzleCmd::Execute(Puzzle("kite"));
  int hiddenFrames = 0;
  for (int frame = 0; frame < 30 && !Ready(); ++frame) {
    if (AppState::GetState(kPuzzleGameContext) == "show") {
      EXPECT_EQ(window->alpha, 0) << "frame " << frame;
      ++hiddenFrames;
    }
    RunFrames();
  }
  ASSERT_TRUE(Ready());
  EXPECT_GT(hiddenFrames, 1);
  RunFrames(2);
  EXPECT_EQ(window->alpha, 1);
}

TEST_F(PuzzleScreenTest, APlacementFileThatCannotBeReadIsSetAsideAndThePiecesStartInTheBank) {
  Files::CreateFolder(PlacementFile().parent_path());
  Files::Write(PlacementFile(), R"({"puzzleId":"kite","pieces":[{"pieceId":)");
  Open();
  EXPECT_TRUE(Files::Exists(PlacementFile().string() + ".corrupt"));
  EXPECT_FALSE(Files::Exists(PlacementFile()));
  for (const char* id : {"Kite_A", "kite_b", "kite_c"}) EXPECT_EQ(StateOf(id), States::InBank) << id;
  Place("Kite_A", 0, 0);
  RunFrames(2);
  EXPECT_EQ(Saved().at("Kite_A"), States::OnBoardAndCorrectSpot);
}

TEST_F(PuzzleScreenTest, TheLastCorrectPieceCompletesThePuzzleOnceAndClosingTellsOfIt) {
  Open();
  Place("Kite_A", 0, 0);
  Place("kite_b", 3, 0);  // Off its own cells.
  EXPECT_EQ(StateOf("Kite_A"), States::OnBoardAndCorrectSpot);
  EXPECT_EQ(StateOf("kite_b"), States::OnBoard);
  Place("kite_c", 2, 0);  // Over kite_b, which goes back.
  EXPECT_EQ(StateOf("kite_b"), States::InBank);
  EXPECT_TRUE(heard.empty());
  Place("kite_b", 0, 2);
  EXPECT_EQ(heard, std::vector<std::string>{"completed kite"});
  RunFrames(2);
  EXPECT_EQ(Saved(), (std::map<std::string, States>{{"Kite_A", States::OnBoardAndCorrectSpot},
                                                    {"kite_b", States::OnBoardAndCorrectSpot},
                                                    {"kite_c", States::OnBoardAndCorrectSpot}}));
  EXPECT_TRUE(PuzzleGameState::IsPuzzleCompleted());

  heard.clear();
  // The reveal holds the back key until it ends.
  Input::Get().QueueKey(Key::Back);
  RunFrames(2);
  EXPECT_TRUE(heard.empty());
  RunSeconds(10);
  // The finished picture, not a blank box.
  EXPECT_TRUE(Root().Find<PuzzleRevealImgCtrl>()->_imgReveal->sprite.texture);
  Input::Get().QueueKey(Key::Back);
  RunFrames(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"newly kite", "grand kite", "closed kite"}));
  EXPECT_EQ(AppState::GetState(kPuzzleGameContext), "hide");

  // Opened again it shows the finished picture, builds no board, and closing tells only of the close.
  heard.clear();
  LoadAndShowPuzzleCmd::Execute(Puzzle("kite"));
  RunFrames(5);
  EXPECT_TRUE(Root().FindNode("Reveal")->IsActive());
  EXPECT_TRUE(Board()._puzzlePieceDraggableCtrls.empty());
  Input::Get().QueueKey(Key::Back);
  RunFrames(2);
  EXPECT_EQ(heard, std::vector<std::string>{"closed kite"});
}

// Once revealed, the finished picture owns the screen: nothing of the window, the bank or the buttons is drawn under
// it.
TEST_F(PuzzleScreenTest, TheRevealedPictureHidesTheBoardTheBankAndTheButtons) {
  Open();
  Place("Kite_A", 0, 0);
  Place("kite_b", 0, 2);
  Place("kite_c", 2, 0);
  ASSERT_TRUE(PuzzleGameState::IsPuzzleCompleted());
  RunSeconds(10);
  const auto vertices = [] {
    DrawList list;
    DrawScenes(list);
    return list.VertexCount();
  };
  const std::size_t revealed = vertices();
  Root().FindNode("Main")->SetActive(false);
  EXPECT_EQ(vertices(), revealed);
}

// Each cell lights with a burst of its own, over that cell and in its colour, from a pool that takes every burst back;
// then the cells fly off as blocks among sparks.
TEST_F(PuzzleScreenTest, TheRevealBurstsOnEveryCellThenTheBlocksBurst) {
  Open();
  std::vector<Vec2> cells;
  for (const auto& cell : Board()._gridContainer->Children())
    if (cell->Get<PuzzleGridCellCtrl>()) cells.push_back(cell->WorldRect().Center());
  ASSERT_EQ(cells.size(), 36u);
  const Vec2 bottomLeft = *std::ranges::min_element(cells, {}, [](Vec2 cell) { return cell.x + cell.y; });
  Place("Kite_A", 0, 0);
  Place("kite_b", 0, 2);
  Place("kite_c", 2, 0);
  ASSERT_TRUE(PuzzleGameState::IsPuzzleCompleted());

  const auto& reveal = *Root().Find<PuzzleRevealAnimationCtrl>();
  const Node& bursts = *reveal.imageRevealVfxPoolContainer;
  std::set<std::size_t> lit;
  std::optional<Color> bottomLeftColor;
  std::size_t blocks = 0, sparks = 0;
  for (int frame = 0; frame < 600 && reveal.IsRevealing(); ++frame, RunFrames()) {
    for (const auto& burst : bursts.Children()) {
      if (!burst->IsActive()) continue;
      const Vec2 at = burst->WorldPosition();
      const auto cell = std::ranges::find_if(cells, [at](Vec2 cell) { return glm::distance(cell, at) < 1; });
      if (cell == cells.end()) {
        ADD_FAILURE() << "a burst off the cells at " << at.x << ", " << at.y;
        continue;
      }
      lit.insert(cell - cells.begin());
      if (*cell == bottomLeft) bottomLeftColor = burst->Get<ParticleSystem>()->settings.startColor.min;
    }
    blocks = std::max(blocks, reveal.gridEmissionVfx->particles.size());
    sparks = std::max(sparks, reveal.blockExplodeVfx->particles.size());
  }
  EXPECT_FALSE(reveal.IsRevealing());
  EXPECT_EQ(lit.size(), cells.size()) << "a burst on every cell";
  EXPECT_EQ(bottomLeftColor, Color::Hex(0x3D9BFF, 0.85f)) << "the bottom-left cell in the bottom-left colour";
  EXPECT_EQ(blocks, cells.size()) << "a block off every cell";
  EXPECT_GT(sparks, 0u) << "the blocks' burst played";
  RunSeconds(1);
  EXPECT_TRUE(std::ranges::none_of(bursts.Children(), [](const auto& burst) { return burst->IsActiveSelf(); }))
      << "every burst back in its pool";
}

// The finished picture is large: it is uploaded while the board is played, not in the frame that first shows it; but
// only once the next drop can finish the board, since until then the reveal is more than a drag away. The reveal's
// gradient has its program made with it, rather than in the drop's frame, over a map of the same shape, format and
// sampling as the reveal's (a software driver makes its drawing again for a map of another kind).
TEST_F(PuzzleScreenTest, TheFinishedPictureAndTheGradientAreReadiedOnceOneDropIsLeftToFinishTheBoard) {
  std::shared_ptr<Texture> preparedMap;
  const auto prepared = [&] {
    const auto& ahead = *Root().Find<PuzzleRevealImgCtrl>();
    const auto& picture = ahead._imgReveal->sprite.texture;
    DrawList list;
    DrawScenes(list);
    const auto gradient = std::ranges::find_if(list.PreparedMaterials(), [&](const auto& material) {
      return material.material->source == ahead.revealGradientMaterial->source;
    });
    if (gradient != list.PreparedMaterials().end())
      preparedMap = gradient->material->Get<std::shared_ptr<Texture>>(PuzzleRevealAnimationCtrl::AlphaMap);
    const bool uploaded = picture && std::ranges::find(list.Prepared(), picture) != list.Prepared().end();
    EXPECT_EQ(gradient != list.PreparedMaterials().end(), uploaded) << "the gradient is readied with the picture";
    return uploaded;
  };
  for (const char* piece : {"Kite_A", "kite_b"}) IQPuzzleProgressionState::UnlockPuzzlePiece("twin", piece);
  Open("twin");
  Place("Kite_A", 0, 0);
  Place("kite_b", 0, 2);
  EXPECT_FALSE(prepared()) << "the last piece still locked";
  Input::Get().QueueKey(Key::Back);
  RunFrames(2);

  Open();
  ASSERT_FALSE(Root().FindNode("Reveal")->IsActive());
  EXPECT_FALSE(prepared()) << "three pieces to place";
  Place("Kite_A", 0, 0);
  EXPECT_FALSE(prepared()) << "two pieces to place";
  Place("kite_b", 0, 2);
  EXPECT_TRUE(prepared()) << "one drop left";

  Place("kite_c", 2, 0);
  const auto& map = Root().Find<PuzzleRevealAnimationCtrl>()->AlphaTexture();
  ASSERT_TRUE(map && preparedMap);
  EXPECT_EQ(preparedMap->Size(), map->Size());
  EXPECT_EQ(preparedMap->Read().Format(), map->Read().Format());
  EXPECT_EQ(preparedMap->filter, map->filter);
}

// A puzzle's art goes once no screen shows it: when another puzzle is opened in its place, and when the screen closes.
TEST_F(PuzzleScreenTest, APuzzlesArtIsLetGoWhenAnotherIsOpenedAndWhenTheScreenCloses) {
  Open();
  const auto kite = PuzzleGameState::GetPuzzleVisualDataRuntimeAssets();
  ASSERT_TRUE(kite && kite->RevealImage);
  LoadAndShowPuzzleCmd::Execute(Puzzle("twin"));
  RunFrames(5);
  const auto twin = PuzzleGameState::GetPuzzleVisualDataRuntimeAssets();
  ASSERT_TRUE(twin && twin != kite && twin->RevealImage);
  EXPECT_FALSE(kite->RevealImage) << "the kite's art is let go";
  const auto& reveal = *Root().Find<PuzzleRevealImgCtrl>(Search::IncludeInactive);
  EXPECT_EQ(reveal._imgReveal->sprite.texture, twin->RevealImage.texture);

  Input::Get().QueueKey(Key::Back);
  RunFrames(2);
  ASSERT_EQ(AppState::GetState(kPuzzleGameContext), "hide");
  EXPECT_FALSE(twin->RevealImage) << "the twin's art is let go";
  EXPECT_FALSE(reveal._imgReveal->sprite);
}

// The glow's rays fade out at half its height from its middle. In a window wider than the screen nothing but the sky
// is drawn beyond the screen's sides, so the rays must end within them as the glow grows to the picture.
TEST_F(PuzzleScreenTest, TheGlowsRaysEndWithinTheScreensSidesAsItGrows) {
  Open();
  Place("Kite_A", 0, 0);
  Place("kite_b", 0, 2);
  Place("kite_c", 2, 0);
  const auto& reveal = *Root().Find<PuzzleRevealAnimationCtrl>();
  const Node& rays = *reveal.glowRoot->FindNode("Rays");
  float widest = 0;
  for (int frame = 0; frame < 600 && reveal.IsRevealing(); ++frame, RunFrames()) {
    widest = std::max(widest, reveal.glowRoot->scale.x);
    const float middle = rays.WorldPosition().x, reach = rays.size.y / 2 * rays.WorldScale().y;
    EXPECT_GE(middle - reach, 0) << "at frame " << frame;
    EXPECT_LE(middle + reach, kScreenSize.x) << "at frame " << frame;
  }
  EXPECT_GT(widest, 1.2f) << "the glow grew";
}

TEST_F(PuzzleScreenTest, ResetSendsEveryPieceBackAndSavesThemInTheBank) {
  Open();
  Place("Kite_A", 0, 0);
  Place("kite_b", 3, 0);
  RunFrames(2);
  ASSERT_EQ(Saved().at("kite_b"), States::OnBoard);
  Root().FindNode("Reset")->Get<Button>()->Click();
  RunFrames(2);
  EXPECT_EQ(Saved(), (std::map<std::string, States>{
                         {"Kite_A", States::InBank}, {"kite_b", States::InBank}, {"kite_c", States::InBank}}));
  for (const char* id : {"Kite_A", "kite_b"})
    EXPECT_TRUE(Piece(id).GetRectTransform().Parent()->Get<PuzzlePieceBankGridItemCtrl>()) << id;
}

// The frame after a drop saves the placements and the progress image behind the file worker's earlier jobs, and waits
// for none of them; what it saves lands once the worker goes on.
TEST_F(PuzzleScreenTest, TheSaveAfterADropWaitsForNoneOfTheFileWorkersJobs) {
  Open();
  Place("Kite_A", 0, 0);
  Place("kite_b", 3, 0);  // Both pieces' pictures are read for the progress image.
  RunFrames(2);
  const auto progress = DataDirectory::Persistent() / "puzzle-pieces" / "kite" / "puzzle-progress.png";
  const auto before = Files::Read(progress);
  ASSERT_TRUE(before);
  {
    Testing::HeldWorker worker;
    Place("kite_b", 0, 2);
    RunFrames(2);
    EXPECT_FALSE(worker.Release()) << "a frame of the drop waited for the worker";
  }
  RunFrames();
  EXPECT_EQ(Saved().at("kite_b"), States::OnBoardAndCorrectSpot);
  EXPECT_NE(Files::Read(progress), before);
}

// The drop that completes the puzzle hands the completed record to the worker too, behind the placements.
TEST_F(PuzzleScreenTest, TheDropThatCompletesThePuzzleWaitsForNoneOfTheFileWorkersJobs) {
  Open();
  Place("Kite_A", 0, 0);
  Place("kite_c", 2, 0);
  RunFrames(2);
  SagaState::GetLevelIdx();  // The game reads the journey's record as it starts.
  {
    Testing::HeldWorker worker;
    Place("kite_b", 0, 2);
    RunFrames(2);
    EXPECT_FALSE(worker.Release()) << "a frame of the completing drop waited for the worker";
  }
  EXPECT_THAT(IQPuzzleProgressionService::LoadProgression(), testing::HasSubstr(R"("Complete":true)"));
  EXPECT_EQ(Saved().at("kite_b"), States::OnBoardAndCorrectSpot);
}

// The file is written the frame after a drop: a kill in between leaves the drop before it.
// Killed in the frame of the drop that completes the puzzle: it is saved complete only with that piece in its place.
TEST_F(PuzzleScreenTest, TheDropThatCompletesThePuzzleIsSavedBeforeTheCompletion) {
  Open();
  Place("Kite_A", 0, 0);
  Place("kite_c", 2, 0);
  RunFrames(2);
  Place("kite_b", 0, 2);  // The frame of the drop, and no more.
  ASSERT_THAT(IQPuzzleProgressionService::LoadProgression(), testing::HasSubstr(R"("Complete":true)"));
  EXPECT_EQ(Saved()["kite_b"], States::OnBoardAndCorrectSpot);
}

// Killed between the last drop's save and the completion's: every piece lies in place and the puzzle is not yet
// complete. Opened again, it completes then, once, rather than waiting for a piece to be dragged.
TEST_F(PuzzleScreenTest, APuzzleWhosePiecesAllLieInPlaceCompletesWhenItOpens) {
  Open();
  Place("Kite_A", 0, 0);
  Place("kite_c", 2, 0);
  RunFrames(2);
  const std::string beforeTheLastDrop = IQPuzzleProgressionService::LoadProgression();
  Place("kite_b", 0, 2);
  RunFrames(2);
  ASSERT_EQ(Saved()["kite_b"], States::OnBoardAndCorrectSpot);
  Restart();
  IQPuzzleProgressionService::SaveProgression(beforeTheLastDrop);
  Prepare();
  heard.clear();
  PuzzleEvents::Get().PuzzleCompleted.Subscribe(listener,
                                                [this](const std::string& id) { heard.push_back("completed " + id); });
  LoadAndShowPuzzleCmd::Execute(Puzzle("kite"));
  RunFrames(30);
  EXPECT_THAT(IQPuzzleProgressionService::LoadProgression(), testing::HasSubstr(R"("Complete":true)"));
  EXPECT_EQ(std::ranges::count(heard, "completed kite"), 1);
}

TEST_F(PuzzleScreenTest, AfterAKillEachPieceLiesWhereItWasLastDroppedOrOneDropBefore) {
  Open();
  Place("Kite_A", 0, 0);
  RunFrames();
  const auto [from, to] = PuzzlePlacementPath(Board(), Piece("kite_b"), 3, 0);
  Input& input = Input::Get();
  input.QueuePointerDown(from);
  RunFrames(2);
  input.QueuePointerMove(to);
  RunFrames();
  input.QueuePointerUp(to);
  RunFrames();  // The frame of the drop, and no more.
  Restart();
  Prepare();
  Open();
  EXPECT_EQ(StateOf("Kite_A"), States::OnBoardAndCorrectSpot);
  EXPECT_EQ(StateOf("kite_b"), States::InBank);
  EXPECT_EQ(Board().GetOverlappingGridCellsIndexes(Piece("Kite_A")), (std::vector<int>{0, 1, 6}));

  // Closed and opened again, a piece left on the wrong cells comes back there from the file.
  Place("kite_b", 3, 0);
  RunFrames(2);
  Input::Get().QueueKey(Key::Back);
  RunFrames(2);
  Open();
  EXPECT_EQ(StateOf("kite_b"), States::OnBoard);
  EXPECT_EQ(Board().GetOverlappingGridCellsIndexes(Piece("kite_b")),
            (std::vector<int>{18, 19, 20, 21, 24, 25, 26, 27}));
}

// Closing, or opening another puzzle, while the board is still being built stops its routines: nothing runs on over
// the destroyed cells.
TEST_F(PuzzleScreenTest, ClosingOrOpeningAnotherMidBuildLeavesNoRoutineBehind) {
  for (const char* piece : {"Kite_A", "kite_b", "kite_c"}) IQPuzzleProgressionState::UnlockPuzzlePiece("twin", piece);
  for (int frames = 0; frames < 5; ++frames) {
    LoadAndShowPuzzleCmd::Execute(Puzzle("kite"));
    RunFrames(frames);
    if (frames % 2) {
      Input::Get().QueueKey(Key::Back);
      RunFrames(3);
    }
    Open("twin");
    EXPECT_EQ(Board()._puzzlePieceDraggableCtrls.size(), 3u);
    EXPECT_EQ(std::ranges::count_if(Root().FindAll<PuzzleGridCellCtrl>(), [](const auto& c) { return bool(c); }), 36);
    Input::Get().QueueKey(Key::Back);
    RunFrames(3);
  }
}

TEST_F(PuzzleScreenTest, TheBackKeyClosesOnlyWhenNoBlockerHoldsIt) {
  Open();
  SetGlobalInputBlockerActiveStateCmd::Execute({.InputBlockerKey = "Reveal", .MaxExpectedLength = 3}, true);
  Input::Get().QueueKey(Key::Back);
  RunFrames(2);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(AppState::GetState(kPuzzleGameContext), "show");
  SetGlobalInputBlockerActiveStateCmd::Execute({.InputBlockerKey = "Reveal", .MaxExpectedLength = 3}, false);
  Input::Get().QueueKey(Key::Back);
  RunFrames(2);
  EXPECT_EQ(heard, std::vector<std::string>{"closed kite"});
  // With nothing open, the key is the lobby's.
  Input::Get().QueueKey(Key::Back);
  RunFrames(2);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(PuzzleScreenTest, TheWindowShowsTheTitleOrItsStandInAndKeepsItsLooksForAnUnknownRarity) {
  Open();
  const Text* title = Root().FindNode("Title")->Get<Text>();
  EXPECT_EQ(title->text, PuzzleGameTitleTextCtrl::DefaultTitle);  // The kite has no title.
  const Sprite icon = Root().FindNode("Rarity")->Get<Image>()->sprite;
  Input::Get().QueueKey(Key::Back);
  RunFrames(2);

  IQPuzzleDataModel odd = Testing::Kite("twin");
  odd.rarity = "unheard-of";
  odd.titleLocalizationKey = "PuzzleScreen/NoSuchTitle";
  LoadAndShowPuzzleCmd::Execute(std::make_shared<IQPuzzleDataModel>(odd));
  RunFrames(5);
  EXPECT_EQ(Root().FindNode("Rarity")->Get<Image>()->sprite, icon);
  EXPECT_EQ(title->text, PuzzleGameTitleTextCtrl::DefaultTitle);
}

// The developer's buttons and the drop's feedback show only in debug mode, and act only there.
TEST_F(PuzzleScreenTest, TheDebugControlsShowAndActInDebugModeOnly) {
  for (const bool debug : {false, true}) {
    Testing::UseRemoteConfig(debug ? R"({"debug": {"enabled": true}})" : R"({"debug": {"enabled": false}})");
    Prepare();
    Open();
    auto& ctrl = *Root().Find<PuzzleDebugCtrl>(Search::IncludeInactive);
    EXPECT_EQ(ctrl.GetNode().IsActive(), debug);
    Place("kite_b", 2, 0);  // Not its place.
    RunFrames(2);
    EXPECT_EQ(ctrl._txtDebug->text.empty(), !debug);
    ctrl.btnCompletePuzzle->Click();
    RunFrames(2);
    EXPECT_EQ(GetPuzzleProgressionQry::Execute("kite")->Complete, debug);
    Input::Get().QueueKey(Key::Back);
    RunFrames(3);
  }
}

// The screen is kept from one puzzle to the next: a picture too wide for the window shrinks the board, and the
// narrower one opened after it is drawn at full size again.
TEST_F(PuzzleScreenTest, TheBoardsScaleFollowsOnlyThePuzzleOpen) {
  IQPuzzleDataModel wide = Testing::Kite("wide");
  wide.gridSize = {8, 8};
  wide.grid.assign(64, "aa");
  Configure({Testing::Kite(), wide});
  AddArt(wide);
  struct Case {
    const char* id;
    bool shrunk;
  };
  for (const auto& [id, shrunk] : {Case{"kite", false}, Case{"wide", true}, Case{"kite", false}}) {
    Open(id);
    const float scale = Board()._gridContainer->scale.x;
    if (shrunk) {
      EXPECT_LT(scale, 1) << id;
      EXPECT_LE(Board()._gridContainer->RectSize().x * scale, Board()._puzzlePiecesContainer->RectSize().x) << id;
    } else {
      EXPECT_EQ(scale, 1) << id;
    }
    Input::Get().QueueKey(Key::Back);
    RunFrames(3);
  }
}

// The picture's faint outline is drawn over the cells, so that the board shows the picture's shape.
TEST_F(PuzzleScreenTest, TheOutlineIsDrawnOverTheCells) {
  Open();
  const Node& outline = Board()._puzzleImgMaskCtrl->GetNode();
  ASSERT_EQ(outline.Parent(), Board()._gridContainer.Get());
  for (const auto& cell : Board()._puzzleGridCellCtrls)
    EXPECT_LT(cell->GetNode().SiblingIndex(), outline.SiblingIndex());
}

TEST_F(PuzzleScreenTest, AProportionalImageLetsThePicturesLongerSideControlTheOther) {
  using Mode = AspectRatioFitter::Mode;
  struct Case {
    Vec2i picture;
    Mode mode;
    Vec2 size;
  };
  for (const auto& [picture, mode, size] :
       {Case{{64, 64}, Mode::HeightControlsWidth, {300, 300}}, Case{{32, 64}, Mode::HeightControlsWidth, {150, 300}},
        Case{{128, 64}, Mode::WidthControlsHeight, {500, 250}}}) {
    Node& node = Root().AddChild("Picture").Place({}, {500, 300});
    auto& image = node.Add<ImageWithAspectRatioFilterCtrl>();
    image._imgMask = node.Add<Image>();
    image._aspectRatioKeeper = node.Add<AspectRatioFitter>();
    image.SetImageSprite(Sprite::Of(std::make_shared<Texture>(Bitmap(picture, kWhite))));
    image.UpdateAspectRatioBasedOnCurrentImage();
    EXPECT_EQ(image._aspectRatioKeeper->aspectMode, mode);
    EXPECT_EQ(node.RectSize(), size);
  }
}

}  // namespace
}  // namespace Kestrel

/*
 * Checks how puzzle bundles that arrive on the device wait in line and are cut into piece pictures
 * one after another. A test puts a puzzle's art in place, raises the bundle-loaded event, runs
 * frames or simulated seconds, then looks at the queue's state, at the puzzles reported as
 * finished and at the files on disk. The lengths of those runs matter, as they place each check
 * inside a cut or inside the pause after it.
 */
#include "meta/puzzles/images/puzzle_piece_generator_queue.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "meta/puzzles/images/puzzle_ui_cache.h"
#include "shared/content/visual_data_bundles.h"
#include "tests/meta/puzzles/images/puzzle_fixture.h"

namespace Kestrel {
namespace {

using Queue = PuzzlePieceImageGeneratorQueueCtrl;

struct PuzzlePieceGeneratorQueueTest : Testing::PuzzleTest {
  PuzzlePieceGeneratorQueueTest() {
    // Two entries are enough, because these tests ask whether piece files exist and not what their
    // pixels are.
    Resources::Override("Data/ShapeImagesLut", R"({"sprites": ["blocks/empty", "blocks/blue"]})");
    queue = Root().AddChild("Queue").Add<Queue>();
    // Each finished puzzle leaves one entry, such as puzzle-kite:kite, so the list shows the order
    // of the cuts as well as their number.
    PuzzlePieceImageGeneratorEvents::Get().PuzzlePiecesGenerated.Subscribe(
        *queue,
        [this](const std::string& bundle, const std::string& puzzle) { generated.push_back(bundle + ":" + puzzle); });
  }
  // The bundle is on the device: registered, and announced as the download control does.
  static void Arrive(const IQPuzzleDataModel& puzzle, bool didDownload = false) {
    // The art goes in before the event, so that the handlers find the bundle when they look for
    // it.
    AddArt(puzzle);
    VisualDataModuleEvents::Get().OnAssetBundleLoaded.Raise(puzzle.assetBundleId, didDownload);
  }
  static bool Cut(std::string_view id) {
    // The last of the kite's three pieces stands for the whole cut. Its name is the same under
    // each puzzle id, and the folder tells the puzzles apart.
    return Files::Exists(DataDirectory::Persistent() / "puzzle-pieces" / id / "kite_c-masked.png");
  }

  Handle<Queue> queue;
  std::vector<std::string> generated;
};

TEST_F(PuzzlePieceGeneratorQueueTest, BundlesAreCutOneAtATimeWithAPauseBetweenAndTheQueueEndsWhenDry) {
  Configure({Testing::Kite("kite"), Testing::Kite("owl")});
  Arrive(*Puzzle("kite"));
  Arrive(*Puzzle("owl"));
  RunFrames(2);
  EXPECT_TRUE(queue->GeneratingPuzzlePieces());
  EXPECT_EQ(queue->CurrentPiecesBeingGenerated(), "kite");
  EXPECT_EQ(queue->QueuedBundles(), std::vector<std::string>{"puzzle-owl"});
  // Counted from here, the kite is done by 0.6 s, the owl is still uncut at 1.4 s and done by 2.4
  // s, which brackets the pause of one second.
  RunSeconds(0.6);
  EXPECT_EQ(generated, std::vector<std::string>{"puzzle-kite:kite"});
  EXPECT_TRUE(Cut("kite"));
  EXPECT_FALSE(queue->GeneratingPuzzlePieces()) << "pausing";
  EXPECT_FALSE(PuzzleGameUiCacheState::HoldsShapeImagePixels()) << "the block pictures go with each puzzle's cut";
  RunSeconds(0.8);
  EXPECT_FALSE(Cut("owl")) << "a second between puzzles";
  RunSeconds(1);
  EXPECT_EQ(generated, (std::vector<std::string>{"puzzle-kite:kite", "puzzle-owl:owl"}));
  EXPECT_FALSE(PuzzleGameUiCacheState::HoldsShapeImagePixels()) << "and after the last";
  RunSeconds(1.1);
  EXPECT_TRUE(queue->QueuedBundles().empty());

  // Starts at once on a queue that ran dry; a word other than the two keys is not handled.
  VisualDataModuleEvents::Get().OnAssetBundleLoaded.Raise("journey-1", false);
  EXPECT_TRUE(Logged("not handling journey-1"));
  // With the earlier cut gone there is work to do again, so the queue can still be seen busy two
  // frames later.
  Files::Delete(DataDirectory::Persistent() / "puzzle-pieces" / "kite");
  Arrive(*Puzzle("kite"));
  RunFrames(2);
  EXPECT_EQ(queue->CurrentPiecesBeingGenerated(), "kite");
}

TEST_F(PuzzlePieceGeneratorQueueTest, ARequestFirstMovesOrInsertsItsBundleAtTheFront) {
  Configure({Testing::Kite("kite")});
  Arrive(*Puzzle("kite"));
  RunFrames(2);
  ASSERT_TRUE(queue->GeneratingPuzzlePieces());
  VisualDataModuleEvents::Get().OnAssetBundleLoaded.Raise("puzzle-a", false);
  VisualDataModuleEvents::Get().OnAssetBundleLoaded.Raise("grandprize-b", false);
  // The kite is being cut and so is not in the list, which starts as a, b. Moving b gives b, a,
  // and inserting c gives c, b, a. Asking for c again without priority neither doubles it nor
  // moves it back.
  queue->QueueNewPuzzleBundle("grandprize-b", true);
  EXPECT_EQ(queue->QueuedBundles(), (std::vector<std::string>{"grandprize-b", "puzzle-a"}));
  queue->QueueNewPuzzleBundle("puzzle-c", true);
  queue->QueueNewPuzzleBundle("puzzle-c", false);
  queue->QueueNewPuzzleBundle("puzzle-kite", true);
  EXPECT_EQ(queue->QueuedBundles(), (std::vector<std::string>{"puzzle-c", "grandprize-b", "puzzle-a"}))
      << "the bundle being cut is not asked for again";
  VisualDataModuleEvents::Get().OnAssetBundleLoaded.Raise("puzzle-kite", true);
  EXPECT_EQ(queue->QueuedBundles().back(), "puzzle-kite") << "but a new load of it waits";
}

TEST_F(PuzzlePieceGeneratorQueueTest, BundlesThatArriveBeforeTheConfigurationWaitForIt) {
  Arrive(Testing::Kite());
  RunSeconds(1);
  EXPECT_FALSE(queue->GeneratingPuzzlePieces());
  EXPECT_EQ(queue->QueuedBundles(), std::vector<std::string>{"puzzle-kite"});
  Configure();
  RunSeconds(1);
  EXPECT_EQ(generated, std::vector<std::string>{"puzzle-kite:kite"});
}

TEST_F(PuzzlePieceGeneratorQueueTest, AGenerationThatOutlivesItsQueueFinishesItsFilesAndCallsNobody) {
  Configure();
  Arrive(*Puzzle("kite"));
  RunFrames(2);
  ASSERT_TRUE(queue->GeneratingPuzzlePieces());
  queue->GetNode().Destroy();
  RunSeconds(1);
  EXPECT_TRUE(Cut("kite"));
  EXPECT_TRUE(generated.empty());
  // The static instance has to go with the node, or later callers would be handed a queue that no
  // longer exists.
  EXPECT_FALSE(Queue::Instance());
}

}  // namespace
}  // namespace Kestrel

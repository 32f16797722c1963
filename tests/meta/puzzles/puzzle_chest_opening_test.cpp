#include "meta/puzzles/chests/puzzle_chest_opening.h"

#include "meta/puzzles/chests/gacha_rewards.h"
#include "meta/puzzles/config/puzzle_config.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using State = IQPuzzleProgressionState;

struct PuzzleChestOpeningTest : Testing::AppTest {
  std::shared_ptr<IQPuzzleConfigDataModel> config = std::make_shared<IQPuzzleConfigDataModel>();
  Handle<Node> results;
  std::shared_ptr<PuzzleChestOpeningBehaviour> behaviour;

  // A puzzle of six pieces and a "silver" chest whose videos give `perVideo` pieces each.
  explicit PuzzleChestOpeningTest(int perVideo = 2) {
    config->enabled = true;
    config->puzzleConfigDataModel = std::make_shared<IQPuzzlePuzzleConfigDataModel>();
    IQPuzzleDataModel fox;
    fox.id = "fox";
    fox.rarity = "common";
    for (const char* piece : {"f1", "f2", "f3", "f4", "f5", "f6"}) fox.pieces.push_back({{piece}});
    config->puzzleConfigDataModel->puzzles = {fox};
    config->gachaConfigDataModel = std::make_shared<IQPuzzleGachaConfigDataModel>();
    config->gachaConfigDataModel->gachaDataModels = {{.rarity = "silver",
                                                      .rewardedVideoConfig = IQPuzzleGachaRewardedVideoDataModel{
                                                          .enabled = true, .piecesToRewardPerVideoWatched = perVideo}}};
    SetIQPuzzleConfigCmd::Execute(config);
    LoadScene([&](Node& root) { results = root.AddChild("Results"); });
  }
  // Opens a pending chest of `awarded` and these video pieces, rewarded as the flags say.
  void Show(std::vector<std::string> awarded, std::vector<RewardedVideoPieceContainer> videos) {
    SetPendingGachaResultsCmd::Execute(std::make_shared<IQPuzzleGachaResultsDataModel>(IQPuzzleGachaResultsDataModel{
        .gachaRarity = "silver", .piecesAwarded = std::move(awarded), .rewardedVideoPieces = std::move(videos)}));
    const Template card = [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Card");
      node.Add<GachaPuzzlePieceRewardDisplayCtrl>();
      return node;
    };
    behaviour = std::make_shared<PuzzleChestOpeningBehaviour>(
        State::PendingGachaResults(), ChestRewardParts{.rewardResultsContainer = results, .pieceRewardTemplate = card});
    behaviour->ConfigureDisplay([](const std::string&) {});
  }
  // The pieces of the cards received, as shown.
  std::string Received() const {
    std::string ids;
    for (int i = 0; i < behaviour->Received().Count(); ++i) {
      const auto& card = behaviour->Received()[i];
      ids += card->GetNode().IsActiveSelf() ? card->Piece()->id + " " : "(hidden) ";
    }
    return ids;
  }
};

TEST_F(PuzzleChestOpeningTest, VideosGrantTheWaitingPiecesInTurnAndTheTapGivesWhatWasGranted) {
  Show({"f1", "nope"}, {{"f2"}, {"f3", true}, {"f4"}, {"f5"}, {"f6"}});
  EXPECT_EQ(Received(), "f1 f3 ") << "no card for an unknown piece; a rewarded entry shows at once";
  EXPECT_EQ(behaviour->Waiting().Count(), 4) << "f2, f4, f5 and f6, hidden";

  behaviour->OnRewardedVideoWatched(false);
  EXPECT_EQ(Received(), "f1 f3 ") << "a failed video grants nothing";
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f1 f3 f2 f4 ");
  EXPECT_EQ(behaviour->Waiting().Count(), 2);
  RunFrames();
  EXPECT_THAT(IQPuzzleProgressionService::LoadProgression(),
              testing::HasSubstr(R"({"piece":"f2","rewarded":true},{"piece":"f3","rewarded":true},)"
                                 R"({"piece":"f4","rewarded":true},{"piece":"f5","rewarded":false})"));

  behaviour->GiveRewards();
  EXPECT_EQ(*State::GetUnlockedPuzzlePieceIDs("fox"), (std::vector<std::string>{"f1", "f2", "f3", "f4"}));
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(behaviour->Waiting().Count(), 2) << "a video that ends after the tap grants nothing";
  EXPECT_EQ(State::GetUnlockedPuzzlePieceIDs("fox")->size(), 4u);

  behaviour->HideResults();
  EXPECT_FALSE(State::HasPendingGachaResults());
  behaviour->Dispose();
  RunFrames();
  EXPECT_TRUE(results->Children().empty()) << "every card is destroyed";
}

struct OnePieceAVideo : PuzzleChestOpeningTest {
  OnePieceAVideo() : PuzzleChestOpeningTest(1) {}
};

TEST_F(OnePieceAVideo, EachVideoGrantsTheNextWaitingPiece) {
  Show({}, {{"f1"}, {"f2"}});
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f1 ");
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f1 f2 ");
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f1 f2 ");
}

struct NoVideos : PuzzleChestOpeningTest {
  NoVideos() : PuzzleChestOpeningTest(0) {}
};

TEST_F(NoVideos, AChestWithoutVideoPiecesPerVideoGrantsNothing) {
  Show({"f1"}, {{"f2"}});
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f1 ");
}

}  // namespace
}  // namespace Kestrel

/*
 * Opens a chest with pieces already awarded and pieces waiting behind rewarded videos, and checks
 * what a video, the tap and a reopening do. Show stores the pending results in the state and
 * builds a behaviour on them, which keeps received and waiting cards apart. A watched video moves
 * cards from waiting to received, GiveRewards unlocks the received pieces and ends the offer, and
 * HideResults drops the pending chest. Build must have run in the current scene before Show, as it
 * sets the nodes that Show passes on.
 */
#include "meta/puzzles/chests/puzzle_chest_opening.h"

#include "meta/puzzles/chests/gacha_rewards.h"
#include "shared/shell/scene_loading.h"
#include "tests/meta/puzzles/puzzle_config_fixture.h"

namespace Kestrel {
namespace {

using State = IQPuzzleProgressionState;

struct PuzzleChestOpeningTest : Testing::PuzzleConfigTest {
  Handle<Node> results;
  Handle<PuzzleRewardedVideoButton> video;
  std::shared_ptr<PuzzleChestOpeningBehaviour> behaviour;

  // A puzzle of six pieces and a "silver" chest whose videos give `perVideo` pieces each.
  explicit PuzzleChestOpeningTest(int perVideo = 2) : PuzzleConfigTest({"f1", "f2", "f3", "f4", "f5", "f6"}) {
    config->gachaConfigDataModel->gachaDataModels = {{.rarity = "silver",
                                                      .rewardedVideoConfig = IQPuzzleGachaRewardedVideoDataModel{
                                                          .enabled = true, .piecesToRewardPerVideoWatched = perVideo}}};
    SetIQPuzzleConfigCmd::Execute(config);
    LoadScene([&](Node& root) { Build(root); });
  }
  // Kept apart from the constructor so that the lobby test can run it for a second scene; it
  // points results and video at the nodes of the newest one.
  void Build(Node& root) {
    results = root.AddChild("Results");
    video = root.Add<PuzzleRewardedVideoButton>();
    video->rewardedVideoInfoContainer = root.AddChild("Counter").SetActive(false);
    video->rewardedPieceAmountText = video->rewardedVideoInfoContainer->Add<Text>();
    video->rewardedVideoButtonContainer = root.AddChild("Watch").SetActive(false);
    video->rewardedVideoButton = video->rewardedVideoButtonContainer->Add<Button>();
    video->rewardedVideoButtonText = video->rewardedVideoButtonContainer->Add<Text>();
    auto& info = root.AddChild("Info").Add<GachaPieceInformationAnimationCtrl>();
    info.piecesAddedTextContainer = root;
    info.piecesAddedTextTemplate = [](Node& parent) -> Node& {
      Node& node = parent.AddChild("PiecesAdded");
      node.Add<GachaPieceInformationTextAnimationCtrl>().amountIndicatorText = node.Add<Text>();
      return node;
    };
    video->gachaPieceInformationAnimationCtrl = info;
  }
  // Opens a pending chest of `awarded` and these video pieces, rewarded as the flags say.
  void Show(std::vector<std::string> awarded, std::vector<RewardedVideoPieceContainer> videos) {
    // The results go through the state, and the behaviour below gets them from there, so grants
    // made by videos are also what is saved and found on reopening.
    SetPendingGachaResultsCmd::Execute(std::make_shared<IQPuzzleGachaResultsDataModel>(IQPuzzleGachaResultsDataModel{
        .gachaRarity = "silver", .piecesAwarded = std::move(awarded), .rewardedVideoPieces = std::move(videos)}));
    const Template card = [](Node& parent) -> Node& {
      Node& node = parent.AddChild("Card");
      node.Add<GachaPuzzlePieceRewardDisplayCtrl>();
      return node;
    };
    behaviour = std::make_shared<PuzzleChestOpeningBehaviour>(
        State::PendingGachaResults(),
        ChestRewardParts{
            .rewardResultsContainer = results, .puzzleRewardedVideoButton = video, .pieceRewardTemplate = card});
    behaviour->ConfigureDisplay([](const std::string&) {});
  }
  // The pieces of the cards received, as shown.
  std::string Received() const {
    std::string ids;
    for (int i = 0; i < behaviour->Received().Count(); ++i) {
      const auto& card = behaviour->Received()[i];
      // A card that was received but not switched on prints as "(hidden)", so the comparisons
      // check visibility along with the order.
      ids += card->GetNode().IsActiveSelf() ? card->Piece()->id + " " : "(hidden) ";
    }
    return ids;
  }
};

TEST_F(PuzzleChestOpeningTest, VideosGrantTheWaitingPiecesInTurnAndTheTapGivesWhatWasGranted) {
  // nope is in no puzzle. The true on f3 marks it as rewarded already, which leaves four entries
  // waiting.
  Show({"f1", "nope"}, {{"f2"}, {"f3", true}, {"f4"}, {"f5"}, {"f6"}});
  EXPECT_EQ(Received(), "f1 f3 ") << "no card for an unknown piece; a rewarded entry shows at once";
  EXPECT_EQ(behaviour->Waiting().Count(), 4) << "f2, f4, f5 and f6, hidden";

  behaviour->OnRewardedVideoWatched(false);
  EXPECT_EQ(Received(), "f1 f3 ") << "a failed video grants nothing";
  // A video gives two pieces here. It takes the next entries not yet rewarded, f2 and f4, and
  // passes over f3.
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f1 f3 f2 f4 ");
  EXPECT_EQ(behaviour->Waiting().Count(), 2);
  RunFrames();
  // The saved text keeps the entries in their original order with a flag each, so f5 after f4 is
  // the first still to be earned.
  EXPECT_THAT(IQPuzzleProgressionService::LoadProgression(),
              testing::HasSubstr(R"({"piece":"f2","rewarded":true},{"piece":"f3","rewarded":true},)"
                                 R"({"piece":"f4","rewarded":true},{"piece":"f5","rewarded":false})"));

  behaviour->GiveRewards();
  // Pieces unlock in the order of the chest's entries, not in that of the cards, which showed f3
  // before f2.
  EXPECT_EQ(State::GetPuzzleProgressionData("fox")->PiecesUnlocked, (std::vector<std::string>{"f1", "f2", "f3", "f4"}));
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(behaviour->Waiting().Count(), 2) << "a video that ends after the tap grants nothing";
  EXPECT_EQ(State::GetPuzzleProgressionData("fox")->PiecesUnlocked.size(), 4u);

  behaviour->HideResults();
  EXPECT_FALSE(State::HasPendingGachaResults());
  behaviour->Dispose();
  // The cards are counted after frames have run, so their nodes need not vanish within Dispose
  // itself.
  RunFrames();
  EXPECT_TRUE(results->Children().empty()) << "every card is destroyed";
}

// TEST_F builds its fixture without arguments, so a different number of pieces per video takes a
// derived fixture.
struct OnePieceAVideo : PuzzleChestOpeningTest {
  OnePieceAVideo() : PuzzleChestOpeningTest(1) {}
};

TEST_F(OnePieceAVideo, EachVideoGrantsTheNextWaitingPieceAndTheCounterGrows) {
  Show({"f3"}, {{"f1"}, {"f2"}});
  EXPECT_EQ(video->rewardedVideoButtonText->text, "+1");
  EXPECT_TRUE(video->rewardedVideoButtonContainer->IsActiveSelf()) << "offered outside the lobby";
  EXPECT_EQ(video->rewardedPieceAmountText->text, "x1");
  // Text of the first +1 label, or an empty string while there is none; front on an empty list
  // would be undefined.
  const auto risen = [this] {
    const auto texts = Root().FindAll<GachaPieceInformationTextAnimationCtrl>();
    return texts.empty() ? std::string() : texts.front()->amountIndicatorText->text;
  };

  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f3 f1 ");
  // The counter follows the label: it changes after the rise has ended, so time must pass before
  // it reads x2.
  RunSeconds(0.6);
  EXPECT_EQ(risen(), "+1");
  EXPECT_EQ(video->rewardedPieceAmountText->text, "x2") << "once the +1 has risen";

  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f3 f1 f2 ");
  EXPECT_FALSE(video->rewardedVideoButtonContainer->IsActiveSelf()) << "nothing is left to watch for";
  RunSeconds(0.6);
  EXPECT_EQ(video->rewardedPieceAmountText->text, "x3");
  EXPECT_EQ(Root().FindAll<GachaPieceInformationTextAnimationCtrl>().size(), 1u) << "a new +1 replaces the old";
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f3 f1 f2 ");
}

TEST_F(OnePieceAVideo, TheOpenTapEndsTheOfferOfVideos) {
  Show({"f3"}, {{"f1"}, {"f2"}});
  ASSERT_TRUE(video->rewardedVideoButtonContainer->IsActiveSelf());
  // Closes the offer in the button as well as hiding it, so that a later refresh cannot show it
  // again.
  behaviour->GiveRewards();
  EXPECT_FALSE(video->rewardedVideoButtonContainer->IsActiveSelf());
  EXPECT_FALSE(video->CanWatchMoreRewardedVideos());
  behaviour->RefreshRewardedVideoButtonEnabled();
  EXPECT_FALSE(video->rewardedVideoButtonContainer->IsActiveSelf()) << "no refresh brings it back";
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f3 ") << "a video that ends after the tap shows no piece";
  EXPECT_EQ(State::GetPuzzleProgressionData("fox")->PiecesUnlocked.size(), 1u);
  // The closed state lives in the button, which can outlast one chest; without this reset the next
  // chest would have no videos to offer.
  video->Dispose();
  EXPECT_TRUE(video->CanWatchMoreRewardedVideos()) << "the next chest may offer them again";
}

TEST_F(OnePieceAVideo, AChestOpenedInTheLobbyOffersNoVideo) {
  // Build runs again for the lobby and replaces results and video; Show comes after the load, or
  // it would use nodes of the first scene.
  Scenes::Get().Register(SceneNames::Lobby, [this](Node& root) { Build(root); });
  Scenes::Get().Load(SceneNames::Lobby);
  RunFrames();
  Show({"f3"}, {{"f1"}, {"f2"}});
  EXPECT_FALSE(video->rewardedVideoButtonContainer->IsActiveSelf());
  EXPECT_FALSE(video->CanWatchMoreRewardedVideos());
  EXPECT_EQ(video->rewardedPieceAmountText->text, "x1");
}

struct NoVideos : PuzzleChestOpeningTest {
  NoVideos() : PuzzleChestOpeningTest(0) {}
};

struct TwoPiecesAVideo : PuzzleChestOpeningTest {
  TwoPiecesAVideo() : PuzzleChestOpeningTest(2) {}
};

TEST_F(TwoPiecesAVideo, ReopeningTheChestKeepsTheGrantedPiecesAmongTheResults) {
  Show({"f1"}, {{"f2"}, {"f3"}, {"f4"}});
  EXPECT_EQ(video->rewardedVideoButtonText->text, "+2");
  behaviour->OnRewardedVideoWatched(true);
  // Neither GiveRewards nor HideResults ran, so the chest is still pending and f2 and f3 stay
  // marked as rewarded in it.
  behaviour->Dispose();
  // The pop-up closes and shows the same pending chest again.
  behaviour = std::make_shared<PuzzleChestOpeningBehaviour>(
      State::PendingGachaResults(), ChestRewardParts{.rewardResultsContainer = results,
                                                     .puzzleRewardedVideoButton = video,
                                                     .pieceRewardTemplate = [](Node& parent) -> Node& {
                                                       Node& node = parent.AddChild("Card");
                                                       node.Add<GachaPuzzlePieceRewardDisplayCtrl>();
                                                       return node;
                                                     }});
  behaviour->ConfigureDisplay([](const std::string&) {});
  // One awarded piece and two from the video make three cards, and f4 goes on waiting.
  EXPECT_EQ(Received(), "f1 f2 f3 ");
  EXPECT_EQ(video->rewardedPieceAmountText->text, "x3");
}

TEST_F(NoVideos, AChestWithoutVideoPiecesPerVideoGrantsNothing) {
  // With 0 pieces per video even a successful one grants nothing: f2 gets no received card and f1
  // stays the one shown.
  Show({"f1"}, {{"f2"}});
  behaviour->OnRewardedVideoWatched(true);
  EXPECT_EQ(Received(), "f1 ");
}

}  // namespace
}  // namespace Kestrel

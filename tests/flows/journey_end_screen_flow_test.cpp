#include "engine/render/bitmap.h"
#include "engine/render/material.h"
#include "meta/journey/chapter/journey_image_progression.h"
#include "meta/lobby/animations/journey_banner.h"
#include "meta/lobby/list/lobby_states.h"
#include "tests/support/journey_flow.h"

namespace Kestrel {
namespace {

// The end screen of a won journey level, on the shipped first journey (its first page has eight levels).
struct JourneyEndScreenFlow : Testing::JourneyFlow {
  static CurrentJourneyImageProgressionView* Picture() {
    return Scenes::Get().Active()->Root().Find<CurrentJourneyImageProgressionView>(Search::IncludeInactive);
  }
  static float Progress() {
    return Picture()->currentJourneyImage->material->Get<float>(JourneyPageHighlightedCellsAnimator::ProgressKey);
  }
  // The picture's progress once it has filled this level's cells.
  testing::AssertionResult AwaitFilled() {
    return Await([] {
      const auto* picture = Picture();
      return picture && picture->ProgressionAnimationTask() && picture->ProgressionAnimationTask()->IsDone();
    });
  }
};

TEST_F(JourneyEndScreenFlow, AWinFillsTheLevelsCellsOfThePagePictureOnlineAndOffline) {
  for (const bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "offline" : "online");
    options.offline = offline;
    Start();
    Run("reach lobby");
    ASSERT_TRUE(Win(2));
    ASSERT_TRUE(Await([] { return Picture() && Picture()->currentJourneyImage->IsEnabled(); }));
    EXPECT_TRUE(Picture()->GetNode().IsActive());
    EXPECT_TRUE(Picture()->currentJourneyImage->sprite) << "the first page's picture";
    const float before = Progress();
    EXPECT_GT(before, 0) << "the first two levels' cells show from the start";
    ASSERT_TRUE(AwaitFilled());
    EXPECT_GT(Progress(), before + 0.01f) << "the third level's cells";
    EXPECT_LT(Progress(), 1) << "the page is not done";
    Run("reach lobby");
    EXPECT_EQ(game->State()["faults"].As<int>(), 0);
    Quit();
  }
}

// Level 10 opens the second page, the night harbour: once its cells are filled the panel shows the picture, with the
// violet cells of the levels still to win, and not the dark grid that the cells off the path once were.
TEST_F(JourneyEndScreenFlow, AWonLevelsPanelShowsThePictureAroundTheCellsStillToWin) {
  Start();
  Run("reach lobby");
  ASSERT_TRUE(Win(9));
  ASSERT_TRUE(AwaitFilled());
  const Rect panel = Picture()->currentJourneyImage->GetNode().WorldRect();
  const Files::Path file = temp.path / "end.png";
  ASSERT_TRUE(game->Execute("shot " + file.string())["ok"].As<bool>());
  const auto shot = Bitmap::Decode(Files::Read(file).value_or(""));
  ASSERT_TRUE(shot);
  // The colour of a cell to win off the path, and of the panel's own dark ground.
  const auto dark = [](Color pixel) { return pixel.r < 0.2f && pixel.g < 0.2f && pixel.b < 0.4f; };
  int pixels = 0, darkPixels = 0;
  for (float y = panel.min.y + 8; y < panel.max.y - 8; y += 12)
    for (float x = panel.min.x + 8; x < panel.max.x - 8; x += 12, ++pixels) darkPixels += dark(shot->At(Vec2i(x, y)));
  EXPECT_LT(darkPixels, pixels / 10) << darkPixels << " of " << pixels << " dark";
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(JourneyEndScreenFlow, APagesLastLevelShowsTheWholePicture) {
  Start();
  Run("reach lobby");
  ASSERT_TRUE(Win(7));
  ASSERT_TRUE(AwaitFilled());
  // After the pop-ups, if any, the page's completion uncovers the rows above its path too.
  ASSERT_TRUE(Await([&] {
    for (const std::string& button : game->State()["buttons"].As<std::vector<std::string>>())
      if (button == "Close") game->Tap("Close");
    return Progress() > 1;
  }));
  Run("reach lobby");
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

TEST_F(JourneyEndScreenFlow, AJourneysLastWinFillsItsLastPageAndTheNextJourneyMakesItsEntrance) {
  Start();
  Run("reach lobby");
  ASSERT_TRUE(Win(39));
  ASSERT_TRUE(AwaitFilled());
  // The page's completion follows the pop-ups: the chest of this level opens first.
  ASSERT_TRUE(AwaitButton("ToLobby"));
  EXPECT_GT(Progress(), 0.9f) << "the last level's own cells, not the level before's again";
  const Object listener;
  int entrances = 0;
  LobbyJourneyEvents::Get().LobbyJourneyRevealBannerInComplete.Subscribe(listener, [&] { ++entrances; });
  Run("reach lobby");
  ASSERT_TRUE(Await([&] { return entrances == 1; })) << "the new journey's banner makes its entrance";
  // Then the lobby reloads on the new journey.
  ASSERT_TRUE(Await([] {
    const auto* banner = Scenes::Get().Active()->Root().Find<RecyclingLobbyJourneyBannerCtrl>();
    return banner && RecyclingLobbyJourneyState::CurrentlyViewedJourneyId() == 2 && !LobbyState::LobbyAnimationActive();
  }));
  EXPECT_EQ(entrances, 1);
  auto* banner = Scenes::Get().Active()->Root().Find<RecyclingLobbyJourneyBannerCtrl>();
  ASSERT_TRUE(banner);
  EXPECT_TRUE(banner->bannerParent->IsActive());
  EXPECT_EQ(banner->_bannerTextCtrl->journeyTitleLocalize->text, "Meadow Trail");
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The banner of a won level is drawn from the pop-ups' page, which no frame of play draws. That page goes up a few
// bands with each list that prepares it, so it is prepared for many lists before the banner opens: not in the frame
// that opens it, nor in the first half second after the winning drop, whose bursts are the heaviest frames of the win.
TEST_F(JourneyEndScreenFlow, TheWinsBannerHasItsPageUploadedAheadWhileNoBurstPlays) {
  Start();
  Run("reach lobby");
  ASSERT_TRUE(Win());
  const std::shared_ptr<Texture> page = Sprite::Find("ui/banner").texture;
  ASSERT_TRUE(page);
  const auto open = [] {
    const Node* banner = Scenes::Get().Active()->Root().FindNode("WellDone");
    const Node* content = banner ? banner->FindNode("Content") : nullptr;
    return content && content->IsActive();
  };
  EXPECT_TRUE(AwaitPreparedAhead(page, open));
}

}  // namespace
}  // namespace Kestrel

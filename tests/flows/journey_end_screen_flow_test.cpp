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

}  // namespace
}  // namespace Kestrel

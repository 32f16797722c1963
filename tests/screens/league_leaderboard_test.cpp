/*
 * Checks the league leaderboard: the arithmetic of its scroll, then the view itself with standings
 * made up for a given number of players. The fixture creates the view, and Open fills it and
 * starts the showing without waiting for it to end, so tests that depend on the scroll let time
 * pass themselves. The first three places stand on the podium and the rows begin at place 4, which
 * is why a row's index is its place minus 4.
 */
#include "screens/league_leaderboard.h"

#include "engine/ui/scroll_view.h"
#include "kit/ui/asset_source.h"
#include "meta/leagues/views/leaderboard.h"
#include "shared/shell/date_time_provider.h"
#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

// Position 1 is the top and 0 the bottom. The row's centre less half the view is divided by the
// scrollable height and taken from 1: for 1000 that is 1 - (1000 - 500) / 1000 = 0.5. Centres at
// 100 and 1900 would fall outside and are held at the ends. The duration follows 2 * (0.3 + 0.7 *
// (1 - p * p)), so halfway down it is 1.65.
TEST(LeaderboardScrollTest, ThePlayersRowComesToTheMiddleSlowerTheFurtherDown) {
  // A list of 2000 in a view of 1000: the scroll runs over 1000.
  for (const auto& [centre, position] :
       {std::pair{500.f, 1.f}, {1500.f, 0.f}, {1000.f, 0.5f}, {100.f, 1.f}, {1900.f, 0.f}})
    EXPECT_FLOAT_EQ(GetNormalizedPosition(centre, 2000, 1000), position) << centre;
  EXPECT_EQ(GetNormalizedPosition(300, 800, 1000), 1) << "a short list stays at its top";
  // Here the scrollable height is zero, which must not become a divisor.
  EXPECT_EQ(GetNormalizedPosition(300, 1000, 1000), 1) << "and so does one exactly as tall as the view";
  EXPECT_FLOAT_EQ(GetScrollDuration(1), 0.6f);
  EXPECT_FLOAT_EQ(GetScrollDuration(0), 2.0f);
  EXPECT_FLOAT_EQ(GetScrollDuration(0.5f), 2 * (0.3f + 0.7f * 0.75f));
}

// Scores fall by one with each place, so the order by score agrees with the places. A player
// number outside 1 to count gives a list without the user.
std::vector<ParticipantViewData> Standings(int count, int player) {
  std::vector<ParticipantViewData> rows;
  for (int place = 1; place <= count; ++place)
    rows.push_back({.Name = place == player ? "Me" : fmt::format("Bot {}", place),
                    .AvatarPicture = "avatars/avatar_01",
                    .LeaguePosition = place,
                    .Score = 1000 - place,
                    .IsUser = place == player});
  return rows;
}

struct LeaderboardViewTest : Testing::AppTest {
  LeaderboardViewTest() {
    LoadScene([](Node&) {});
    view = Instantiate<LeaderboardView>(Root(), BuildLeaderboard);
    sources->LeaderboardPlayerEntryView = std::make_shared<Corvane::Ui::AssetSource<LeaderboardPlayerEntryView>>(
        Corvane::Ui::AssetSource<LeaderboardPlayerEntryView>::FromTemplate("LeaderboardEntry", BuildLeaderboardEntry));
    RunFrames();
  }

  void Open(int count, int player) {
    ActiveLeagueData league;
    league.Color = "Green";
    // Taken from the real clock, so the league is still running whenever the test is run.
    league.EndDate = DateTime::Now() + TimeSpan::FromDays(3);
    Task<> initialised = view->InitializeAsync(
        {"Green", Standings(count, player), league, std::make_shared<SystemDateTimeProvider>(), sources});
    // The limit grows with the number of players, which leaves room for rows that are created over
    // several frames.
    for (int frame = 0; frame < count + 5 && !initialised.IsDone(); ++frame) RunFrames();
    ASSERT_TRUE(initialised.IsDone());
    view->ShowAsync();
  }
  // A node that does not exist counts as not shown.
  bool Shown(std::string_view name) const {
    const Node* node = view->GetNode().FindNode(name);
    return node && node->IsActive();
  }

  std::shared_ptr<AppViewSources> sources = std::make_shared<AppViewSources>();
  Handle<LeaderboardView> view;
};

TEST_F(LeaderboardViewTest, FarDownTheListItScrollsUntilThePlayersRowIsInTheMiddle) {
  Open(50, 40);
  const auto& rows = view->PlayerEntryViews();
  ASSERT_EQ(rows.size(), 47u) << "places 4 to 50";
  EXPECT_EQ(rows.front()->Position(), 4);
  // Place 40 stands at index 40 - 4 = 36.
  EXPECT_TRUE(rows[36]->IsUser());
  EXPECT_FALSE(Shown("1st") || Shown("2nd") || Shown("3rd")) << "no place of the podium is the player's";
  // Longer than the longest scroll of 2.0, so the list has come to rest.
  RunSeconds(2.5);
  const float middle = view->scrollRect->GetNode().WorldRect().Center().y;
  EXPECT_NEAR(rows[36]->GetNode().WorldRect().Center().y, middle, 2);
  EXPECT_EQ(rows[36]->nameText->text, "Me");
}

TEST_F(LeaderboardViewTest, OnThePodiumThePlayersPlaceGlowsAndARenameReachesIt) {
  Open(3, 2);
  EXPECT_TRUE(view->PlayerEntryViews().empty()) << "three places fit on the podium";
  EXPECT_TRUE(Shown("2nd"));
  EXPECT_FALSE(Shown("1st"));
  const float top = view->scrollRect->NormalizedPosition().y;
  RunSeconds(1);
  EXPECT_EQ(view->scrollRect->NormalizedPosition().y, top) << "no scroll";
  // The podium is indexed from 0, so the second place is at 1. The rename must reach the player's
  // entry and leave the others alone.
  view->UpdatePlayerProfile({.Name = "Renamed", .AvatarPicture = "avatars/avatar_05", .IsUser = true});
  EXPECT_EQ(view->podiumViews[1]->nameText->text, "Renamed");
  EXPECT_EQ(view->podiumViews[0]->nameText->text, "Bot 1");
}

// Gold, silver and bronze, on the podium and in the rows alike: each place's crown is drawn in its own metal.
TEST_F(LeaderboardViewTest, EachOfTheFirstThreePlacesWearsACrownOfItsOwnMetal) {
  Open(3, 2);
  std::vector<Sprite> crowns;
  for (const auto& place : view->podiumViews)
    crowns.push_back(place->GetNode().FindNode("Medal")->Get<Image>()->sprite);
  ASSERT_EQ(crowns.size(), 3u);
  EXPECT_NE(crowns[0], crowns[1]);
  EXPECT_NE(crowns[1], crowns[2]);
  EXPECT_NE(crowns[0], crowns[2]);
  // A bare row that has been given no player, so it shows what the template itself holds for each
  // of the three looks.
  const Handle<LeaderboardPlayerEntryView> row = Instantiate<LeaderboardPlayerEntryView>(Root(), BuildLeaderboardEntry);
  for (const auto& [index, look] : {std::pair{0, "1st"}, {1, "2nd"}, {2, "3rd"}}) {
    const Image& crown = *row->GetNode().FindNode(look)->Get<Image>();
    EXPECT_EQ(crown.sprite, crowns[index]) << look;
    // An image's colour multiplies its sprite, and white leaves the sprite unchanged.
    EXPECT_EQ(crown.color, kWhite) << look << ": a tint would take its metal";
  }
}

TEST_F(LeaderboardViewTest, PlayAnswersOncePerShowingAndTheOtherButtonsEveryTime) {
  Open(5, 5);
  int plays = 0, closes = 0;
  view->PlayButtonClicked.Subscribe(*view, [&] { ++plays; });
  view->CloseButtonClicked.Subscribe(*view, [&] { ++closes; });
  for (int tap = 0; tap < 2; ++tap) {
    // The event is raised directly, past anything that would disable the button, so it is the view
    // itself that must swallow the second press.
    view->playButton->OnClicked.Raise();
    view->closeButton->OnClicked.Raise();
  }
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(closes, 2);
  // Hiding and showing the node makes Play answer again, which brings the count to 2.
  view->GetNode().SetActive(false);
  view->GetNode().SetActive(true);
  view->playButton->OnClicked.Raise();
  EXPECT_EQ(plays, 2) << "shown again";
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule

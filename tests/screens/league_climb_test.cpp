#include "meta/leagues/views/league_climb.h"

#include "engine/di/lifetime_scope.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "gameplay/core/league_providers.h"
#include "kit/ui/asset_source.h"
#include "screens/league_in_game.h"
#include "screens/league_leaderboard.h"
#include "shared/shell/widgets.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Kestrel::LeaderboardsModule {
namespace {

// The rows run from three places above the new one to three below the old one, cut off at the ends
// of the league. From 12 to 5 that is places 2 to 15: 7 steps + 1 + 3 above + 3 below = 14 rows.
// Indexes count from the first row listed, so the new place is at 5 - 2 = 3 and the old one at 12
// - 2 = 10. From 30 to 28 nobody stands below, which leaves 2 + 1 + 3 = 6 rows.
TEST(LeagueClimbPlanTest, ThreeRowsAboveTheNewPlaceAndBelowTheOldOneFewerAtTheEnds) {
  for (const auto& [start, target, players, plan] : {
           std::tuple{12, 5, 30,
                      ClimbRows{.steps = 7, .above = 3, .below = 3, .rows = 14, .startIndex = 10, .targetIndex = 3}},
           {6, 5, 30, ClimbRows{1, 3, 3, 8, 4, 3}},
           {8, 8, 30, ClimbRows{0, 3, 3, 7, 3, 3}},  // No change: one row is both.
           {4, 1, 30, ClimbRows{3, 0, 3, 7, 3, 0}},  // Nobody above the first place.
           {30, 28, 30, ClimbRows{2, 3, 0, 6, 5, 3}},
       })
    EXPECT_EQ(ClimbRows::Plan(start, target, players), plan) << start << " to " << target;
}

// A league worked out on demand from three numbers. The player is listed at the new place, so the
// row at the old place belongs to a bot.
struct Standings final : IActiveLeagueDataProvider {
  int GetPlayersCount() override { return players; }
  int GetPreviousPlayerPosition() override { return before; }
  std::string ActiveLeagueColour() override { return "Green"; }
  // The window is clipped to places 1 to players. With position 5, 3 before and 10 after it gives
  // places 2 to 15; with position 1 and all players after it, as GetAllPlayers asks, the upper end
  // is cut back to the last place.
  void GetPlayerList(std::vector<ParticipantViewData>& output, int position, int countBefore, int countAfter) override {
    output.clear();
    for (int place = std::max(1, position - countBefore); place <= std::min(players, position + countAfter); ++place)
      output.push_back({.Name = place == now ? "Me" : fmt::format("Bot {}", place),
                        .LeaguePosition = place,
                        .IsUser = place == now});
  }
  ParticipantViewData GetPlayerEntry() override { return {.Name = "Me", .LeaguePosition = now, .IsUser = true}; }
  std::optional<LeaderboardsModule::ActiveLeagueData> ActiveLeagueData() override { return std::nullopt; }
  void GetAllPlayers(std::vector<ParticipantViewData>& output) override { GetPlayerList(output, 1, 0, players); }
  // Read at each call, so a test must change them before Build.
  int players = 30, before = 12, now = 5;
};

// The two scores are added for the "plus" text: 10 from the game and 2 not yet shown make "+12".
// Together with the saved score of 40 that gives the 52 held in Saved, so these numbers must
// change together.
struct Calculator final : ILeaderboardGameScoreCalculator {
  bool HasScoreToAnimate() const override { return false; }
  int ScoreToAnimate() const override { return 2; }
  int ScoreCollectedInGameplay() const override { return 10; }
  void TryAddScoreToAnimate(const std::string&, int) override {}
  void ResetScoreToAnimate() override {}
  void SetScoreCollectedInGameplay(int) override {}
};

// Holds the value in memory and reports every write as successful, ignoring the flag.
struct Saved final : ISavedValue<LeaguePlayerData> {
  std::optional<LeaguePlayerData>& Value() override { return value; }
  bool SetValue(std::optional<LeaguePlayerData> newValue, bool) override {
    value = std::move(newValue);
    return true;
  }
  void ClearAndBlock() override { value.reset(); }
  std::optional<LeaguePlayerData> value = LeaguePlayerData{.LeagueParticipantData = {.Score = 52}, .PreviousScore = 40};
};

struct LeagueClimbTest : Testing::AppTest {
  // Shared by the scene that Build puts together and by the real excerpt from BuildLeagueClimb, so
  // both see the same standings and scores.
  void Register(Container& builder) {
    builder.RegisterInstance(sources).As<IAppViewSources>();
    builder.RegisterInstance(standings).As<IActiveLeagueDataProvider>();
    builder.RegisterInstance(std::make_shared<LeaguesPlayerDataSaveManager>(std::make_shared<Saved>()))
        .As<ILeaguesPlayerDataSaveManager>();
    builder.RegisterInstance(std::make_shared<Calculator>()).As<ILeaderboardGameScoreCalculator>();
  }
  // Wires the component by hand to the few nodes it needs.
  void Build() {
    sources->LeaderboardPlayerEntryView = std::make_shared<Corvane::Ui::AssetSource<LeaderboardPlayerEntryView>>(
        Corvane::Ui::AssetSource<LeaderboardPlayerEntryView>::FromTemplate("LeaderboardEntry", BuildLeaderboardEntry));
    LoadScene([this](Node& root) {
      root.Add<LifetimeScope>().configure = [this](Container& builder) { Register(builder); };
      // The height of 700 is part of the expected padding in the test of the short list.
      Node& node = root.AddChild("Climb").Place({}, {1000, 700});
      climb = node.Add<ElementLeaguesScrollAnimation>();
      Node& view = node.AddChild("View").Stretch();
      view.Add<RectClip>();
      auto& scroll = view.Add<ScrollView>();
      Node& rows = view.AddChild("Rows").Place(Anchor::Top, {}, {984, 0});
      // Pinned at the top, so the list grows downwards as the column fits its height to the rows.
      rows.pivot = Anchor::Top;
      rows.Add<Column>().fit = Fit::Height;
      scroll.content = rows;
      climb->scrollRect = scroll;
      // Starts outside the list. The component moves it among the rows for a climb of one place
      // and otherwise destroys it.
      Node& spacer = root.AddChild("Spacer");
      spacer.Add<LayoutElement>();
      climb->dummyTransform = spacer;
      climb->plusScoreText = node.AddChild("Plus").Add<Text>();
      climb->userInitialScore = node.AddChild("Before").Add<Text>();
      auto& lerp = node.AddChild("Score").Add<TextIntValueLerp>();
      lerp.text = lerp.GetNode().Add<Text>();
      climb->playerScoreTextLerp = lerp;
    });
    Task<> set = climb->SetAsync();
    // Loading may spread over several frames; the limit turns a task that never ends into a failed
    // check instead of a hang.
    for (int frame = 0; frame < 30 && !set.IsDone(); ++frame) RunFrames();
    ASSERT_TRUE(set.IsDone());
  }
  Node& Rows() const { return *climb->scrollRect->content; }
  float RowHeight(int index) const { return Rows().Child(index).RectSize().y; }
  // Where the child's centre stands in the view, 0 at its top and 1 at its bottom.
  float InView(int index) const {
    // World y grows upwards, so the distance is taken from the view's upper edge. A centre 350
    // below the top of a view 700 high gives 0.5.
    const Rect view = climb->scrollRect->GetNode().WorldRect();
    return (view.max.y - Rows().Child(index).WorldRect().Center().y) / view.Height();
  }
  // Stands in for the animation clip by setting the value itself: 0 is the start and 1 the end.
  // The frames let the list and its layout follow.
  void Animate(float value) {
    climb->value = value;
    RunFrames(2);
  }

  std::shared_ptr<AppViewSources> sources = std::make_shared<AppViewSources>();
  std::shared_ptr<Standings> standings = std::make_shared<Standings>();
  Handle<ElementLeaguesScrollAnimation> climb;
};

TEST_F(LeagueClimbTest, AClimbOfSevenPlacesListsFourteenAndScrollsFromTheOldPlaceToTheNew) {
  Build();
  ASSERT_EQ(Rows().ChildCount(), 14) << "places 2 to 15";
  EXPECT_FALSE(climb->dummyTransform) << "the spacer serves a climb of one place only";
  EXPECT_EQ(climb->TargetIndex(), 3);
  EXPECT_EQ(climb->StartIndex(), 10);
  EXPECT_EQ(climb->plusScoreText->text, "+12") << "shown and not yet shown";
  EXPECT_EQ(climb->userInitialScore->text, "40");
  RunFrames();
  // The new place is listed from the start but has no height until the climb opens it.
  EXPECT_EQ(RowHeight(3), 0) << "the new place opens as the player arrives";
  EXPECT_NEAR(InView(10), 0.5f, 0.02f) << "it starts at the old place";
  Animate(1);
  EXPECT_GT(RowHeight(3), 100);
  EXPECT_NEAR(InView(3), 0.5f, 0.02f) << "and ends at the new one";
  // The score has a progress value of its own, apart from the climb's, and at 1 it shows the final
  // score.
  climb->playerScoreTextLerp->value = 1;
  RunFrames();
  EXPECT_EQ(climb->playerScoreTextLerp->text->text, "52") << "the score counts up by the game's points";
}

// From 6 to 5 the plan has eight rows with the old place at index 4. The spacer goes in right
// behind it, so there are nine children and StartIndex gives 5, one more than the plan.
TEST_F(LeagueClimbTest, OnePlaceUpASpacerHoldsTheOldPlaceAndShrinksAsTheListMoves) {
  standings->before = 6;
  Build();
  ASSERT_TRUE(climb->dummyTransform);
  EXPECT_EQ(Rows().ChildCount(), 9) << "eight rows and the spacer";
  EXPECT_EQ(climb->StartIndex(), 5) << "the spacer, just after the row of the old place";
  EXPECT_EQ(&Rows().Child(5), climb->dummyTransform.Get());
  RunFrames();
  EXPECT_GT(RowHeight(5), 100);
  Animate(1);
  EXPECT_EQ(RowHeight(5), 0);
}

TEST_F(LeagueClimbTest, AShortListIsCentredAndStaysAtItsTop) {
  standings->players = 3;
  standings->before = 3;
  standings->now = 2;
  Build();
  ASSERT_EQ(Rows().ChildCount(), 4) << "three places and the spacer";
  // The new place has no height yet, so two rows and the spacer count, each 128 high: (700 - 384)
  // / 2 = 158 above the list.
  EXPECT_EQ(Rows().Get<Column>()->padding.top, (700 - 3 * 128) / 2) << "two rows and the spacer; the new place shut";
  const float top = Rows().Child(0).WorldRect().max.y;
  Animate(0.5f);
  EXPECT_EQ(Rows().Child(0).WorldRect().max.y, top) << "nothing to scroll";
}

// The end screen's excerpt has a developer's button "Set", in debug mode only, that lists the climb's rows.
TEST_F(LeagueClimbTest, TheDevelopersSetButtonListsTheClimbInDebugModeOnly) {
  sources->LeaderboardPlayerEntryView = std::make_shared<Corvane::Ui::AssetSource<LeaderboardPlayerEntryView>>(
      Corvane::Ui::AssetSource<LeaderboardPlayerEntryView>::FromTemplate("LeaderboardEntry", BuildLeaderboardEntry));
  for (const bool debug : {false, true}) {
    // Set before the scene is loaded, so that the screen is built and started with the flag in
    // place. fmt writes a bool as true or false, which is valid JSON.
    Testing::UseRemoteConfig(fmt::format(R"({{"debug": {{"enabled": {}}}}})", debug));
    LoadScene([this](Node& root) {
      root.Add<LifetimeScope>().configure = [this](Container& builder) { Register(builder); };
      BuildLeagueClimb(root);
    });
    Node& set = *Root().FindNode("Set");
    // Asks for the parent's own flag, since "Content" above it is hidden until the climb opens.
    EXPECT_EQ(set.Parent()->IsActiveSelf(), debug) << "with the excerpt, which shows as the climb plays";
    if (!debug) continue;
    Root().FindNode("Content")->SetActive(true);  // As the climb's "Open" shows it.
    set.Get<Button>()->Click();
    RunFrames(30);
    // Rows() works through this handle, which has to point at the component of the scene just
    // loaded.
    climb = Root().Find<ElementLeaguesScrollAnimation>();
    EXPECT_EQ(Rows().ChildCount(), 14);
  }
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule

/*
 * Puts the league start pop-up, end screen, info pop-up and profile pop-up through real frames,
 * with fakes standing in for the league services. The base fixture registers one shared instance
 * of each fake in the scene's container, so a test sets a fake's fields before a pop-up shows and
 * reads them back afterwards. The start pop-up and the end screen are driven by the "popups"
 * state, which names whose turn it is and returns to "empty" when they are done. The info and
 * profile pop-ups are opened through presenters built directly from the same fakes. Closes take
 * time, so tests run frames or seconds between a click and the checks on its outcome.
 */
#include "screens/league_popups.h"

#include "engine/di/lifetime_scope.h"
#include "kit/ui/asset_source.h"
#include "meta/journey/inventory/item_containers.h"
#include "meta/leagues/players/active_league_data_provider.h"
#include "meta/leagues/players/league_analytics.h"
#include "meta/leagues/players/unlock_and_completion.h"
#include "meta/leagues/views/end_screen.h"
#include "meta/leagues/views/entry_views.h"
#include "meta/leagues/views/profile_creation.h"
#include "shared/shell/app_state.h"
#include "shared/shell/named_sequences.h"
#include "tests/meta/leagues/views/profile_fakes.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel::LeaderboardsModule::Fakes;

using namespace Kestrel;
using namespace Kestrel::LeaderboardsModule;

// Keeps shown screens and taps in one list in call order, so a test can compare a whole visit as
// text. The overloads with empty bodies drop what they get, so an event sent through one of them
// leaves no line here.
struct RecordingAnalytics final : IQuendrixAnalytics {
  Label SubGame() const override { return "classic"; }
  void LogEvent(Tracking::Event) override {}
  void LogEvent(std::string, Label, Label, Label, Label, Payload) override {}
  // A missing argument or subgame is written as "-", which gives lines such as "shown
  // Leaderboard_Start - classic". The screen name has no such fallback, so the event must carry
  // one.
  void LogScreenShown(Tracking::Event event) override {
    logged.push_back(fmt::format("shown {} {} {}", *event.ScreenName, event.ArgumentValue.value_or("-"),
                                 event.Subgame.value_or("-")));
  }
  void LogScreenShown(Label, Label, Label, Payload) override {}
  // The payload follows as JSON after a space, and without one the line ends at the value. "tap
  // Leaderboard_Start continue" is a tap that carried none.
  void LogScreenInteraction(Label screen, Label value, Label, Payload payload) override {
    logged.push_back(fmt::format("tap {} {}{}", *screen, *value, payload ? " " + Json(*payload).Dump() : ""));
  }
  std::vector<std::string> logged;
};

// Only starts are kept, as the event id and the config reference in one string; ends and progress
// are accepted and dropped.
struct LeagueAnalytics final : ILeaguesAnalytics {
  void LogEventStart(int eventId, std::string configRef) override {
    started.push_back(fmt::format("{} {}", eventId, configRef));
  }
  void LogEventEnd(const ActiveLeagueData&, int) override {}
  void LogUserProgress(GameModes, int, int) override {}
  std::vector<std::string> started;
};

// Hands out its league by value, so marking the copy as started changes nothing here: `IsStarted`
// turns true through StartCurrentLeague, or by a test's own write.
struct Manager final : ILeagueManager {
  Task<std::optional<RemoteLeagueMetadata>> GetRemoteActiveMetadata() override { co_return std::nullopt; }
  std::optional<ActiveLeagueData> LoadActiveLeague() override { return league; }
  Task<ActiveLeagueData> PrepareNewLeague(RemoteLeagueMetadata) override { co_return ActiveLeagueData(); }
  bool IsNextEventAvailable() override { return false; }
  bool HasLeagueData() override { return true; }
  void SaveAsActive(ActiveLeagueData) override {}
  // Needs `league` to hold a value, as it does by default.
  void StartCurrentLeague() override { league->IsStarted = true; }
  void EndCurrentLeague() override {}
  void CompleteCurrentLeague(std::optional<LeagueCompletionData>) override {}
  std::optional<LeagueCompletionData> TryLoadCompletionData() override { return completion; }

  // The id and the reference given here come back in the start event as "12 week-12".
  std::optional<ActiveLeagueData> league =
      ActiveLeagueData::FromTier({0}).AsPartOfEvent(12).WithConfigRef("week-12").WithColor("Red").Create();
  // Empty means that no earlier league was completed. A test fills it to get a start that the
  // pop-up does not log.
  std::optional<LeagueCompletionData> completion;
};

struct TitleArgs final : ILeaderboardTitleArgsProvider {
  LeaderboardTitleViewInitializeArgs GetTitleArgsForActiveEvent() override { return {"Red", {}, {}}; }
};

// Twenty places; the player's is `place`, and the first `rewarded` places have a chest.
struct Standings final : IActiveLeagueDataProvider, ILeagueCompletionFlow {
  // Builds the table afresh, so it can be called again within a test. Rank(10) gives places 1 to
  // 20 with scores from 499 down to 480, "Me" at 10 and chests at places 1 to 10; Rank(3, 3, 0)
  // gives three places and no chest. `place` must lie within 1 to `count`, or no row is the
  // player's.
  void Rank(int place, int count = 20, int rewarded = 10) {
    rows.clear();
    for (int position = 1; position <= count; ++position) {
      ParticipantViewData& row = rows.emplace_back();
      row.Name = position == place ? "Me" : fmt::format("Bot{}", position);
      row.LeaguePosition = position;
      row.Score = 500 - position;
      row.IsUser = position == place;
      // Past the last rewarded place `Reward` stays empty, and that is what makes a place count as
      // unrewarded.
      if (position <= rewarded) {
        row.Reward.emplace().RewardType = "chest";
        row.Reward->Attributes = Json::Parse(R"({"tier": 2})");
      }
    }
  }
  int GetPlayersCount() override { return static_cast<int>(rows.size()); }
  int GetPreviousPlayerPosition() override { return 0; }
  std::string ActiveLeagueColour() override { return "Blue"; }
  // Appends to `output` without clearing it, unlike GetAllPlayers, which replaces it. The range is
  // cut at the table's ends and not shifted: one place either side of 10 gives 9, 10 and 11, but
  // one either side of 1 gives just 1 and 2.
  void GetPlayerList(std::vector<ParticipantViewData>& output, int position, int before, int after) override {
    for (const ParticipantViewData& row : rows)
      if (row.LeaguePosition >= position - before && row.LeaguePosition <= position + after) output.push_back(row);
  }
  // The search result is dereferenced as it is, so Rank must have run with a place inside the
  // table.
  ParticipantViewData GetPlayerEntry() override { return *std::ranges::find_if(rows, &ParticipantViewData::IsUser); }
  // The return type is written in full because this method has the type's own name and hides it
  // inside the struct. Before "::" the language looks past functions, so
  // `ActiveLeagueData::FromTier` below still finds the type.
  std::optional<Kestrel::LeaderboardsModule::ActiveLeagueData> ActiveLeagueData() override { return league; }
  void GetAllPlayers(std::vector<ParticipantViewData>& output) override { output = rows; }
  // The flag alone would look the same after one call or two, so the calls are counted as well.
  void CompleteActiveLeague() override {
    league->IsCompleted = true;
    ++completions;
  }

  std::vector<ParticipantViewData> rows;
  std::optional<Kestrel::LeaderboardsModule::ActiveLeagueData> league =
      ActiveLeagueData::FromTier({0}).WithColor("Blue").Create();
  int completions = 0;
};

// Makes the containers and stores them, so one object shows both what the end screen asked for and
// what it kept.
struct Chests final : IItemContainersStorage, IItemContainersFactory {
  std::shared_ptr<ItemsContainer> Create(const Corvane::Reward* reward, ItemSourceType source) override {
    // No reward gives no container, which is how an unrewarded place ends with nothing in
    // `stored`.
    if (!reward) return nullptr;
    auto container = std::make_shared<ItemsContainer>();
    container->Source = source;
    return container;
  }
  std::shared_ptr<ItemsContainer> Create(int, int, ItemSourceType, std::optional<std::vector<InventoryItem>>) override {
    return nullptr;
  }
  void AddContainer(std::shared_ptr<ItemsContainer> container) override { stored.push_back(std::move(container)); }
  void OpenContainersFromSources(const std::vector<ItemSourceType>&) override {}
  bool TryOpenContainer(const IItemsContainer&) override { return false; }
  bool CanOpenContainer(const IItemsContainer&) override { return true; }
  std::shared_ptr<ItemsContainer> GetFirstOrDefaultContainer() override { return nullptr; }
  int GetNumberOfContainers() override { return static_cast<int>(stored.size()); }
  std::vector<std::shared_ptr<ItemsContainer>> GetContainers() override { return stored; }
  std::optional<int> GetLastSagaWin() override { return {}; }
  void RecordSagaWin(int, std::shared_ptr<ItemsContainer>) override {}
  std::optional<int> GetLastLeagueReward() override { return lastLeagueReward; }
  // The event id is recorded even when the container is null, so a league that paid nothing still
  // counts as dealt with while `stored` does not grow.
  void RecordLeagueReward(int eventId, std::shared_ptr<ItemsContainer> container) override {
    lastLeagueReward = eventId;
    if (container) stored.push_back(std::move(container));
  }
  std::optional<int> lastLeagueReward;
  std::vector<std::shared_ptr<ItemsContainer>> stored;
};

// Builds the start pop-up and the end screen in a scene whose services are the fakes below. The
// fakes are default member initialisers, so they exist before the constructor's body hands them
// out.
struct LeaguePopupsTest : AppTest {
  LeaguePopupsTest() {
    // Fills the sources that the info and profile presenters later make their views from.
    AddLeaguePopupViews(*views);
    LoadScene([this](Node& root) {
      root.Add<LifetimeScope>().configure = [this](Container& builder) {
        builder.RegisterInstance(popups).As<IAppStateMachine>();
        builder.RegisterInstance(analytics).As<IQuendrixAnalytics>();
        builder.RegisterInstance(leagueAnalytics).As<ILeaguesAnalytics>();
        builder.RegisterInstance(manager).As<ILeagueManager>();
        builder.RegisterInstance(titleArgs).As<ILeaderboardTitleArgsProvider>();
        // Both interfaces lead to one object, so a league completed through the flow is also
        // completed for whoever reads it through the data provider.
        builder.RegisterInstance(standings).As<IActiveLeagueDataProvider, ILeagueCompletionFlow>();
        builder.RegisterInstance(chests).As<IItemContainersStorage, IItemContainersFactory>();
      };
      BuildLeagueStartPopup(root);
      BuildLeagueEndScreen(root);
    });
  }

  // As the pop-up sequence gives a pop-up its turn.
  void Turn(std::string_view popup) {
    // Passing through "empty" makes each call a change of state, even when the same pop-up had the
    // last turn. The test that shows the end screen twice relies on this.
    AppState::SetState("popups", "empty");
    AppState::SetState("popups", popup);
    RunFrames(2);
  }
  std::string Popups() const { return AppState::GetState("popups"); }
  Node& Find(std::string_view name) const { return *Handle(Root().FindNode(name)); }
  Button& ButtonIn(std::string_view parent, std::string_view name) const {
    return *Handle(Find(parent).FindNode(name)->Get<Button>());
  }
  LeagueEndView& EndView() const { return *Handle(Find("LeagueEndScreen").Get<LeagueEndView>()); }
  // Gives the names in the order of the view's rows, where "Me" marks the player's.
  std::vector<std::string> ShownRows() const {
    std::vector<std::string> shown;
    for (const auto& row : EndView().playerEntryViews) shown.push_back(row->nameText->text);
    return shown;
  }
  // Reads each look's own flag and returns the first one that is on, so if two were on, only the
  // earlier in this list would be seen.
  std::string Headline() const {
    for (const char* look : {"1st", "2nd", "3rd", "Regular", "NoReward"})
      if (Find("Headlines").FindNode(look)->IsActiveSelf()) return look;
    return "none";
  }

  // Its name is the key that Turn and Popups use with AppState, so the three must agree.
  std::shared_ptr<StaticAppStateMachine> popups = std::make_shared<StaticAppStateMachine>("popups");
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<LeagueAnalytics> leagueAnalytics = std::make_shared<LeagueAnalytics>();
  std::shared_ptr<Manager> manager = std::make_shared<Manager>();
  std::shared_ptr<TitleArgs> titleArgs = std::make_shared<TitleArgs>();
  std::shared_ptr<Standings> standings = std::make_shared<Standings>();
  std::shared_ptr<Chests> chests = std::make_shared<Chests>();
  std::shared_ptr<AppViewSources> views = std::make_shared<AppViewSources>();
};

TEST_F(LeaguePopupsTest, TheStartPopupStartsTheLeagueAsItShowsAndHandsTheTurnBackOnlyOnceClosed) {
  Turn(LeaderboardsStartPopupPresenter::PopupName);
  EXPECT_TRUE(manager->league->IsStarted) << "before any tap";
  // Checked before the click, like the flag above, so neither the start nor its event can depend
  // on the button.
  EXPECT_EQ(leagueAnalytics->started, std::vector<std::string>{"12 week-12"});
  Node& popup = Find("LeagueStartPopup");
  ASSERT_TRUE(popup.IsActive());
  const std::string body = Handle(popup.FindNode("Description")->Get<Text>())->text;
  // Only the tag's opening and the text inside it are matched, so the shade may change without
  // breaking this test.
  EXPECT_THAT(body, testing::HasSubstr("<color=#")) << "the colour's name in its colour";
  EXPECT_THAT(body, testing::HasSubstr(">red</color>"));

  ButtonIn("LeagueStartPopup", "Continue").Click();
  EXPECT_EQ(Popups(), "leagues_start") << "until the close has played";
  RunSeconds(0.5);
  EXPECT_EQ(Popups(), "empty");
  EXPECT_FALSE(popup.IsActiveSelf());
  EXPECT_EQ(analytics->logged,
            (std::vector<std::string>{"shown Leaderboard_Start - classic", "tap Leaderboard_Start continue"}));
}

TEST_F(LeaguePopupsTest, ALeagueAfterACompletedOneLogsNoStartFromThePopup) {
  // Default data is enough, as it is the presence of a completed league that silences the event.
  // The new league must still start.
  manager->completion.emplace();
  Turn(LeaderboardsStartPopupPresenter::PopupName);
  EXPECT_TRUE(manager->league->IsStarted);
  EXPECT_TRUE(leagueAnalytics->started.empty());
}

// The first three numbers go to Rank; the rest is what the end screen must then show and grant.
struct EndCase {
  int place, players, rewarded;
  std::vector<std::string> rows;
  std::string headline;
  int chests;
};

TEST_F(LeaguePopupsTest, TheEndScreenShowsThreeRowsAroundThePlaceAndGivesThePlacesChest) {
  // The three rows slide at the table's ends to stay three: place 1 shows 1 to 3, place 10 shows 9
  // to 11 and place 20 shows 18 to 20. The last case is third of three without a reward and gets
  // "NoReward", not "3rd", so the missing reward outweighs the place.
  const std::vector<EndCase> cases{
      {1, 20, 10, {"Me", "Bot2", "Bot3"}, "1st", 1},         {2, 20, 10, {"Bot1", "Me", "Bot3"}, "2nd", 1},
      {3, 20, 10, {"Bot1", "Bot2", "Me"}, "3rd", 1},         {10, 20, 10, {"Bot9", "Me", "Bot11"}, "Regular", 1},
      {20, 20, 10, {"Bot18", "Bot19", "Me"}, "NoReward", 0}, {3, 3, 0, {"Bot1", "Bot2", "Me"}, "NoReward", 0},
  };
  for (const EndCase& test : cases) {
    SCOPED_TRACE(fmt::format("place {} of {}", test.place, test.players));
    // All cases share one fixture, and a league that has already been ended grants nothing again,
    // so the traces of the previous case are undone before the next.
    chests->stored.clear();
    chests->lastLeagueReward.reset();
    standings->league->IsCompleted = false;
    standings->Rank(test.place, test.players, test.rewarded);
    Turn(LeagueEndPresenter::PopupName);
    EXPECT_EQ(ShownRows(), test.rows);
    for (const auto& row : EndView().playerEntryViews)
      EXPECT_FALSE(row->VisualComponent().GetNode().Get<Corvane::Ui::VisualObject>()->IsEnabled())
          << "the rows stand still";
    EXPECT_EQ(EndView().positionText->text, std::to_string(test.place));
    EXPECT_EQ(Headline(), test.headline);
    // Must stop the test on a mismatch, since the next line reads the first stored container and
    // an empty list has none.
    ASSERT_EQ(static_cast<int>(chests->stored.size()), test.chests);
    if (test.chests) EXPECT_EQ(chests->stored.front()->Source, ItemSourceType::Leaderboard);
    // Holds for every case, so a league is completed even when its place earns no chest.
    EXPECT_TRUE(standings->league->IsCompleted);
    const bool rewarded = test.headline != "NoReward";
    EXPECT_EQ(Find("LeagueEndScreen").FindNode("Claim")->IsActiveSelf(), rewarded);
    EXPECT_EQ(Find("LeagueEndScreen").FindNode("Continue")->IsActiveSelf(), !rewarded) << "one way on";
  }
}

// The second turn finds the league completed and its reward recorded, and must add neither a chest
// nor another completion.
TEST_F(LeaguePopupsTest, TheEndScreenGrantsOnceEvenWhenShownTwiceAndItsButtonGoesBack) {
  standings->Rank(2);
  Turn(LeagueEndPresenter::PopupName);
  Turn(LeagueEndPresenter::PopupName);
  EXPECT_EQ(chests->stored.size(), 1u);
  EXPECT_EQ(standings->completions, 1);

  ButtonIn("LeagueEndScreen", "Claim").Click();
  // The state goes back within the click itself, unlike the start pop-up's, which waits for its
  // close to play; the node is checked a frame later.
  EXPECT_EQ(Popups(), "empty") << "back to the state before it";
  RunFrames(1);
  EXPECT_FALSE(Find("LeagueEndScreen").IsActiveSelf());
  // Only the two ends of the log are compared, which leaves open what the second showing logs
  // between them.
  EXPECT_EQ(analytics->logged.back(), "tap Leaderboard_End claim");
  EXPECT_EQ(analytics->logged.front(), "shown Leaderboard_End 2 classic");
}

// Nothing on the end screen answers a chest's tap, so a press on one must not look or sound like a button's.
TEST_F(LeaguePopupsTest, TheEndScreensChestsShowTheirRewardsWithoutActingAsButtons) {
  // Second place shows places 1 to 3, all within the ten rewarded ones, so each row has a chest to
  // press.
  standings->Rank(2);
  Turn(LeagueEndPresenter::PopupName);
  int clicked = 0;
  ChestViewEvents::Get().Clicked.Subscribe(EndView(), [&clicked](ChestView&) { ++clicked; });
  // Gives movement from the opening time to end, so that it is not mistaken for a press when the
  // positions are compared.
  RunSeconds(1);
  for (const auto& row : EndView().playerEntryViews) {
    Node& chest = row->chestView->GetNode();
    ASSERT_TRUE(chest.IsActive()) << row->nameText->text << "'s place has a chest";
    // A chest that sinks under a press would lower the top edge of its first child, so that edge
    // is compared with its place at rest.
    const Rect atRest = chest.Child(0).WorldRect();
    // Pointer input is queued and needs a frame to arrive, so frames run after the press and again
    // after the release. The release also ends this press before the next row's begins.
    Input::Get().QueuePointerDown(chest.WorldPosition());
    RunFrames();
    EXPECT_EQ(chest.Child(0).WorldRect().max.y, atRest.max.y) << "it does not sink";
    Input::Get().QueuePointerUp(chest.WorldPosition());
    RunFrames();
  }
  // The handler writes to a local counter, so it is removed before the test returns.
  ChestViewEvents::Get().Clicked.Unsubscribe(EndView());
  EXPECT_EQ(clicked, 0);
  EXPECT_TRUE(Find("LeagueEndScreen").IsActive()) << "and the screen waits for its claim";
}

// A handle turns false once its object is destroyed, so the handles kept in `opened` tell whether
// a closed view is really gone or was used again.
TEST_F(LeaguePopupsTest, EachInfoOpeningMakesItsOwnViewAndEachCloseDestroysIt) {
  LeaderboardsInfoPopupPresenter presenter(views, titleArgs, analytics);
  std::vector<Handle<LeaderboardsInfoPopupView>> opened;
  for (int opening = 0; opening < 2; ++opening) {
    presenter.Show();
    RunFrames(2);
    ASSERT_TRUE(presenter.View());
    opened.push_back(presenter.View());
    if (opening == 1) EXPECT_FALSE(opened[0]) << "a view of its own";
    ButtonIn("LeagueInfo", "Close").Click();
    RunSeconds(0.5);
    EXPECT_FALSE(presenter.View());
  }
  // The loop looks at the first view during the second opening; the second view has no later round
  // and is checked here.
  EXPECT_FALSE(opened[1]);

  presenter.Show();
  RunFrames(2);
  // Takes the view away without the presenter's own close, which must still leave the presenter
  // holding nothing.
  presenter.View()->GetNode().Destroy();
  RunFrames(1);
  EXPECT_FALSE(presenter.View()) << "forgotten once destroyed elsewhere";
  // Two openings in the loop and one after it, each logged once.
  EXPECT_EQ(std::ranges::count(analytics->logged, std::string("shown Leaderboard_Info - classic")), 3);
}

// Starts from a saved profile: the name "Old" and avatar 5 on the button at index 3. The base
// fixture is complete before the members here are built, so `views` is already filled when the
// presenter receives it.
struct ProfilePopupTest : LeaguePopupsTest {
  ProfilePopupTest() {
    player->SetName("Old");
    player->SetAvatarData(5, 3);
    player->SetProfileCreatedFlag(true);
  }
  // The edit is started but not waited for, because its task ends only when the pop-up does.
  // Callers keep the task to see when it finishes and with what answer.
  Task<bool> Open() {
    Task<bool> result = presenter->TryEditProfile();
    RunFrames(3);
    return result;
  }
  // Usable only while the pop-up is open; after a close the presenter has no view to dereference.
  ProfileCreationPopupView& View() const { return *presenter->View(); }

  // The model, the profile creator and the tests share this one manager, so a test reads directly
  // what a confirmation stored.
  std::shared_ptr<LeaguesPlayerDataSaveManager> player =
      std::make_shared<LeaguesPlayerDataSaveManager>(std::make_shared<HeldValue<LeaguePlayerData>>());
  std::shared_ptr<HeldValue<ProfileCreationFtueData>> ftue = std::make_shared<HeldValue<ProfileCreationFtueData>>();
  std::shared_ptr<LeagueAvatarProvider> avatars = LeagueAvatarProvider::LoadShipped();
  std::shared_ptr<Names> names = std::make_shared<Names>();
  std::shared_ptr<Config> config = std::make_shared<Config>();
  // Must stay below the members it uses: members are initialised in the order of declaration, and
  // further up it would be given pointers not yet set.
  std::shared_ptr<ProfileCreationPopupPresenter> presenter = std::make_shared<ProfileCreationPopupPresenter>(
      std::make_shared<ProfileCreationPopupModel>(
          avatars, player, ftue, std::make_shared<ProfileCreator>(player, names, avatars), config, titleArgs),
      analytics, views);
};

TEST_F(ProfilePopupTest, ShowingStartsItsOpeningAndStepsItByTheFrameAtOnce) {
  Open();
  // With a frame time of zero, an opening that was restarted but never stepped would pass the
  // check below.
  ASSERT_GT(Time::Get().delta, 0);
  // Frames have already run since the first showing, so an opening that was not restarted would be
  // further on than a single step.
  View().Show();
  const auto& look = *Handle(View().mainContainer->GetNode().Get<Corvane::Ui::VisualObject>());
  EXPECT_NEAR(look.TryGetState(BasicVozazozodeSequenceKeys::Open)->state.time, Time::Get().delta, 1e-6)
      << "restarted, then one frame's step before the next frame";
}

TEST_F(ProfilePopupTest, OpeningShowsTheSavedProfileWithTheAvatarOnItsButtonAndOthersAllDifferent) {
  const Task<bool> result = Open();
  ASSERT_TRUE(presenter->View());
  EXPECT_EQ(View().userNameInputField->Value(), "Old");
  EXPECT_EQ(View().userNameInputField->placeholder->text, "Old");
  EXPECT_EQ(View().confirmationButtonText->text, "Join") << "the first-time flow's first showing";
  std::set<int> shown;
  // A set drops repeats, so its size equals the number of buttons only when no avatar is offered
  // twice.
  for (const Handle<LeagueAvatarButton>& button : View().AvatarButtons()) shown.insert(button->avatarIndex);
  EXPECT_EQ(shown.size(), View().AvatarButtons().size());
  // The saved pair is the avatar and its button: avatar 5 has to come back at index 3, not merely
  // somewhere in the row.
  const LeagueAvatarButton& chosen = *View().AvatarButtons()[3];
  EXPECT_EQ(chosen.avatarIndex, 5);
  EXPECT_TRUE(chosen.IsOn());
  EXPECT_FALSE(chosen.interactable);
  EXPECT_EQ(std::ranges::count_if(View().AvatarButtons(), [](const auto& button) { return button->IsOn(); }), 1);
  // The showing itself sets this flag, which is why the button says "Join" here and "Save" when
  // the pop-up is opened again.
  EXPECT_TRUE(ftue->value->WasProfileCreationScreenShown);
  EXPECT_FALSE(result.IsDone());
}

TEST_F(ProfilePopupTest, ConfirmingStoresTheTypedNameAndPickedAvatarAndAnswersTrueAfterTheClose) {
  const Task<bool> result = Open();
  TextField& field = *View().userNameInputField;
  // Focusing twice without leaving the field must log "custom_name" once, as counted at the end.
  field.BeginEdit();
  field.BeginEdit();
  // Clears "Old" first, so the limit applies to the typed text alone: 21 letters go in and the
  // first 16 stay.
  field.SetValue("");
  field.OnText("Abcdefghijklmnopqrstu");
  EXPECT_EQ(field.Value(), "Abcdefghijklmnop") << "sixteen characters at most";
  LeagueAvatarButton& picked = *View().AvatarButtons()[6];
  picked.SetOn(true);  // As a tap does.
  // Copied now because the close destroys the view and its buttons, while the checks below still
  // need the number.
  const int pickedAvatar = picked.avatarIndex;
  ButtonIn("LeagueProfile", "Confirm").Click();
  EXPECT_FALSE(result.IsDone()) << "not before the close";
  RunSeconds(0.5);
  ASSERT_TRUE(result.IsDone());
  EXPECT_TRUE(result.Result());
  EXPECT_FALSE(presenter->View()) << "destroyed";
  EXPECT_EQ(player->Name(), "Abcdefghijklmnop");
  // The button's index and the avatar's own index are saved separately, so each has its own check.
  EXPECT_EQ(player->ParticipantData()->AvatarSelectionOffset, 6);
  EXPECT_EQ(player->AvatarIndex(), pickedAvatar);
  EXPECT_TRUE(ftue->value->WasSpecificProfileCreated);
  EXPECT_EQ(std::ranges::count(analytics->logged, std::string("tap Leaderboard_Profile custom_name")), 1)
      << "one focus, one event";
  // Doubled braces stand for single ones in the format, so avatar 7 would be expected as
  // {"avatar_id":7}.
  EXPECT_THAT(analytics->logged,
              testing::Contains(fmt::format(R"(tap Leaderboard_Profile avatar {{"avatar_id":{}}})", pickedAvatar)));
}

TEST_F(ProfilePopupTest, ClosingOrADestroyedViewAnswersFalseAndChangesNothing) {
  Task<bool> result = Open();
  Find("LeagueProfile").FindNode("Close")->Get<Button>()->Click();
  RunSeconds(0.5);
  ASSERT_TRUE(result.IsDone());
  EXPECT_FALSE(result.Result());
  EXPECT_EQ(player->Name(), "Old");
  EXPECT_FALSE(presenter->View());

  // The same presenter opens again after a cancelled edit, with a new task in place of the
  // finished one.
  result = Open();
  EXPECT_EQ(View().confirmationButtonText->text, "Save") << "shown once already";
  // With the view gone no button can end the edit, so the destruction itself has to finish the
  // task, or whoever awaits it would wait forever.
  View().GetNode().Destroy();
  RunFrames(1);
  ASSERT_TRUE(result.IsDone());
  EXPECT_FALSE(result.Result());
  EXPECT_FALSE(presenter->View());
}

}  // namespace
}  // namespace Testing

/*
 * Checks the lobby's leaderboard button and the exclamation mark beside it against fakes of the
 * services they use. LeagueNagTest builds the views and registers the fakes in the scene's scope;
 * a test then sets the fakes, calls Build to create and start the presenter, and taps through the
 * model. What follows is read from the model, the views and the calls the fakes recorded. The last
 * test leaves the button out and runs the real mark provider on a container of its own.
 */
#include "app/shell/league_nag.h"

#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
#include "shared/shell/popup_sequence.h"
#include "tests/meta/leagues/league_fakes.h"
#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

using Data::UnlockConditionEnum;
using namespace Fakes;
using Manager = FakeLeagueManager;
using State = FakeLeagueState;

// The unlock condition is always met, so where the button is still locked, it is because its
// unlocking has not been shown yet. The progress of 7 feeds the hint about the games left.
struct Unlock final : IUnlockConditionEvaluator {
  bool IsUnlocked(const BaseLiveOpsEventData&) override { return true; }
  int GetProgress(const BaseLiveOpsEventData&) override { return 7; }
};

// Two places with the player second, which is where the "2" on the button comes from.
struct Participants final : ILeagueParticipantProvider {
  void LoadParticipantData(const ActiveLeagueData&, std::vector<ParticipantViewData>& output) override {
    output = {{.LeaguePosition = 1}, {.LeaguePosition = 2, .IsUser = true}};
  }
  void LoadParticipantData(const ActiveLeagueData&, std::vector<ParticipantViewData>&, int, int, int) override {}
  ParticipantViewData LoadPlayerData(const ActiveLeagueData&) override { return {}; }
};

// Evaluating raises the event with whatever the test put in enabled, even if it has not changed.
// Setting the field alone tells nobody.
struct Mark final : ILeaguesExclamationMarkStateProvider {
  bool IsExclamationMarkEnabled() const override { return enabled; }
  void EvaluateExclamationMark() override { OnExclamationMarkEnabledChanged.Raise(enabled); }
  void Dispose() override {}
  bool enabled = false;
};

struct Flow final : ILeaderboardsNagFlowProvider {
  bool ShouldOpenProfileCreationPopup() override { return profileFirst; }
  bool profileFirst = false;
};

// Show counts the call and stays pending until the test completes shown, which keeps the
// leaderboard open across several taps. Once completed it stays so, and later calls finish at
// once.
struct Board final : ILeaderboardPresenter {
  Task<> Show(ActiveLeagueData) override {
    ++shows;
    return shown.GetTask();
  }
  int shows = 0;
  CompletionSource<> shown;
};

// Answers at once. With saves false the player has closed the popup without saving, and asked
// counts how often it was offered.
struct Profile final : IProfileCreationPopupPresenter {
  Task<bool> TryEditProfile() override {
    ++asked;
    co_return saves;
  }
  void Dispose() override {}
  int asked = 0;
  bool saves = false;
};

// Only records the states it is asked to run. It never sets PopupSequenceShowing itself, so a test
// that needs a running sequence sets it by hand.
struct Sequence final : IPopupSequenceCtrl {
  void TryTriggerPopupSequence(const std::string& state) override { triggered.push_back(state); }
  bool PopupSequenceWillRunOnState(const std::string&) override { return false; }
  std::vector<std::string> triggered;
};

// Keeps the argument of each screen event and the element of each tap, with an empty string where
// there is none. The other events are dropped.
struct Analytics final : IQuendrixAnalytics {
  Label SubGame() const override { return {}; }
  void LogEvent(Tracking::Event) override {}
  void LogEvent(std::string, Label, Label, Label, Label, Payload) override {}
  void LogScreenShown(Tracking::Event event) override { shown.push_back(event.ArgumentValue.value_or("")); }
  void LogScreenShown(Label, Label, Label, Payload) override {}
  void LogScreenInteraction(Label, Label element, Label, Payload) override { taps.push_back(element.value_or("")); }
  std::vector<std::string> shown, taps;
};

struct LeagueNagTest : Testing::AppTest {
  LeagueNagTest() {
    LoadScene([this](Node& root) {
      Node& nag = root.AddChild("Nag");
      view = nag.Add<BaseNagView>();
      league = nag.Add<LeaderboardsNagView>();
      league->positionText = nag.AddChild("Place").Add<Text>();
      view->nagSpecificView = league;
      Node& tip = nag.AddChild("Tooltip");
      tooltip = tip.Add<NagTooltip>();
      // The bubble starts hidden, so a shown tooltip can only come from the tap.
      tooltip->tooltipObject = tip.AddChild("Bubble").SetActive(false);
      tooltip->text = tooltip->tooltipObject->Add<Text>();
      bar = root.AddChild("Bar").SetActive(false).Add<NagManager>();
      // The fakes are members with initializers, so they exist before this constructor body runs
      // and can be captured through this. The same instances stay in the test's hands to be
      // changed and read.
      root.Add<LifetimeScope>().configure = [this](Container& builder) {
        builder.RegisterInstance(*view);
        builder.RegisterInstance(*bar);
        builder.RegisterInstance(popups).As<IAppStateMachine>();
        builder.RegisterInstance(manager).As<ILeagueManager>();
        builder.RegisterInstance(std::make_shared<Unlock>()).As<IUnlockConditionEvaluator>();
        builder.RegisterInstance(state).As<ILeagueStateProvider>();
        builder.RegisterInstance(std::make_shared<Participants>()).As<ILeagueParticipantProvider>();
        builder.RegisterInstance(mark).As<ILeaguesExclamationMarkStateProvider>();
        builder.RegisterInstance(flow).As<ILeaderboardsNagFlowProvider>();
        builder.RegisterInstance(board).As<ILeaderboardPresenter>();
        builder.RegisterInstance(profile).As<IProfileCreationPopupPresenter>();
        builder.RegisterInstance(nagData).As<ISavedValue<LeaderboardNagData>>();
        // Made in place, unlike the other saved value, because no test reads or changes it.
        builder.RegisterInstance(std::make_shared<HeldValue<LeaguesAccumulationData>>())
            .As<ISavedValue<LeaguesAccumulationData>>();
        builder.Register<LeaderboardsNagFtueAnimationRegistry>()
            .As<IRegistry<std::shared_ptr<ILeaderboardsNagFtueAnimatable>>>();
        builder.Register<LeaderboardsNagAccumulationAnimationRegistry>()
            .As<IRegistry<std::shared_ptr<ILeaderboardsNagAccumulationAnimatable>>>();
        builder.RegisterInstance(sequence).As<IPopupSequenceCtrl>();
        builder.RegisterInstance(analytics).As<IQuendrixAnalytics>();
        builder.RegisterInstance(std::make_shared<SystemDateTimeProvider>()).As<IDateTimeProvider>();
      };
    });
  }
  // Kept apart from the constructor so that a test can first set up the saved data and the fakes
  // the presenter starts from.
  void Build() {
    Container& scope = LifetimeScope::Current();
    presenter = std::make_shared<LeaderboardsNagPresenter>(scope);
    presenter->Start();
    view->UpdateView();
  }
  ~LeagueNagTest() override {
    // There is no presenter if a test ends before Build.
    if (presenter) presenter->Dispose();
  }
  // Calls the model's action directly, without a button, then runs the frames so that the work the
  // tap started can move on.
  void Tap() {
    presenter->Model()->OnClickAction();
    RunFrames();
  }

  std::shared_ptr<StaticAppStateMachine> popups = std::make_shared<StaticAppStateMachine>("popups");
  std::shared_ptr<Manager> manager = std::make_shared<Manager>();
  std::shared_ptr<State> state = std::make_shared<State>();
  std::shared_ptr<Mark> mark = std::make_shared<Mark>();
  std::shared_ptr<Flow> flow = std::make_shared<Flow>();
  std::shared_ptr<Board> board = std::make_shared<Board>();
  std::shared_ptr<Profile> profile = std::make_shared<Profile>();
  std::shared_ptr<HeldValue<LeaderboardNagData>> nagData = std::make_shared<HeldValue<LeaderboardNagData>>();
  std::shared_ptr<Sequence> sequence = std::make_shared<Sequence>();
  std::shared_ptr<Analytics> analytics = std::make_shared<Analytics>();
  Handle<BaseNagView> view;
  Handle<LeaderboardsNagView> league;
  Handle<NagTooltip> tooltip;
  Handle<NagManager> bar;
  std::shared_ptr<LeaderboardsNagPresenter> presenter;
};

TEST_F(LeagueNagTest, UntilItsUnlockHasPlayedTheButtonStaysLockedAndSaysHowManyGamesAreLeft) {
  Build();
  EXPECT_FALSE(presenter->Model()->IsUnlocked) << "unlocked, but not animated yet";
  EXPECT_EQ(presenter->Model()->CurrentProgressUnlockValue, 7);
  Tap();
  EXPECT_EQ(analytics->taps, std::vector<std::string>{"locked_leaderboard"});
  EXPECT_TRUE(tooltip->IsShown());
  // The hint gives the games still to play: the league's unlock value less the 7 of the fake's
  // progress.
  EXPECT_EQ(tooltip->text->text, Term("lo_nag/unlock_hint_tooltip_games", {{"NUM", manager->league->UnlockValue - 7}}));
  EXPECT_EQ(board->shows, 0);

  // This state plays the unlocking. Afterwards the flag is saved, so it is not played again, and
  // the state goes back to "empty" for the next popup.
  popups->ChangeState("leaderboards_nag_ftue");
  RunFrames(3);
  EXPECT_TRUE(presenter->Model()->IsUnlocked && presenter->Model()->IsFirstUnlock);
  EXPECT_TRUE(nagData->value->WasNagUnlockingShown);
  EXPECT_EQ(popups->CurrentState(), "empty");
  EXPECT_EQ(analytics->shown, std::vector<std::string>{"leaderboard_button_ftue"});
  EXPECT_EQ(league->positionText->text, "2") << "the player's place";
  Tap();
  EXPECT_EQ(board->shows, 1);
}

TEST_F(LeagueNagTest, TwoQuickTapsOpenTheLeaderboardOnceAndTheProfileComesFirstUntilSaved) {
  // With the unlocking already shown, the button starts unlocked and a tap goes straight on.
  nagData->value->WasNagUnlockingShown = true;
  Build();
  ASSERT_TRUE(presenter->Model()->IsUnlocked);
  Tap();
  Tap();
  // The first Show is still pending, so the second tap opens nothing.
  EXPECT_EQ(board->shows, 1);
  EXPECT_EQ(presenter->OpenLeaguesScreenTask().IsDone(), false);
  board->shown.SetResult();
  RunFrames();
  EXPECT_TRUE(presenter->OpenLeaguesScreenTask().IsDone());

  flow->profileFirst = true;
  Tap();
  Tap();
  EXPECT_EQ(profile->asked, 2) << "closed without saving: it asks again";
  // Still the one from before: without a saved profile the leaderboard stays closed.
  EXPECT_EQ(board->shows, 1);
  // profileFirst is still true, so this tap asks once more and, as the profile is now saved, goes
  // on to the leaderboard by itself.
  profile->saves = true;
  Tap();
  EXPECT_EQ(board->shows, 2);
}

TEST_F(LeagueNagTest, AnEndedLeagueStartsTheEndPopupsOnceWhileTheyShow) {
  nagData->value->WasNagUnlockingShown = true;
  state->ended = true;
  Build();
  Tap();
  // Stands for the sequence that the first tap asked for, now on screen. The second tap must not
  // ask for it again.
  sequence->PopupSequenceShowing = true;
  Tap();
  EXPECT_EQ(sequence->triggered, std::vector<std::string>{"leagues_end_nag"});
  EXPECT_EQ(board->shows, 0);
}

TEST_F(LeagueNagTest, TheMarkFollowsItsStateAndTheLeaguesEndTurnsItOn) {
  nagData->value->WasNagUnlockingShown = true;
  Build();
  EXPECT_FALSE(presenter->Model()->IsExclamationMarkEnabled);
  mark->enabled = true;
  // The mark was switched on without a word to the presenter, so it is the league's end that
  // brings the new state into the model.
  manager->LeagueEnded.Raise();
  EXPECT_TRUE(presenter->Model()->IsExclamationMarkEnabled);
  mark->enabled = false;
  mark->EvaluateExclamationMark();
  EXPECT_FALSE(presenter->Model()->IsExclamationMarkEnabled);
}

// Previous and current place are the same number here, so only the place last seen on the
// leaderboard screen can differ from it.
struct Places final : ILeaguePlayerPositionProvider {
  int GetPlayerPreviousPosition(const ActiveLeagueData&) override { return place; }
  int GetPlayerPosition(const ActiveLeagueData&) override { return place; }
  int place = 3;
};

// Any save of the player's record re-evaluates the mark: a score banked while the lobby shows moves the place.
TEST(LeaguesExclamationMark, EverySaveOfThePlayersRecordEvaluatesIt) {
  // The save manager and the container share this one record, so what the manager saves is what
  // the provider reads.
  auto saved = std::make_shared<HeldValue<LeaguePlayerData>>();
  auto player = std::make_shared<LeaguesPlayerDataSaveManager>(saved);
  auto places = std::make_shared<Places>();
  auto state = std::make_shared<State>();
  Container container;
  container.RegisterInstance(std::make_shared<Manager>()).As<ILeagueManager>();
  container.RegisterInstance(places).As<ILeaguePlayerPositionProvider>();
  container.RegisterInstance(player).As<ILeaguesPlayerDataSaveManager>();
  container.RegisterInstance(saved).As<ISavedValue<LeaguePlayerData>>();
  container.RegisterInstance(state).As<ILeagueStateProvider>();
  auto mark = std::make_shared<LeaguesExclamationMarkStateProvider>(container);
  std::vector<bool> told;
  Object listener;
  mark->OnExclamationMarkEnabledChanged.Subscribe(listener, [&](bool on) { told.push_back(on); });

  // The place is 3 and so is the one last seen, so the mark stays off. The single entry also shows
  // that subscribing alone reports nothing.
  player->SetLastSeenPositionInLeaderboardScreen(3);
  EXPECT_EQ(told, std::vector<bool>{false});
  // Changing the place raises nothing by itself. The save in AddScore starts the evaluation, which
  // finds place 2 against the 3 last seen.
  places->place = 2;
  player->AddScore(40);
  EXPECT_EQ(told, (std::vector<bool>{false, true})) << "the score's save moved the place";
  state->ended = true;
  // Place and last seen place are both 2 again, which would turn the mark off if the league had
  // not ended. The listener is told even though the value stays true.
  player->SetLastSeenPositionInLeaderboardScreen(2);
  EXPECT_EQ(told, (std::vector<bool>{false, true, true})) << "an ended league keeps it on";
  // After Dispose a save no longer reaches the listener, so the count stays at three.
  mark->Dispose();
  player->AddScore(1);
  EXPECT_EQ(told.size(), 3u);
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule

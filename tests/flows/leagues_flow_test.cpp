// The leagues in the whole game, against the embedded stand-in only: this week's league reaches the game through the
// live-operations events alone, with bots named from the served names file, and a later week brings its own league.
#include "app/shell/league_nag.h"
#include "engine/io/files.h"
#include "engine/ui/input.h"
#include "engine/ui/scroll_view.h"
#include "gameplay/presentation/theme.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/views/end_screen.h"
#include "meta/leagues/views/leaderboard.h"
#include "meta/leagues/views/nag_animations.h"
#include "meta/leagues/views/profile_creation.h"
#include "meta/leagues/views/start_popup.h"
#include "meta/lobby/list/lobby_journey_page.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"
#include "tests/support/recording_tracker.h"

namespace Kestrel {
namespace {

using LeaderboardsModule::ActiveLeagueData;
using LeaderboardsModule::ILeagueManager;

// The lobby's league button, or null while the lobby shows none.
const BaseNagView* LeagueButton() {
  const auto* league = Scenes::Get().Find<LeaderboardsModule::LeaderboardsNagView>();
  return league ? league->GetNode().Get<BaseNagView>() : nullptr;
}
const NagModel* LeagueButtonModel() { return LeagueButton() ? LeagueButton()->Model().get() : nullptr; }

template <class View>
bool Showing() {
  return Scenes::Get().Find<View>() != nullptr;
}

struct LeaguesFlow : Testing::FlowTest {
  static constexpr int kLeadingScore = 100000;

  LeaguesFlow() { leagues = true; }
  ~LeaguesFlow() override { Quit(); }

  // The power-ups that the player owns, of every kind.
  int Owned() const {
    int owned = 0;
    const Json state = game->State();
    for (const auto& [id, powerup] : state["powerups"].Entries()) owned += powerup["stored"].As<int>();
    return owned;
  }
  // The league saved once the events have come, or none within the wait.
  std::optional<ActiveLeagueData> AwaitLeague(int eventId = 0) {
    std::optional<ActiveLeagueData> league;
    EXPECT_TRUE(Await([&] {
      league = LifetimeScope::Root().Resolve<ILeagueManager>()->LoadActiveLeague();
      return league && (!eventId || league->EventId == eventId);
    }));
    return league;
  }
  // Classic games, each lost at its first move, back to the lobby. A game left before its loss shows is abandoned, and
  // counts for nothing towards a league's unlock.
  void LoseGames(int count) {
    for (int played = 0; played < count; ++played) {
      Testing::SaveALostClassicGame(100);
      Run("reach classic");
      Run("drag 0 0 0");
      // Once the league is unlocked, its start pop-up waits in the lobby, where the end screen then leads.
      ASSERT_TRUE(
          Await([&] { return game->CanTap("PlayAgain") || game->CanTap("NoThanks") || game->CanTap("ToLobby"); }));
      Run("reach lobby");
    }
  }
  // Five days on from the virtual clock's Wednesday the league has ended: the button's mark leads to its end screen,
  // and that screen's claim back to the lobby.
  void EndTheWeek() {
    Run("skip 432000");
    Run("reach lobby");
    EXPECT_TRUE(Await([] { return LeagueButtonModel() && LeagueButtonModel()->IsExclamationMarkEnabled; }));
    game->TapAt(LeagueButton()->nagButton->GetNode().WorldRect().Center());
    EXPECT_TRUE(Await([] { return Scenes::Get().Find<LeaderboardsModule::LeagueEndView>() != nullptr; }));
    Run("reach lobby");
  }
  // The games that unlock the league, then the league's way there.
  void UnlockAndReachTheLeague(const ActiveLeagueData& league) {
    LoseGames(league.UnlockValue);
    Run("reach league");
  }
  // From a fresh start, this week's league unlocked and reached, then back in the lobby after a week of good games
  // that puts the player ahead of every bot, where a chest is earned.
  std::optional<ActiveLeagueData> LeadTheLeague() {
    Start();
    EXPECT_TRUE(AwaitScene(SceneNames::Lobby));
    std::optional<ActiveLeagueData> league = AwaitLeague();
    if (!league) return league;
    UnlockAndReachTheLeague(*league);
    Run("back");
    Player().AddScore(kLeadingScore);
    return league;
  }
  LeaderboardsModule::ILeaguesPlayerDataSaveManager& Player() const {
    return *LifetimeScope::Root().Resolve<LeaderboardsModule::ILeaguesPlayerDataSaveManager>();
  }
  // The driver's monkey, one action at a time, on a league screen that `reach` brings back whenever an action left it,
  // at most `reaches` times: the actions played while the screen showed, up to `wanted`. Then the screen is reached
  // once more, and `back` leaves it.
  int MonkeyOn(const std::function<bool()>& shown, const std::function<void()>& reach, int wanted, int reaches) {
    int played = 0;
    for (int reached = 0; reached < reaches && played < wanted; ++reached) {
      reach();
      EXPECT_TRUE(Await(shown));
      for (; shown() && played < wanted; ++played) Run("monkey 1");
    }
    reach();
    EXPECT_TRUE(Await(shown));
    for (int backs = 0; backs < 3 && shown(); ++backs) {
      Run("back");
      game->Wait(1);
    }
    EXPECT_FALSE(shown()) << "no way back";
    return played;
  }
  // Into the lobby first from a game that the monkey started: the driver's way to the league would play it out.
  void ReachLeague() {
    if (Scenes::Get().ActiveName() != SceneNames::Lobby) Run("reach lobby");
    Run("reach league");
  }
};

// The monkey on each league screen: the leaderboard, its info and profile pop-ups, the start pop-up and the end screen.
// Nothing it does there raises a fault, and each has a way back.
TEST_F(LeaguesFlow, MonkeyPlayOnEveryLeagueScreenGivesNoFaultAndEachHasAWayBack) {
  using namespace LeaderboardsModule;
  const std::optional<ActiveLeagueData> league = LeadTheLeague();
  ASSERT_TRUE(league);
  Keep("started");
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  constexpr int kActions = 100, kReaches = 50;

  const auto board = [] {
    return Showing<LeaderboardView>() && !Showing<LeaderboardsInfoPopupView>() && !Showing<ProfileCreationPopupView>();
  };
  EXPECT_GE(MonkeyOn(board, [&] { ReachLeague(); }, kActions, kReaches), kActions) << "on the leaderboard";
  const auto overBoard = [&](std::string_view button) {
    return [this, button] {
      ReachLeague();
      Run(fmt::format("tap {}", button));
    };
  };
  EXPECT_GE(MonkeyOn(Showing<LeaderboardsInfoPopupView>, overBoard("Info"), kActions, kReaches), kActions)
      << "on the info pop-up";
  EXPECT_GE(MonkeyOn(Showing<ProfileCreationPopupView>, overBoard("Profile"), kActions, kReaches), kActions)
      << "on the profile pop-up";
  // The start pop-up, as the lobby's sequence opens it.
  const auto start = [&] {
    Run("reach lobby");
    AppState::SetState("popups", LeaderboardsStartPopupPresenter::PopupName);
  };
  EXPECT_GE(MonkeyOn(Showing<LeaderboardsStartPopupView>, start, kActions, kReaches), kActions)
      << "on the start pop-up";
  // The end screen, at a start past the week's end, from the league as it stood before.
  const auto end = [&] {
    Restore("started");
    options.clock = DateTime::Of(2026, 3, 10, 9, 0, 0, DateKind::Utc);
    Start();
  };
  constexpr int kEndActions = 40;
  EXPECT_GE(MonkeyOn(Showing<LeagueEndView>, end, kEndActions, 20), kEndActions) << "on the end screen";
}

TEST_F(LeaguesFlow, ThisWeeksEventBecomesTheLeagueWithNamedBotsAndNextWeekBringsTheNext) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const std::optional<ActiveLeagueData> league = AwaitLeague();
  ASSERT_TRUE(league);
  // The virtual clock starts on Wednesday 2026-03-04: the league is that week's, from Monday to Monday.
  EXPECT_EQ(league->StartDate.ToUtc(), DateTime::Of(2026, 3, 2, 0, 0, 0, DateKind::Utc));
  EXPECT_EQ(league->EndDate.ToUtc(), DateTime::Of(2026, 3, 9, 0, 0, 0, DateKind::Utc));
  EXPECT_FALSE(league->IsStarted);
  EXPECT_EQ(league->Tier.id, 0);
  ASSERT_FALSE(league->Bots.empty());
  const auto served = std::filesystem::path(QUENDRIX_DOCS).parent_path() / "backend/content/public/leagues";
  const std::string names = Files::ReadText(served / "participant_names.txt").value_or("");
  for (const auto& bot : league->Bots) EXPECT_NE(names.find(bot.Name + "\n"), std::string::npos) << bot.Name;
  // The driver tells of it: its colour, its state and its table with the player in it.
  const Json told = game->State()["league"];
  EXPECT_EQ(told["color"], league->Color);
  EXPECT_FALSE(told["started"].As<bool>());
  ASSERT_EQ(told["table"].Size(), league->Bots.size() + 1);
  const int place = told["place"].As<int>();
  ASSERT_GE(place, 1);
  EXPECT_TRUE(told["table"][static_cast<std::size_t>(place - 1)]["user"].As<bool>());

  // A week later the unstarted league has ended and the next week's event, with bots of its own, takes its place.
  Quit();
  options.clock = DateTime::Of(2026, 3, 11, 12, 0, 0, DateKind::Utc);
  Start();
  const std::optional<ActiveLeagueData> next = AwaitLeague(league->EventId + 1);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->StartDate.ToUtc(), league->EndDate.ToUtc());
  EXPECT_NE(next->Color, league->Color);
  EXPECT_NE(next->Bots, league->Bots);

  // The league that the app's scope gives is the one saved at that moment.
  Container& scope = LifetimeScope::Root();
  EXPECT_EQ(scope.Resolve<ActiveLeagueData>()->ConfigRef, next->ConfigRef);
  ActiveLeagueData replaced = *next;
  replaced.ConfigRef = "replaced";
  LifetimeScope::Root().Resolve<ILeagueManager>()->SaveAsActive(replaced);
  EXPECT_EQ(scope.Resolve<ActiveLeagueData>()->ConfigRef, "replaced");
}

TEST_F(LeaguesFlow, TheButtonStaysLockedUntilItsGamesArePlayedThenItsUnlockAndTheStartPopupStartTheLeague) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const std::optional<ActiveLeagueData> league = AwaitLeague();
  ASSERT_TRUE(league);
  // The lobby builds its bar as it opens: the next start finds the league there.
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([] { return LeagueButtonModel() != nullptr; }));
  EXPECT_FALSE(LeagueButtonModel()->IsUnlocked);
  EXPECT_EQ(LeagueButtonModel()->CurrentProgressUnlockValue, 0);
  EXPECT_EQ(LeagueButtonModel()->TargetProgressUnlockValue, league->UnlockValue);
  // A tap on the locked button says how many games are still to play.
  game->TapAt(LeagueButton()->nagButton->GetNode().WorldRect().Center());
  game->Wait(0.5);
  EXPECT_TRUE(game->Shows(fmt::format("Play {} more games", league->UnlockValue)));

  // The games unlock it: its unlock plays once, the start pop-up starts the league, and a tap opens the leaderboard.
  UnlockAndReachTheLeague(*league);
  const auto started = LifetimeScope::Root().Resolve<ILeagueManager>()->LoadActiveLeague();
  ASSERT_TRUE(started);
  EXPECT_TRUE(started->IsStarted);
  const auto nag = LifetimeScope::Root().Resolve<ISavedValue<LeaderboardsModule::LeaderboardNagData>>();
  EXPECT_TRUE(nag->Value() && nag->Value()->WasNagUnlockingShown);
  Run("back");
  ASSERT_TRUE(Await([] { return LeagueButtonModel() && LeagueButtonModel()->IsUnlocked; }));
  Run("reach classic");
}

// The league's start, as its pop-up shows, builds the button anew: from its first frame it tells the time left, never
// that the league has ended.
TEST_F(LeaguesFlow, TheButtonThatTheLeaguesStartRebuildsNeverTellsThatItEnded) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const std::optional<ActiveLeagueData> league = AwaitLeague();
  ASSERT_TRUE(league);
  LoseGames(league->UnlockValue - 1);
  Testing::SaveALostClassicGame(100);
  Run("reach classic");
  Run("drag 0 0 0");
  int framesOfPopup = 0;
  for (int frame = 0; frame < 1200 && framesOfPopup < 60; ++frame) {
    for (const char* button : {"NoThanks", "ToLobby"})
      if (game->CanTap(button)) game->Tap(button);
    game->RunFrames();
    framesOfPopup += Showing<LeaderboardsModule::LeaderboardsStartPopupView>();
    ASSERT_FALSE(LeagueButton() && game->Shows("Ended")) << "at frame " << frame;
  }
  EXPECT_EQ(framesOfPopup, 60) << "the start pop-up showed";
  EXPECT_TRUE(game->Shows("4d left"));
}

// The button stands in the lobby's left margin, and neither it nor its pulsing mark touches the journey's page, the
// finished page that peeks in beside it, or a finished page's golden rim.
TEST_F(LeaguesFlow, TheButtonAndItsMarkStandInTheMarginClearOfTheJourneysPages) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(AwaitLeague());
  // The first page finished, so that the lobby shows the second with the first beside it.
  Run(fmt::format("reach journey {}", AwardsState::CurrentAwardSet()->pages.front() - 1));
  ASSERT_EQ(Run("play 300")["outcome"].As<std::string>(), "won");
  Run("reach lobby");
  ASSERT_TRUE(Await([] { return LeagueButtonModel() != nullptr; }));
  game->Wait(2);  // Past the page's entrance.
  const Node& face = LeagueButton()->nagButton->GetNode();
  const Node* mark = face.FindNode("Mark");
  ASSERT_TRUE(mark);
  constexpr float kRim = 10;
  float closest = std::numeric_limits<float>::max();
  int pages = 0;
  for (int frame = 0; frame < 60; ++frame) {
    game->Wait(1.0 / 60);
    const Rect button{face.WorldRect().min, glm::max(face.WorldRect().max, mark->WorldRect().max)};
    for (const auto& page : Scenes::Get().Active()->Root().FindAll<LobbyJourneyPageCtrl>()) {
      const Rect rim = page->GetNode().WorldRect();
      const bool left = rim.Center().x < button.Center().x;
      closest = std::min(closest, left ? button.min.x - rim.max.x - kRim : rim.min.x - kRim - button.max.x);
      pages += frame == 0;
    }
  }
  EXPECT_GE(pages, 2) << "the page in view and the finished one";
  EXPECT_GE(face.WorldRect().min.x, 48) << "inside the margin";
  EXPECT_GE(closest, 4) << "the button or its mark reaches a page";
}

// Locked or unlocked, every word and figure that the button shows is as large as the game's smallest text: its
// caption, the games played towards its unlock, its place and the time left.
TEST_F(LeaguesFlow, TheButtonsWordsAndFiguresStayAsLargeAsTheGamesSmallestText) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const std::optional<ActiveLeagueData> league = AwaitLeague();
  ASSERT_TRUE(league);
  const auto smallest = [](std::string_view look) {
    std::vector<std::string> shown;
    for (const auto& text : LeagueButton()->GetNode().FindAll<Text>()) {
      shown.push_back(text->PlainText());
      EXPECT_GE(text->FontSize() * text->GetNode().WorldScale().y, Theme::kSmall.size - 0.5f)
          << look << ": " << text->GetNode().name << " \"" << text->PlainText() << '"';
    }
    return shown;
  };
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([] { return LeagueButtonModel() != nullptr; }));
  game->Wait(1);
  EXPECT_THAT(smallest("locked"),
              testing::IsSupersetOf(std::vector<std::string>{fmt::format("0/{}", league->UnlockValue), "League"}));
  UnlockAndReachTheLeague(*league);
  Run("back");
  ASSERT_TRUE(Await([] { return LeagueButtonModel() && LeagueButtonModel()->IsUnlocked; }));
  game->Wait(1);
  EXPECT_THAT(smallest("unlocked"), testing::IsSupersetOf(std::vector<std::string>{"League", "4d left"}));
}

TEST_F(LeaguesFlow, PastItsEndTheButtonLeadsToTheEndScreenWithPlaceAndChestThenToNextWeeksLeague) {
  const std::optional<ActiveLeagueData> league = LeadTheLeague();
  ASSERT_TRUE(league);
  // The virtual clock starts on Wednesday: five days on, the league has ended.
  Run("pause");
  Run("wait 432000");
  Run("resume");
  ASSERT_TRUE(Await([] { return LeagueButtonModel() && LeagueButtonModel()->IsExclamationMarkEnabled; }));
  game->TapAt(LeagueButton()->nagButton->GetNode().WorldRect().Center());
  ASSERT_TRUE(Await([] { return Scenes::Get().Find<LeaderboardsModule::LeagueEndView>() != nullptr; }));
  EXPECT_TRUE(game->Shows("Your place"));
  EXPECT_EQ(game->State()["popups"]["name"], "LeagueEndScreen");
  // Each row of the standings gives its place, avatar, name, score and chest room of their own, inside the margins.
  game->Wait(1);
  const Node& end = Scenes::Get().Find<LeaderboardsModule::LeagueEndView>()->GetNode();
  const auto rows = end.FindAll<LeaderboardsModule::LeaderboardPlayerEntryView>();
  ASSERT_EQ(rows.size(), 3U);
  for (const auto& row : rows) {
    const Rect whole = row->GetNode().WorldRect();
    EXPECT_GE(whole.min.x, Theme::kMargin);
    EXPECT_LE(whole.max.x, kScreenSize.x - Theme::kMargin);
    constexpr std::array kParts{"Place", "Avatar", "Name", "Tile", "Score", "ChestButton"};
    for (std::size_t a = 0; a < kParts.size(); ++a)
      for (std::size_t b = a + 1; b < kParts.size(); ++b)
        EXPECT_FALSE(
            row->GetNode().FindNode(kParts[a])->WorldRect().Overlaps(row->GetNode().FindNode(kParts[b])->WorldRect()))
            << kParts[a] << " and " << kParts[b];
  }
  // Its claim and the chest, which grants power-ups; the next week's league has bots of its own, and once its own
  // games are played the next visit to the lobby brings its start pop-up, which starts it.
  const int owned = Owned();
  Run("reach lobby");
  EXPECT_GT(Owned(), owned);
  const std::optional<ActiveLeagueData> next = AwaitLeague(league->EventId + 1);
  ASSERT_TRUE(next);
  EXPECT_FALSE(next->IsStarted);
  EXPECT_NE(next->Bots, league->Bots);
  LoseGames(std::max(0, next->UnlockValue - league->UnlockValue));
  ASSERT_TRUE(Await([&] { return LifetimeScope::Root().Resolve<ILeagueManager>()->LoadActiveLeague()->IsStarted; }));
}

// A league's life reported as it goes: its start at the start pop-up, a banked game with the points it brought and the
// places it gained, the end with the final score as the end screen shows, and next week's start as it comes.
TEST_F(LeaguesFlow, ALeaguesStartItsGamesAndItsEndAreReportedInOrderWithTheStandingsOfTheirMoment) {
  Testing::RecordingTracker analytics;
  Start([&] { analytics.Install(); });
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const std::optional<ActiveLeagueData> league = AwaitLeague();
  ASSERT_TRUE(league);
  UnlockAndReachTheLeague(*league);
  Run("back");
  const auto reported = [&] {
    std::vector<std::string> lines = analytics.Take();
    std::erase_if(lines, [](const std::string& line) { return !line.starts_with("Event_"); });
    return lines;
  };
  const std::string id = std::to_string(league->EventId);
  const Json start = analytics.Last("Event_Start");
  EXPECT_THAT(reported(), testing::ElementsAre("Event_Start Lobby event_id=" + id));
  EXPECT_EQ(start["Payload"]["event_name"], "Leaderboard");

  Testing::SaveALostClassicGame(100, 40);
  Run("reach classic");
  Run("drag 0 0 0");
  ASSERT_TRUE(Await([&] { return game->CanTap("PlayAgain") || game->CanTap("NoThanks"); }));
  Run("reach lobby");
  const Json progress = analytics.Last("Event_Progress");
  EXPECT_THAT(reported(), testing::ElementsAre("Event_Progress Classic Game_End event_id=" + id));
  EXPECT_EQ(progress["Subgame"], "Point_Receive");
  EXPECT_EQ(progress["Payload"]["point_receive"].ToString(), "40");
  EXPECT_EQ(progress["Payload"]["user_score"].ToString(), "40");

  EndTheWeek();
  const std::optional<ActiveLeagueData> next = AwaitLeague(league->EventId + 1);
  ASSERT_TRUE(next);
  const Json end = analytics.Last("Event_End");
  EXPECT_THAT(reported(), testing::ElementsAre("Event_End Lobby event_id=" + id,
                                               "Event_Start Lobby event_id=" + std::to_string(next->EventId)));
  EXPECT_TRUE(end["Subgame"].IsNull());
  EXPECT_EQ(end["Payload"]["user_score"].ToString(), "40");
}

// Killed at any write of a league's end, from the week's passing to the chest's opening, the next start ends it once:
// the player then owns the power-ups of an end that nothing interrupted, no fewer and no more, the end keeps the final
// score, and next week's league starts from no points.
TEST_F(LeaguesFlow, AKillAtAnyWriteOfTheLeaguesEndLosesNoChestNorGivesItTwiceNorCarriesItsPoints) {
  const std::optional<ActiveLeagueData> league = LeadTheLeague();
  ASSERT_TRUE(league);
  Keep("started");
  const auto seed = options.seed;
  const auto clock = options.clock;
  const auto fromTheStartedLeague = [&] {
    Restore("started");
    options.seed = seed;
    options.clock = clock;
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  };
  const auto endTheWeek = [&] { EndTheWeek(); };
  fromTheStartedLeague();
  const int before = Owned();
  endTheWeek();
  const int whole = Owned();
  ASSERT_GT(whole, before);
  for (int write = 1;; ++write) {
    SCOPED_TRACE(fmt::format("killed at write {}", write));
    fromTheStartedLeague();
    if (!KilledAtWrite(write, endTheWeek)) break;
    Start();
    Run("reach lobby");
    EXPECT_TRUE(Await([&] { return Owned() == whole; })) << Owned() << " owned, not " << whole;
    ASSERT_TRUE(AwaitLeague(league->EventId + 1));
    EXPECT_EQ(Player().Score(), 0);
    EXPECT_EQ(Player().PreviousScore(), kLeadingScore);
    const auto end = LifetimeScope::Root().Resolve<ILeagueManager>()->TryLoadCompletionData();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->Score, kLeadingScore);
  }
}

// The first tap on the unlocked button asks for a profile, typed in; the leaderboard then opens at the player's row,
// far down among the bots that have played since Monday.
TEST_F(LeaguesFlow, TheFirstTapAsksForAProfileTypedInThenTheLeaderboardOpensAtThePlayersRow) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const std::optional<ActiveLeagueData> league = AwaitLeague();
  ASSERT_TRUE(league);
  LoseGames(league->UnlockValue);
  ASSERT_TRUE(Await([&] { return LifetimeScope::Root().Resolve<ILeagueManager>()->LoadActiveLeague()->IsStarted; }));
  ASSERT_TRUE(Await([] { return LeagueButtonModel() && LeagueButtonModel()->IsUnlocked; }));
  game->TapAt(LeagueButton()->nagButton->GetNode().WorldRect().Center());
  ASSERT_TRUE(Await([] { return Scenes::Get().Find<LeaderboardsModule::ProfileCreationPopupView>() != nullptr; }));
  EXPECT_EQ(game->State()["popups"]["name"], "LeagueProfile");
  // The field holds the default name: the player clears it, then types.
  Run("tap NameField");
  Input::Get().QueueKey(Key::End);
  for (int i = 0; i < 3; ++i) Input::Get().QueueKey(Key::Backspace);
  game->RunFrames();
  Run("type Blocky");
  Run("tap Confirm");
  const auto player = LifetimeScope::Root().Resolve<LeaderboardsModule::ILeaguesPlayerDataSaveManager>();
  EXPECT_EQ(player->Name(), "Blocky");

  const LeaderboardsModule::LeaderboardView* board = nullptr;
  ASSERT_TRUE(Await([&] { return (board = Scenes::Get().Find<LeaderboardsModule::LeaderboardView>()) != nullptr; }));
  game->Wait(3);  // The scroll to the player's row, which takes at most 2 s.
  const LeaderboardsModule::LeaderboardPlayerEntryView* mine = nullptr;
  for (const auto& row : board->GetNode().FindAll<LeaderboardsModule::LeaderboardPlayerEntryView>())
    if (row->IsUser()) mine = row.Get();
  ASSERT_NE(mine, nullptr);
  EXPECT_GT(mine->Position(), 10) << "a row that shows only once scrolled to";
  const Rect seen = board->scrollRect->GetNode().WorldRect();
  const Rect row = mine->GetNode().WorldRect();
  EXPECT_TRUE(seen.Contains(row.Center())) << "the player's row is in view";
  EXPECT_TRUE(game->Shows("Blocky"));
  Run("back");
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
}

// From a fresh start with the shipped puzzles, `reach league` plays real games to their end: the first chest's pop-up
// on the way, then games whose last move leaves nothing that fits, until the leaderboard opens.
TEST_F(LeaguesFlow, ReachLeaguePlaysItsGamesToTheirLossAndPastTheFirstChestToTheLeaderboard) {
  puzzles = true;
  options.seed = 3;
  Start();
  Run("reach league");
  EXPECT_NE(Scenes::Get().Find<LeaderboardsModule::LeaderboardView>(), nullptr);
  EXPECT_TRUE(game->CanTap("Play"));
  EXPECT_FALSE(game->State()["puzzles"]["pieces"].As<std::vector<std::string>>().empty()) << "the first chest opened";
}

// A later start, with the clock past the week's end, takes the end path by itself: the end screen with the place and
// its chest, then the next week's league.
TEST_F(LeaguesFlow, ALaterStartPastTheWeeksEndShowsTheEndScreenAndItsChestThenTheNextLeague) {
  const std::optional<ActiveLeagueData> league = LeadTheLeague();
  ASSERT_TRUE(league);
  const int owned = Owned();
  Quit();
  options.clock = DateTime::Of(2026, 3, 10, 9, 0, 0, DateKind::Utc);
  Start();
  ASSERT_TRUE(Await([&] { return game->Shows("Your place"); }));
  Run("reach lobby");
  EXPECT_GT(Owned(), owned) << "the chest's power-ups";
  const std::optional<ActiveLeagueData> next = AwaitLeague(league->EventId + 1);
  ASSERT_TRUE(next);
  EXPECT_NE(next->Bots, league->Bots);
  EXPECT_TRUE(LifetimeScope::Root().Resolve<LeaderboardsModule::ILeagueStateProvider>()->IsActive());
}

TEST_F(LeaguesFlow, OfflineTheCachedLeagueStaysAndWithNoCacheNothingShowsNorWaits) {
  options.offline = true;
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  Run("reach classic");
  EXPECT_FALSE(LifetimeScope::Root().Resolve<ILeagueManager>()->HasLeagueData());
  Run("reach lobby");
  EXPECT_EQ(LeagueButton(), nullptr);

  options.offline = false;
  Start();
  const std::optional<ActiveLeagueData> league = AwaitLeague();
  ASSERT_TRUE(league);
  options.offline = true;
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  ASSERT_TRUE(Await([] { return LeagueButtonModel() != nullptr; }));
  EXPECT_EQ(LifetimeScope::Root().Resolve<ILeagueManager>()->LoadActiveLeague()->EventId, league->EventId);
}

// The largest int in place of the saved league's unlock condition names none: the record is read as damage, set
// aside, and the league comes back from the server.
TEST_F(LeaguesFlow, ASavedLeagueWithAnUnknownUnlockConditionIsDamageAndComesBackFromTheServer) {
  Start();
  const std::optional<ActiveLeagueData> league = AwaitLeague();
  ASSERT_TRUE(league);
  Quit();
  const std::filesystem::path saved = File("SimpleStorage/active_league_data.json");
  Json stored = Json::Parse(Files::ReadText(saved).value());
  stored.Edit("value").Edit("Data").Set("UnlockCondition", std::numeric_limits<int>::max());
  Files::Write(saved, stored.Dump());

  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const std::optional<ActiveLeagueData> back = AwaitLeague(league->EventId);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->UnlockCondition, league->UnlockCondition);
  EXPECT_TRUE(game->State()["league"]["unlocked"].IsBool()) << game->State()["league"].Dump();
  EXPECT_THAT(Files::ReadText(options.dataDirectory / "quendrix.log").value_or(""),
              testing::HasSubstr("2147483647 is no unlock condition"));
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// Damaged in the middle of a league, the player's record is set aside and its points go, but the player keeps a name
// in the table and plays on in the running league: the next game's points count.
TEST_F(LeaguesFlow, ADamagedPlayerRecordInTheMiddleOfALeagueKeepsANameAndPlaysOn) {
  const std::optional<ActiveLeagueData> league = LeadTheLeague();
  ASSERT_TRUE(league);
  Quit();
  const std::filesystem::path record = File("SimpleStorage/leagues_player_data.json");
  Files::Write(record, "{\"value\": {\"league_participant_data\": ");
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  EXPECT_TRUE(Files::Exists(record.string() + ".corrupt"));
  const Json told = game->State()["league"];
  ASSERT_TRUE(told.IsObject());
  EXPECT_TRUE(told["started"].As<bool>());
  EXPECT_EQ(told["event"].As<int>(), league->EventId);
  const Json& mine = told["table"][static_cast<std::size_t>(told["place"].As<int>() - 1)];
  EXPECT_TRUE(mine["user"].As<bool>());
  EXPECT_NE(mine["name"].As<std::string>(), "");

  Testing::SaveALostClassicGame(100, 40);
  Run("reach classic");
  Run("drag 0 0 0");
  ASSERT_TRUE(Await([&] { return game->CanTap("PlayAgain") || game->CanTap("NoThanks"); }));
  Run("reach lobby");
  EXPECT_EQ(Player().Score(), 40);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// `skip` passes days at once in the background and comes back to the foreground.
TEST_F(LeaguesFlow, SkipMovesTheClockOnInTheBackgroundAndComesBack) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const DateTime before = DateTime::UtcNow();
  Run("skip 259200");
  EXPECT_GE((DateTime::UtcNow() - before).TotalSeconds(), 259200);
  EXPECT_FALSE(AppEvents::Get().isPaused);
  EXPECT_THAT(Run("help")["commands"].As<std::vector<std::string>>(), testing::Contains("skip SECONDS"));
  Run("reach classic");
}

TEST_F(LeaguesFlow, WithTheFeatureOffNoLeagueIsMadeNorShown) {
  const std::filesystem::path patch = temp.path / "leagues_off.json";
  Files::Write(patch, R"({"leaderboards_config": {"is_feature_enabled": false}})");
  options.remoteConfig = patch;
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  game->Wait(5);
  EXPECT_FALSE(LifetimeScope::Root().Resolve<ILeagueManager>()->HasLeagueData());
  EXPECT_EQ(LeagueButton(), nullptr);
  Run("reach classic");
}

}  // namespace
}  // namespace Kestrel

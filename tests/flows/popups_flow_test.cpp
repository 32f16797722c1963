// The stand-in's pop-ups, met by a player going between the lobby and games: each shows with its texts and running
// timer, closes by its close button, its main button or Escape, and gives the screen back; none comes twice.
#include "app/services/attributes_and_triggers.h"
#include "backend/server.h"
#include "engine/core/strings.h"
#include "engine/net/http.h"
#include "gameplay/mechanics/goal_display.h"
#include "liveops/game/live_ops_service.h"
#include "platform/system.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct PopupsFlow : FlowTest {
  PopupsFlow() { campaigns = true; }
  Json Popup() const { return game->State()["popups"]; }
  bool AwaitPopup(int seconds) {
    for (int second = 0; second < seconds; ++second) {
      if (!Popup().IsNull()) return true;
      game->Wait(1);
    }
    return !Popup().IsNull();
  }
  // Closes each pop-up that comes up, the three ways out in turn.
  void CloseEach() {
    for (int wait = 6; AwaitPopup(wait); wait = 2) {
      const Json popup = Popup();
      SCOPED_TRACE(popup.Dump());
      const std::string title = popup["texts"][0].ToString();
      EXPECT_EQ(std::ranges::count(met, title), 0) << "shown twice";
      met.push_back(title);
      names.push_back(popup["name"].ToString());
      EXPECT_GE(popup["texts"].Size(), 3u);
      EXPECT_EQ(game->State()["appStates"]["popups"].ToString(), "liveopscreative");
      if (!popup["timer"].IsNull()) {
        // A game hour, so that a running countdown shows another value and a stopped one does not.
        const std::string before = popup["timer"].ToString();
        EXPECT_FALSE(before.empty());
        Run("wait 3600");
        ASSERT_FALSE(Popup().IsNull());
        const std::string after = Popup()["timer"].ToString();
        EXPECT_NE(after, before);
        timers.push_back(before + " " + after);
      }
      // The pop-up may come up while the screen beneath is still blocked by its own entrance.
      ASSERT_TRUE(game->WaitUntil([&] { return game->CanTap("Close") && game->CanTap("Main"); }, 5));
      // The feedback pop-up's main button is its link to a mail address.
      if (title == kFeedback) {
        game->Tap("Main");
      } else {
        switch (ways++ % 3) {
          case 0: game->Tap("Close"); break;
          case 1: game->Tap("Main"); break;
          default: game->Back(); break;
        }
      }
      game->Wait(1);
      EXPECT_TRUE(Popup().IsNull() || Popup()["texts"][0].ToString() != title);
    }
    // The screen beneath takes input again.
    EXPECT_FALSE(game->Buttons().empty());
    EXPECT_EQ(game->State()["appStates"]["popups"].ToString(), "empty");
  }
  // A first start, and another a day later up to the lobby, on a stand-in that remembers the install between them.
  void StartADayLater() {
    const auto remembering = [this] {
      auto server = std::make_shared<Backend::Server>();
      server->liveOps.RememberIn(temp.path / "stand-in.json");
      server->liveOps.weeklyLeague = Json();
      server->initSections.Edit("configs").Set("iq_puzzle_config", Json());
      Http::Get().Route(Backend::kEmbeddedHost, [this, server](HttpRequest request) {
        if (unheard && Contains(request.url, "/api/v3/campaigns")) {
          Json body = Json::Parse(request.body);
          body.Set("triggers", JsonArray());
          request.body = body.Dump();
        }
        return server->Answer(request);
      });
    };
    Start(remembering);
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    Quit();
    options.clock = *options.clock + TimeSpan::FromHours(25);
    Start(remembering);
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  }
  // A stand-in that serves only the campaigns of these names, with those of their conditions taken away, and without
  // the puzzles, whose first chest would end a level in the lobby. While `*lobbyUnheard` holds, it answers as if no
  // lobby had been viewed.
  static std::function<void()> ServingOnly(std::vector<std::string> names, std::vector<std::string> conditions,
                                           const bool* lobbyUnheard = nullptr) {
    return [names = std::move(names), conditions = std::move(conditions), lobbyUnheard] {
      auto server = std::make_shared<Backend::Server>();
      Json campaigns = JsonArray();
      for (Json campaign : server->liveOps.campaigns.Items())
        if (std::ranges::count(names, campaign["name"].ToString())) {
          for (const std::string& condition : conditions) campaign.Remove(condition);
          campaigns.Add(std::move(campaign));
        }
      server->liveOps.campaigns = std::move(campaigns);
      server->initSections.Edit("configs").Set("iq_puzzle_config", Json());
      Http::Get().Route(Backend::kEmbeddedHost, [server, lobbyUnheard](HttpRequest request) {
        if (lobbyUnheard && *lobbyUnheard && Contains(request.url, "/api/v3/campaigns")) {
          Json body = Json::Parse(request.body), triggers = JsonArray();
          for (const Json& trigger : body["triggers"].Items())
            if (!Contains(trigger.Dump(), "lobby_view")) triggers.Add(trigger);
          body.Set("triggers", std::move(triggers));
          request.body = body.Dump();
        }
        return server->Answer(request);
      });
    };
  }
  // In the background for that long, as a player away from the game.
  void Away(double seconds) {
    game->Pause();
    Clock::Get().Advance(TimeSpan::FromSeconds(seconds));
    game->Wait(1);
    game->Resume();
    game->Wait(1);
  }
  void Run(std::string_view line) {
    const Json answer = game->Execute(line);
    ASSERT_TRUE(answer["ok"].As<bool>()) << line << ": " << answer.Dump();
  }

  // Whether the stand-in of StartADayLater hears no trigger for now.
  bool unheard = false;
  static constexpr const char* kFeedback = "Tell us what you think";
  std::vector<std::string> met, names, timers;
  int ways = 0;
};

TEST_F(PopupsFlow, EachPopupShowsOnceAndEachWayOutGivesTheScreenBack) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  // The pop-ups are for a player known for a day and back after one.
  Away(90000);
  for (int visit = 0; visit < 6 && met.size() < 4; ++visit) {
    CloseEach();
    game->Tap("PlayLevel");
    ASSERT_TRUE(AwaitScene(SceneNames::Game));
    CloseEach();
    Run("play 1");  // A game starts with its first move.
    // Home through the settings, as "reach" would close the pop-ups that greet the lobby.
    game->Tap("Settings");
    ASSERT_TRUE(AwaitButton("Home"));
    game->Tap("Home");
    if (game->WaitUntil([&] { return game->CanTap("Confirm"); }, 2)) game->Tap("Confirm");
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  }
  CloseEach();
  // The streak's, which needs won levels, is the hour of play's.
  EXPECT_THAT(
      met, testing::UnorderedElementsAre("Welcome back!", "Weekend challenge", "New levels", "Tell us what you think"));
  // Each is known by its creative's name, not by the card that its template builds.
  EXPECT_THAT(
      names, testing::UnorderedElementsAre("WelcomePopup", "WeekendChallengePopup", "NewLevelsPopup", "FeedbackPopup"));
  // The log names each as it shows, as it names each scene as it loads.
  for (const std::string& name : names) EXPECT_TRUE(Logged("Pop-up: " + name)) << name;
  // The countdown of more than two days shows its days and hours, and runs.
  ASSERT_EQ(timers.size(), 1u);
  EXPECT_THAT(timers[0], testing::MatchesRegex("2d [0-9]+h 2d [0-9]+h"));
  EXPECT_THAT(Engine::Platform::System::Get().openedUrls,
              testing::ElementsAre("mailto:hello@quendrix.invalid?message=Hello%20Quendrix"));
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// A player back a day later, on a stand-in that remembers the install, whose lobby's view is answered only after the
// lobby's turn of pop-ups: the welcome still comes to the player who stays in the lobby.
TEST_F(PopupsFlow, ALateAnswerToTheLobbysViewShowsInTheLobbyWhereThePlayerStays) {
  unheard = true;
  StartADayLater();
  ASSERT_TRUE(AwaitButton("Classic"));
  unheard = false;
  LiveOpsTriggers::GetLiveOpsTriggers()->TriggerLobbyView();
  CloseEach();
  EXPECT_THAT(met, testing::ElementsAre("Welcome back!"));
  EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Lobby);
}

// The same player goes into a game from each lobby as soon as it lets them, and the lobby's view is answered only
// while the game loads: no game starts under the lobby's pop-up, which waits for the next lobby.
TEST_F(PopupsFlow, ALateAnswerToTheLobbysViewWaitsForTheNextLobbyRatherThanCoverAGame) {
  unheard = true;
  StartADayLater();
  const auto creatives = [] { return LiveOpsService::GetLiveOpsService()->Creatives().size(); };
  for (const char* waiting : {"Welcome back!", "Weekend challenge"}) {
    SCOPED_TRACE(waiting);
    ASSERT_TRUE(Await([&] {
      if (!Popup().IsNull() && game->CanTap("Close")) game->Tap("Close");
      return Popup().IsNull() && game->CanTap("Classic");
    }));
    game->Tap("Classic");
    ASSERT_TRUE(AwaitScene(SceneNames::Loading));
    // As the answer to the view of the lobby that has just been left.
    unheard = false;
    LiveOpsTriggers::GetLiveOpsTriggers()->TriggerLobbyView();
    ASSERT_TRUE(AwaitScene(SceneNames::Game));
    ASSERT_EQ(creatives(), 1u) << "the answer came after the game's start";
    for (int second = 0; second < 6; ++second, game->Wait(1))
      ASSERT_TRUE(Popup().IsNull()) << Popup()["texts"].Dump() << " over the board at its second " << second;
    Run("play 1");
    unheard = true;
    game->Tap("Settings");
    ASSERT_TRUE(AwaitButton("Home"));
    game->Tap("Home");
    if (game->WaitUntil([&] { return game->CanTap("Confirm"); }, 2)) game->Tap("Confirm");
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    ASSERT_TRUE(AwaitPopup(5));
    EXPECT_EQ(Popup()["texts"][0].ToString(), waiting);
  }
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// The lobby's campaign answered at each moment of a game, the game's own campaign due as well: no game's turn shows the
// lobby's, not even that of the game after, which the game's campaign greets; the lobby's comes in a lobby, the next
// or, where the game's came first there, the one after.
TEST_F(PopupsFlow, ALobbysCampaignAnsweredAtAnyMomentOfAGameShowsOnlyInALobby) {
  // Whatever a game's turn shows meanwhile is the game's own.
  const auto playOn = [&] {
    for (int second = 0; second < 6; ++second, game->Wait(1)) {
      if (Popup().IsNull()) continue;
      ASSERT_EQ(Popup()["texts"][0].ToString(), "New levels") << "at the game's second " << second;
      if (game->CanTap("Close")) game->Tap("Close");
    }
  };
  const auto home = [&] {
    game->Tap("Settings");
    ASSERT_TRUE(AwaitButton("Home"));
    game->Tap("Home");
    if (game->WaitUntil([&] { return game->CanTap("Confirm"); }, 2)) game->Tap("Confirm");
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  };
  for (const std::string_view moment : {"loading", "board", "move", "next game"}) {
    SCOPED_TRACE(moment);
    unheard = true;
    Start(ServingOnly({"welcome", "news"}, {"away_at_least", "condition", "known_at_least"}, &unheard));
    ASSERT_TRUE(AwaitButton("Classic"));
    game->Tap("Classic");
    const auto answer = [this] {
      unheard = false;
      LiveOpsTriggers::GetLiveOpsTriggers()->TriggerLobbyView();
    };
    if (moment == "loading") {
      ASSERT_TRUE(AwaitScene(SceneNames::Loading));
      answer();
    }
    Run("reach classic");
    if (moment == "board") answer();
    Run("play 1");
    if (moment != "loading" && moment != "board") answer();
    playOn();
    if (moment == "next game") {
      game->Tap("Settings");
      ASSERT_TRUE(AwaitButton("Restart"));
      game->Tap("Restart");
      if (game->WaitUntil([&] { return game->CanTap("Confirm"); }, 2)) game->Tap("Confirm");
      ASSERT_TRUE(AwaitPopup(10)) << "the game's own campaign greets the game after";
      playOn();
      Run("play 1");
    }
    std::vector<std::string> lobbies;
    for (int visit = 0; visit < 2 && !std::ranges::count(lobbies, "Welcome back!"); ++visit) {
      home();
      for (int wait = 10; AwaitPopup(wait); wait = 3) {
        lobbies.push_back(Popup()["texts"][0].ToString());
        ASSERT_TRUE(AwaitButton("Close"));
        game->Tap("Close");
        game->Wait(1);
      }
      if (std::ranges::count(lobbies, "Welcome back!")) break;
      ASSERT_TRUE(AwaitButton("Classic"));
      game->Tap("Classic");
      Run("reach classic");
      playOn();
      Run("play 1");
    }
    EXPECT_THAT(lobbies, testing::Contains("Welcome back!"));
    EXPECT_EQ(game->State()["faults"].As<int>(), 0);
    Quit();
  }
}

// A campaign that a game's start unlocks is placed in a game: it arrives during the game that sent it, covers nothing
// of it, and greets the next game at its start, before its first move.
TEST_F(PopupsFlow, AGameStartsCampaignGreetsTheNextGame) {
  Start(ServingOnly({"news"}, {"condition", "known_at_least"}));
  Run("reach classic");
  Run("play 1");
  ASSERT_TRUE(game->WaitUntil([] { return LiveOpsService::GetLiveOpsService()->Creatives().size() == 1; }, 10));
  game->Wait(2);
  EXPECT_TRUE(Popup().IsNull()) << "during the game that unlocked it";
  game->Tap("Settings");
  ASSERT_TRUE(AwaitButton("Restart"));
  game->Tap("Restart");
  if (game->WaitUntil([&] { return game->CanTap("Confirm"); }, 2)) game->Tap("Confirm");
  ASSERT_TRUE(AwaitPopup(10));
  EXPECT_EQ(Popup()["texts"][0].ToString(), "New levels");
  EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Game);
  EXPECT_EQ(game->State()["score"].As<int>(), 0);
  ASSERT_TRUE(AwaitButton("Close"));
  game->Tap("Close");
  Run("play 2");
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// An hour of a player's journey over two days, as a script: levels from the lobby, won and lost. The first day meets
// no pop-up. On the next, each arrival in the lobby and each game's start meets one pop-up at most, none over a level's
// intro card; the streak comes only after two won levels; and each main button does what its caption says.
TEST_F(PopupsFlow, AnHourOfPlayMeetsOnePopupAtATimeAndNoneOnTheFirstDay) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  const auto intro = [] {
    const auto* popup = Scenes::Get().Find<GoalPopupCtrl>();
    return popup && popup->goalCanvasParent && popup->goalCanvasParent->IsActive();
  };
  const auto shown = [&] {
    return std::ranges::count_if(log,
                                 [](const std::string& line) { return Contains(line, "Showing liveopscreative"); });
  };
  std::vector<std::string> titles;  // Of the day's pop-ups, in order.
  int wins = 0;                     // Of the day's levels.
  // For a few seconds, each live-operations pop-up that comes is left by its main button, which keeps the scene.
  const auto meet = [&](std::string_view moment) {
    const auto before = shown();
    const std::string scene(Scenes::Get().ActiveName());
    for (int half = 0; half < 12; ++half, game->Wait(0.5)) {
      if (Popup().IsNull() || game->State()["appStates"]["popups"].ToString() != "liveopscreative") continue;
      const Json popup = Popup();
      const std::string title = popup["texts"][0].ToString(), text = popup["texts"].Dump();
      SCOPED_TRACE(fmt::format("{} at {}: {}", moment, titles.size(), text));
      EXPECT_FALSE(intro()) << "over the intro";
      if (title == "Nice streak!") EXPECT_GE(wins, 2);
      titles.push_back(title);
      EXPECT_TRUE(game->WaitUntil([&] { return game->CanTap("Main"); }, 5));
      const std::size_t opened = Engine::Platform::System::Get().openedUrls.size();
      game->Tap("Main");
      game->Wait(1);
      EXPECT_EQ(Engine::Platform::System::Get().openedUrls.size(), opened + Contains(text, "Write to us"));
      EXPECT_TRUE(Contains(text, "Write to us") || Contains(text, "Got it") || Contains(text, "Keep going")) << text;
      EXPECT_EQ(Scenes::Get().ActiveName(), scene);
    }
    return shown() - before;
  };
  // Plays levels from the lobby until the day's minutes are over, meeting what each moment brings.
  const auto playDay = [&](double minutes) {
    const DateTime end = DateTime::UtcNow() + TimeSpan::FromMinutes(minutes);
    for (int level = 0; level < 30 && DateTime::UtcNow() < end; ++level) {
      SCOPED_TRACE(fmt::format("level {} of the day", level));
      if (Scenes::Get().ActiveName() == SceneNames::Lobby) {
        EXPECT_LE(meet("lobby"), 1);
        if (game->WaitUntil([&] { return game->CanTap("PlayLevel"); }, 3))
          game->Tap("PlayLevel");
        else
          Run("reach journey");
      }
      ASSERT_TRUE(AwaitScene(SceneNames::Game));
      const auto before = shown();
      meet("game");
      Run("reach journey");
      const std::string outcome = game->Execute("play 400")["outcome"].ToString();
      wins += outcome == "won";
      // Past the revive offer, and past the review prompt that a won level may bring, as a player not in the mood.
      ASSERT_TRUE(Await([&] {
        if (game->CanTap("NoThanks")) game->Tap("NoThanks");
        if (game->CanTap("Star1") && game->CanTap("Close")) game->Tap("Close");
        return game->CanTap("NextLevel") || game->CanTap("Home");
      }));
      game->Tap(game->CanTap("NextLevel") ? "NextLevel" : "Home");
      // To the lobby, or straight into the next level.
      ASSERT_TRUE(Await([&] {
        return Scenes::Get().ActiveName() == SceneNames::Lobby ||
               (Scenes::Get().ActiveName() == SceneNames::Game && !game->CanTap("NextLevel") && !game->CanTap("Home"));
      }));
      EXPECT_LE(shown() - before, 1) << "during the game";
    }
  };

  playDay(20);
  EXPECT_THAT(titles, testing::IsEmpty()) << "on the first day";
  EXPECT_EQ(shown(), 0);

  Away(86400);
  titles.clear();
  wins = 0;
  playDay(40);
  // The day's campaigns come, in the lobby, each when its moment is there.
  EXPECT_THAT(titles, testing::IsSupersetOf({"Nice streak!", "New levels"}));
  // None twice in the day.
  EXPECT_EQ(std::set(titles.begin(), titles.end()).size(), titles.size());
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// A campaign that a game's first move unlocks arrives while the game is played: its pop-up covers nothing of that game
// and waits for the next walk of pop-ups, after the game's end; once it has closed, play goes on.
TEST_F(PopupsFlow, APopupThatArrivesDuringAGameWaitsForItsEnd) {
  Start(ServingOnly({"level-streak"}, {"grown", "known_at_least"}));
  const auto creatives = [] { return LiveOpsService::GetLiveOpsService()->Creatives().size(); };
  const auto uncovered = [&] {
    const Json state = game->State();
    return state["popups"].IsNull() && state["appStates"]["popups"].ToString() == "empty";
  };
  Run("reach journey 0");
  bool arrived = false;
  std::string outcome = "going";
  for (int move = 0; move < 200 && outcome == "going"; ++move) {
    ASSERT_TRUE(uncovered()) << "at move " << move;
    const Json answer = game->Execute("play 1");
    ASSERT_TRUE(answer["ok"].As<bool>()) << answer.Dump();
    outcome = answer["outcome"].ToString();
    if (creatives() == 1) arrived = true;
    // Arrived, it stays waiting, and is never shown and closed in between.
    EXPECT_EQ(creatives(), arrived ? 1u : 0u) << "at move " << move;
  }
  ASSERT_TRUE(arrived) << "the campaign did not arrive during the game";
  ASSERT_NE(outcome, "going");

  // The end of the game shows its own screen, with nothing over it; the way home brings the pop-up, which closes.
  ASSERT_TRUE(AwaitButton("Home"));
  game->Wait(2);
  EXPECT_TRUE(uncovered());
  EXPECT_EQ(creatives(), 1u);
  game->Tap("Home");
  ASSERT_TRUE(AwaitPopup(15)) << game->State().Dump();
  EXPECT_EQ(Popup()["texts"][0].ToString(), "Nice streak!");
  EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Lobby);
  ASSERT_TRUE(AwaitButton("Close"));
  game->Tap("Close");
  ASSERT_TRUE(Await(uncovered));
  EXPECT_EQ(creatives(), 0u);

  // The lobby takes input again, and the next game plays with nothing over it.
  Run("reach journey");
  Run("play 3");
  EXPECT_TRUE(uncovered());
}

// The streak's news comes with the start of the third level of a visit, two won, and waits for that level's end: won
// too, the way home shows it after three wins, and a count of levels that it gives must be the count by then.
TEST_F(PopupsFlow, TheStreaksCountHoldsWhenItShows) {
  Start(ServingOnly({"level-streak"}, {"known_at_least"}));
  int wins = 0;
  for (int level = 3; level <= 5; ++level) {
    Run(fmt::format("reach journey {}", level));
    wins += game->Execute("play 1000")["outcome"].ToString() == "won";
  }
  ASSERT_EQ(wins, 3);
  ASSERT_TRUE(AwaitButton("Home"));
  game->Tap("Home");
  ASSERT_TRUE(AwaitPopup(15)) << game->State().Dump();
  const std::string texts = Popup()["texts"].Dump();
  EXPECT_TRUE(Contains(texts, "Nice streak!")) << texts;
  for (const auto& [count, word] : {std::pair(2, "Two"), {3, "Three"}, {4, "Four"}})
    if (Contains(texts, fmt::format("{} levels won", word))) EXPECT_EQ(count, wins) << texts;
}

// Back and forth between the lobby and classic games, with every campaign due at once, as on a day back: each arrival
// meets one pop-up at most, one tap on Home reaches the lobby, and the next tap there is the player's.
TEST_F(PopupsFlow, EachArrivalMeetsOnePopupAtMostAndTheNextTapIsThePlayers) {
  Start([] {
    auto server = std::make_shared<Backend::Server>();
    Json campaigns = JsonArray();
    for (Json campaign : server->liveOps.campaigns.Items())
      if (campaign["trigger"].ToString() != "shop_open") {
        for (const char* key : {"grown", "known_at_least", "away_at_least", "condition"}) campaign.Remove(key);
        campaigns.Add(std::move(campaign));
      }
    server->liveOps.campaigns = std::move(campaigns);
    server->initSections.Edit("configs").Set("iq_puzzle_config", Json());
    Http::Get().Route(Backend::kEmbeddedHost, std::bind_front(&Backend::Server::Answer, server));
  });
  const auto shown = [&] {
    return std::ranges::count_if(log,
                                 [](const std::string& line) { return Contains(line, "Showing liveopscreative"); });
  };
  // The player closes whatever comes, for as long as a pop-up could still come with this arrival.
  const auto meet = [&] {
    const auto before = shown();
    for (int half = 0; half < 16; ++half, game->Wait(0.5))
      if (!Popup().IsNull() && game->CanTap("Close")) game->Tap("Close");
    return shown() - before;
  };
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  EXPECT_LE(meet(), 1) << "at the first lobby";
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(fmt::format("visit {}", visit));
    ASSERT_TRUE(AwaitButton("Classic"));
    game->Tap("Classic");
    ASSERT_TRUE(AwaitScene(SceneNames::Game)) << "the first tap after the lobby's pop-up went to it";
    EXPECT_LE(meet(), 1) << "at the game's start";
    Run("play 3");
    game->Tap("Settings");
    ASSERT_TRUE(AwaitButton("Home"));
    game->Tap("Home");
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    EXPECT_LE(meet(), 1) << "back in the lobby";
  }
  // Each campaign came, once.
  EXPECT_EQ(shown(), 5);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// Random play with the stand-in's campaigns on: their pop-ups come up under the taps, drags, keys and pauses, and
// none leaves the game stuck.
TEST_F(PopupsFlow, RandomPlayOverThePopupsLeavesNoFaultAndNoDeadEnd) {
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  Away(90000);  // For a player whom the pop-ups are for.
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    Run("monkey 100");
    // Whatever the monkey left, a player still gets to the lobby and into a game.
    Run(round % 2 ? "reach lobby" : "reach classic");
  }
  EXPECT_GE(
      std::ranges::count_if(log, [](const std::string& line) { return Contains(line, "Showing liveopscreative"); }), 3);
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

}  // namespace
}  // namespace Testing

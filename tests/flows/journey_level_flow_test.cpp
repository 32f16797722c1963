#include "engine/io/files.h"
#include "gameplay/core/level_goal_queries.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/mechanics/score_goal_views.h"
#include "gameplay/presentation/streak_hud.h"
#include "gameplay/scoring/inv_hand_dda_state.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "shared/content/game_server_state.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct JourneyLevelFlow : FlowTest {
  // Journey 3 of three score levels: the first is easily won, the second cannot be.
  void StartJourney() {
    Start();
    ASSERT_TRUE(AwaitButton("Classic"));
    JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
        JourneyFiles::ReadActivationEvents(R"({"events":[{"id":3,"sequence_number":1}]})"));
    JourneyGameServerState::ClearAndSetOnlineJourney();
    JourneyState::SetGameServerJourneyDataModelFromDownload(JourneyFiles::ReadLevels(Levels(5)), 3, true);
  }
  static std::string Levels(int levelsFileId, int hardTarget = 1000000) {
    const auto level = [](std::string_view id, int target) {
      return fmt::format(
          R"({{"id":"{}","goals":{{"targets":[{{"enabled":true,"targetType":"score","targetValue":{}}}]}}}})", id,
          target);
    };
    return fmt::format(R"({{"levels":[{},{},{}],"journeyConfig":{{"levels_file_id":{}}}}})", level("easy", 30),
                       level("impossible", hardTarget), level("last", 10), levelsFileId);
  }
};

TEST_F(JourneyLevelFlow, AWonLevelShowsItsNumberAndLeadsToTheNext) {
  StartJourney();
  Run("reach journey");
  Json state = game->State();
  EXPECT_EQ(state["mode"].As<std::string>(), "Journey");
  EXPECT_EQ(state["goals"].Dump(), R"([{"type":"score","target":30,"left":30}])");

  const Json played = Run("play 100");
  EXPECT_EQ(played["outcome"].As<std::string>(), "won");
  EXPECT_EQ(game->State()["goals"][0]["left"].As<int>(), 0);
  ASSERT_TRUE(Await([&] { return game->CanTap("NextLevel"); }));
  EXPECT_TRUE(game->Shows("Level 1 complete!"));
  EXPECT_TRUE(game->Shows("Target 30"));
  EXPECT_EQ(game->State()["journey"]["level"].As<int>(), 1);

  game->Tap("NextLevel");
  Run("reach journey");
  EXPECT_EQ(game->State()["goals"][0]["target"].As<int>(), 1000000);
  EXPECT_EQ(Run("play 0")["outcome"].As<std::string>(), "going");
}

TEST_F(JourneyLevelFlow, ALostLevelShowsTheScoreAgainstTheTargetAndRetriesIt) {
  StartJourney();
  Run("reach journey 1");
  EXPECT_EQ(game->State()["journey"]["level"].As<int>(), 1);
  const auto attempts = [] {
    const InvHandDdaLevelStat* level = InvHandDdaState::GetCurrentLevelStats();
    return level ? level->attempts : 0;
  };
  EXPECT_EQ(Run("play 1000")["outcome"].As<std::string>(), "lost");
  EXPECT_EQ(attempts(), 1);
  ASSERT_TRUE(Await([&] {
    if (game->CanTap("NoThanks")) game->Tap("NoThanks");
    return game->CanTap("Retry");
  }));
  EXPECT_TRUE(game->Shows("Level 2 failed"));
  EXPECT_TRUE(game->Shows("Target 1,000,000"));
  EXPECT_TRUE(game->CanTap("Home"));

  game->Tap("Retry");
  Run("reach journey");
  const Json state = game->State();
  EXPECT_EQ(state["score"].As<int>(), 0);
  EXPECT_EQ(state["journey"]["level"].As<int>(), 1);
  EXPECT_EQ(state["goals"][0]["left"].As<int>(), 1000000);
  Run("play 1");
  EXPECT_EQ(attempts(), 2) << "a new attempt";
}

TEST_F(JourneyLevelFlow, ASavedLevelNamesTheLevelsFileThatItWasStartedWith) {
  StartJourney();
  Run("reach journey 1");
  Run("play 1");
  const auto saved = [&]() -> Json {
    return Json::Parse(Files::Read(File("game-session-data/journey-game-session-data.json")).value_or("{}"));
  };
  EXPECT_EQ(saved()["journeyConfig"]["levels_file_id"].As<int>(), 5);

  // A newer file comes while the lobby shows; the level goes on, on the file that it was started with.
  Run("reach lobby");
  JourneyState::SetGameServerJourneyDataModelFromDownload(JourneyFiles::ReadLevels(Levels(6)), 3, true);
  Run("reach journey");
  Run("play 1");
  EXPECT_EQ(saved()["journeyConfig"]["levels_file_id"].As<int>(), 5);
}

// The moments at which a newer levels file of the journey may arrive, as seen from the second level.
enum class Arrival { InTheLobbyWithTheLevelSaved, WhileTheLevelLoads, AsTheGameOpens, UnderTheIntroCard, InPlay };
ENUM_NAMES(Arrival, InTheLobbyWithTheLevelSaved, WhileTheLevelLoads, AsTheGameOpens, UnderTheIntroCard, InPlay)

struct NewerLevelsFileFlow : JourneyLevelFlow, testing::WithParamInterface<Arrival> {
  // As the downloads deliver a newer file: installed where nothing is played, and kept for the next game.
  static void Arrive() {
    const std::string newer = Levels(6, 2000000);
    JourneyState::SetGameServerJourneyDataModelFromDownload(JourneyFiles::ReadLevels(newer), 3, true);
    JourneyState::CheckConsecutiveLoads(3, newer, GameServerConfigDataModel{.LevelsFileID = 6});
  }
  static bool IntroShows() {
    const auto* popup = Scenes::Get().Find<GoalPopupCtrl>();
    return popup && popup->goalCanvasParent && popup->goalCanvasParent->IsActive();
  }
  // The target as each reader of the level shows or takes it: the intro card's item, the score bar and the goal check.
  static std::string Targets() {
    std::vector<std::string> seen;
    for (const Handle<GoalHudCtrl>& list : Scenes::Get().FindAll<GoalHudCtrl>(Search::IncludeInactive))
      for (const Handle<GoalHudGeneratorCtrl>& generator : list->goalHudGeneratorCtrls)
        for (const Handle<GoalHudItemViewCtrl>& item : generator->hudItemViewCtrls)
          if (list->isGoalPopup && item && item->goalTargetText) seen.push_back("intro " + item->goalTargetText->text);
    if (const auto* bar = Scenes::Get().Find<ScoreGoalHudCtrl>(Search::IncludeInactive); bar && bar->goalText)
      seen.push_back("bar " + bar->goalText->text);
    const auto goal = GetScoreGoalQry::Execute();
    seen.push_back("check " + WithThousands(goal ? goal->targetValue : -1));
    return Join(seen, ", ");
  }
};

// However the newer file comes, the level shows one target from its intro to its end screen, also when it is a saved
// game continued with points already scored; a file that comes once the level is loading or played changes nothing
// of it.
TEST_P(NewerLevelsFileFlow, ALevelShowsOneTargetFromItsIntroToItsEndScreen) {
  StartJourney();
  if (GetParam() == Arrival::InTheLobbyWithTheLevelSaved) {
    Run("reach journey 1");
    Run("play 1");
    // Points scored, so that the score to reach and the points still to score differ.
    ASSERT_GT(game->State()["score"].As<int>(), 0);
    Run("reach lobby");
    Arrive();
  } else {
    JourneyState::GoToLevel(1);
    ReloadCurrentSceneCmd::Execute();  // As the developer options do, so that the lobby's button takes the new place.
  }
  ASSERT_TRUE(Await([&] { return game->CanTap("PlayLevel"); }));
  game->Tap("PlayLevel");
  if (GetParam() == Arrival::WhileTheLevelLoads) {
    ASSERT_TRUE(game->WaitUntil([] { return Scenes::Get().ActiveName() == SceneNames::Loading; }));
    Arrive();
  }
  ASSERT_TRUE(game->WaitUntil([] { return Scenes::Get().ActiveName() == SceneNames::Game; }));
  if (GetParam() == Arrival::AsTheGameOpens) Arrive();
  ASSERT_TRUE(game->WaitUntil(IntroShows));
  const std::string atTheIntro = Targets();
  if (GetParam() == Arrival::UnderTheIntroCard) Arrive();
  Run("reach journey");
  if (GetParam() == Arrival::InPlay) {
    Run("play 2");
    Arrive();
  }
  const int target = game->State()["goals"][0]["target"].As<int>();
  EXPECT_EQ(atTheIntro, fmt::format("intro {0}, bar {0}, check {0}", WithThousands(target)));
  EXPECT_EQ(Targets(), fmt::format("intro {0}, bar {0}, check {0}", WithThousands(target)));
  if (GetParam() != Arrival::InTheLobbyWithTheLevelSaved && GetParam() != Arrival::WhileTheLevelLoads)
    EXPECT_EQ(target, 1000000) << "the level in play keeps the file that it was started with";

  EXPECT_EQ(Run("play 1000")["outcome"].As<std::string>(), "lost");
  ASSERT_TRUE(Await([&] {
    if (game->CanTap("NoThanks")) game->Tap("NoThanks");
    return game->CanTap("Retry");
  }));
  EXPECT_TRUE(game->Shows(fmt::format("Target {}", WithThousands(target))));
  EXPECT_EQ(Targets(), fmt::format("intro {0}, bar {0}, check {0}", WithThousands(target)));
}

INSTANTIATE_TEST_SUITE_P(, NewerLevelsFileFlow,
                         testing::Values(Arrival::InTheLobbyWithTheLevelSaved, Arrival::WhileTheLevelLoads,
                                         Arrival::AsTheGameOpens, Arrival::UnderTheIntroCard, Arrival::InPlay),
                         [](const auto& info) { return std::string(EnumName(info.param)); });

// A score level shows the one streak heart that the game settings give its mode and goal: the legacy heart with the
// shipped settings, the score levels' heart where the settings switch the heart on for the journey.
TEST_F(JourneyLevelFlow, AScoreLevelShowsTheStreakHeartThatTheSettingsGiveIt) {
  StartJourney();
  const auto shown = [] {
    std::vector<std::string> names;
    for (const auto& hud : Scenes::Get().FindAll<BaseStreakHudCtrl>(Search::IncludeInactive)) {
      if (!hud->root || !hud->root->IsActive()) continue;
      if (dynamic_cast<const LegacyStreakHudCtrl*>(hud.Get()))
        names.emplace_back("legacy");
      else if (dynamic_cast<const HeartScoreStreakHudCtrl*>(hud.Get()))
        names.emplace_back("score heart");
      else
        names.emplace_back("heart");
    }
    return names;
  };
  Run("reach journey");
  EXPECT_THAT(shown(), testing::ElementsAre("legacy"));

  ScoreStreakMechanicDataModel switches;
  switches.legacyHudEnabledInGameModes = {"None"};
  switches.heartHudEnabledInGameModes = {"Journey"};
  switches.heartHudEnabledInGoalTypes = {"Score"};
  GameServerState::Get().GameServerConfig.ScoreStreakMechanicData.SetValue(switches);
  Run("reach lobby");
  Run("reach journey");
  EXPECT_THAT(shown(), testing::ElementsAre("score heart"));
}

TEST_F(JourneyLevelFlow, RandomPlayInALevelLeavesNoFaultAndNoDeadEnd) {
  StartJourney();
  Run("reach journey");
  Run("monkey 300");
  Run("reach journey");
  EXPECT_EQ(game->State()["mode"].As<std::string>(), "Journey");
}

TEST_F(JourneyLevelFlow, ReachingALevelNeedsAJourneyThatHasIt) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  // As when no journey is on offer: the one shipped with the game has gone.
  JourneyGameServerState::ClearCurrentActivationJourney();
  JourneyState::ClearCurrentJourneyDataModel();
  JourneyState::Reset();
  EXPECT_EQ(game->Execute("reach journey")["error"].As<std::string>(), "there is no journey level to play");
  EXPECT_EQ(game->Execute("reach journey 0")["error"].As<std::string>(), "there is no journey");
  EXPECT_TRUE(game->State()["goals"].IsNull());
  StartJourney();
  EXPECT_EQ(game->Execute("reach journey 3")["error"].As<std::string>(), "the journey has no level 3");
  EXPECT_FALSE(game->Execute("reach classic 1")["ok"].As<bool>());
}

}  // namespace
}  // namespace Testing

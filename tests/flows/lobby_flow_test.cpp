#include "engine/io/files.h"
#include "gameplay/scoring/score_state.h"
#include "meta/journey/awards/award_views.h"
#include "meta/journey/awards/awards_state.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "screens/awards_screen.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/support/flow_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

struct LobbyFlow : FlowTest {
  int Level() const { return game->State()["journey"]["level"].As<int>(); }
  // The awards screen's medallions, apart from the lobby's own on its page dots.
  static std::vector<Handle<AwardImageCtrl>> Medallions(Search search = {}) {
    std::vector<Handle<AwardImageCtrl>> found;
    for (Handle<AwardImageCtrl>& medallion : Scenes::Get().FindAll<AwardImageCtrl>(search))
      for (const Node* node = &medallion->GetNode(); node; node = node->Parent())
        if (node->name == "AwardsScreen") {
          found.push_back(medallion);
          break;
        }
    return found;
  }
  // Those that show their pictures.
  static int ShownMedallions() {
    return static_cast<int>(std::ranges::count_if(
        Medallions(Search::IncludeInactive), [](const auto& medallion) { return medallion->mainImage->IsActive(); }));
  }
};

TEST_F(LobbyFlow, PlayStartsTheCurrentLevelAndHomeComesBackToIt) {
  Start();
  ASSERT_TRUE(AwaitButton("PlayLevel"));
  EXPECT_TRUE(game->Shows("Play Level 1"));
  game->Tap("PlayLevel");
  ASSERT_TRUE(Await([&] { return game->State()["mode"].As<std::string>() == "Journey" && game->CanTap("Settings"); }));
  EXPECT_EQ(Level(), 0);
  EXPECT_EQ(Run("play 200")["outcome"].As<std::string>(), "won");

  Run("reach lobby");
  EXPECT_TRUE(game->Shows("Play Level 2"));
  EXPECT_EQ(Level(), 1);
  // Leaving a level through the settings' Home keeps the player on it.
  Run("reach journey");
  Run("reach lobby");
  EXPECT_TRUE(game->Shows("Play Level 2"));
  EXPECT_EQ(Level(), 1);
}

// On a later visit, with a best score to show, the lobby's top keeps each thing clear of the others: the best score,
// the awards' medal, the settings, the logo and the journey's ribbon, and on a debug install the diagnostics too.
TEST_F(LobbyFlow, TheBestScoreStandsClearOfTheMedalTheLogoAndTheJourneysRibbon) {
  options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "debug-on.json";
  Start();
  ASSERT_TRUE(AwaitButton("PlayLevel"));
  ScoreState::SetScoreForType(ScoreTypes::BestEver, 6851);
  ReloadCurrentSceneCmd::Execute();
  ASSERT_TRUE(AwaitButton("PlayLevel"));
  game->Wait(3);  // Past the logo's drop.
  EXPECT_TRUE(game->Shows("6,851"));
  const Node& lobby = *Scenes::Get().Active()->Root().FindNode("Lobby");
  std::vector<std::pair<std::string, Rect>> parts;
  for (const char* name : {"BestScore", "Awards", "Settings", "Logo", "Ribbon"}) {
    const Node* node = lobby.FindNode(name);
    ASSERT_NE(node, nullptr) << name;
    parts.emplace_back(name, node->WorldRect());
  }
  const Node* info = Scenes::Get().Active()->Root().FindNode("DebugInfo");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->IsActive());
  parts.emplace_back("DebugInfo", info->WorldRect());
  const auto overlap = [](const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  for (std::size_t i = 0; i < parts.size(); ++i)
    for (std::size_t j = i + 1; j < parts.size(); ++j)
      EXPECT_FALSE(overlap(parts[i].second, parts[j].second)) << parts[i].first << " and " << parts[j].first;
}

// The daily-mode button stands beside Classic only while the server's settings have the daily mode on, which the
// shipped ones never do; then it and its caption are on the screen, clear of Classic and of Play.
TEST_F(LobbyFlow, TheDailyButtonShowsOnlyWhileTheServerHasTheDailyModeOn) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_FALSE(game->CanTap("Daily"));
  options.remoteConfig = temp.path / "daily.json";
  Files::Write(options.remoteConfig, R"({"mode.daily.active": true})");
  Start();
  ASSERT_TRUE(AwaitButton("Daily"));
  ASSERT_TRUE(AwaitButton("PlayLevel"));
  game->Wait(3);  // Past the lobby's entrance.
  EXPECT_TRUE(game->Shows("Daily"));
  const Node& lobby = *Scenes::Get().Active()->Root().FindNode("Lobby");
  const auto rectOf = [&](const char* name) {
    const Node* node = lobby.FindNode(name);
    EXPECT_TRUE(node && node->IsActive()) << name;
    return node ? node->WorldRect() : Rect{};
  };
  const Rect daily = rectOf("Daily"), caption = rectOf("DailyCaption"), screen = lobby.WorldRect();
  for (const Rect& part : {daily, caption}) {
    EXPECT_GE(part.min.x, screen.min.x);
    EXPECT_LE(part.max.x, screen.max.x);
    for (const char* other : {"Classic", "PlayLevel"}) {
      const Rect rect = rectOf(other);
      EXPECT_FALSE(part.min.x < rect.max.x && rect.min.x < part.max.x && part.min.y < rect.max.y &&
                   rect.min.y < part.max.y)
          << "the daily button reaches " << other;
    }
  }
}

// A locked medallion names the page that wins it, and the journey's card fills the screen under the title.
TEST_F(LobbyFlow, TheAwardsScreenShowsTheCollectedMedallionsAndTheBackKeyLeavesIt) {
  Start();
  Run("reach awards");
  EXPECT_EQ(ShownMedallions(), 0);
  EXPECT_EQ(Medallions().size(), 4u) << "the first journey's four, still to collect";
  const auto pagesNamed = [&] {
    std::vector<int> pages;
    for (int page = 1; page <= 5; ++page)
      if (game->Shows(fmt::format("Finish page {}", page))) pages.push_back(page);
    return pages;
  };
  EXPECT_EQ(pagesNamed(), (std::vector{1, 2, 3, 4}));
  const Node& awards = *Scenes::Get().Active()->Root().FindNode("AwardsScreen");
  const Rect list = awards.FindNode("List")->WorldRect(), card = awards.FindNode("Journey")->WorldRect();
  EXPECT_GT(card.Size().y, 0.9f * list.Size().y);
  EXPECT_LE(card.max.y, list.max.y);
  EXPECT_GE(card.min.y, list.min.y);
  game->Back();
  ASSERT_TRUE(AwaitButton("Classic"));
  EXPECT_NE(AppState::GetState(""), kAwardsState);

  // The last level of the first page collects its medallion.
  const int lastOfPage = AwardsState::CurrentAwardSet()->pages.front() - 1;
  Run(fmt::format("reach journey {}", lastOfPage));
  EXPECT_EQ(Run("play 300")["outcome"].As<std::string>(), "won");
  Run("reach awards");
  EXPECT_EQ(ShownMedallions(), 1);
  EXPECT_EQ(pagesNamed(), (std::vector{2, 3, 4}));
  Run("reach classic");
  EXPECT_EQ(game->State()["mode"].As<std::string>(), "Classic");
}

// The awards screen and the lobby's pop-ups cover its buttons: the way to a game first leaves them.
TEST_F(LobbyFlow, AGameIsReachedFromTheAwardsScreenAndFromAnOpenPopup) {
  Start();
  struct Case {
    std::vector<std::string_view> opening;
    std::string_view game, mode;
  };
  const std::vector<Case> cases{
      {{"reach awards"}, "journey", "Journey"},
      {{"reach awards"}, "classic", "Classic"},
      {{"tap Settings"}, "journey", "Journey"},
      {{"tap Settings", "wait 1", "tap Help"}, "classic", "Classic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} to {}", c.opening.back(), c.game));
    Run("reach lobby");
    for (const std::string_view line : c.opening) Run(line);
    Run("wait 1");
    Run(fmt::format("reach {}", c.game));
    EXPECT_EQ(game->State()["mode"].As<std::string>(), c.mode);
  }
}

// As the documented patch sets it up: the second press of Classic in a run invites the player into the journey.
struct InvitationFlow : FlowTest {
  InvitationFlow() { options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "journey-surfacing.json"; }
};

TEST_F(InvitationFlow, TheSecondClassicStartOffersTheJourneyOnce) {
  Start();
  ASSERT_TRUE(AwaitButton("Classic"));
  game->Tap("Classic");
  ASSERT_TRUE(game->Execute("reach lobby")["ok"].As<bool>());
  game->Tap("Classic");
  ASSERT_TRUE(AwaitButton("StartJourney"));
  EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Lobby);
  game->Tap("StartJourney");
  ASSERT_TRUE(AwaitButton("PlayLevel"));
  EXPECT_TRUE(ActivationJourneyState::GetStartTime());
  game->Tap("Classic");
  ASSERT_TRUE(Await([&] { return game->State()["mode"].As<std::string>() == "Classic" && game->CanTap("Settings"); }));
}

}  // namespace
}  // namespace Testing

// A league in play, in the whole game against the embedded stand-in: cleared blocks of the league's colour fly to the
// game's counter, the revive offer shows them, a lost classic game banks them, and the end screen shows the climb.
#include "app/services/ads.h"
#include "engine/di/lifetime_scope.h"
#include "engine/io/files.h"
#include "engine/ui/group.h"
#include "engine/ui/particles.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/league_providers.h"
#include "gameplay/presentation/theme.h"
#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/players/score_in_play.h"
#include "meta/leagues/players/standings.h"
#include "meta/leagues/views/entry_views.h"
#include "meta/leagues/views/league_counter.h"
#include "meta/leagues/views/nag_animations.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

using namespace LeaderboardsModule;

struct LeagueGameFlow : Testing::FlowTest {
  LeagueGameFlow() { leagues = true; }
  ~LeagueGameFlow() override { Quit(); }

  // This week's league, open to the player from the first game; `colourChances` in place of the served ones.
  void OpenTheLeague(bool started = true, std::optional<std::vector<ColorProbability>> colourChances = {}) {
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    const auto manager = LifetimeScope::Root().Resolve<ILeagueManager>();
    std::optional<ActiveLeagueData> league;
    ASSERT_TRUE(Await([&] { return (league = manager->LoadActiveLeague()).has_value(); }));
    league->UnlockValue = 0;
    if (colourChances) league->ColorProbabilities = *colourChances;
    manager->SaveAsActive(*league);
    if (started) manager->StartCurrentLeague();
    colour = league->Color;
  }
  void EnterClassic() {
    GameStates::Get().SetGameMode(GameModes::Classic);
    Scenes::Get().Load(SceneNames::Game);
    ASSERT_TRUE(AwaitScene(SceneNames::Game));
    game->Wait(2);
  }
  // Plays on until the league has counted blocks.
  void CollectBlocks() {
    for (int move = 0; move < 300 && Collected() == 0; ++move) ASSERT_EQ(Play(*game, 1), 1);
    ASSERT_GT(Collected(), 0) << "no block of " << colour << " was cleared";
    game->Wait(3);  // The tiles land.
  }

  static int Collected() { return GameStates::Get().LeaderboardCollectedTiles; }
  static std::shared_ptr<ILeaguesPlayerDataSaveManager> Player() {
    return LifetimeScope::Root().Resolve<ILeaguesPlayerDataSaveManager>();
  }
  static Handle<GameplayLiveOpsWidgetView> Counter() {
    auto* counter = Scenes::Get().Active()->Root().Find<GameplayLiveOpsWidgetView>(Search::IncludeInactive);
    return counter ? Handle(*counter) : Handle<GameplayLiveOpsWidgetView>();
  }
  const Node& Find(std::string_view name) const { return *Scenes::Get().Active()->Root().FindNode(name); }

  // The "+N" waiting for the lobby, as the last run left it on disk.
  int AccumulatedOnDisk() const {
    const auto text = Files::ReadText(File("SimpleStorage/leagues_accumulation_data.json"));
    const std::optional<Json> json = text ? Json::TryParse(*text) : std::nullopt;
    return json ? FromJson<LeaguesAccumulationData>(*json).TilesAccumulatedSinceLastAnimation : 0;
  }
  // Starts on what the last run left, ends any saved game by losing it, and waits in the lobby until its "+N" has
  // flown in; answers the "+N" that the lobby showed meanwhile.
  int PlayOutAndShowThePlus() {
    struct Shown : Object {
      int last = 0, points = 0;
    } shown;
    shown.last = AccumulatedOnDisk();
    Start();
    EXPECT_TRUE(AwaitScene(SceneNames::Lobby));
    const auto accumulation = LifetimeScope::Root().Resolve<ISavedValue<LeaguesAccumulationData>>();
    const auto plus = [&] {
      return accumulation->Value() ? accumulation->Value()->TilesAccumulatedSinceLastAnimation : 0;
    };
    const auto take = [&] {
      if (plus() == 0) shown.points += std::exchange(shown.last, 0);
      shown.last = plus();
    };
    take();
    accumulation->OnChangeObserved.Subscribe(shown, take);
    if (GamePersistenceState::HasClassicSessionData()) {
      EnterClassic();
      game->Execute("drag 0 0 0");  // Unless the kill came after the losing move was saved.
      EXPECT_TRUE(Await([&] { return game->CanTap("NoThanks") || game->CanTap("PlayAgain"); }));
      if (game->CanTap("NoThanks")) game->Tap("NoThanks");
      EXPECT_TRUE(AwaitButton("PlayAgain"));
    }
    Run("reach lobby");
    EXPECT_TRUE(Await([&] { return plus() == 0; }));
    game->Wait(2);
    return shown.points;
  }

  std::string colour;
};

TEST_F(LeagueGameFlow, BlocksFlyToTheCounterSurviveAKillShowOnTheOfferAndALossBanksThemAndShowsTheClimb) {
  OpenTheLeague();
  EnterClassic();
  ASSERT_TRUE(Counter());
  EXPECT_TRUE(Counter()->leaderboardGoalView->GetNode().IsActive());
  CollectBlocks();
  const int collected = Collected();
  EXPECT_EQ(Counter()->leaderboardGoalView->CurrentAmount(), collected);
  EXPECT_EQ(Player()->Score(), 0) << "a game's blocks count only once it ends";

  // The count is the saved game's: a continued game's counter starts from it.
  ASSERT_EQ(Play(*game, 1), 1);
  const int kept = Collected();
  Kill();
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  EnterClassic();
  EXPECT_EQ(Collected(), kept);
  EXPECT_EQ(Counter()->leaderboardGoalView->CurrentAmount(), kept);

  ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
  Play(*game, 1000);
  ASSERT_TRUE(AwaitButton("Revive"));
  const int lost = Collected();
  const Node& offer = Find("LeagueTiles");
  EXPECT_TRUE(offer.IsActive());
  EXPECT_EQ(offer.FindNode("Count")->Get<Text>()->text, std::to_string(lost) + " league blocks will be lost");

  game->Tap("NoThanks");
  ASSERT_TRUE(AwaitButton("PlayAgain"));
  EXPECT_EQ(Player()->Score(), lost);
  EXPECT_EQ(Player()->PreviousScore(), 0);
  const auto accumulation = LifetimeScope::Root().Resolve<ISavedValue<LeaguesAccumulationData>>();
  ASSERT_TRUE(accumulation->Value());
  EXPECT_EQ(accumulation->Value()->TilesAccumulatedSinceLastAnimation, lost) << "the lobby's \"+N\"";
  EXPECT_EQ(Collected(), 0);

  // The climb: from the place of no points to the place of the game's points.
  game->Wait(3);
  const Node& climb = Find("LeagueClimb");
  EXPECT_TRUE(climb.FindNode("Content")->IsActive());
  EXPECT_EQ(climb.FindNode("Plus")->Get<Text>()->text, fmt::format("+{}", lost));
  const auto calculator = LifetimeScope::Root().TryResolve<ILeaderboardGameScoreCalculator>();
  EXPECT_EQ(calculator->ScoreCollectedInGameplay(), lost);
  const int place = LifetimeScope::Root().Resolve<ILeaguePlayerPositionProvider>()->GetPlayerPosition(
      *LifetimeScope::Root().Resolve<ILeagueManager>()->LoadActiveLeague());
  EXPECT_EQ(climb.FindNode("Player")->FindNode("Place")->Get<Text>()->text, std::to_string(place));
  // Though the excerpt is drawn smaller than the leaderboard, its words and figures stay as large as the game's
  // smallest text.
  for (const Handle<Text>& text : climb.FindNode("Content")->FindAll<Text>())
    EXPECT_GE(text->style.size * text->GetNode().WorldScale().y, Theme::kSmall.size - 0.5f)
        << text->GetNode().name << " \"" << text->PlainText() << '"';
  // In the place of the logo: the list stands clear of the headline under it.
  const Rect list = climb.FindNode("List")->WorldRect();
  for (const Handle<Text>& title : Scenes::Get().Active()->Root().FindAll<Text>())
    if (title->GetNode().name == "Title" && title->GetNode().IsActive())
      EXPECT_GE(list.min.y, title->GetNode().WorldRect().max.y) << title->PlainText();

  // The points are on disk: a kill now keeps them.
  Kill();
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  EXPECT_EQ(Player()->Score(), lost);
}

// With the league's colour roll sure to succeed, every bank of a classic game has a shape of the league's colour.
TEST_F(LeagueGameFlow, ASureRollGivesEveryBankAShapeOfTheLeaguesColour) {
  OpenTheLeague(true, std::vector<ColorProbability>{{0, 1.0f}});
  const int leagueColour = static_cast<int>(GameColorProbabilityProvider::ConvertStringColorToShapeColor(colour));
  ASSERT_GT(leagueColour, 0) << colour;
  EnterClassic();
  for (int bank = 0; bank < 5; ++bank) {
    const Json shapes = game->State()["bank"];
    const auto ofTheColour = [&](const Json& shape) {
      return std::ranges::any_of(shape["cells"].Items(),
                                 [&](const Json& cell) { return cell.As<int>() == leagueColour; });
    };
    EXPECT_TRUE(std::ranges::any_of(shapes.Items(), ofTheColour)) << "bank " << bank << ": " << shapes.ToString();
    ASSERT_EQ(Play(*game, 3), 3);
  }
  EXPECT_TRUE(Logged("Roll successful - override color"));
}

// A saved game's bank comes back as the player left it, however often the game starts again: the league's colour
// paints only what it deals, and a restored shape keeps the colour that its blocks show.
TEST_F(LeagueGameFlow, UnderASureRollASavedBankKeepsItsColoursOverRestarts) {
  OpenTheLeague(true, std::vector<ColorProbability>{{0, 1.0f}});
  Run("reach journey 9");
  for (int restart = 1; restart <= 8; ++restart) {
    ASSERT_EQ(Play(*game, 1), 1);
    game->Wait(2);
    const std::string bank = game->State()["bank"].ToString();
    Start();
    Run("reach journey");
    ASSERT_EQ(game->State()["bank"].ToString(), bank) << "after restart " << restart;
  }
}

// The layered engine tells of every tile it collects: the league counts those of its colour as the classic engine's
// clears do, and the game's report counts them all by colour.
TEST_F(LeagueGameFlow, OnTheLayeredEngineClearedBlocksOfTheLeaguesColourCountToo) {
  options.remoteConfig = temp.path / "layered-engine.json";
  Files::Write(options.remoteConfig, R"({"new_gameplay_system_enabled": true})");
  OpenTheLeague();
  EnterClassic();
  ASSERT_EQ(game->State()["engine"], "layered");
  CollectBlocks();
  EXPECT_GE(GameStates::Get().CollectedTilesByColor[colour], Collected());
  EXPECT_EQ(Counter()->leaderboardGoalView->CurrentAmount(), Collected());
}

// The served bots against a player who scores as the driver's bot does in a classic game (docs/leagues.md): three
// games a day finish the week on the podium, one a day in the middle of the table, and the ten first places win a
// chest.
TEST_F(LeagueGameFlow, TheServedBotsPutThreeGamesADayOnThePodiumAndOneInTheMiddle) {
  constexpr int kPointsPerGame = 180, kDays = 7;
  OpenTheLeague();
  const ActiveLeagueData league = *LifetimeScope::Root().Resolve<ILeagueManager>()->LoadActiveLeague();
  const auto placeAtTheEnd = [&](int score) {
    return 1 + std::ranges::count_if(league.Bots, [score](const auto& bot) { return bot.TargetScore > score; });
  };
  EXPECT_LE(placeAtTheEnd(3 * kDays * kPointsPerGame), 3);
  const auto middle = static_cast<long>(league.Bots.size() + 1) / 2;
  EXPECT_NEAR(placeAtTheEnd(kDays * kPointsPerGame), middle, 3);
  EXPECT_EQ(league.Rewards.size(), 10u);
}

// Killed at any write from the losing move to the end screen, between banking the game and clearing its save, the
// next run banks the game once and the lobby shows its "+N" once. Each write costs two starts, so the writes are dealt
// out to shards that run side by side: shard k takes writes k + 1, k + 1 + kKillShards, and so on.
constexpr int kKillShards = 4;
struct LeagueGameKillFlow : LeagueGameFlow, testing::WithParamInterface<int> {};

TEST_P(LeagueGameKillFlow, AKillAtAnyWriteOfALostGamesEndBanksItOnceAndTheLobbyShowsItsPlusOnce) {
  constexpr int kCollected = 30;
  OpenTheLeague();
  Testing::SaveALostClassicGame(100, kCollected);
  Keep("lost");
  const auto seed = options.seed;
  const auto clock = options.clock;
  const auto fromTheLostGame = [&] {
    Restore("lost");
    options.seed = seed;
    options.clock = clock;
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  };
  const auto loseIt = [&] {
    Run("reach classic");
    Run("drag 0 0 0");
    EXPECT_TRUE(Await([&] { return game->CanTap("NoThanks") || game->CanTap("PlayAgain"); }));
    if (game->CanTap("NoThanks")) game->Tap("NoThanks");
    EXPECT_TRUE(AwaitButton("PlayAgain"));
  };
  const int first = GetParam() + 1;
  int write = first;
  for (;; write += kKillShards) {
    SCOPED_TRACE(fmt::format("killed at write {}", write));
    fromTheLostGame();
    if (!KilledAtWrite(write, loseIt)) break;
    EXPECT_EQ(PlayOutAndShowThePlus(), kCollected);
    EXPECT_EQ(Player()->Score(), kCollected);
  }
  EXPECT_GT(write, first) << "a shard that reached none of its writes";
}
INSTANTIATE_TEST_SUITE_P(Shards, LeagueGameKillFlow, testing::Range(0, kKillShards));

// Going to the background during the revive offer gives the game up on disk: killed there, the game is banked.
TEST_F(LeagueGameFlow, AKillInTheBackgroundDuringTheReviveOfferLosesNoPointNorItsPlus) {
  constexpr int kCollected = 30;
  OpenTheLeague();
  Testing::SaveALostClassicGame(100, kCollected);
  ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
  Run("reach classic");
  Run("drag 0 0 0");
  ASSERT_TRUE(AwaitButton("NoThanks"));
  Run("pause");
  Kill();
  EXPECT_EQ(PlayOutAndShowThePlus(), kCollected);
  EXPECT_EQ(Player()->Score(), kCollected);

  // Back from the background, the declined offer adds nothing more.
  Testing::SaveALostClassicGame(100, kCollected);
  Run("reach classic");
  Run("drag 0 0 0");
  ASSERT_TRUE(AwaitButton("NoThanks"));
  Run("pause");
  Run("resume");
  game->Tap("NoThanks");
  ASSERT_TRUE(AwaitButton("PlayAgain"));
  EXPECT_EQ(Player()->Score(), 2 * kCollected) << "banked once";
}

// A won journey level's end screen shows the climb in the place of the page's picture and its crown, under the title:
// its figures under their words, and its list of whole rows, each clear of the others and of the player's own and as
// wide as it.
TEST_F(LeagueGameFlow, AWonLevelsClimbTakesThePlaceOfThePagesPictureUnderTheTitle) {
  OpenTheLeague();
  Run("reach journey 2");
  ASSERT_EQ(Run("play 1000")["outcome"].As<std::string>(), "won");
  game->Wait(4);
  const Node& climb = *Find("LeagueClimb").FindNode("Content");
  ASSERT_TRUE(climb.IsActive());
  const Node& journey = Find("Journey");
  EXPECT_FALSE(journey.FindNode("ChapterPicture")->IsActive());
  EXPECT_FALSE(journey.FindNode("Prize")->IsActive());
  // The list, and the figures and words that stand over it.
  const Rect title = journey.FindNode("Title")->WorldRect();
  EXPECT_LE(climb.WorldRect().max.y, title.min.y) << "the list reaches into the title";
  for (const char* name : {"Plus", "PlusCaption", "Before", "BeforeCaption"})
    EXPECT_LE(climb.FindNode(name)->WorldRect().max.y, title.min.y) << name << " reaches into the title";
  EXPECT_TRUE(game->Shows("Score before the game"));
  EXPECT_TRUE(game->Shows("Points gained"));

  game->Wait(2);  // The climb is over.
  const Rect list = climb.FindNode("List")->WorldRect(), player = climb.FindNode("Player")->WorldRect();
  std::vector<Rect> rows;
  for (const auto& row : climb.FindNode("List")->FindAll<LeaderboardPlayerEntryView>()) {
    const Rect rect = row->GetNode().WorldRect();
    if (rect.Overlaps(list) && row->GetNode().Get<Group>()->alpha > 0.01f) rows.push_back(rect);
  }
  EXPECT_FALSE(rows.empty());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i].min.y >= list.min.y - 0.5f && rows[i].max.y <= list.max.y + 0.5f) << "row " << i << " is cut";
    // As wide as the player's, whose place, avatar and score they line up with, and not cut at the sides.
    EXPECT_TRUE(rows[i].min.x >= list.min.x - 0.5f && rows[i].max.x <= list.max.x + 0.5f)
        << "row " << i << " from " << rows[i].min.x << " to " << rows[i].max.x << " is cut by the list, from "
        << list.min.x << " to " << list.max.x;
    EXPECT_NEAR(rows[i].Width(), player.Width(), 0.5f) << "row " << i;
    EXPECT_FALSE(rows[i].Overlaps(player)) << "row " << i << " under the player's";
    for (std::size_t j = i + 1; j < rows.size(); ++j) EXPECT_FALSE(rows[i].Overlaps(rows[j])) << i << " and " << j;
  }
}

// Under the climb the chest bar and the score card follow its rows down to the buttons, in even gaps: the room that the
// page's taller picture takes leaves no band of sky between the climb and the bar. The figures over the list stand
// as clear of its first row as their words of the title, on a sky without confetti.
TEST_F(LeagueGameFlow, AWonLevelsChestBarAndCardFollowTheClimbsRowsInEvenGaps) {
  puzzles = true;
  OpenTheLeague();
  Run("reach journey 11");
  ASSERT_EQ(Run("play 1000")["outcome"].As<std::string>(), "won");
  game->Wait(7.5);  // The level's chest then takes the player to the lobby.
  const Node& climb = *Find("LeagueClimb").FindNode("Content");
  ASSERT_TRUE(climb.IsActive());
  const Node& bar = *Find("ChestBar").FindNode("Content");
  ASSERT_TRUE(bar.IsActive()) << "the level fills a chest";
  const Rect list = climb.FindNode("List")->WorldRect();
  float rowsTop = list.min.y, rowsFoot = list.max.y;
  for (const auto& row : climb.FindNode("List")->FindAll<LeaderboardPlayerEntryView>()) {
    const Rect rect = row->GetNode().WorldRect();
    if (!rect.Overlaps(list) || row->GetNode().Get<Group>()->alpha < 0.01f) continue;
    rowsTop = std::max(rowsTop, std::min(rect.max.y, list.max.y));
    rowsFoot = std::min(rowsFoot, std::max(rect.min.y, list.min.y));
  }
  rowsFoot = std::min(rowsFoot, climb.FindNode("Player")->WorldRect().min.y);
  for (const char* figure : {"Before", "Plus"})
    EXPECT_GE(climb.FindNode(figure)->WorldRect().min.y, rowsTop) << figure << " reaches into the first row";
  // Each figure's line stands at least as far over the first row as its words' line under the title's.
  const auto line = [](const Node& node) {
    Text& text = *node.Get<Text>();
    const Affine toWorld = node.ToWorld();
    return Rect{toWorld * text.Bounds().min, toWorld * text.Bounds().max};
  };
  const float title = line(*Find("Journey").FindNode("Title")).min.y;
  for (const std::string figure : {"Before", "Plus"}) {
    const float above = title - line(*climb.FindNode(figure + "Caption")).max.y;
    EXPECT_GT(above, 0) << figure << "'s words reach into the title";
    EXPECT_GE(line(*climb.FindNode(figure)).min.y - rowsTop, above) << figure << " crowds the first row";
  }

  // Nor does confetti fall over them.
  for (const Handle<ParticleSystem>& effect : Scenes::Get().Active()->Root().FindAll<ParticleSystem>())
    EXPECT_NE(effect->GetNode().name, "Confetti");

  const float barTop = bar.FindNode("Caption")->WorldRect().max.y;
  const Rect card = Find("CardPlace").FindNode("Panel")->WorldRect();
  const Node& button = Find(Find("NextLevel").IsActive() ? "NextLevel" : "ToLobby");
  ASSERT_TRUE(button.IsActive());
  const float buttons = button.WorldRect().max.y;
  const float above = rowsFoot - barTop, below = card.min.y - buttons;
  EXPECT_GT(above, 0) << "the bar reaches into the climb";
  EXPECT_GT(below, 0) << "the card reaches into the buttons";
  EXPECT_NEAR(above, below, 40) << "a band of sky under the climb";
  EXPECT_EQ(game->State()["faults"].As<int>(), 0);
}

// On a debug install the climb's developer button stands beside its first row, clear of every row and text and whole on
// the screen, a whole target with its caption at the type's least size through the climb's scale.
TEST_F(LeagueGameFlow, OnADebugInstallTheClimbsSetButtonStandsClearOfItsRowsAndTexts) {
  options.remoteConfig = std::filesystem::path(QUENDRIX_DOCS) / "debug-on.json";
  OpenTheLeague();
  Run("reach journey 11");
  ASSERT_EQ(Run("play 1000")["outcome"].As<std::string>(), "won");
  game->Wait(7.5);
  const Node& climb = *Find("LeagueClimb").FindNode("Content");
  ASSERT_TRUE(climb.IsActive());
  ASSERT_TRUE(game->CanTap("Set"));
  const Node& set = *climb.FindNode("Set");
  const Rect at = set.WorldRect();
  EXPECT_GE(at.Height(), 99.9f);
  EXPECT_TRUE(at.min.x >= 0 && at.max.x <= kScreenSize.x) << "from " << at.min.x << " to " << at.max.x;
  Text& caption = *set.FindNode("Caption")->Get<Text>();
  EXPECT_GE(caption.FontSize() * caption.GetNode().WorldScale().y, 35.9f);
  // The list's rows as far as they show in it, and the player's own in front of it.
  const Rect list = climb.FindNode("List")->WorldRect();
  for (const auto& row : climb.FindAll<LeaderboardPlayerEntryView>()) {
    Rect shown = row->GetNode().WorldRect();
    if (row->GetNode().name != "Player") shown = {glm::max(shown.min, list.min), glm::min(shown.max, list.max)};
    if (row->GetNode().Get<Group>()->alpha > 0.01f && shown.Width() > 0 && shown.Height() > 0)
      EXPECT_FALSE(at.Overlaps(shown)) << row->GetNode().name;
  }
  for (const Handle<Text>& text : Scenes::Get().Active()->Root().FindAll<Text>()) {
    if (text.Get() == &caption || text->PlainText().empty()) continue;
    const Rect own = text->Bounds();
    const Vec2 from = text->GetNode().WorldPosition(), scale = text->GetNode().WorldScale();
    EXPECT_FALSE(at.Overlaps({from + own.min * scale, from + own.max * scale})) << text->PlainText();
  }
}

TEST_F(LeagueGameFlow, ALeagueThatHasNotStartedShowsNoCounterCountsNothingAndShowsNoClimb) {
  OpenTheLeague(false);
  EnterClassic();
  ASSERT_TRUE(Counter());
  EXPECT_FALSE(Counter()->leaderboardGoalView->GetNode().IsActive());
  ASSERT_EQ(Play(*game, 40), 40);
  EXPECT_EQ(Collected(), 0);
  Play(*game, 1000);
  game->Wait(6);
  // The league's start pop-up waits in the lobby, so the end screen leads there.
  ASSERT_TRUE(AwaitButton("ToLobby"));
  EXPECT_FALSE(game->CanTap("PlayAgain"));
  EXPECT_EQ(Player()->Score(), 0);
  EXPECT_FALSE(Find("LeagueClimb").FindNode("Content")->IsActive());
}

}  // namespace
}  // namespace Kestrel

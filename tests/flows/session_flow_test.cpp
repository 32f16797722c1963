#include "app/services/ads.h"
#include "engine/io/files.h"
#include "engine/render/draw_list.h"
#include "engine/ui/stage.h"
#include "engine/ui/typeface.h"
#include "engine/ui/utf8.h"
#include "gameplay/core/game_events.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/powerups_events.h"
#include "gameplay/scoring/board_clear_ctrls.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_failed.h"
#include "gameplay/session/game_persistence_ctrl.h"
#include "meta/journey/core/journey_state.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

struct SessionFlow : Testing::FlowTest {
  void StartClassic() {
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    Enter(GameModes::Classic);
    GameEvents::Get().GameFinished.Subscribe(WholeRun(), [this] { ++gamesFinished; });
  }
  void Enter(GameModes mode) {
    GameStates::Get().SetGameMode(mode);
    Scenes::Get().Load(SceneNames::Game);
    game->Wait(2);
  }

  // Continues a game that cannot go on, and places its dot.
  void Lose() {
    Testing::SaveALostClassicGame();
    Enter(GameModes::Classic);
    Drag(*game, 0, 0, 0);
  }
  void LoseWithoutAnOffer() {
    Testing::UseRemoteConfig(R"({"classicConfig": {"reviveConfig": {"enabled": false}}})");
    Lose();
  }
  void LoseWithAnOffer() {
    ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
    Lose();
    ASSERT_TRUE(AwaitButton("Revive"));
    game->Wait(0.5);
  }
  bool HasSave() const { return Files::Exists(File("game-session-data/classic-game-session-data.json")); }
  void SurviveAKill() {
    const std::string before = GameSnapshot();
    Kill();
    StartClassic();
    EXPECT_EQ(GameSnapshot(), before);
  }

  int gamesFinished = 0;
};

TEST_F(SessionFlow, AKillAfterAnyMoveRestoresTheSameGame) {
  StartClassic();
  // With two shapes left, with one, and with a fresh bank.
  for (int move = 0; move < 3; ++move) {
    ASSERT_EQ(Play(*game, 1), 1);
    SurviveAKill();
  }
  // And in a streak that has already used up some of its allowance.
  const auto streak = [] { return IGameplayCompatibility::Instance()->GetStreakInfo(); };
  while (streak().StreakCount == 0 || streak().StreakResetCounter == 0) ASSERT_EQ(Play(*game, 1), 1);
  SurviveAKill();
}

TEST_F(SessionFlow, AContinuedGameShowsItsScoreAtOnce) {
  StartClassic();
  while (ScoreState::GetCurrentScore() < 100) ASSERT_EQ(Play(*game, 1), 1);
  const std::string score = WithThousands(ScoreState::GetCurrentScore());
  Kill();
  Start();
  ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
  GameStates::Get().SetGameMode(GameModes::Classic);
  Scenes::Get().Load(SceneNames::Game);
  ASSERT_TRUE(AwaitScene(SceneNames::Game));
  for (int frame = 0; frame < 60; ++frame) {
    const Node* shown = Scenes::Get().Active()->Root().FindNode("Score");
    if (shown && shown->IsActive()) ASSERT_EQ(shown->Get<Text>()->text, score) << "on frame " << frame;
    game->Wait(1.0 / 60);
  }
}

int ShownLogos(const Node& node) {
  int shown = node.name == "Logo" && node.IsActive();
  for (const auto& child : node.Children()) shown += ShownLogos(*child);
  return shown;
}

TEST_F(SessionFlow, ALostGameShowsItsResultAndCanBePlayedAgain) {
  StartClassic();
  LoseWithoutAnOffer();
  ASSERT_TRUE(Await([&] { return game->Shows("No space left"); }));
  EXPECT_FALSE(HasSave());
  ASSERT_TRUE(AwaitButton("PlayAgain"));
  game->Wait(1);
  EXPECT_TRUE(game->Shows("New record!"));
  EXPECT_TRUE(game->Shows("Best ever 501"));
  EXPECT_EQ(gamesFinished, 1);

  game->Tap("PlayAgain");
  game->Wait(2);
  EXPECT_EQ(game->State()["score"], 0);
  EXPECT_EQ(Play(*game, 1), 1);

  // The same ending twice in one run, this time below the best.
  for (const ScoreTypes period : kScorePeriods) ScoreState::SetScoreForType(period, 900);
  for (int again = 0; again < 2; ++again) {
    LoseWithoutAnOffer();
    ASSERT_TRUE(AwaitButton("PlayAgain"));
    EXPECT_TRUE(game->Shows("Well played!"));
    EXPECT_EQ(ShownLogos(*Scenes::Get().Active()->Root().FindNode("EndScreen")), 1);
  }
  game->Back();
  EXPECT_TRUE(AwaitScene(SceneNames::Lobby));
}

TEST_F(SessionFlow, ALostClassicGameEndsWithASweepOfBlocks) {
  StartClassic();
  const auto sweeping = [] {
    const Node* sweep = Scenes::Get().Active()->Root().FindNode("BoardTransition");
    return sweep && sweep->FindNode("ClickBlocker")->IsActive();
  };
  ASSERT_TRUE(Await([&] { return !sweeping(); })) << "once the opening one is over";
  LoseWithoutAnOffer();
  EXPECT_TRUE(Await(sweeping));
  EXPECT_TRUE(Await([&] { return !sweeping() && game->CanTap("PlayAgain"); }));
}

// How much of that node shows through the groups that fade it.
float Opacity(const Node& node) {
  float opacity = node.IsActive();
  for (const Node* faded = &node; faded; faded = faded->Parent())
    if (const Group* group = faded->Get<Group>()) opacity *= group->alpha;
  return opacity;
}

// The blocks that fill the board leave only under the end screen, which fades in with its result already on it.
TEST_F(SessionFlow, TheBoardFadesAwayWholeUnderTheEndScreen) {
  StartClassic();
  LoseWithoutAnOffer();
  const Node& root = Scenes::Get().Active()->Root();
  const Node& sky = *root.FindNode("EndScreen")->FindNode("Sky")->FindNode("Content");
  const Node& result = *root.FindNode("EndScreen")->FindNode("Classic")->FindNode("Content");
  std::vector<float> coverWhenBlocksLeft;
  for (const auto& runner : root.FindNode("BoardTransition")->FindAll<BoardClearConfigRunnerCtrl>())
    runner->onExitStarted.Subscribe(WholeRun(), [&] { coverWhenBlocksLeft.push_back(Opacity(sky)); });
  int bareSkyFrames = 0;
  ASSERT_TRUE(Await([&] {
    bareSkyFrames += Opacity(sky) > 0 && !result.IsActive();
    return game->CanTap("PlayAgain") && !coverWhenBlocksLeft.empty();
  }));
  EXPECT_THAT(coverWhenBlocksLeft, testing::ElementsAre(1.f));
  EXPECT_LE(bareSkyFrames, 3);
}

// The offer to go on says why the game stopped, and the banner says it again once the offer is passed up.
TEST_F(SessionFlow, TheOfferToGoOnShowsWhyTheGameStopped) {
  StartClassic();
  ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
  Testing::SaveALostClassicGame();
  Enter(GameModes::Classic);
  Drag(*game, 0, 0, 0);
  ASSERT_TRUE(Await([&] {
    if (game->Shows("Keep going?")) EXPECT_TRUE(game->Shows("No space left"));
    return game->CanTap("Revive");
  }));
  game->Back();
  bool bannerFirst = false;
  ASSERT_TRUE(Await([&] {
    if (!game->Shows("Keep going?") && game->Shows("No space left") && !game->Shows("Well played!") &&
        !game->Shows("New record!"))
      bannerFirst = true;
    return game->CanTap("PlayAgain");
  }));
  EXPECT_TRUE(bannerFirst);
}

// The offer is drawn from the pop-ups' page, which no frame of play draws. That page goes up a few bands with each list
// that prepares it, so it is prepared for many lists before the offer opens, though not in the losing drop's own
// frames.
TEST_F(SessionFlow, TheOffersPageIsUploadedAheadOfTheOfferNotWithTheLosingDrop) {
  StartClassic();
  ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
  Testing::SaveALostClassicGame();
  Enter(GameModes::Classic);
  const std::shared_ptr<Texture> page = Sprite::Find("ui/dialog").texture;
  ASSERT_TRUE(page);
  const auto open = [] {
    const Node* offer = Scenes::Get().Active()->Root().FindNode("ReviveOffer");
    return offer && offer->IsActive();
  };
  ASSERT_FALSE(Testing::PreparesPage(page)) << "in play";
  const auto [from, to] = DragPath(0, 0, 0);
  game->DragBetween(from, to);
  EXPECT_TRUE(AwaitPreparedAhead(page, open));
  game->Back();
  ASSERT_TRUE(Await([&] { return game->CanTap("PlayAgain"); }));
  EXPECT_FALSE(Testing::PreparesPage(page)) << "once the offer is passed up";
}

TEST_F(SessionFlow, TheFirstOffersGlyphsAreOnAPageUploadedAheadOfIt) {
  StartClassic();
  ASSERT_TRUE(Await(GetRewardedVideoAdAvailableQry::Execute));
  Testing::SaveALostClassicGame();
  Enter(GameModes::Classic);
  const auto offer = [] { return Scenes::Get().Active()->Root().FindNode("ReviveOffer"); };
  // Kept, so that no page made later can take the address of one let go.
  std::set<std::shared_ptr<Texture>> preparedAhead;
  const auto [from, to] = DragPath(0, 0, 0);
  game->DragBetween(from, to);
  ASSERT_TRUE(Await([&] {
    if (offer() && offer()->IsActive()) return true;
    DrawList list;
    DrawScenes(list);
    preparedAhead.insert(list.Prepared().begin(), list.Prepared().end());
    return false;
  }));
  // The offer's first frame: a glyph that it added, or a page that its glyphs grew, is on no page prepared before.
  DrawList list;
  DrawScenes(list);
  int glyphs = 0;
  std::set<std::string> late;
  for (const Handle<Text>& text : offer()->FindAll<Text>()) {
    Typeface& face = Typeface::Of(text->style.font);
    const std::u32string characters = DecodeUtf8(text->PlainText());
    std::vector<ShapedGlyph> shaped;
    face.Shape(characters, 0, static_cast<int>(characters.size()), shaped);
    for (const ShapedGlyph& glyph : shaped)
      if (const auto& page = face.Picture(glyph.id).distances) {
        ++glyphs;
        if (!preparedAhead.contains(page)) late.insert(text->PlainText());
      }
  }
  EXPECT_GT(glyphs, 40);
  EXPECT_THAT(late, testing::IsEmpty()) << "texts whose glyphs' page went up with the offer";
}

TEST_F(SessionFlow, ARevivedGameGoesOnWithANewBank) {
  StartClassic();
  int powerupButtonsFreed = 0;
  PowerupsEvents::Get().ForcePowerupButtonsInteractive.Subscribe(
      WholeRun(), [&](bool interactive) { powerupButtonsFreed += interactive; });
  // Twice, since the offer's state outlives the scene.
  for (int again = 0; again < 2; ++again) {
    LoseWithAnOffer();
    game->Tap("Revive");
    ASSERT_TRUE(Await([] { return AppState::GetState("") == "game"; }));
    // The new bank is saved once it is dealt, and a kill gives no revive back.
    if (again == 1) {
      ASSERT_TRUE(Await([] {
        const auto saved = GamePersistenceState::GetClassicGamePersistenceDataModel();
        return saved && saved->gameState->reviveCount == 1;
      }));
      SurviveAKill();
    }
    EXPECT_EQ(Play(*game, 1), 1);
    EXPECT_FALSE(game->CanTap("Revive"));
    game->Pause();
    game->Resume();
    ASSERT_TRUE(HasSave());
    EXPECT_EQ(GamePersistenceState::GetClassicGamePersistenceDataModel()->gameState->reviveCount, 1);
    EXPECT_FALSE(GameFailedCtrl::CanRevive());
  }
  EXPECT_EQ(gamesFinished, 0);
  EXPECT_EQ(powerupButtonsFreed, 2);
}

TEST_F(SessionFlow, EveryWayOfPassingUpTheOfferEndsTheGameOnceAndDeletesItsSave) {
  StartClassic();
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"waiting", [&] { game->Wait(4); }},
      {"declining", [&] { game->Tap("NoThanks"); }},
      {"leaving the video",
       [&] {
         game->Tap("Revive");
         ASSERT_TRUE(AwaitButton("CloseAd"));
         game->Tap("CloseAd");
       }},
  };
  for (const auto& [name, passUp] : ways) {
    SCOPED_TRACE(name);
    gamesFinished = 0;
    LoseWithAnOffer();
    ASSERT_TRUE(HasSave());
    passUp();
    ASSERT_TRUE(AwaitButton("PlayAgain"));
    game->Wait(4);
    EXPECT_FALSE(HasSave());
    EXPECT_EQ(gamesFinished, 1);
  }

  LoseWithAnOffer();
  game->Pause();
  EXPECT_FALSE(HasSave());
}

TEST_F(SessionFlow, LeavingTheSceneCancelsTheEndOfTheGame) {
  StartClassic();
  for (const double seconds : {0.5, 1.2, 1.7}) {
    LoseWithoutAnOffer();
    ASSERT_TRUE(Await([&] { return game->Shows("No space left"); }));
    game->Wait(seconds);
    Enter(GameModes::Classic);
    EXPECT_FALSE(game->CanTap("PlayAgain"));
  }
}

TEST_F(SessionFlow, AJourneySaveBelongsToTheLevelInPlayUntilThatIsWon) {
  StartClassic();
  GamePersistenceState::Get().CurrentlySavedJourneyLevelGuid = "an-earlier-level";
  JourneyState::SetCurrentLevelIndex(4);
  Enter(GameModes::Journey);
  // The level does not ask for gems, so collecting them all wins nothing.
  Scenes::Get().Find<GamePersistenceCtrl>()->CheckTargetRules(JourneyGoalType::Gems);
  GameEvents::Get().TriggerForceSaveGame.Raise();
  ASSERT_TRUE(GamePersistenceState::HasJourneySessionData());

  Enter(GameModes::Journey);
  EXPECT_EQ(GameStates::Get().GameStartType, GameStartTypes::Continue);
  GameEvents::Get().ForceGameSuccess.Raise();
  GameEvents::Get().TriggerForceSaveGame.Raise();
  EXPECT_FALSE(GamePersistenceState::HasJourneySessionData());

  ChangeAppStateCmd::Execute("", "game-success");
  EXPECT_TRUE(Await([&] { return game->Shows("Level 5 complete!"); }));
  EXPECT_TRUE(AwaitButton("NextLevel"));
}

}  // namespace
}  // namespace Kestrel

// A player's whole way through the game, online and offline: the first start, games lost and won back, and a game left
// for the lobby or the background and taken up again.
#include "engine/core/random.h"
#include "engine/core/strings.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/classic_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/scoring/score_state.h"
#include "platform/mediation.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

struct PlayerFlow : Testing::FlowTest, testing::WithParamInterface<bool> {
  PlayerFlow() { options.offline = GetParam(); }

  bool Online() const { return !GetParam(); }
  void ReachClassic() { ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>()); }
  static bool InClassicGame() {
    return Scenes::Get().ActiveName() == SceneNames::Game && GameStates::Get().GameMode() == GameModes::Classic &&
           AppState::GetState("") == "game" && IsAwaitingMove();
  }
  // With nothing placed yet, on an empty board unless the game has been dealt a pre-seeded one.
  testing::AssertionResult IsNewGame() const {
    const Json state = game->State();
    const bool emptyBoard = std::ranges::count(state["board"].As<std::vector<int>>(), 0) == kBoardCells;
    if (state["score"] == 0 && GameStates::Get().ShapesPlaced == 0 &&
        (emptyBoard || ClassicState::Get().IsPreSeededClassicGame) &&
        std::ranges::none_of(state["bank"].Items(), &Json::IsNull))
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << "not a new game: " << state.Dump();
  }
  // Drops shapes anywhere they fit, as a careless player does, until none fits.
  void PlayCarelessly() {
    Random random(7);
    while (NextMove(*game)) {
      const Json state = game->State();
      Testing::BotPosition position;
      const auto board = state["board"].As<std::vector<int>>();
      for (int cell = 0; cell < kBoardCells; ++cell)
        if (board[cell] > 0) position.filled |= CellMask(cell / kBoardSize, cell % kBoardSize);
      for (int slot = 0; slot < ShapeBankCtrl::kSlots; ++slot)
        if (const Json& shape = state["bank"][slot]; !shape.IsNull())
          position.bank[slot] =
              ShapeMask(shape["cells"].As<std::vector<int>>(), shape["rows"].As<int>(), shape["cols"].As<int>());
      const Testing::BotMove move = Testing::RandomMove(position, random).value();
      Drag(*game, move.slot, move.row, move.col);
    }
  }
  // Until the end screen, which has come with no offer of a revival.
  testing::AssertionResult AwaitTheEnd() {
    bool offered = false;
    const testing::AssertionResult ended = Await([&] {
      offered |= game->CanTap("Revive");
      return game->CanTap("PlayAgain");
    });
    if (!ended || !offered) return ended;
    return testing::AssertionFailure() << "a revival was offered";
  }
  // Leaves the game for the lobby, through the settings.
  void ToTheLobby() {
    game->Back();
    ASSERT_TRUE(AwaitButton("Home"));
    game->Tap("Home");
    ASSERT_TRUE(AwaitButton("Classic"));
    EXPECT_EQ(Scenes::Get().ActiveName(), SceneNames::Lobby);
    EXPECT_TRUE(game->Shows(WithThousands(ScoreState::BestEverScore()))) << "the best score";
  }
  void BackToTheGame() {
    game->Tap("Classic");
    ASSERT_TRUE(Await(InClassicGame));
  }
};

TEST_P(PlayerFlow, GoesFromTheFirstStartThroughTheFirstLevelAndALossAndARevivalToANewGame) {
  tutorialDone = false;
  Start();
  ASSERT_TRUE(Await([] { return GameStates::Get().GameMode() == GameModes::Tutorial && IsAwaitingMove(); }));
  EXPECT_TRUE(game->Shows("Drag the shape to fill the row"));
  // The tutorial hands over to the first level of the journey; Classic waits in the lobby.
  ASSERT_TRUE(game->Execute("reach journey")["ok"].As<bool>());
  EXPECT_EQ(GameStates::Get().PreviousGameMode(), GameModes::Tutorial);
  EXPECT_EQ(game->State()["journey"]["level"], 0);
  ReachClassic();
  EXPECT_TRUE(IsNewGame());

  PlayCarelessly();
  if (Online()) {
    const Json lost = game->State();
    ASSERT_TRUE(AwaitButton("Revive"));
    game->Tap("Revive");
    ASSERT_TRUE(AwaitButton("CloseAd"));
    EXPECT_TRUE(game->Shows("Placeholder ad"));
    const double start = Time::Get().real;
    ASSERT_TRUE(Await([] { return !Platform::Mediation::Get().playing; }));
    EXPECT_NEAR(Time::Get().real - start, Platform::Mediation::kAdSeconds, 0.1);
    ASSERT_TRUE(Await(InClassicGame));
    const Json revived = game->State();
    EXPECT_EQ(revived["score"], lost["score"]);
    EXPECT_EQ(revived["board"], lost["board"]);
    EXPECT_NE(revived["bank"], lost["bank"]);
    ASSERT_GT(Play(*game, 1), 0) << "the new shapes fit";
    PlayCarelessly();
  }
  const int score = ScoreState::GetCurrentScore();
  ASSERT_TRUE(AwaitTheEnd()) << (Online() ? "the revival has been used up" : "offline");
  EXPECT_TRUE(game->Shows(WithThousands(score)));

  game->Tap("PlayAgain");
  ASSERT_TRUE(Await(InClassicGame));
  EXPECT_TRUE(IsNewGame());
  EXPECT_EQ(Play(*game, 1), 1);
}

TEST_P(PlayerFlow, AGameLeftForTheLobbyOrTheBackgroundGoesOnAsItWas) {
  Start();
  ReachClassic();
  // Into a streak, with a best score that needs a separator, and a bank that has been used from.
  const auto streak = [] { return IGameplayCompatibility::Instance()->GetStreakInfo().StreakCount; };
  const auto fullBank = [&] { return std::ranges::none_of(game->State()["bank"].Items(), &Json::IsNull); };
  while (streak() == 0 || ScoreState::GetCurrentScore() < 1000 || fullBank()) ASSERT_EQ(Play(*game, 1), 1);
  // What the screen shows once the move's pop-ups have gone: the score, the best and the streak.
  const auto shown = [&] {
    game->Wait(3);
    return game->State()["texts"];
  };
  const Json texts = shown();
  const std::string before = GameSnapshot();

  ToTheLobby();
  BackToTheGame();
  EXPECT_EQ(GameSnapshot(), before);
  EXPECT_EQ(shown(), texts);

  game->Pause();
  game->Wait(3600);
  game->Resume();
  ASSERT_TRUE(Await(InClassicGame));
  EXPECT_EQ(GameSnapshot(), before);

  // And both: to the lobby, into the background there, and back.
  ToTheLobby();
  game->Pause();
  game->Wait(60);
  game->Resume();
  ASSERT_TRUE(AwaitButton("Classic"));
  BackToTheGame();
  EXPECT_EQ(GameSnapshot(), before);
  EXPECT_EQ(shown(), texts);
  EXPECT_EQ(Play(*game, 1), 1);
}

INSTANTIATE_TEST_SUITE_P(, PlayerFlow, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Offline" : "Online"; });

}  // namespace
}  // namespace Kestrel

/*
 * Drives the static scoring and streak state the way moves would, and checks what the score
 * display, combo pop-ups, best-score announcements, streak hearts and end-of-game ticker show for
 * it. The fixture sets the bests and clears the streak before a scene exists; a test then loads
 * the common scene through Show or builds a smaller one. Place feeds one move into the state,
 * PlaceAt first raises the grid's drop event, and Watch runs frames while gathering texts that may
 * be gone again at the end. Settings that choose a streak heart are written before the scene
 * loads.
 */
#include "engine/render/draw_list.h"
#include "engine/ui/stage.h"
#include "gameplay/classic/grid.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/core/special_shapes.h"
#include "gameplay/presentation/streak_hud.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/streak_state.h"
#include "gameplay/scoring/top_score.h"
#include "screens/board_view.h"
#include "screens/combo_view.h"
#include "screens/score_display.h"
#include "shared/content/game_server_state.h"
#include "shared/shell/app_state.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsSupersetOf;
using testing::Not;
using enum ScoreTypes;

struct ScoreViewsTest : Testing::AppTest {
  ScoreViewsTest() {
    GameStates::Get().SetGameMode(GameModes::Classic);
    // A second session of the day, because the day's first game announces nothing below a record.
    GameStats::Get().PlayerTotalPlaySessions = GameStats::Get().PlayerTotalPlaySessionsToday = 2;
    // The bests rise in steps of 1,000 by the period's enum value: 1,000 for the day, 2,000 for
    // the week, 3,000 for the month. A test passes a chosen best by setting a score one above its
    // step.
    for (const ScoreTypes period : kScorePeriods) ScoreState::SetScoreForType(period, 1000 * static_cast<int>(period));
    // The streak is static state and would otherwise carry over from the test before.
    StreakState::ResetBeforeGame();
  }

  void Show() {
    LoadScene([](Node& root) {
      root.Add<UiManager>();
      BuildScoreDisplay(root);
      // A bare node with the grid's place and size stands in for the real board. The pop-ups take
      // their bounds from it and listen to the events controller on it, which PlaceAt raises by
      // hand.
      Node& board = root.AddChild("Board").Place(Anchor::BottomLeft, kBoardCenter, Vec2(kCellSize * kBoardSize));
      BuildComboPopups(root, board.Add<GridEventsCtrl>(), board);
    });
  }
  // A shape of four blocks, as the grid reports it.
  static void Place(int lines, const IData* shape = nullptr) {
    GameStates::Get().LineClearsLastMove = lines;
    // The streak has to take the move before the score does, since IncScore needs to know whether
    // this move made it grow.
    const bool grew = StreakState::OnShapePlaced(lines > 0);
    // The comparison adds 1 for a move that clears something, however many lines it clears, and 0
    // for a miss.
    GameStates::Get().MovesContributingToStreakCount += lines > 0;
    ScoreState::IncScore(4, lines, 0, grew, shape, 0);
  }
  // Every text that shows during that time.
  std::set<std::string> Watch(double seconds) {
    std::set<std::string> seen;
    // Looks at the texts after each frame, at 60 frames a second, so Watch(2) takes 120 looks and
    // catches a pop-up that lives for a few frames. Time moves on just as with RunSeconds.
    for (int frame = 0; frame < seconds * 60; ++frame) {
      RunFrames();
      for (const std::string& text : ListVisibleTexts()) seen.insert(text);
    }
    return seen;
  }
  std::string TextOf(std::string_view name) { return Root().FindNode(name)->Get<Text>()->text; }
  // A shape that lands there, in world coordinates, and clears that many lines.
  void PlaceAt(Vec2 world, int lines) {
    Node& shape = Root().AddChild("Shape");
    shape.SetWorldPosition(world);
    IData data;
    // The event comes before the score changes, and the same data object goes to both. It lives on
    // this stack frame, so it is gone once the call returns.
    Root().Find<GridEventsCtrl>()->shapeDroppedEvent.Raise({}, data, shape);
    Place(lines, &data);
  }
};

// The world rectangle that a text's letters cover.
Rect Drawn(Text& text) {
  const Rect local = text.Bounds();
  const Affine world = text.GetNode().ToWorld();
  // Starts inside out, with the minimum at the largest float and the maximum at the lowest, so
  // that the first corner replaces both.
  Rect drawn{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
  // All four corners are needed: once a text is tilted, two opposite ones no longer bound it.
  for (const Vec2 corner : {local.min, local.max, Vec2(local.min.x, local.max.y), Vec2(local.max.x, local.min.y)}) {
    drawn.min = glm::min(drawn.min, world * corner);
    drawn.max = glm::max(drawn.max, world * corner);
  }
  return drawn;
}

// Strict comparisons let rectangles that merely share an edge pass as apart: spans 0 to 10 and 10
// to 20 fail on 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(ScoreViewsTest, TheScoreWaitsForItsPointsAndPraiseNeverRepeats) {
  Show();
  Place(0);
  RunSeconds(0.6);
  EXPECT_EQ(TextOf("Score"), "4");

  Place(2);
  // In the first 0.4 seconds the 24 points are on show but not yet counted, so the score still
  // reads 4; later it reads 4 + 24 = 28. A first clear is no combo yet.
  EXPECT_THAT(Watch(0.4), testing::AllOf(IsSupersetOf({"24", "Nice!"}), Not(Contains("Combo"))));
  EXPECT_EQ(TextOf("Score"), "4");
  RunSeconds(2);
  EXPECT_EQ(TextOf("Score"), "28");

  Place(2);
  EXPECT_THAT(Watch(2), testing::AllOf(Contains(testing::EndsWith("!")), Not(Contains("Nice!"))));

  Place(1);
  RunFrames(5);
  // This move lands five frames after the last, while the earlier points are still on their way.
  // The total must hold them all: 28, 24 from the move before these two, then 24 and 34, makes
  // 110.
  Place(1);
  EXPECT_THAT(Watch(2.5), IsSupersetOf({"Combo", "+24", "+34", "110"})) << "A quick move loses no points";
}

// A move that clears two lines in a streak shows the combo, its points and the praise together for a moment: near
// each edge of the board they stand apart, inside it, and under the score.
TEST_F(ScoreViewsTest, AMovesPopUpsStandApartInsideTheBoard) {
  Show();
  const Rect board = Root().FindNode("Board")->WorldRect();
  const Rect score = Drawn(*Root().FindNode("Score")->Get<Text>());
  const Node& popups = *Root().FindNode("ComboPopups");
  // Three clearing moves first, so that a streak is running and every drop below brings the combo
  // out along with points and praise.
  for (int move = 0; move < 3; ++move) {
    Place(2);
    RunSeconds(2);
  }
  const Vec2 middle = board.Center();
  for (const Vec2 drop : {board.min, board.max, Vec2(board.min.x, board.max.y), Vec2(board.max.x, board.min.y),
                          Vec2(middle.x, board.max.y), Vec2(middle.x, board.min.y), middle}) {
    SCOPED_TRACE(testing::Message() << "dropped at " << drop.x << " " << drop.y);
    PlaceAt(drop, 2);
    std::set<std::string> shown;
    // Until the points fly to the score.
    for (int frame = 0; frame < 44; ++frame) {
      RunFrames();
      const auto combo = Root().FindNode("Word");
      const auto number = Root().FindNode("Number");
      if (combo && number && combo->IsActive())
        ASSERT_TRUE(number->IsActive() && number->WorldScale().x == combo->WorldScale().x)
            << "The number shows with its word";
      // Emptied for each frame, because pop-ups need to stand apart only from those on screen at
      // the same moment.
      std::vector<Rect> covered;
      for (const auto& popup : popups.Children()) {
        std::optional<Rect> letters;
        for (const Handle<Text>& text : popup->FindAll<Text>()) {
          if (text->text.empty()) continue;
          const Rect drawn = Drawn(*text);
          // Joins the letters of all texts in one pop-up into a single rectangle. A pop-up without
          // letters leaves it unset and is skipped below.
          letters = letters ? Rect{glm::min(letters->min, drawn.min), glm::max(letters->max, drawn.max)} : drawn;
          shown.insert(text->PlainText());
        }
        if (!letters) continue;
        EXPECT_TRUE(letters->min.x >= board.min.x && letters->min.y >= board.min.y && letters->max.x <= board.max.x &&
                    letters->max.y <= board.max.y)
            << popup->name << " leaves the board";
        EXPECT_LT(letters->max.y, score.min.y) << popup->name;
        for (const Rect& other : covered) EXPECT_FALSE(Overlap(*letters, other)) << popup->name << " covers another";
        covered.push_back(*letters);
      }
    }
    // Without these three checks the loop above would also pass if no pop-up had ever appeared.
    EXPECT_EQ(shown.count("Combo"), 1);
    EXPECT_THAT(shown, Contains(testing::StartsWith("+")));
    EXPECT_THAT(shown, Contains(testing::EndsWith("!")));
    RunSeconds(2);
  }
}

TEST_F(ScoreViewsTest, EachBestIsAnnouncedOnceAndTheNextIsChased) {
  // Makes the week's best, 2,000, the one the display starts out chasing.
  ScoreState::SetLastScoreType(Weekly);
  Show();
  EXPECT_EQ(TextOf("Best"), "2,000");
  const auto reach = [&](int score) {
    ScoreState::SetCurrentScore(score, true);
    return Watch(4);
  };
  EXPECT_THAT(reach(1001), IsSupersetOf({"Best today!", "This week"}));
  // 1,002 is above the day's best as well, but 1,001 has already announced it.
  EXPECT_THAT(reach(1002), Not(Contains("Best today!")));
  EXPECT_THAT(reach(2001), IsSupersetOf({"Best this week!", "This month", "3,000"}));
}

TEST_F(ScoreViewsTest, TheFirstGameOfADayAnnouncesOnlyARecord) {
  GameStats::Get().PlayerTotalPlaySessionsToday = 1;
  Show();
  // 4,001 passes the bests of the day, the week and the month, and still nothing may be announced;
  // 5,001 then brings the record.
  ScoreState::SetCurrentScore(4001, true);
  EXPECT_THAT(Watch(2), Not(Contains(testing::EndsWith("!"))));
  ScoreState::SetCurrentScore(5001, true);
  EXPECT_THAT(Watch(2), Contains("New record!"));
}

TEST_F(ScoreViewsTest, TheAnnouncementsStayOnScreenAndClearOfTheBoard) {
  GameStats::Get().PlayerTotalPlaySessionsToday = 1;
  Show();
  ScoreState::SetCurrentScore(5001, true);
  RunSeconds(1.5);
  ASSERT_THAT(ListVisibleTexts(), Contains("New record!"));
  constexpr float kBoardTop = kBoardCenter.y + kCellSize * 4;
  // The parts are measured one by one, since a part may reach beyond the rectangle of the node
  // that holds it.
  for (const std::string_view part : {"Rim", "Icon", "Title"}) {
    const Rect rect = Root().FindNode("TopScoreNotify")->FindNode(part)->WorldRect();
    EXPECT_GT(rect.min.y, kBoardTop) << part;
    EXPECT_GE(rect.min.x, 0) << part;
    EXPECT_LE(rect.max.x, kScreenSize.x) << part;
    EXPECT_LE(rect.max.y, kScreenSize.y) << part;
  }
}

TEST_F(ScoreViewsTest, TheHeartRacesBeforeTheLastMissAndStopsWithTheStreak) {
  ScoreStreakMechanicDataModel switches;
  switches.heartHudEnabledInGameModes = {"Classic"};
  GameServerState::Get().GameServerConfig.ScoreStreakMechanicData.SetValue(switches);
  // Three clears start the streak and two misses bring it to its last chance. This happens before
  // the scene loads, so the heart has to pick up a streak already under way.
  for (const int lines : {1, 1, 1, 0, 0}) Place(lines);
  Show();
  int beats = 0;
  Root().Find<HeartStreakHudCtrl>()->onBeat.Subscribe(WholeRun(), [&] { ++beats; });
  const auto beatsInFourSeconds = [&] {
    beats = 0;
    RunSeconds(4);
    return beats;
  };
  // About two beats a second while one more miss would end the streak; the clear that follows
  // brings it back to about one a second.
  EXPECT_NEAR(beatsInFourSeconds(), 8, 1);
  Place(1);
  EXPECT_NEAR(beatsInFourSeconds(), 4, 1);
  EXPECT_EQ(TextOf("Count"), "2");
  // The third miss in a row ends the streak; after two the heart was still racing.
  for (const int lines : {0, 0, 0}) Place(lines);
  EXPECT_LE(beatsInFourSeconds(), 1);
}

// The game settings choose the heart; the one that shows lights its heart while the streak lives.
TEST_F(ScoreViewsTest, TheSettingsChooseTheHeartWhichGlowsWhileTheStreakLives) {
  ScoreStreakMechanicDataModel switches;
  switches.legacyHudEnabledInGameModes = {"Classic"};
  GameServerState::Get().GameServerConfig.ScoreStreakMechanicData.SetValue(switches);
  Show();
  RunFrames();
  // The search includes inactive nodes so that a heart that was not chosen is found too, and the
  // loop below can check that it is off.
  LegacyStreakHudCtrl* legacy = Root().Find<LegacyStreakHudCtrl>(Search::IncludeInactive);
  ASSERT_TRUE(legacy);
  EXPECT_TRUE(legacy->root->IsActive());
  for (const auto& hud : Root().FindAll<BaseStreakHudCtrl>(Search::IncludeInactive))
    EXPECT_EQ(hud->root->IsActive(), hud.Get() == legacy);
  // Its light is prepared before a streak brings the heart out, and only by the heart that shows.
  DrawList list;
  DrawScenes(list);
  ASSERT_EQ(list.PreparedMaterials().size(), 1);
  EXPECT_THAT(list.PreparedMaterials()[0].material->source, HasSubstr("_GradientCenterX"));
  EXPECT_EQ(list.PreparedMaterials()[0].texture, legacy->heart->sprite.texture);

  const auto glow = [&] {
    const auto& material = legacy->heart->material;
    // Without a material this gives -1, which matches neither the lit value 1 nor the dark value
    // 0.
    return material ? material->Get<float>("_GradientVisibility") : -1;
  };
  for (const int lines : {1, 1, 1}) Place(lines);
  RunSeconds(1);
  EXPECT_NEAR(glow(), 1, 0.01);
  for (const int lines : {0, 0, 0}) Place(lines);
  RunSeconds(1);
  EXPECT_NEAR(glow(), 0, 0.01);
}

// The new shape's pop-up covers the score for a moment, and its ribbon stays below the streak's heart.
TEST_F(ScoreViewsTest, TheNewShapesRibbonLiesClearOfTheStreaksHeart) {
  ScoreStreakMechanicDataModel switches;
  switches.heartHudEnabledInGameModes = {"Classic"};
  GameServerState::Get().GameServerConfig.ScoreStreakMechanicData.SetValue(switches);
  LoadScene([](Node& root) {
    root.Add<UiManager>();
    BuildScoreDisplay(root);
    BuildSpecialShapePopup(root);
  });
  for (const int lines : {1, 1, 1}) Place(lines);
  ChangeAppStateCmd::Execute(SpecialShapeUIStateConstants::UIState, SpecialShapeUIStateConstants::Show);
  RunSeconds(1);
  const Image& heart = *Root().Find<HeartStreakHudCtrl>()->heart;
  // Both the heart and the pop-up must be showing, or their lying apart would prove nothing.
  ASSERT_TRUE(heart.GetNode().IsActive());
  const Node& popup = *Root().FindNode("SpecialShapePopup");
  ASSERT_TRUE(popup.IsActive());
  EXPECT_FALSE(Overlap(heart.GetNode().WorldRect(), popup.FindNode("Title")->WorldRect()));
}

TEST_F(ScoreViewsTest, TheEndTickerKeepsItsPaceAndEndsOnTheScore) {
  LoadScene([](Node& root) {
    root.Add<Text>();
    root.Add<EndGameScoreTickerTextCtrl>().ease = Ease::Linear;
  });
  auto& ticker = *Root().Get<EndGameScoreTickerTextCtrl>();
  std::string heard;
  ticker.onTick.Subscribe(ticker, [&] { heard += "."; });
  ticker.onCompleted.Subscribe(ticker, [&] { heard += "!"; });
  ScoreState::SetCurrentScore(1234, true);
  EXPECT_EQ(ticker.txt->text, "0");
  ticker.StartTicker();
  RunSeconds(1);
  // One string records both count and order: six ticks, then a single completion after the last of
  // them.
  EXPECT_EQ(heard, "......!");
  EXPECT_EQ(ticker.txt->text, "1,234");
}

}  // namespace
}  // namespace Kestrel

/*
 * Small scenes are built here for the main menu's controls, which are then driven through what
 * they listen to: a scroll position, a server setting, or a direct call with banner data.
 * LoadScene runs a callback that adds the nodes and fills in the references, and the checks after
 * it see what the controls did on starting. Pointers taken inside the callback are used
 * afterwards, so the nodes must outlive it.
 */
#include "meta/lobby/menu/main_menu.h"
#include "meta/puzzles/ui/main_menu_buttons.h"

#include "engine/ui/scroll_view.h"
#include "engine/ui/terms.h"
#include "gameplay/scoring/top_score_banner.h"
#include "shared/content/game_server_state.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using MainMenuTest = AppTest;

TEST_F(MainMenuTest, AButtonIsSelectedWhileThePagesStandInItsRange) {
  ScrollView* view = nullptr;
  std::string heard;
  LoadScene([&](Node& root) {
    Node& node = root.AddChild("Pages").Place({540, 960}, {1000, 600});
    view = &node.Add<ScrollView>();
    view->horizontal = true;
    view->vertical = false;
    view->edges = ScrollView::Edges::None;
    // The content is 5000 wide in a view of 1000, which leaves 4000 to scroll: position 0.25
    // stands for 1000 and 1 for 4000.
    view->content = node.AddChild("Content").Place(Anchor::Left, {}, {5000, 600});
    view->content->pivot = Anchor::Left;
    auto& button = root.Add<MainMenuBtnCtrl>();
    button.scrollRect = *view;
    button._range = {0.25f, 0.5f};
    button.SelectedFromScrollPos.Subscribe(root, [&] { heard += "in "; });
    button.UnselectedFromScrollPos.Subscribe(root, [&] { heard += "out "; });
  });
  // The view starts outside the range, so the first verdict is "out". Only the beginning is
  // compared, as further verdicts may follow it.
  EXPECT_TRUE(heard.starts_with("out ")) << "judged once at the start";
  RunFrames(2);
  heard.clear();
  // The range takes in its lower bound and leaves out its upper one: 0.25 is in, 0.5 is out. The
  // verdict is given for each new position and not only on crossing a bound, so moving from 0.25
  // to 0.49 gives "in" again.
  for (const auto [position, expected] : {std::pair{0.25f, "in "}, {0.49f, "in "}, {0.5f, "out "}, {0.1f, "out "}}) {
    view->SetHorizontalPosition(position);
    RunFrames(2);
    // The exchange empties the record as it is read, so each step is compared with its own events
    // alone.
    EXPECT_EQ(std::exchange(heard, ""), expected) << position;
  }
  // Past the end, as an overscroll leaves it, counts as the end.
  view->content->position.x = -6000;
  // At x -6000 the raw position would be 6000 / 4000 = 1.5; taken as 1, it lies outside the range
  // up to 0.5.
  RunFrames(2);
  EXPECT_EQ(std::exchange(heard, ""), "out ");
}

TEST_F(MainMenuTest, TheDailyButtonFollowsTheServerOnceItHasAnswered) {
  Node* daily = nullptr;
  LoadScene([&](Node& root) {
    daily = &root.AddChild("Daily");
    root.Add<MainMenuConfigHandlerCtrl>().btnDaily = *daily;
  });
  auto& setting = GameServerState::Get().GameServerConfig.IsDailyModeActive;
  setting.SetValue(false);
  EXPECT_TRUE(daily->IsActiveSelf()) << "before the answer it stays as the scene left it";
  GameServerState::Get().GameServerInitialised = true;
  // The setting already holds false, yet setting it again has to reach the control: the first time
  // it was passed over because the server had not answered. No frame runs before the check, so the
  // button must change within the call.
  setting.SetValue(false);
  EXPECT_FALSE(daily->IsActiveSelf());
  setting.SetValue(true);
  EXPECT_TRUE(daily->IsActiveSelf());
}

TEST_F(MainMenuTest, TheLobbyShowsTheAnimatedLogoAndTheClassicRowWithoutPuzzles) {
  Node *animated = nullptr, *still = nullptr, *classic = nullptr;
  LoadScene([&](Node& root) {
    animated = &root.AddChild("Animated");
    still = &root.AddChild("Still");
    // Starts hidden, so its showing is the control's doing, just as the still logo starts shown
    // and has to be hidden.
    classic = &root.AddChild("Classic").SetActive(false);
    auto& logos = root.Add<LobbyLogoAnimationCtrl>();
    logos.animatedLogo = *animated;
    logos.staticLogo = *still;
    auto& rows = root.Add<MainMenuBottomButtonContainerCtrl>();
    rows.classicOnlyButtonContainer = *classic;
  });
  EXPECT_TRUE(animated->IsActiveSelf());
  EXPECT_FALSE(still->IsActiveSelf());
  EXPECT_TRUE(classic->IsActiveSelf());
}

TEST_F(MainMenuTest, TheBannerTakesItsPeriodsLookAndShowsTheScoreInEveryScoreText) {
  // The banner's text is the key of a term, so the titles must show the words defined here and not
  // "Test/Week".
  DefineTerm("Test/Week", "Best this week!");
  const TopScoreBannerData week{.scoreType = ScoreTypes::Weekly,
                                .bannerText = "Test/Week",
                                .iconSprite = {.size = {12, 34}},
                                .backgroundColor = {0.1f, 0.2f, 0.3f, 1},
                                .highlightColor = {0.4f, 0.5f, 0.6f, 1},
                                .textColor = {0.7f, 0.8f, 0.9f, 1},
                                .glowColor = {1, 0, 0.5f, 0.5f}};
  TopScoreBannerCtrl* banner = nullptr;
  std::vector<Text*> texts;
  std::vector<Image*> images;
  LoadScene([&](Node& root) {
    // Each call makes a node, records its pointer and returns a handle. Braced lists are evaluated
    // from left to right, so the index follows the order of the assignments below: texts 0 and 1
    // are titles, 2 and 3 scores; image 0 is the icon, 1 the background, 2 the highlight, 3 and 4
    // the glow.
    const auto text = [&] { return Handle<Text>(*texts.emplace_back(&root.AddChild("Text").Add<Text>("before"))); };
    const auto image = [&] { return Handle<Image>(*images.emplace_back(&root.AddChild("Image").Add<Image>(kWhite))); };
    banner = &root.Add<TopScoreBannerCtrl>();
    banner->defaultBannerData = week;
    banner->bannerTexts = {text(), text()};
    banner->scoreTexts = {text(), text()};
    banner->iconImages = {image()};
    banner->backgroundImages = {image()};
    banner->highlightImages = {image()};
    banner->glowImages = {image(), image()};
  });
  // The text was created as "before", so "0" can only come from the banner applying its default
  // data with no score yet.
  EXPECT_EQ(texts[2]->text, "0") << "dressed in its default look when created";

  banner->Set(&week, 1234);
  for (const Text* title : {texts[0], texts[1]}) {
    EXPECT_EQ(title->text, "Best this week!");
    EXPECT_EQ(title->color, week.textColor);
  }
  for (const Text* score : {texts[2], texts[3]}) EXPECT_EQ(score->text, "1234");
  EXPECT_EQ(images[0]->sprite, week.iconSprite);
  EXPECT_EQ(images[1]->color, week.backgroundColor);
  EXPECT_EQ(images[2]->color, week.highlightColor);
  EXPECT_EQ(images[3]->color, week.glowColor);
  EXPECT_EQ(images[4]->color, week.glowColor);

  // Without data nothing changes.
  banner->Set(nullptr, 99);
  EXPECT_EQ(texts[0]->text, "Best this week!");
  // The score of 99 is dropped along with the missing look.
  EXPECT_EQ(texts[3]->text, "1234");
  EXPECT_EQ(images[4]->color, week.glowColor);
}

}  // namespace
}  // namespace Testing

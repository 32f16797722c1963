/*
 * Runs the lobby's journey animations and checks their values at chosen moments. TransitionIn
 * starts the banner's entrance, in which the ribbon unfurls, the page dots come in and the title
 * glows. The reveal starts from an event that carries a page and clears a mask over that page's
 * gradient step by step. Both report their end through LobbyJourneyEvents, which the fixtures
 * count in `completed`. The waits are sums of the durations set in the fixtures, so changing one
 * of those moves the checks.
 */
#include "meta/lobby/animations/journey_banner.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "gameplay/presentation/material_effects.h"
#include "meta/journey/awards/award_set.h"
#include "meta/lobby/animations/journey_reveal.h"
#include "meta/lobby/list/lobby_journey_page.h"
#include "meta/lobby/pages/lobby_journey_page_visual.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

// A banner 600 wide over three page dots, and a fourth dot that is switched off.
struct BannerEntrance : Testing::AppTest {
  BannerEntrance() {
    Node& lobby = Root().AddChild("Lobby");
    reveal = lobby.Add<RecyclingLobbyJourneyRevealAnimationCtrl>();
    Node& movement = lobby.AddChild("Movement");
    // Placed away from zero so that the return to (0, 0) at the start of the entrance can be seen.
    movement.position = {0, 80};
    reveal->bannerMovementRoot = movement;
    reveal->bannerImage = movement.AddChild("Ribbon").Place({}, {600, 150});
    reveal->startingBannerWidth = 100;
    reveal->unfurlDelay = 0.1f;
    reveal->unfurlDuration = 0.2f;
    reveal->bannerText = movement.AddChild("Title");
    reveal->bannerTextDuration = 0.1f;
    Node& dots = lobby.AddChild("Dots");
    reveal->paginationContainer = dots;
    for (int i = 0; i < 4; ++i) {
      Node& dot = dots.AddChild("Dot").SetActive(i < 3);
      auto& item = dot.Add<JourneyPaginationItemAnimationCtrl>();
      item.canvasGroup = dot.Add<Group>();
      // `this->` is needed because the local node `dots` hides the member of that name.
      this->dots.emplace_back(item);
    }
    reveal->pageIndicatorDuration = 0.3f;
    reveal->delayBetweenPageIndicators = 0.2f;
    reveal->normalText = movement.AddChild("Text").Add<Text>("Harbour Lights");
    reveal->glowText = movement.AddChild("Glow").Add<Text>();
    reveal->glowDuration = 0.1f;
    LobbyJourneyEvents::Get().LobbyJourneyRevealBannerInComplete.Subscribe(*reveal, [this] { ++completed; });
    RunFrames();
  }
  float Alpha(int dot) const { return dots[dot]->canvasGroup->alpha; }

  Handle<RecyclingLobbyJourneyRevealAnimationCtrl> reveal;
  std::vector<Handle<JourneyPaginationItemAnimationCtrl>> dots;
  int completed = 0;
};

TEST_F(BannerEntrance, TheBannerUnfurlsThenTheDotsGrowOneAfterAnotherAndTheTitleGlowsOnce) {
  // The first values are set in the call itself, before a frame runs: the position is zero and the
  // width is the starting 100.
  reveal->TransitionIn();
  EXPECT_EQ(reveal->bannerMovementRoot->position, Vec2()) << "the entrance starts from the banner's place";
  EXPECT_FLOAT_EQ(reveal->bannerImage->size.x, 100);
  // The delay of 0.1 s and the unfurling of 0.2 s end at 0.3 s, so the banner has its full width
  // just after.
  RunSeconds(0.32);
  EXPECT_FLOAT_EQ(reveal->bannerImage->size.x, 600);
  EXPECT_FALSE(reveal->bannerText->IsActiveSelf()) << "without a scale tween the title is not shown";
  // The dots' step starts at 0.4 s: dot k shows k × 0.2 s into it.
  RunSeconds(0.4 + 0.25 - 0.32);
  // This is 0.25 s into the dots' step, with dot 0 in and dot 1 still out. The checks at 0.45 s
  // and 0.65 s find one more dot each.
  EXPECT_EQ(Alpha(0), 1);
  EXPECT_EQ(Alpha(1), 0);
  RunSeconds(0.2);
  EXPECT_EQ(Alpha(1), 1);
  EXPECT_EQ(Alpha(2), 0);
  EXPECT_EQ(Alpha(3), 1) << "a dot that is switched off is left alone";
  RunSeconds(0.2);
  EXPECT_EQ(Alpha(2), 1);
  // Only the three dots that are switched on are counted, so the fourth adds no waiting time.
  EXPECT_EQ(reveal->PageIndicatorCount(), 3);
  EXPECT_EQ(completed, 0);
  // The dots end at 1.3 s, and the glow's two halves take 0.2 s more.
  RunSeconds(1.3 - 1.05);
  EXPECT_EQ(reveal->glowText->text, "Harbour Lights");
  EXPECT_EQ(completed, 0);
  // Reaches 1.6 s, past the glow's end at about 1.5 s.
  RunSeconds(0.3);
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(reveal->glowText->color.a, 0, 1e-4) << "the glow comes and goes";
}

TEST_F(BannerEntrance, WithoutABannerImageOrAGlowTheEntranceStillEnds) {
  reveal->bannerImage = nullptr;
  reveal->glowText = nullptr;
  reveal->TransitionIn();
  // The dots' 0.9 s and 0.1 s before them remain, with 0.05 s to spare. The full entrance needs
  // 1.3 s before its glow, so the missing parts must not be waited for.
  RunSeconds(0.1 + 0.9 + 0.05);
  EXPECT_EQ(completed, 1);
}

using BannerColours = Testing::AppTest;

TEST_F(BannerColours, TheBannerTakesTheAwardSetsColoursAndTheHighlightMayKeepItsOpacity) {
  auto& colours = Root().AddChild("Banner").Add<RecyclingLobbyJourneyBannerColorCtrl>();
  colours.bannerHighlightImage = Root().AddChild("Highlight").Add<Image>(kWhite.WithAlpha(0.3f));
  const AwardSet set{.bannerMainColor = "not a colour", .bannerHighlightColor = "#FF000080"};
  // Text that cannot be read as a colour gives white.
  EXPECT_EQ(RecyclingLobbyJourneyBannerColorCtrl::GetMainColor(set), kWhite);
  // Red comes from the award set, but the opacity of 0.3 is the image's own.
  EXPECT_EQ(colours.GetHighlightColor(set), Color(1, 0, 0, 0.3f));
  colours.keepExistingHighlightImageAlpha = false;
  // With the flag off the set's last two hex digits count: 80 is 128 of 255, about 0.5.
  EXPECT_NEAR(colours.GetHighlightColor(set).a, 128 / 255.f, 1e-6);
  colours.RefreshBannerColour();
  EXPECT_EQ(colours.bannerHighlightImage->color, kWhite.WithAlpha(0.3f)) << "no journey set yet";
}

// The reveal on a page whose visual carries a reveal item, with a pattern of ten rows.
struct JourneyReveal : Testing::AppTest {
  struct Rows : BaseGridAnimation {
    // Puts cell i into step i / side, so for a side of 10 cells 0 to 9 form step 0 and 10 to 19
    // step 1. The empty step goes in after the filling, since earlier it would shift the rows
    // behind it. The side must be at least 3 for that position to exist.
    Steps ApplyPattern(int side) const override {
      Steps steps(side);
      for (int i = 0; i < side * side; ++i) steps[i / side].push_back(i);
      steps.insert(steps.begin() + 3, std::vector<int>());  // Skipped without a wait.
      return steps;
    }
  };

  JourneyReveal() {
    // Kept inactive until the pattern and the material are set, so that the controller finds both
    // when it is enabled.
    Node& lobby = Root().AddChild("Lobby").SetActive(false);
    reveal = lobby.Add<LobbyJourneyRevealAnimationCtrl>();
    reveal->animationPattern = std::make_shared<Rows>();
    auto gradient = FourCornerGradientMaterial();
    gradient->Set(LobbyJourneyRevealAnimationCtrl::TopLeft, Color(1, 0, 0, 1));
    gradient->Set(LobbyJourneyRevealAnimationCtrl::TopRight, Color(0, 1, 0, 1));
    gradient->Set(LobbyJourneyRevealAnimationCtrl::BottomLeft, Color(0, 0, 1, 1));
    gradient->Set(LobbyJourneyRevealAnimationCtrl::BottomRight, Color(1, 1, 1, 0));
    reveal->revealGradientMaterial = gradient;
    lobby.SetActive(true);
    Node& pageNode = Root().AddChild("Page");
    page = pageNode.Add<LobbyJourneyPageCtrl>();
    auto& visual = pageNode.Add<LobbyJourneyPageVisualCtrl>();
    page->visualCtrl = visual;
    auto& item = pageNode.AddChild("Reveal").Place({}, {630, 630}).Add<LobbyJourneyRevealItemCtrl>();
    // The gradient starts switched off, which lets a test see that the reveal switches it on.
    item.journeyRevealGradientImage = item.GetNode().AddChild("Gradient").Stretch().SetActive(false).Add<Image>();
    item.journeyComingSoonVfx = item.GetNode().Add<Group>(0);
    visual.lobbyJourneyRevealItemCtrl = item;
    LobbyJourneyEvents::Get().LobbyJourneyRevealComplete.Subscribe(*reveal, [this] { ++completed; });
    RunFrames();
  }
  // Reads one cell's alpha back from the texture: 1 still covers the page, 0 is cleared, and y 0
  // is the bottom row.
  float Mask(int x, int y) const {
    return reveal->MaterialInstance()->Get<std::shared_ptr<Texture>>("_AlphaMap")->Read().At({x, y}).a;
  }
  Node& Gradient() const { return page->PageVisualCtrl()->lobbyJourneyRevealItemCtrl->GradientImageRectTransform(); }

  Handle<LobbyJourneyRevealAnimationCtrl> reveal;
  Handle<LobbyJourneyPageCtrl> page;
  int completed = 0;
};

TEST_F(JourneyReveal, ThePatternClearsTheGradientStepByStepAndTheCompletionFollows) {
  EXPECT_EQ(reveal->GetGradientColorAtRowCol(0, 0), Color(0, 0, 1, 1)) << "row 0 is the bottom";
  EXPECT_EQ(reveal->GetGradientColorAtRowCol(9, 9), Color(0, 1, 0, 1));
  // Column 9 of row 0 is the bottom right corner, whose colour is fully transparent.
  EXPECT_EQ(reveal->GetGradientColorAtRowCol(0, 9), Color(1, 1, 1, 0));

  LobbyJourneyEvents::Get().LobbyJourneyReveal.Raise(page);
  EXPECT_TRUE(Gradient().IsActiveSelf());
  // The page's image has to use the controller's own material instance, or clearing the mask would
  // not show on it.
  EXPECT_EQ(page->PageVisualCtrl()->lobbyJourneyRevealItemCtrl->journeyRevealGradientImage->material,
            reveal->MaterialInstance());
  EXPECT_EQ(Mask(0, 0), 1);
  RunFrames(2);
  EXPECT_EQ(Mask(0, 0), 0) << "the first step, the bottom row, is cleared";
  EXPECT_EQ(Mask(0, 1), 1);
  // Ten steps of a frame and 0.1 s each (a little more, in whole frames), then the 1 s before the event.
  RunSeconds(1);
  EXPECT_TRUE(Gradient().IsActiveSelf()) << "still stepping";
  RunSeconds(0.3);
  EXPECT_FALSE(Gradient().IsActiveSelf());
  EXPECT_EQ(Mask(5, 9), 1) << "opaque again for the next time";
  // The gradient went off between 1 s and 1.3 s, so the event is due between 2 s and 2.3 s. The
  // checks at about 1.9 s and 2.5 s lie on either side.
  RunSeconds(0.6);
  EXPECT_EQ(completed, 0);
  RunSeconds(0.6);
  EXPECT_EQ(completed, 1);
}

TEST_F(JourneyReveal, SwitchingTheRevealOffStopsItWithoutItsEvent) {
  LobbyJourneyEvents::Get().LobbyJourneyReveal.Raise(page);
  RunSeconds(0.3);
  reveal->GetNode().SetActive(false);
  // Longer than a whole reveal with its final wait, so a reveal that was still running would have
  // raised its event by now.
  RunSeconds(3);
  EXPECT_EQ(completed, 0);
}

}  // namespace
}  // namespace Kestrel

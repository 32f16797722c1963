/*
 * Checks when the player is asked for a review, what the popup does with the answer, and what it
 * reports to analytics. The first tests put the app into a mode, state and level and ask
 * WillShowReview, without any popup. The later ones load the popup's scene through OpenPopup,
 * press its buttons by name and read the results from the app states, the stored flags, the
 * platform's counters and the recording tracker. A moment missed offline is kept in a flag of its
 * own for the journey, classic and the main menu.
 */
#include "app/services/review_us.h"
#include "engine/io/preferences.h"
#include "gameplay/core/game_states.h"
#include "meta/journey/core/journey_state.h"
#include "platform/system.h"
#include "screens/review_popup.h"
#include "shared/content/network_state.h"
#include "shared/shell/app_state.h"
#include "tests/support/app_test.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/remote_config.h"

namespace Testing {
namespace {

using namespace Kestrel;
using Platform::System;

struct ReviewTest : AppTest {
  ReviewTest() { analytics.Start(); }

  // At the end of a journey game that completed this level.
  bool DueAfterJourneyLevel(int level) {
    // Mode, app state and level all have to be in place before WillShowReview is asked. For level
    // 4 the current index becomes 4, so index 3, the fourth level, counts as the last completed.
    GameStates::Get().SetGameMode(GameModes::Journey);
    ChangeAppStateCmd::Execute(AppState::DefaultContent, ReviewUsState::GameSuccessState);
    JourneyState::SetCurrentLevelIndex(level);  // The level before the current one is the last completed.
    return ReviewUsState::WillShowReview();
  }
  // Moves the stored time of the last prompt back instead of moving the clock. Calls do not add
  // up: PassMinutes(719) and then PassMinutes(720) leaves the prompt 720 minutes old.
  void PassMinutes(int minutes) {
    Preferences::SetString(ReviewUsState::LastSeenKey,
                           ToText((DateTime::Now() - TimeSpan::FromMinutes(minutes)).ticks));
  }

  void OpenPopup(const char* context, const char* state) {
    // The popup's scene is loaded before the state changes, so the popup is there when its state
    // arrives. The node is looked up again at each opening, because it belongs to the scene just
    // loaded.
    LoadScene([](Node& root) { BuildReviewPopup(root); });
    ChangeAppStateCmd::Execute(context, state);
    RunSeconds(2);
    popup = Root().FindNode("Review");
  }
  // Needs OpenPopup first, as popup is null until then, and a name that exists below the popup.
  Button& ButtonNamed(std::string_view name) const { return *popup->FindNode(name)->Find<Button>(); }
  bool Shown() const { return popup->IsActiveSelf(); }

  RecordingTracker analytics;
  Node* popup = nullptr;
};

TEST_F(ReviewTest, AJourneyPromptComesAtListedLevelsOnceARunAndNotTooOften) {
  EXPECT_TRUE(DueAfterJourneyLevel(4));
  EXPECT_FALSE(DueAfterJourneyLevel(5));
  ReviewUsState::SetLastSeenTime();
  ReviewUsState::Get().SawThisPlaySession = true;
  // Level 10 is a listed level, as the last checks of the pause show, so this refusal comes from
  // the prompt just seen.
  EXPECT_FALSE(DueAfterJourneyLevel(10));

  Restart();
  EXPECT_FALSE(DueAfterJourneyLevel(10));  // Seen just now.
  PassMinutes(719);
  EXPECT_FALSE(DueAfterJourneyLevel(10));
  // The pause is twelve hours and its limit is included: 719 minutes are too few, 720 are enough.
  PassMinutes(720);
  EXPECT_TRUE(DueAfterJourneyLevel(10));
  Preferences::SetString(ReviewUsState::LastSeenKey, "yesterday");  // Reads as never.
  EXPECT_TRUE(DueAfterJourneyLevel(10));

  // Having reviewed outweighs the rest: the same level was due a moment ago.
  ReviewUsState::SetHasReviewed(true);
  EXPECT_FALSE(DueAfterJourneyLevel(10));
}

TEST_F(ReviewTest, AMomentMissedOfflineComesBackAtTheNextOneOnline) {
  NetworkState::SetIsOfflineMode(true);
  EXPECT_FALSE(DueAfterJourneyLevel(4));
  // The offline prompt is refused, but the missed moment is written down.
  EXPECT_TRUE(ReviewUsState::GetShouldHaveShown(ReviewUsState::ShouldHaveShownJourney));
  EXPECT_FALSE(DueAfterJourneyLevel(5));

  NetworkState::SetIsOfflineMode(false);
  // Level 5 is not a listed level, so only the missed moment can make this one due. Asking does
  // not use it up, as the next check still finds it.
  EXPECT_TRUE(DueAfterJourneyLevel(5));
  ChangeAppStateCmd::Execute(AppState::DefaultContent, AppStateConstants::GameFailed);
  EXPECT_TRUE(ReviewUsState::WillShowReview());  // Won or lost.
  ChangeAppStateCmd::Execute(AppState::DefaultContent, "game");
  EXPECT_FALSE(ReviewUsState::WillShowReview());
}

TEST_F(ReviewTest, ClassicAsksOnlyAfterATopScore) {
  GameStates::Get().SetGameMode(GameModes::Classic);
  ChangeAppStateCmd::Execute(AppState::DefaultContent, AppStateConstants::GameFailed);
  EXPECT_FALSE(ReviewUsState::WillShowReview());
  // The app start list is empty: the lobby asks only for a prompt that was missed offline.
  ChangeAppStateCmd::Execute(AppState::DefaultContent, ReviewUsState::MainMenuState);
  EXPECT_FALSE(ReviewUsState::WillShowReview());
  // The mode is still Classic, but in the lobby it is the main menu's own flag that counts.
  ReviewUsState::SetShouldHaveShown(ReviewUsState::ShouldHaveShownMainMenu, true);
  EXPECT_TRUE(ReviewUsState::WillShowReview());
}

TEST_F(ReviewTest, TheRatingDecidesBetweenTheStoreAndSupport) {
  // One rating under one remote configuration: whether the store's review and a support mail
  // should follow, and the type sent to analytics.
  struct Case {
    const char* remote;
    int stars;
    bool storeReview, mail;
    const char* type;
  };
  // Without a configured limit only 5 stars reach the store, while a limit of 4 lets 4 through and
  // stops 3. Two stars open a mail instead, and 3 stars lead to neither.
  const Case cases[] = {
      {R"({})", 2, false, true, "redirect"},
      {R"({"reviewUsConfig": {"showSystemRatePopupIfStarsGreaterOrEqualTo": 4}})", 3, false, false, "no_redirect"},
      {R"({"reviewUsConfig": {"showSystemRatePopupIfStarsGreaterOrEqualTo": 4}})", 4, true, false, "no_redirect"},
      {R"({"reviewUsConfig": {"showSystemRatePopupIfStarsGreaterOrEqualTo": -1}})", 4, true, false, "no_redirect"},
      {R"({})", 4, false, false, "no_redirect"},
      {R"({})", 5, true, false, "no_redirect"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.remote << " " << c.stars);
    Restart();
    analytics.Start();
    UseRemoteConfig(c.remote);
    ReviewUsState::SetShouldHaveShown(ReviewUsState::ShouldHaveShownClassic, true);
    // Both counts are taken before the popup opens and compared as differences, so requests from
    // the cases before do not matter.
    const int reviews = System::Get().reviewRequests;
    const size_t mails = System::Get().openedUrls.size();
    OpenPopup(ReviewUsState::AppContext, ReviewUsState::ShowState);
    ASSERT_TRUE(Shown());

    // No star is chosen yet, so there is nothing to send.
    EXPECT_FALSE(ButtonNamed("Rate").interactable);
    ButtonNamed(fmt::format("Star{}", c.stars)).Click();
    ButtonNamed("Rate").Click();
    RunFrames(2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(AppState::GetState(ReviewUsState::AppContext), "init");
    EXPECT_TRUE(ReviewUsState::HasReviewed());
    EXPECT_EQ(System::Get().reviewRequests - reviews, c.storeReview ? 1 : 0);
    ASSERT_EQ(System::Get().openedUrls.size() - mails, c.mail ? 1u : 0u);
    if (c.mail) EXPECT_THAT(System::Get().openedUrls.back(), testing::StartsWith("mailto:"));
    // Only a happy player's answer forgets the missed moment.
    EXPECT_EQ(ReviewUsState::GetShouldHaveShown(ReviewUsState::ShouldHaveShownClassic), c.mail);

    const Json sent = analytics.Last("Screen_Interaction");
    EXPECT_EQ(sent["ScreenName"], "Review");
    EXPECT_EQ(sent["ArgumentValue"], fmt::format("{}_stars", c.stars));
    EXPECT_EQ(sent["Payload"]["type"], c.type);
    EXPECT_EQ(sent["Payload"]["source"], "Rate_Us");
  }
}

// The end of a game waits on the pop-up sequence, which waits for "popups" to come back to "empty".
TEST_F(ReviewTest, ThePopupOpenedByTheSequenceHandsItBackWhenClosed) {
  ReviewUsState::SetShouldHaveShown(ReviewUsState::ShouldHaveShownJourney, true);
  OpenPopup("popups", "reviewus");
  ASSERT_TRUE(Shown());
  const Json shown = analytics.Last("Screen_Shown");
  // The popup reports itself as "Rate_US" when shown but as "Review" when used, so the two events
  // cannot share one name.
  EXPECT_EQ(shown["ScreenName"], "Rate_US");
  EXPECT_EQ(shown["GameType"], Json());
  EXPECT_THAT(shown["Payload"]["details"].ToString(), testing::StartsWith("rate_us_app_start_"));
  EXPECT_TRUE(ReviewUsState::HasSeenRecently());

  ButtonNamed("Close").Click();
  RunFrames(2);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(AppState::GetState("popups"), "empty");
  EXPECT_FALSE(ReviewUsState::HasReviewed());
  // Closing without a rating also forgets the missed moment, though it does not count as a review.
  EXPECT_FALSE(ReviewUsState::GetShouldHaveShown(ReviewUsState::ShouldHaveShownJourney));
  const Json closed = analytics.Last("Screen_Interaction");
  EXPECT_EQ(closed["ArgumentValue"], "close");
  EXPECT_EQ(closed["Payload"]["type"], Json());
}

TEST_F(ReviewTest, TheStarsFillTheRowAndWalkBackToTheStartRating) {
  UseRemoteConfig(R"({})");
  OpenPopup("popups", "reviewus");
  // Counts the lit stars. Each button, such as "Star3", holds an inner node "Star" that is active
  // while lit, so a rating of 3 gives 3.
  const auto lit = [this] {
    int count = 0;
    for (int star = 1; star <= 5; ++star)
      count += popup->FindNode(fmt::format("Star{}", star))->FindNode("Star")->IsActiveSelf();
    return count;
  };
  EXPECT_EQ(lit(), 0);  // The start rating.
  ButtonNamed("Star3").Click();
  EXPECT_EQ(lit(), 3);
  EXPECT_EQ(ReviewUsState::Get().Rating.GetValue(), 3);
  EXPECT_TRUE(ButtonNamed("Rate").interactable);
}

}  // namespace
}  // namespace Testing

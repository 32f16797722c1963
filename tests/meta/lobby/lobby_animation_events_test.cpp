#include "meta/lobby/animations/lobby_animation_events.h"

#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

struct LobbyAnimationEvents : Testing::AppTest {
  LobbyAnimationEvents() {
    ctrl = &Root().AddChild("Lobby").Add<LobbyAnimationEventsCtrl>();
    auto& events = LobbyJourneyEvents::Get();
    events.LobbyAnimationBegan.Subscribe(*ctrl, [this] { heard += "began "; });
    events.LobbyAnimationFinished.Subscribe(*ctrl, [this] { heard += "finished "; });
    RunFrames();
  }
  static LobbyJourneyEvents& Events() { return LobbyJourneyEvents::Get(); }

  LobbyAnimationEventsCtrl* ctrl = nullptr;
  std::string heard;
};

TEST_F(LobbyAnimationEvents, FinishedComesAQuietSpellAfterTheLastPendingAnimationEnds) {
  Events().LobbyRevealAnimationActive.Raise(true);
  EXPECT_EQ(heard, "began ");
  EXPECT_TRUE(LobbyState::LobbyAnimationActive());
  Events().AwardPending.Raise();
  RunSeconds(0.2);
  Events().LobbyRevealAnimationActive.Raise(false);
  RunSeconds(1);
  EXPECT_EQ(heard, "began ") << "the award is still on its way";
  Events().LobbyAwardLanded.Raise(nullptr);
  RunSeconds(0.4);
  EXPECT_EQ(heard, "began ");
  RunSeconds(0.2);
  EXPECT_EQ(heard, "began finished ");
  EXPECT_FALSE(LobbyState::LobbyAnimationActive());

  // A second burst in the same visit only finishes again.
  Events().NewJourneyPageBeingRevealed.Raise();
  Events().NewJourneyPageFinishedRevealing.Raise();
  RunSeconds(0.6);
  EXPECT_EQ(heard, "began finished finished ");
  EXPECT_FALSE(LobbyState::LobbyAnimationActive());
}

TEST_F(LobbyAnimationEvents, NothingIsRaisedBeforeAnyAnimationStarted) {
  Events().LobbyRevealAnimationActive.Raise(false);
  RunSeconds(1);
  EXPECT_EQ(heard, "");
}

TEST_F(LobbyAnimationEvents, AnAnimationThatNeverEndsIsEndedByTheFailsafeAtTwentySeconds) {
  Events().NewJourneyBeingRevealed.Raise();
  Events().LobbyRevealAnimationActive.Raise(true);
  Events().LobbyRevealAnimationActive.Raise(false);
  RunSeconds(19.5);
  Events().LobbyRevealAnimationActive.Raise(false);
  RunFrames();
  EXPECT_EQ(heard, "began ") << "19.5 s";
  RunSeconds(0.6);
  Events().LobbyRevealAnimationActive.Raise(false);
  EXPECT_EQ(heard, "began finished ");
  EXPECT_FALSE(LobbyState::LobbyAnimationActive());
  EXPECT_TRUE(Logged("Lobby Animation time has exceeded 20 seconds. Failsafe activated"));
}

TEST_F(LobbyAnimationEvents, AnAnimationThatNeverEndsFreesTheLobbyAtTwentySecondsWithNoFurtherEvent) {
  Events().LobbyRevealAnimationActive.Raise(true);  // Its end never comes, nor anything else.
  RunSeconds(19.5);
  EXPECT_EQ(heard, "began ");
  EXPECT_TRUE(LobbyState::LobbyAnimationActive());
  RunSeconds(1);
  EXPECT_EQ(heard, "began finished ");
  EXPECT_FALSE(LobbyState::LobbyAnimationActive());
  EXPECT_TRUE(Logged("Lobby Animation time has exceeded 20 seconds. Failsafe activated"));

  // Ended once: later events of the stuck animation do not end it again, but a real end still finishes.
  Events().AwardPending.Raise();
  Events().LobbyRevealAnimationActive.Raise(true);
  RunSeconds(30);
  EXPECT_EQ(heard, "began finished ");
  Events().LobbyRevealAnimationActive.Raise(false);
  Events().LobbyAwardLanded.Raise(nullptr);
  RunSeconds(0.6);
  EXPECT_EQ(heard, "began finished finished ");
}

// Time in the background, or a clock set forward, is no time spent animating: a reveal that plays on after a minute's
// pause still holds the lobby, and the failsafe ends it only after 20 s of the lobby's own frames.
TEST_F(LobbyAnimationEvents, ThePausedTimeDoesNotCountTowardsTheFailsafe) {
  Events().LobbyRevealAnimationActive.Raise(true);
  RunSeconds(5);
  app->SetPaused(true);
  app->Sleep(60);
  app->SetPaused(false);
  RunSeconds(1);
  EXPECT_EQ(heard, "began ");
  EXPECT_TRUE(LobbyState::LobbyAnimationActive());
  EXPECT_FALSE(Logged("Failsafe activated"));
  RunSeconds(14.5);
  EXPECT_EQ(heard, "began finished ") << "20 s of frames";
  EXPECT_TRUE(Logged("Failsafe activated"));
}

TEST_F(LobbyAnimationEvents, ANewLobbyClearsTheFlagThatAnEarlierOneLeftOn) {
  LobbyState::SetLobbyAnimationActive(true);
  Root().AddChild("Again").Add<LobbyAnimationEventsCtrl>();
  RunFrames();
  EXPECT_FALSE(LobbyState::LobbyAnimationActive());
}

}  // namespace
}  // namespace Kestrel

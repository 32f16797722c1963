/*
 * Checks the two registries that play a button's animations when the pop-up sequence gives them
 * their turn. Setting the "popups" state to a registry's PopupState starts it; it runs what is
 * registered, updates its saved record and sets the state to "empty" to hand the turn back. The
 * hand-back must also come with no button or after a failed animation, or the sequence would stop
 * there. Tests advance time by hand and look at the records, the input block and the state.
 */
#include "meta/leagues/views/nag_animations.h"

#include "engine/di/lifetime_scope.h"
#include "shared/shell/app_state.h"
#include "shared/shell/input_blockers.h"
#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

// Holds the value in memory and starts with a default T, so tests can reach through value without
// saving first. SetValue ignores its flag and reports success.
template <class T>
struct HeldValue final : ISavedValue<T> {
  std::optional<T>& Value() override { return value; }
  bool SetValue(std::optional<T> newValue, bool) override {
    value = std::move(newValue);
    ++saves;
    return true;
  }
  void ClearAndBlock() override { value.reset(); }
  std::optional<T> value = T();
  int saves = 0;
};

// Waits for a frame, then ends as asked.
struct FakeNagButton final : ILeaderboardsNagFtueAnimatable, ILeaderboardsNagAccumulationAnimatable {
  Task<> Animate() override {
    // Leaves time to look at the blocked input halfway. A failure is thrown after the wait, from
    // inside an animation that is already running.
    co_await Seconds(0.5);
    if (fails) throw std::runtime_error("no sequence");
  }
  // Ends without waiting, so two frames are enough for the accumulation test.
  Task<> Animate(int numberOfTiles) override {
    shown.push_back(numberOfTiles);
    co_return;
  }
  bool fails = false;
  std::vector<int> shown;
};

struct NagAnimationsTest : Testing::AppTest {
  NagAnimationsTest() {
    LoadScene([this](Node& root) {
      root.Add<LifetimeScope>().configure = [this](Container& builder) {
        builder.RegisterInstance(std::make_shared<StaticAppStateMachine>("popups")).As<IAppStateMachine>();
        builder.RegisterInstance(nagData).template As<ISavedValue<LeaderboardNagData>>();
        builder.RegisterInstance(accumulation).template As<ISavedValue<LeaguesAccumulationData>>();
        builder.Register<LeaderboardsNagFtueAnimationRegistry>();
        builder.Register<LeaderboardsNagAccumulationAnimationRegistry>();
      };
    });
    Container& scope = LifetimeScope::Current();
    unlock = scope.Resolve<LeaderboardsNagFtueAnimationRegistry>();
    banked = scope.Resolve<LeaderboardsNagAccumulationAnimationRegistry>();  // Both started with their scope.
  }
  // As the lobby's sequence gives a pop-up its turn, watching for the state it waits for.
  void Turn(std::string_view popup) {
    AppState::SetState("popups", popup);
    // A registry that finished inside SetState would already have put "empty" back here, and a
    // sequence watching for the state would miss it.
    EXPECT_EQ(AppState::GetState("popups"), popup) << "the turn is handed back no sooner than a frame later";
  }
  std::string Popups() const { return AppState::GetState("popups"); }

  std::shared_ptr<HeldValue<LeaderboardNagData>> nagData = std::make_shared<HeldValue<LeaderboardNagData>>();
  std::shared_ptr<HeldValue<LeaguesAccumulationData>> accumulation =
      std::make_shared<HeldValue<LeaguesAccumulationData>>();
  std::shared_ptr<LeaderboardsNagFtueAnimationRegistry> unlock;
  std::shared_ptr<LeaderboardsNagAccumulationAnimationRegistry> banked;
  std::shared_ptr<FakeNagButton> button = std::make_shared<FakeNagButton>();
};

TEST_F(NagAnimationsTest, TheUnlockRunsOnceForEveryButtonThenRecordsItAndHandsTheTurnBack) {
  unlock->Register(button);
  Turn(LeaderboardsNagFtueAnimationRegistry::PopupState);
  // Halfway through the button's 0.5 s. The record must still be unset, since it is written after
  // the animation; the next 0.5 s goes past the end.
  RunSeconds(0.25);
  EXPECT_TRUE(InputBlockerState::TouchInputBlocked()) << "while the button animates";
  EXPECT_FALSE(nagData->value->WasNagUnlockingShown);
  RunSeconds(0.5);
  EXPECT_EQ(Popups(), "empty");
  EXPECT_TRUE(nagData->value->WasNagUnlockingShown);
  EXPECT_FALSE(InputBlockerState::TouchInputBlocked());
}

TEST_F(NagAnimationsTest, WithNoButtonOrAFailedAnimationTheSequenceStillGoesOn) {
  Turn(LeaderboardsNagFtueAnimationRegistry::PopupState);
  RunFrames(2);
  EXPECT_EQ(Popups(), "empty");
  EXPECT_TRUE(nagData->value->WasNagUnlockingShown);

  // Makes the unlock due again for the same registry, this time with a button that throws.
  nagData->value->WasNagUnlockingShown = false;
  button->fails = true;
  expectedFaults = 1;  // Logged as the exception it is.
  unlock->Register(button);
  Turn(LeaderboardsNagFtueAnimationRegistry::PopupState);
  RunSeconds(1);
  EXPECT_EQ(Popups(), "empty");
  EXPECT_FALSE(InputBlockerState::TouchInputBlocked());
  EXPECT_FALSE(nagData->value->WasNagUnlockingShown) << "the unlock shows again next time";
  EXPECT_TRUE(Logged("no sequence"));
}

TEST_F(NagAnimationsTest, TheBankedBlocksFlyInAndTheCountStartsAgain) {
  accumulation->value->TilesAccumulatedSinceLastAnimation = 25;
  banked->Register(button);
  Turn(LeaderboardsNagAccumulationAnimationRegistry::PopupState);
  RunFrames(2);
  EXPECT_EQ(button->shown, std::vector{25});
  EXPECT_EQ(accumulation->value->TilesAccumulatedSinceLastAnimation, 0);
  EXPECT_EQ(Popups(), "empty");

  // With no button the 3 have nowhere to fly and are dropped, so they do not add to a later turn's
  // count.
  banked->Unregister(button);
  accumulation->value->TilesAccumulatedSinceLastAnimation = 3;
  Turn(LeaderboardsNagAccumulationAnimationRegistry::PopupState);
  RunFrames(2);
  EXPECT_EQ(accumulation->value->TilesAccumulatedSinceLastAnimation, 0) << "no button still resets the count";
  EXPECT_EQ(Popups(), "empty");
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule

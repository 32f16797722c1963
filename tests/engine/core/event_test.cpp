/*
 * Checks events whose listeners change, outlive or destroy what is being delivered, and statics
 * that live as long as one app run. Listeners belong to owner objects, and the tests record calls
 * in order to show who was reached.
 */
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using EventTest = AppTest;

TEST_F(EventTest, ChangesDuringADeliveryAffectOnlyLaterOnes) {
  Event<> event;
  Object first, second, late;
  std::string calls;
  event.Subscribe(first, [&] {
    calls += "1";
    event.Unsubscribe(first);
    event.Unsubscribe(second);
    event.Subscribe(late, [&] { calls += "L"; });
  });
  event.Subscribe(second, [&] { calls += "2"; });
  event.Raise();
  event.Raise();
  // The first delivery still reaches second, though it was just unsubscribed, and not late; the
  // next one reaches late alone.
  EXPECT_EQ(calls, "12L");
}

TEST_F(EventTest, ADeadOwnerIsNotCalledEvenMidDelivery) {
  Event<int> event;
  auto owner = std::make_unique<Object>();
  const SubscriptionId killer = event.Subscribe(WholeRun(), [&] { owner.reset(); });
  event.Subscribe(*owner, [](int) { FAIL(); });
  event.Raise(1);
  event.Unsubscribe(killer);
  // The dead owner's subscription no longer counts, although nobody unsubscribed it.
  EXPECT_FALSE(event.HasListeners());
}

TEST_F(EventTest, MayBeRaisedAgainOrDestroyedFromInside) {
  auto event = std::make_unique<Event<int>>();
  std::vector<int> seen;
  // Depth 2 destroys the event, yet the three deliveries under way still reach the second
  // listener, innermost first.
  event->Subscribe(WholeRun(), [&](int depth) { depth < 2 ? event->Raise(depth + 1) : event.reset(); });
  event->Subscribe(WholeRun(), [&](int depth) { seen.push_back(depth); });
  event->Raise(0);
  EXPECT_THAT(seen, testing::ElementsAre(2, 1, 0));
}

struct Reentrant : StaticState<Reentrant> {
  // Calls Get while the set-up is still running, which has to return this same object and not
  // start another set-up.
  void Init() { setUps = Get().setUps + 1; }
  int setUps = 0, value = 0;
};

TEST_F(EventTest, AStaticMayReenterItsSetUpAndIsFreshAfterARestart) {
  Reentrant::Get().value = 7;
  EXPECT_EQ(Reentrant::Get().setUps, 1);
  Restart();
  EXPECT_EQ(Reentrant::Get().value, 0);
}

}  // namespace
}  // namespace Testing

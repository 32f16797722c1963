/*
 * Checks small shared helpers: observables, scene singletons, frame events, random draws, calendar
 * tests, task timeouts, and geometry, text and colour functions. Where scenes or time matter, the
 * test loads a scene or advances frames and seconds through the fixture. Callbacks then write to
 * the test's locals, which the expectations read afterwards.
 */
#include "shared/palefern/math_utils.h"
#include "shared/palefern/observable.h"
#include "shared/palefern/random_utils.h"
#include "shared/palefern/singletons.h"
#include "shared/palefern/time_stamp.h"
#include "shared/palefern/utils.h"
#include "tests/support/app_test.h"

namespace Palefern {
namespace {

using testing::ElementsAre;
using StudioHelpers = Testing::AppTest;

struct Lasting : GenericSingleton<Lasting> {};
struct PerScene : SceneComponentInstance<PerScene> {};

TEST_F(StudioHelpers, AnObservableNotifiesOfEqualValuesToo) {
  GenericObservable<int> value(5);
  std::vector<int> seen;
  value.ValueChanged.Subscribe(WholeRun(), [&] { seen.push_back(value.GetValue()); });
  value.SetValue(7);
  value.SetValue(7);
  // The false keeps 9 out of the list. Reset goes back to the constructor's 5 and does notify.
  value.SetValue(9, false);
  value.Reset();
  EXPECT_THAT(seen, ElementsAre(7, 7, 5));
}

TEST_F(StudioHelpers, TheFirstSingletonOutlivesScenesAndNewcomers) {
  const auto build = [](Node& root) { root.AddChild("Lasting").Add<Lasting>(); };
  LoadScene(build);
  const Handle first = Lasting::Instance();
  // The second scene builds another Lasting, yet Instance() must still give the first, and neither
  // may stay under the new root.
  LoadScene(build);
  EXPECT_EQ(&Lasting::Instance(), first.Get());
  EXPECT_EQ(Root().ChildCount(), 0);
}

TEST_F(StudioHelpers, ASceneInstanceIsFoundWokenAndNeverCreated) {
  // The component sits on an inactive node, so Instance() has to search inactive nodes too and
  // activate what it finds.
  LoadScene([](Node& root) { root.AddChild("Hidden").SetActive(false).Add<PerScene>(); });
  ASSERT_TRUE(PerScene::Instance());
  EXPECT_TRUE(PerScene::Instance()->IsActiveAndEnabled());
  LoadScene([](Node&) {});
  EXPECT_EQ(PerScene::Instance(), nullptr);
}

TEST_F(StudioHelpers, FrameEventsBeginWithTheirManager) {
  std::string steps;
  // L is subscribed before U but comes after it in each pair, so the order follows the phases of
  // the frame and not the subscriptions.
  FrameEventManager::OnLateFrame().Subscribe(WholeRun(), [&] { steps += 'L'; });
  FrameEventManager::OnUpdate().Subscribe(WholeRun(), [&] { steps += 'U'; });
  RunFrames();
  FrameEventManager::Instance();
  LoadScene([](Node&) {});
  RunFrames();
  EXPECT_EQ(steps, "ULUL");
}

TEST_F(StudioHelpers, DeviationsRoundHalvesToEven) {
  // The lower bound is value * (1 - deviation) with halves going to the even neighbour: 7.5 gives
  // 8, 2.5 gives 2 and 1.5 gives 2. The upper bound is the value itself, and both ends can be
  // drawn.
  for (auto [value, deviation, lowest] : {std::tuple{10, 0.25f, 8}, {5, 0.5f, 2}, {3, 0.5f, 2}, {4, 0.f, 4}}) {
    std::set<int> drawn;
    for (int i = 0; i < 100; ++i) drawn.insert(RandomExtensions::Deviate(Random::Shared(), value, deviation));
    EXPECT_EQ(*drawn.begin(), lowest);
    EXPECT_EQ(*drawn.rbegin(), value);
  }
}

TEST_F(StudioHelpers, CalendarTestsUseLocalTimeAndWeeksFromSunday) {
  Clock::Get().SetVirtual(DateTime::Of(2026, 2, 28, 23), TimeSpan::FromHours(2));  // Locally Sunday, 1 March.
  // 22:00 UTC is local midnight at +2 hours, so day, week and month all begin at this second and
  // one pair of edge checks serves all three tests.
  const auto sunday = DateTime::Of(2026, 2, 28, 22).UnixSeconds(), nextSunday = sunday + 7 * 86400;
  for (auto test : {TimeStamp::IsToday, TimeStamp::IsThisWeek, TimeStamp::IsThisMonth}) {
    EXPECT_TRUE(test(sunday));
    EXPECT_FALSE(test(sunday - 1));
    // A year later it is 1 March again, so comparing day and month without the year would fail
    // here.
    EXPECT_FALSE(test(sunday + 365 * 86400));
  }
  EXPECT_TRUE(TimeStamp::IsThisWeek(nextSunday - 1));
  EXPECT_FALSE(TimeStamp::IsThisWeek(nextSunday));
  // The text functions use UTC, unlike the tests above: the same second is already 1 March
  // locally.
  EXPECT_EQ(TimeStamp::EpochToDateString(sunday), "28 February 2026");
  EXPECT_EQ(TimeStamp::DateStringToEpoch("2 January 1970"), 86400);
  EXPECT_THROW(TimeStamp::DateStringToEpoch("1970-01-02"), std::invalid_argument);
}

TEST_F(StudioHelpers, ATimeoutEndsQuietlyEitherWay) {
  CompletionSource<> never, failing;
  // The limit is in milliseconds: the task is still open after 0.4 s and done by 0.6 s.
  const Task<> timedOut = TaskExtensions::WithTimeout(never.GetTask(), 500);
  const Task<> failed = TaskExtensions::WithTimeout(failing.GetTask(), 500);
  failing.Cancel();
  // A cancelled source also ends as Succeeded, so the status does not tell a caller whether the
  // work was done.
  EXPECT_EQ(failed.Status(), TaskStatus::Succeeded);
  RunSeconds(0.4);
  EXPECT_FALSE(timedOut.IsDone());
  RunSeconds(0.2);
  EXPECT_EQ(timedOut.Status(), TaskStatus::Succeeded);
}

TEST_F(StudioHelpers, GeometryTextsAndColours) {
  EXPECT_EQ(VectorUtils::GetPerpendicular({0, 0}, {2, 0}), Vec2(0, 1));
  // Coinciding points have no direction, and the result is zero rather than a division by zero
  // length.
  EXPECT_EQ(VectorUtils::GetPerpendicular({1, 1}, {1, 1}), Vec2(0, 0));
  // The control point comes last: 0.25 * (0, 0) + 0.5 * (2, 4) + 0.25 * (4, 0) = (2, 2).
  EXPECT_EQ(VectorUtils::GetPointAlongQuadratic({0, 0}, {4, 0}, {2, 4}, 0.5f), Vec2(2, 2));
  // This is 2 to the power -10: the curve does not start at exactly 0.
  EXPECT_EQ(EaseUtils::InExpo(0), 0.0009765625f);
  EXPECT_EQ(EaseUtils::Ease(EaseType(99), 0.3f), 0.3f);
  EXPECT_EQ(StringExtensions::SanitizeUrl(" htps://a.example/b c\n"), "https://a.example/bc");
  // Half of 255 is 127.5, which ToHex cuts to 7F while ColorToHtmlString rounds it to 80, clamps
  // each channel and appends alpha.
  EXPECT_EQ(ColorExtensions::ToHex({1, 0.5f, 0}), "#FF7F00");
  EXPECT_EQ(Utils::ColorToHtmlString({2, 0.5f, -1}), "#FF8000FF");
}

}  // namespace
}  // namespace Palefern

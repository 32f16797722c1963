#include "kit/core/device_data.h"
#include "kit/core/haptics.h"
#include "kit/core/native_popups.h"

#include "engine/io/resources.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Corvane {
namespace {

using Platform::Device;
using Platform::VibrationPattern;
using testing::ElementsAre;

using DeviceDataTest = Testing::AppTest;

TEST_F(DeviceDataTest, TheStandInAnswersAtOnceWithIdsThatLastAcrossRuns) {
  const auto ids = [] {
    const auto idfa = IDFAHelper::GetAsync();
    const auto appSetId = SetAppIdPlugin::RequestSetAppId();
    EXPECT_TRUE(idfa.IsDone() && appSetId.IsDone());
    return std::set{idfa.Result(), appSetId.Result().value(), Device::Get().uniqueId,
                    std::string(IDFAHelper::ZeroIDFA)};
  };
  const auto first = ids();
  // A set drops duplicates, so four entries mean that the three ids differ from each other and
  // that none is the zero id.
  EXPECT_EQ(first.size(), 4u);
  Restart();
  EXPECT_EQ(ids(), first);
  EXPECT_GT(MemoryPlugin::GetMemoryInfo().AvailableMemoryMb(), 0);
}

TEST_F(DeviceDataTest, ASilentDeviceIsWaitedForTenSecondsAndALateIdStillCounts) {
  const CompletionSource<Platform::AdvertisingId> late;
  Device::Get().advertisingId = late.GetTask();
  // Nobody will ever complete this source, so both tasks stay pending and only the time limit can
  // end the wait.
  Device::Get().appSetId = Device::Get().pushToken = CompletionSource<std::string>().GetTask();
  const auto idfa = IDFAHelper::GetAsync();
  const auto appSetId = SetAppIdPlugin::RequestSetAppId(), token = PushTokenUtils::GetAndroidPushToken(10);

  RunSeconds(9.5);
  EXPECT_FALSE(idfa.IsDone() || appSetId.IsDone() || token.IsDone());
  // Now 10.5 seconds have passed. The advertising id falls back to the zero id, the other two to
  // no value.
  RunSeconds(1);
  EXPECT_EQ(idfa.Result(), IDFAHelper::ZeroIDFA);
  EXPECT_FALSE(appSetId.Result() || token.Result());

  late.SetResult(Platform::AdvertisingId{"late"});
  // The call that timed out keeps its zero result; the late id shows in Get from here on.
  EXPECT_EQ(IDFAHelper::Get(), "late");
}

TEST_F(DeviceDataTest, LimitedTrackingHidesTheIdFromTheNextRefreshOn) {
  const std::string id = IDFAHelper::GetAsync().Result();
  Device::Get().advertisingId = CompletedTask(Platform::AdvertisingId{id, true});
  // The device now limits tracking, but GetAsync still gives the id it had. Only ForceRefresh asks
  // again.
  EXPECT_EQ(IDFAHelper::GetAsync().Result(), id);

  std::string heard;
  IDFAHelper::ForceRefreshed().Subscribe(WholeRun(), [&] { heard = IDFAHelper::Get(); });
  IDFAHelper::ForceRefresh();
  EXPECT_EQ(heard, IDFAHelper::ZeroIDFA);
}

TEST_F(DeviceDataTest, LanguageCodesAndDensitiesFollowTheDevice) {
  // For Chinese the script is what counts: zh-TW has none and gets Hant. Other locales pass
  // unchanged, and an empty one becomes en-US.
  for (const auto& [locale, code] :
       {std::pair{"zh-Hans-CN", "zh-Hans"}, {"zh-TW", "zh-Hant"}, {"en-GB", "en-GB"}, {"", "en-US"}}) {
    Device::Get().locale = locale;
    EXPECT_EQ(LanguageCode::Get(), code);
  }
  // The last two models are not in the table and get 420. The lookup minds upper and lower case,
  // as iphone13,1 shows.
  for (const auto& [model, dpi] :
       {std::pair{"iPhone13,1", 476}, {"iPad8,12", 264}, {"iPad13,12", 420}, {"iphone13,1", 420}}) {
    Device::Get().model = model;
    EXPECT_EQ(CRVScreen::dpi(), dpi) << model;
  }
  Device::Get().model = "iPhone13,1";
  Testing::UseRemoteConfig(R"({"ios_screen_dpi_overrides": {"iPhone13,1": 400}})");
  // The override replaces 476, and 400 / 160 = 2.5.
  EXPECT_EQ(DeviceDisplay::scaleFactor(), 2.5f);
  Testing::UseRemoteConfig("{}");
  EXPECT_EQ(CRVScreen::dpi(), 476);
}

TEST_F(DeviceDataTest, OnlyListedAppsThatAreInstalledAreReported) {
  Device::Get().installedApps = {"a", "c", "other"};
  EXPECT_TRUE(CrossPromoHelper::InstalledApps().empty());
  Resources::Override("CrossPromoApps", R"([{"bundle_id":"c"},{"bundle_id":"b"},{"bundle_id":"a"}])");
  // The order is that of the list and not of the device; b is not installed and other is not
  // listed.
  EXPECT_THAT(CrossPromoHelper::InstalledApps(), ElementsAre("c", "a"));
}

TEST_F(DeviceDataTest, ADismissedDialogMeansNoUnlessYesWasItsOnlyButton) {
  Platform::System::Get().dialogAnswer = Platform::MessageDialog::kDismissed;
  std::vector<bool> heard;
  const auto note = [&](bool answer) { heard.push_back(answer); };
  const auto notice = NativePopups::ShowPopup("Title", "Text", "OK", note);
  const auto question = NativePopups::ShowPopup("Title", "Text", "Yes", "No", note);
  RunFrames(2);
  EXPECT_TRUE(notice.Result());
  EXPECT_FALSE(question.Result());
  EXPECT_THAT(heard, ElementsAre(true, false));
}

TEST(HapticShapeTest, StrengthBecomesRhythm) {
  ShapeBuilderOffOnIntervals b;
  // On and off times lie between 5 on, 10 off at strength 0 and 30 on, 5 off at strength 1. Half
  // way that is 17.5 and 7.5, cut to 17 and 7, and four such pulses make 96 of the 100 ms.
  EXPECT_THAT(b.Buzz(100, 0.5f).CreateRaw(), ElementsAre(0, 17, 7, 17, 7, 17, 7, 17, 7));
  // Strengths are clamped to 0 and 1, a short buzz still gets one whole pulse, and the pause joins
  // the gap before it: 5 + 40 = 45. CreateRaw also empties the builder, so each line starts from
  // 0.
  EXPECT_THAT(b.Buzz(10, 2).Pause(40).Buzz(1, -1).CreateRaw(), ElementsAre(0, 30, 45, 5, 10));
  EXPECT_THAT(b.Ramp(150, 0, 1).CreateRaw(), ElementsAre(0, 30, 5, 30, 5, 30, 5, 30, 5));
  EXPECT_EQ(b.Ramp(200, 1).CreateRaw(),
            VibrationPattern({0, 5, 10, 5, 9, 6, 9, 8, 9, 11, 8, 14, 8, 19, 7, 24, 6, 30, 5, 30, 5}));
  EXPECT_EQ(b.Ramp(300, 1, 0).CreateRaw(),
            VibrationPattern({0, 30, 5, 29, 5, 28, 5, 27, 5, 25, 5, 22, 6, 18, 7, 14, 8, 10, 8, 5, 10, 5, 10}));
}

using HapticFeedbackTest = Testing::AppTest;

TEST_F(HapticFeedbackTest, PlaysOnlyOnACapableDeviceAndWhileSwitchedOn) {
  auto& motor = Platform::Vibrator::Get();
  EXPECT_FALSE(HapticFeedbackFactory::Create()->IsHapticSupported());
  motor.isPresent = true;
  // Support is decided when the object is created, so it is made anew after the motor appears.
  const auto feedback = HapticFeedbackFactory::Create();
  const HapticShape shape = feedback->BuildNewShape().Pause(3).Buzz(1, 1).Register();
  feedback->TriggerShape(shape);
  feedback->SetHapticFeedbackEnabled(false);
  feedback->TriggerShape(shape);
  feedback->TriggerRaw(10, 1);
  // The pause of 3 lengthens the leading gap of 0. Both triggers after switching off play nothing.
  EXPECT_THAT(motor.played, ElementsAre(ElementsAre(3, 30, 5)));
  EXPECT_EQ(motor.stops, 1);

  Device::Get().apiLevel = 25;
  EXPECT_FALSE(HapticFeedbackFactory::Create()->IsHapticSupported());
}

}  // namespace
}  // namespace Corvane

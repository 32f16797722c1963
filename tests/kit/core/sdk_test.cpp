/*
 * Runs the SDK through starts, pauses, midnight and disk failures, and checks what it counts,
 * stores, logs and passes on. The tests share the app fixture, whose Restart() begins a new run
 * over the same saved preferences and files, so state that must outlive a run is checked after it.
 * Time and frames move when a test asks for them, which is why exact dates can be compared. Tests
 * that provoke a handled error declare it in expectedFaults.
 */
#include "kit/core/sdk.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "engine/core/bytes.h"
#include "engine/io/files.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/sessions.h"
#include "kit/core/lifecycle.h"
#include "kit/core/remote_config.h"
#include "kit/core/storage.h"
#include "kit/core/test_hooks.h"
#include "kit/core/validation.h"
#include "platform/crash_reports.h"
#include "platform/launch.h"
#include "tests/support/app_test.h"
#include "tests/support/remote_config.h"

namespace Corvane {
namespace {

using SdkTest = Testing::AppTest;

TEST_F(SdkTest, CountsEachStartOnceAndNoticesAnUpdate) {
  SDK::Init();
  // The second call only logs. Had it counted as well, the start count after the restart below
  // would be 3 and not 2.
  SDK::Init();
  EXPECT_TRUE(Logged("[CRVSDK] Already initialized"));
  EXPECT_TRUE(SDK::Stats().FirstStartup());
  const DateTime installed = SDK::Stats().InstallDate;
  EXPECT_EQ(installed, DateTime::UtcNow());
  RunSeconds(1);

  // Overwrites the version saved by the first run, so the next start sees a change and reports 0.9
  // as the previous one.
  Preferences::SetString("CRV_AppVersion", "0.9");
  Restart();
  SDK::Init();
  EXPECT_EQ(SDK::Stats().AppStartCount(), 2);
  EXPECT_EQ(SDK::Stats().InstallDate, installed);
  EXPECT_EQ(SDK::Stats().PrevAppVersion, "0.9");
}

// Puts the same odd value under three counters before a start. Values that are not usable counts
// begin again, so -7 leads to 1 and not to -6, while the largest int stays where it is because
// adding one would overflow.
TEST_F(SdkTest, CountsKeptAsAbsurdValuesGoOnWithoutOverflowing) {
  constexpr int kTop = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    std::function<void(std::string_view)> keep;
    int next;
  };
  const std::vector<Case> cases{
      {"none", [](std::string_view) {}, 1},
      {"negative", [](std::string_view key) { Preferences::SetInt(key, -7); }, 1},
      {"a float", [](std::string_view key) { Preferences::SetFloat(key, -9.9e30f); }, 1},
      {"a long text", [](std::string_view key) { Preferences::SetString(key, std::string(5000, '9')); }, 1},
      // The counts stay at the top; the analytics counter, which numbers records, goes on from the queue's ids.
      {"the largest int", [](std::string_view key) { Preferences::SetInt(key, kTop); }, kTop},
  };
  const std::string_view starts = "CRV_Application_AppStartCount", sessions = "CRV_SessionNumber";
  for (const Case& c : cases) {
    // Clears what the previous case left, since the "none" case needs the keys to be absent.
    Preferences::DeleteAll();
    for (const std::string_view key : {starts, sessions, std::string_view("CRV_Analytics_EventCounter")}) c.keep(key);
    // The values must be in place before the restart, so that the new run reads them as its own
    // history.
    Restart();
    SDK::Init();
    RunSeconds(1);
    EXPECT_EQ(SDK::Stats().AppStartCount(), c.next) << c.name;
    EXPECT_EQ(Preferences::GetInt(sessions), c.next) << c.name;
    const int event = PreferencesEx::Increment("CRV_Analytics_EventCounter");
    EXPECT_LT(event, kTop) << c.name;
  }
}

// Custom keys are held back until Init, then passed on in the order they were set, so "second"
// wins over "first". User metadata does not wait for Init.
TEST_F(SdkTest, CrashKeysReachTheServiceInOrderOnceTheAnalyticsVendorIsChecked) {
  // Held by reference, so the later checks see what the calls in between have changed.
  const auto& reports = Platform::CrashReports::Get();
  SDK::SetCrashMetadata("journeyId", "first");
  SDK::SetCrashMetadata("network", "unity");
  SDK::SetCrashMetadata("journeyId", "second");
  RunFrames(2);
  EXPECT_EQ(reports.userMetadata.at("journeyId"), "second");
  EXPECT_TRUE(reports.customKeys.empty());

  SDK::Init();
  SDK::SetCrashMetadata("network", "applovin");
  RunFrames(2);
  EXPECT_EQ(reports.customKeys.at("journeyId"), "second");
  EXPECT_EQ(reports.customKeys.at("network"), "applovin");
  EXPECT_EQ(reports.customKeys.at("idfv"), reports.userMetadata.at("idfv"));

  // No frames run after this call: once the keys have been released, a new value goes through at
  // once.
  SDK::SetCrashMetadata("network", "meta");
  EXPECT_EQ(reports.customKeys.at("network"), "meta");
  EXPECT_FALSE(reports.customKeys.contains("free_disk_space"));
}

TEST_F(SdkTest, TheServerSetsTheLogLevelUnlessThePlatformHas) {
  Testing::UseRemoteConfig(R"({"debug": {"log_level": "warning"}})");
  SDK::Init();
  // The blank tag is dropped, which leaves [A][B] in the logged line.
  Logging::LoggerFactory::Default().GetLogger({"A", " ", "B"}, "Foo").Warning("careful");
  EXPECT_TRUE(Logged("[A][B]<Foo> careful"));
  // The server's "warning" level already applies while Init runs, so its info line is left out.
  EXPECT_FALSE(Logged("[CRVSDK] Init"));

  Restart();
  // With a level given by the platform, the SetLogLevel call that follows changes nothing.
  Platform::Launch::Get().nativeLogLevel = 2;
  Logger::SetLogLevel(Logger::Level::None);
  EXPECT_EQ(Logger::LogLevel(), Logger::Level::Info);
}

TEST_F(SdkTest, MeasuresPauses) {
  SDK::Init();
  RunFrames();
  float reported = 0;
  SDK::LifecycleHelper().OnApplicationPauseEvent.Subscribe(WholeRun(), [&](bool, float time) { reported = time; });
  app->SetPaused(true);
  app->Sleep(30);
  // Read while still paused, so the total must include the pause in progress. The check after
  // resuming shows that it stops growing at 30.
  EXPECT_NEAR(SDK::LifecycleHelper().TotalPauseTime(), 30, 0.01);
  app->SetPaused(false);
  RunSeconds(1);
  EXPECT_NEAR(reported, 30, 0.01);
  EXPECT_NEAR(SDK::LifecycleHelper().TotalPauseTime(), 30, 0.01);
}

TEST_F(SdkTest, OnlyTheDailyStoreIsEmptiedAtMidnight) {
  SDK::Init();
  Storage::Daily().Save("n", 1);
  Storage::Lifetime().Save("deep/n", 2);
  // Compares the whole file, including savedAt, so the clock must not move between the save and
  // this line.
  EXPECT_EQ(Files::Read(Storage::Lifetime().FilePathForKey("deep/n")),
            R"({"value":2,"savedAt":")" + DateTime::UtcNow().ToIso() + "\"}");
  // A key that climbs out of the store's folder is refused with an exception.
  EXPECT_THROW(Storage::Lifetime().Save("../n", 3), FileError);
  // The daily value must survive a restart on the same day: the date empties the store, not a new
  // start.
  Restart();
  SDK::Init();
  RunSeconds(2);
  EXPECT_EQ(Storage::Daily().Load("n", 0), 1);

  // Twelve hours have to cross midnight, so the test relies on the clock starting late enough in
  // the day. The store is then emptied in the running app, without a restart.
  Clock::Get().Advance(TimeSpan::FromHours(12));
  RunSeconds(1.1);
  EXPECT_EQ(Storage::Daily().Load("n", 0), 0);
  EXPECT_EQ(Storage::Lifetime().Load("deep/n", 0), 2);
}

// A folder whose entries cannot be deleted, as on a read-only disk: immutable for root, which file modes do not stop.
bool Undeletable(const std::filesystem::path& folder, bool undeletable) {
  // Deleting a file needs write permission on its folder, so owner read and execute alone are
  // enough to stop it.
  if (geteuid() != 0) {
    std::filesystem::permissions(folder, undeletable
                                             ? std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec
                                             : std::filesystem::perms::owner_all);
    return true;
  }
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  // Reads the current flags first and changes just the immutable bit, so the folder's other flags
  // survive. A failed step skips the later ones and gives false, on which the caller skips its
  // test.
  const bool set = descriptor >= 0 && ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0 &&
                   (flags = undeletable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL,
                    ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0);
  if (descriptor >= 0) close(descriptor);
  return set;
}

TEST_F(SdkTest, ASessionStartedOnADiskThatTakesNoChangeKeepsTheSessionsStoreAndGoesOn) {
  SDK::Init();
  RunFrames();
  Storage::Session().Save("n", 1);
  const int sessions = SDK::Analytics().SessionHelper->SessionNumber();
  // Must follow the save above, because a locked folder would not take the new file either.
  if (!Undeletable(Storage::Session().SavePath, true)) GTEST_SKIP() << "this file system cannot refuse a deletion";
  app->SetPaused(true);
  // An hour in the background is long enough for the return to start a new session, which tries to
  // empty the session store.
  app->Sleep(3600);
  EXPECT_NO_THROW({
    app->SetPaused(false);
    RunSeconds(1);
  });
  // Unlocked before the checks, so the folder can be deleted again whatever they find.
  // EXPECT_NO_THROW catches an exception, so this line is reached in that case too.
  Undeletable(Storage::Session().SavePath, false);
  EXPECT_EQ(SDK::Analytics().SessionHelper->SessionNumber(), sessions + 1);
  EXPECT_EQ(Storage::Session().Load("n", 0), 1);
  EXPECT_TRUE(Logged("Failed to empty \"SessionStorage\""));
}

TEST_F(SdkTest, AnEncryptedFileNeedsItsKey) {
  const auto file = temp.path / "new" / "secret";
  const std::string text(31, 'x');
  JSON::SerializeToEncryptedFile(file, text);
  // The 31 letters and two JSON quotes make 33 bytes, padded to three 16-byte blocks, or 48, after
  // one leading byte.
  EXPECT_EQ(Files::Read(file)->size(), 1 + 48);
  EXPECT_EQ(JSON::DeserializeFromEncryptedFile<std::string>(file), text);

  // Takes effect although a key was already in use: the file no longer decrypts and the caller's
  // default comes back.
  SDK::Settings().LocalFileEncryptionKey = "another";
  EXPECT_EQ(JSON::DeserializeFromEncryptedFile<std::string>(file, "default"), "default");
  expectedFaults = 1;
}

// The key of another app's files: SHA-256 ten times over "com.example.other" (with no key in the settings).
TEST_F(SdkTest, AnotherIdentifierDerivesAnotherKeyInPlaceOfTheOneInUse) {
  const auto file = temp.path / "secret", before = temp.path / "before";
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123";  // 32 bytes as JSON: whole blocks, no padding.
  JSON::SerializeToEncryptedFile(before, text);
  // Makes sure a key is already held, so the test can show that the new identifier replaces it.
  EXPECT_EQ(JSON::DeserializeFromEncryptedFile<std::string>(before), text);  // The app's own key, now held.

  JSON::SetUnitTestBundleId("com.example.other");
  JSON::SerializeToEncryptedFile(file, text);
  // The fixed bytes pin both key derivation and file layout. A change to either would leave files
  // already written unreadable.
  EXPECT_EQ(ToHex(Files::Read(file).value()), "01cb3b3f3b54f69531ccf6b9a80c216876473c5261b871bed6e64006e0e010cd03");
  EXPECT_EQ(JSON::DeserializeFromEncryptedFile<std::string>(file), text);
  EXPECT_EQ(JSON::DeserializeFromEncryptedFile<std::string>(before, "default"), "default");
  expectedFaults = 1;
}

TEST_F(SdkTest, AnOutsideTestDriverReadsEachEventOnceAndOverridesSettings) {
  SDK::Analytics().SetTrackers({std::make_shared<AltTesterTracker>()});
  SDK::Analytics().Init();
  // Reading empties the list, so this call discards the events logged by Init and leaves just the
  // probe for the next one.
  AltTesterHelper::GetLoggedAnalyticsEvents();
  SDK::Analytics().LogEvent("Probe_Event", JsonObject{{"n", 1}});
  const std::vector<std::string> events = AltTesterHelper::GetLoggedAnalyticsEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(Json::Parse(events[0])["Name"], Json("Probe_Event"));
  EXPECT_THAT(AltTesterHelper::GetLoggedAnalyticsEvents(), testing::IsEmpty());

  AltTesterHelper::SetRemoteConfigOverrides(R"({"debug": {"enabled": true}})");
  EXPECT_TRUE(SDK::RemoteConfig().GetBool("debug/enabled"));
  const Task<> waiting = AltTesterHelper::WaitForAltTester();
  EXPECT_FALSE(waiting.IsDone());
  AltTesterHelper::AltTesterReady();
  RunFrames();
  EXPECT_TRUE(waiting.IsDone());
}

TEST(ValidationTest, NestedErrorsHaveDottedPaths) {
  struct Part {
    int depth;
    void Validate(ValidationResult& result) const {
      // Part{0} validates Part{1} under "A", which validates Part{2} under "B", where the nesting
      // ends. Children are validated before the part adds its own error, so the deepest path comes
      // first.
      if (depth < 2) ValidatableExtensions::ValidateWithPrefix(Part{depth + 1}, result, depth ? "B" : "A");
      result.AddError("bad");
    }
  };
  EXPECT_THAT(ValidatableExtensions::Validate(Part{0}).Errors, testing::ElementsAre("A.B: bad", "A: bad", "bad"));
}

}  // namespace
}  // namespace Corvane

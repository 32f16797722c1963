#include "engine/io/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "engine/io/data_directory.h"
#include "engine/io/preferences.h"
#include "engine/render/bitmap.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace std::literals;
using FileAccess = AppTest;

TEST_F(FileAccess, AWriteNeverTouchesTheOldFileAndLeavesNoLitter) {
  const auto folder = DataDirectory::Persistent(), file = folder / "save";
  Files::Write(file, "old");
  std::ifstream reader(file);
  Files::Write(file, "new");
  std::string seen;
  reader >> seen;
  EXPECT_EQ(seen, "old");
  EXPECT_THROW(Files::Write(Files::CreateFolder(folder / "taken"), "x"), FileError);
  EXPECT_EQ(Files::List(folder), std::vector{file});
}

TEST_F(FileAccess, APictureIsEncodedAndWrittenInTheBackgroundFromACopyInCallOrder) {
  const auto file = DataDirectory::Persistent() / "picture.png";
  Bitmap pixels({2, 2}, Color(1, 0, 0, 1));
  const Task<> write = WritePngAsync(file, pixels);
  pixels.Set({0, 0}, kClear);  // The copy was taken at the call.
  EXPECT_FALSE(write.IsDone());
  // A direct operation waits for the write that was queued before it.
  EXPECT_TRUE(Files::Exists(file));
  const auto written = Bitmap::Decode(Files::Read(file).value());
  ASSERT_TRUE(written);
  EXPECT_EQ(written->At({0, 0}), Color(1, 0, 0, 1));
  RunFrames();
  EXPECT_TRUE(write.IsDone());
}

// A burst of jobs, and jobs called frames apart, run one after the other on the same thread, which gives way to the
// frames' thread, and only ever on it.
TEST_F(FileAccess, EveryJobRunsInCallOrderOnOneWorkerOfTheLowestPriorityWhichFinishesTheLineAsTheAppEnds) {
  struct Seen {
    int job;
    pid_t thread;
    int nice;
  };
  std::vector<Seen> seen;  // Only the worker adds to it, and a direct operation waits for the worker.
  const auto Job = [&seen](int job) {
    return Files::InBackground([&seen, job] {
      seen.push_back({job, gettid(), getpriority(PRIO_PROCESS, gettid())});
      return std::optional<std::string>();
    });
  };
  std::vector<Task<std::optional<std::string>>> jobs;
  for (int job = 0; job < 3; ++job) jobs.push_back(Job(job));
  RunFrames();
  jobs.push_back(Job(3));
  Files::Exists(temp.path);
  ASSERT_EQ(seen.size(), 4u);
  for (int job = 0; job < 4; ++job) {
    EXPECT_EQ(seen[job].job, job);
    EXPECT_EQ(seen[job].thread, seen[0].thread);
    EXPECT_EQ(seen[job].nice, 19);
  }
  EXPECT_NE(seen[0].thread, gettid());

  // The app ends while the worker is still busy with the first of them.
  Files::InBackground([] {
    std::this_thread::sleep_for(500ms);
    return std::optional<std::string>();
  });
  const auto file = temp.path / "last";
  for (const char* bytes : {"1", "2", "3"}) Files::WriteAsync(file, std::string(bytes));
  Restart();
  EXPECT_EQ(Files::Read(file), "3") << "the app ends once the worker has made every write handed to it";
}

// On the real clock a frame takes what the file worker has finished, in call order, and waits for nothing else.
TEST_F(FileAccess, WithoutTheWaitEachFrameAFrameTakesOnlyTheFinishedFrontOfTheLine) {
  Files::WaitForResultsEachFrame(false);
  std::atomic<bool> held = true;
  const auto Job = [&held](std::string result, bool holds) {
    return Files::InBackground([&held, result, holds]() -> std::optional<std::string> {
      // At most 10 s, so that a frame that waited for it would end, and find it done.
      for (int i = 0; i < 10'000 && holds && held; ++i) std::this_thread::sleep_for(1ms);
      return result;
    });
  };
  const Task<std::optional<std::string>> quick = Job("quick", false), slow = Job("slow", true),
                                         behind = Job("behind", false);
  for (int frame = 0; frame < 10'000 && !quick.IsDone(); ++frame) {
    RunFrames();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(quick.Result(), "quick");
  EXPECT_FALSE(slow.IsDone());
  EXPECT_FALSE(behind.IsDone());
  held = false;
  // A direct operation still waits for all that was called before it, and the next frame takes the rest.
  EXPECT_FALSE(Files::Exists(temp.path / "nothing"));
  RunFrames();
  EXPECT_EQ(slow.Result(), "slow");
  EXPECT_EQ(behind.Result(), "behind");
}

TEST_F(FileAccess, TheTimeThatAFrameWaitsForTheWorkerIsCounted) {
  const double before = Files::WaitedForResults();
  const Task<std::optional<std::string>> slow = Files::InBackground([] {
    std::this_thread::sleep_for(300ms);
    return std::optional<std::string>("slow");
  });
  RunFrames();
  ASSERT_TRUE(slow.IsDone());
  EXPECT_GE(Files::WaitedForResults() - before, 0.25);
  Files::WaitForResultsEachFrame(false);
  const double waited = Files::WaitedForResults();
  const Task<std::optional<std::string>> held = Files::InBackground([] {
    std::this_thread::sleep_for(300ms);
    return std::optional<std::string>("held");
  });
  RunFrames();
  EXPECT_LT(Files::WaitedForResults() - waited, 0.1) << "a frame that does not wait counts nothing";
  EXPECT_EQ(Files::ReadText(temp.path / "nothing"), std::nullopt);  // Waits for the job, as a direct operation does.
  RunFrames();
  EXPECT_EQ(held.Result(), "held");
}

// A job's work, and what it holds (the pixels a picture is encoded from), goes once it has run, not when a frame
// takes its result: a line that another job joins before it empties would keep them all.
TEST_F(FileAccess, AJobLetsGoOfItsWorkOnceItHasRun) {
  Files::WaitForResultsEachFrame(false);
  auto pixels = std::make_shared<Bitmap>(Vec2i(2, 2));
  const std::weak_ptr<Bitmap> watch = pixels;
  const Task<std::optional<std::string>> job =
      Files::InBackground([pixels = std::move(pixels)] { return std::optional(std::to_string(pixels->Size().x)); });
  EXPECT_FALSE(Files::Exists(temp.path / "nothing"));  // Waits for the line.
  EXPECT_TRUE(watch.expired()) << "before a frame takes the result";
  RunFrames();
  EXPECT_EQ(job.Result(), "2");
}

TEST_F(FileAccess, ReadsAreBoundedAndDecodeByteOrderMarks) {
  const auto file = temp.path / "text";
  EXPECT_EQ(Files::Read(file), std::nullopt);
  for (const std::string& bytes : {"\xEF\xBB\xBFzé"s, "\xFF\xFEz\0\xE9\0"s, "\xFE\xFF\0z\0\xE9"s}) {
    Files::Write(file, bytes);
    EXPECT_EQ(Files::ReadText(file), "zé");
  }
  EXPECT_THROW(Files::Read(file, 5), FileError);
  for (const std::string& name : {""s, ".."s, "a/b"s, "a\\b"s, "a\0b"s})
    EXPECT_THROW(Files::Child(temp.path, name), FileError) << name;
}

// However large what is to be saved has grown, the file stays one that its reader takes.
TEST_F(FileAccess, AWriteThatCouldNotBeReadBackIsRefusedAndKeepsTheFile) {
  const auto file = temp.path / "save";
  Files::Write(file, "old");
  EXPECT_THAT([&] { Files::Write(file, "123456", 5); },
              testing::ThrowsMessage<FileError>(testing::HasSubstr("6 bytes")));
  const Task<> background = Files::WriteAsync(file, "123456", 5);
  RunFrames();
  EXPECT_THROW(background.Result(), FileError);
  EXPECT_EQ(Files::Read(file), "old");
  EXPECT_EQ(Files::List(temp.path), std::vector{file});

  const auto preferences = DataDirectory::Root() / "preferences.json";
  Preferences::SetInt("count", 3);
  Preferences::Save();
  const auto saved = Files::Read(preferences);
  // Values too large to read back all together: the largest goes, and what changes later is still saved.
  Preferences::SetString("large", std::string(1 << 20, 'x'));
  Preferences::SetString("huge", std::string(Files::kSizeLimit - (1 << 20), 'x'));
  Preferences::Save();
  EXPECT_TRUE(Logged("The preference \"huge\""));
  EXPECT_FALSE(Preferences::HasKey("huge"));
  Preferences::SetInt("count", 4);
  Preferences::Save();
  ASSERT_NE(Files::Read(preferences), saved);
  Restart();
  EXPECT_EQ(Preferences::GetInt("count"), 4);
  EXPECT_EQ(Preferences::GetString("large").size(), 1u << 20);
  EXPECT_FALSE(Files::Exists(DataDirectory::Root() / "preferences.json.corrupt"));
}

TEST_F(FileAccess, AStopAtTheNthWriteDropsItAndAllLaterChangesInCallOrder) {
  const auto file = temp.path / "save";
  std::vector<std::string> seenAtStop;
  // It may run on the file worker, where the file is read directly.
  Files::StopAtWrite(3, [&] { std::getline(std::ifstream(file), seenAtStop.emplace_back()); });
  Files::Write(file, "1");
  const Task<> second = Files::WriteAsync(file, "2");
  const Task<> third = Files::WriteAsync(file, "3");
  Files::Write(file, "4");
  RunFrames();
  EXPECT_TRUE(second.IsDone() && third.IsDone());
  EXPECT_EQ(Files::Read(file), "2");
  EXPECT_EQ(seenAtStop, std::vector<std::string>{"2"}) << "the stop runs once, after the writes before it landed";
  Files::Move(file, temp.path / "moved");
  Files::Delete(file);
  EXPECT_EQ(Files::Read(file), "2") << "nor is a move or a deletion made";

  Restart();
  Files::Write(file, "after");
  EXPECT_EQ(Files::Read(file), "after") << "the stop ends with its app";
}

TEST_F(FileAccess, StoppedWritesLeaveTheDiskAsItWasUntilTheAppEnds) {
  const auto file = temp.path / "save";
  Files::Write(file, "wiped");
  const Task<> queued = Files::WriteAsync(temp.path / "queued", "before the stop");
  Files::StopWrites();
  Files::Write(file, "old state");
  const Task<> later = Files::WriteAsync(file, "old state");
  Preferences::SetInt("count", 1);
  Preferences::Save();
  Files::Move(file, temp.path / "moved");
  EXPECT_FALSE(Files::Delete(file));
  Files::CreateFolder(temp.path / "folder");
  RunFrames();
  EXPECT_TRUE(queued.IsDone() && later.IsDone());
  EXPECT_EQ(Files::Read(temp.path / "queued"), "before the stop") << "what was called before the stop still lands";
  EXPECT_EQ(Files::Read(file), "wiped");
  EXPECT_FALSE(Files::Exists(DataDirectory::Root() / "preferences.json"));
  EXPECT_FALSE(Files::Exists(temp.path / "folder"));

  Restart();
  EXPECT_FALSE(Preferences::HasKey("count"));
  Files::Write(file, "after");
  EXPECT_EQ(Files::Read(file), "after");
}

TEST_F(FileAccess, TheDataDirectoryIsPrivateAndLocked) {
  EXPECT_EQ(std::filesystem::status(DataDirectory::Root()).permissions(), std::filesystem::perms::owner_all);
  const auto refusal = [](const Files::Path& root, const char* reason) {
    EXPECT_THAT([&] { DataDirectory::Open(root); }, testing::ThrowsMessage<FileError>(testing::HasSubstr(reason)));
  };
  const int otherGame = open((temp.path / "lock").c_str(), O_RDWR | O_CREAT, 0600);
  flock(otherGame, LOCK_EX);
  refusal(temp.path, "Another Quendrix");
  refusal(temp.path / "lock" / "below", "Cannot write");
  close(otherGame);
}

TEST_F(FileAccess, PreferencesKeepTheirTypesAcrossARestart) {
  Preferences::SetInt("count", 3);
  Preferences::SetFloat("volume", 1);
  Preferences::SetString("name", "7");
  Preferences::SetInt("gone", 1);
  app->SetPaused(true);
  EXPECT_TRUE(Files::Exists(DataDirectory::Root() / "preferences.json"));
  Preferences::DeleteKey("gone");
  Restart();
  EXPECT_EQ(Preferences::GetInt("count"), 3);
  EXPECT_EQ(Preferences::GetFloat("volume"), 1);
  EXPECT_EQ(Preferences::GetString("name"), "7");
  EXPECT_EQ(Preferences::GetInt("name", -1), -1);
  EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST_F(FileAccess, DamagedPreferencesAreSetAside) {
  for (const char* damaged : {"{\"count\": 3", "[1]"}) {
    Files::Write(DataDirectory::Root() / "preferences.json", damaged);
    Restart();
    EXPECT_FALSE(Preferences::HasKey("count"));
    EXPECT_EQ(Files::Read(DataDirectory::Root() / "preferences.json.corrupt"), damaged);
  }
}

}  // namespace
}  // namespace Testing

#include "engine/io/random_access_file.h"

#include <sys/stat.h>

#include "engine/io/data_directory.h"
#include "engine/io/preferences.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace std::literals;

struct RandomAccessFileTest : AppTest {
  template <class T>
  T Await(const Task<T>& task) {
    RunFrames(2);
    return task.Result();
  }
  const Files::Path path = temp.path / "queue";
};

TEST_F(RandomAccessFileTest, IsCreatedAsideAndThenChangedInPlaceInTheOrderOfTheCalls) {
  const RandomAccessFile file = RandomAccessFile::Open(path, "0123456789");
  file.Write({{8, "ab"}, {12, "xy"}});  // The second reaches past the end, which leaves a hole of zeros.
  file.Copy(0, 4, 2);                   // Overlapping: the bytes are read first.
  EXPECT_EQ(Await(file.ReadAll()), "01012367ab\0\0xy"s);
  // A whole-file write after them comes after them, and a direct read waits for all that went before.
  Files::WriteAsync(temp.path / "other", "z");
  EXPECT_EQ(Files::Read(path), "01012367ab\0\0xy"s);
  EXPECT_EQ(Files::List(temp.path), (std::vector{temp.path / "other", path}));
  struct stat status{};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600);

  // An existing file is opened as it is.
  const RandomAccessFile again = RandomAccessFile::Open(path, "new");
  EXPECT_EQ(Await(again.ReadAll()).size(), 14u);
  EXPECT_THROW(Await(again.ReadAll(13)), FileError);
}

TEST_F(RandomAccessFileTest, AfterAFailureNothingMoreIsWritten) {
  const RandomAccessFile missing = RandomAccessFile::Open(temp.path / "no" / "such", "x");
  const Task<> write = missing.Write({{0, "y"}});
  EXPECT_THROW(Await(write), FileError);
  EXPECT_THROW(Await(missing.ReadAll()), FileError);

  const RandomAccessFile file = RandomAccessFile::Open(path, "abc");
  EXPECT_THROW(Await(file.Copy(2, 5, 0)), FileError);  // Past the end.
  EXPECT_THROW(Await(file.Write({{0, "changed"}})), FileError);
  EXPECT_EQ(Files::Read(path), "abc");
}

TEST_F(RandomAccessFileTest, IsDeletedOrSetAside) {
  const RandomAccessFile file = RandomAccessFile::Open(path, "abc");
  Await(file.SetAside());
  EXPECT_EQ(Files::Read(path.string() + ".corrupt"), "abc");
  EXPECT_FALSE(Files::Exists(path));
  const RandomAccessFile next = RandomAccessFile::Open(path, "def");
  Await(next.Delete());
  EXPECT_EQ(Files::List(temp.path), std::vector{Files::Path(path.string() + ".corrupt")});
}

// What must reach the disk before a change of the file is saved first, and neither waits.
TEST_F(RandomAccessFileTest, PreferencesSavedInTheBackgroundComeBeforeWhatIsCalledAfterThem) {
  const RandomAccessFile file = RandomAccessFile::Open(path, "abc");
  Preferences::SetInt("counter", 7);
  const Task<> saved = Preferences::SaveAsync();
  file.Write({{0, "x"}});
  EXPECT_FALSE(saved.IsDone());
  Await(saved);
  EXPECT_EQ(Json::Parse(Files::ReadText(DataDirectory::Root() / "preferences.json").value())["counter"], 7);
  EXPECT_EQ(Files::Read(path), "xbc");
}

}  // namespace
}  // namespace Testing

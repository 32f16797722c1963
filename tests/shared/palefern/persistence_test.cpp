/*
 * Checks that text stores keep their saves in order, survive restarts and failed writes, and put
 * unreadable files aside. Asynchronous calls are queued and finished by running frames, by a later
 * synchronous call or by a restart. The last two tests cover a store that is filled from a shipped
 * resource and the client settings kept in a versioned file.
 */
#include "shared/palefern/persistence.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "shared/palefern/client_config.h"
#include "tests/support/app_test.h"

namespace Palefern {
namespace {

using Persistence = Testing::AppTest;

TEST_F(Persistence, SavesLandInCallOrder) {
  PersistentJsonService store(std::vector<std::string>{"a", "b"}, "save.json");
  // Four megabytes make this the slowest write, so a store that let its saves race would probably
  // finish it after the short ones.
  const Task<> older = store.SaveDataAsync(std::string(4 << 20, 'x'));
  store.SaveDataAsync("second");
  const Task<std::string> loaded = store.LoadDataAsync();
  // The load was queued before this call and therefore gives "second", although the file ends up
  // with "newest".
  store.SaveData("newest");
  RunFrames();
  EXPECT_EQ(older.Status(), TaskStatus::Succeeded);
  EXPECT_EQ(loaded.Result(), "second");
  EXPECT_EQ(Files::Read(DataDirectory::Persistent() / "a/b/save.json"), "newest");

  store.SaveDataAsync("cleared");
  // Clear must also win over the save still pending, or "cleared" would come back.
  store.Clear();
  EXPECT_EQ(store.LoadData(), "");
  store.SaveDataAsync("on quitting");
  // No frame runs between the save and the restart, so quitting itself has to finish pending
  // writes.
  Restart();
  EXPECT_EQ(store.LoadData(), "on quitting");
}

TEST_F(Persistence, FailuresAreLoggedAndHoldNothingUp) {
  PersistentJsonService broken("gone", "save.json"), sound("", "save.json");
  // Removing the folder after the store is built makes its write fail. The task still succeeds, so
  // the log is the only sign of the failure.
  Files::Delete(DataDirectory::Persistent() / "gone");
  const Task<> failed = broken.SaveDataAsync("x");
  sound.SaveDataAsync("y");
  RunFrames();
  EXPECT_EQ(failed.Status(), TaskStatus::Succeeded);
  EXPECT_TRUE(Logged("[JQ][PersistentJsonService][SaveDataAsync] -> "));
  EXPECT_EQ(sound.LoadData(), "y");

  // The name climbs out of the store's folder, so the save is refused and logged.
  sound.SetFileName("../escaped.json");
  sound.SaveData("x");
  EXPECT_TRUE(Logged("[JQ][PersistentJsonService][SaveData] -> "));
  EXPECT_FALSE(Files::Exists(DataDirectory::Root() / "escaped.json"));
}

TEST_F(Persistence, AFileThatCannotBeReadAsTextIsSetAsideRatherThanOverwritten) {
  const std::string damaged("\xFF\xFE\x00\xD8", 4);  // UTF-16 that breaks off inside a surrogate pair
  const Files::Path file = DataDirectory::Persistent() / "save.json";
  Files::Write(file, damaged);
  PersistentJsonService store("", "save.json");
  EXPECT_EQ(store.LoadData(), "");
  EXPECT_TRUE(Logged("[JQ][PersistentJsonService][LoadData] -> "));
  // Loading moved the damaged file to the .corrupt name, so this save writes a new file and the
  // old bytes survive.
  store.SaveData("fresh");
  EXPECT_EQ(store.LoadData(), "fresh");
  EXPECT_EQ(Files::Read(file.string() + ".corrupt"), damaged);
}

TEST_F(Persistence, AnEmptyStoreIsFilledFromItsResourceOnce) {
  PersistentStorageWithResourcesService store("", "settings.json", "Test", "Defaults");
  EXPECT_EQ(store.LoadData(), "");
  EXPECT_TRUE(Logged("-> NONE!"));
  // Saving empty text leaves the store empty, so the next load still turns to the resource. That
  // load stores "first", which is why the later override to "second" has no effect.
  store.SaveData("");
  for (const char* shipped : {"first", "second"}) {
    Resources::Override("Test/Defaults", shipped);
    EXPECT_EQ(store.LoadData(), "first");
  }
}

TEST_F(Persistence, SettingsOfAnotherVersionAreDroppedAndSecretsNeverWritten) {
  const auto file = Files::CreateFolder(DataDirectory::Persistent() / "Settings") / "ClientConfig.json";
  // Version 0 is not the current version, so the whole record is dropped, nickname included.
  Files::Write(file, R"({"Version": 0, "Nickname": "old"})");
  EXPECT_EQ(ClientConfig::Settings().Nickname, "");
  ClientConfig::Settings().Nickname = "new";
  // Both fields take the secret in memory, but neither may reach the file that the restart leaves
  // behind.
  ClientConfig::Settings().Password = ClientConfig::Settings().AccessCodeKey = "secret";
  Restart();
  EXPECT_EQ(ClientConfig::Settings().Nickname, "new");
  EXPECT_THAT(Files::Read(file).value(), testing::Not(testing::HasSubstr("secret")));
}

}  // namespace
}  // namespace Palefern

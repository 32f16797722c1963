#include "gameplay/powerups/core/powerups_progression.h"

#include "tests/gameplay/powerups/powerups_fixture.h"
#include "tests/support/held_worker.h"

namespace Kestrel {
namespace {

using State = PowerupsProgressionState;

struct PowerupsProgressionTest : Testing::PowerupsTest {
  // Counts the writes of the inventory file, by its changes of content.
  int Writes() {
    const std::string now = StoredInventory();
    if (now != lastSeen_) ++writes_, lastSeen_ = now;
    return writes_;
  }

 private:
  std::string lastSeen_;
  int writes_ = 0;
};

TEST_F(PowerupsProgressionTest, ChangesOfOneFrameCostOneWriteAtItsEnd) {
  State::GetPowerupSaveData("powerup-shuffle")->amountOwned += 2;
  State::MarkSaveDirty();
  State::GetPowerupSaveData("powerup-magnet")->unlocked = true;
  State::MarkSaveDirty();
  EXPECT_EQ(Writes(), 0);
  RunFrames();
  EXPECT_EQ(Writes(), 1);
  EXPECT_EQ(StoredInventory(),
            R"({"powerupsSaveData":{"powerup-shuffle":{"powerupID":"powerup-shuffle","unlocked":false,)"
            R"("unlockWasShown":false,"amountOwned":2,"totalAmountUsed":0},"powerup-magnet":{"powerupID":)"
            R"("powerup-magnet","unlocked":true,"unlockWasShown":false,"amountOwned":0,"totalAmountUsed":0}}})");
  RunFrames(3);
  EXPECT_EQ(Writes(), 1);

  State::OnPowerupCompleted("powerup-shuffle");
  RunFrames();
  const auto record = State::GetPowerupSaveData("powerup-shuffle");
  EXPECT_EQ(record->amountOwned, 1);
  EXPECT_EQ(record->totalAmountUsed, 1);
  Restart();
  EXPECT_EQ(State::GetPowerupSaveData("powerup-shuffle")->totalAmountUsed, 1);
  EXPECT_TRUE(State::GetPowerupSaveData("powerup-magnet")->unlocked);
}

// A use's debit is written before the game's save that follows it, in the frame of the use, which must not wait for the
// disk; the end of that frame has nothing left to write.
TEST_F(PowerupsProgressionTest, AChangeWrittenAtOnceWaitsForNoWriteAndIsNotWrittenAgain) {
  State::GetPowerupSaveData("powerup-shuffle")->amountOwned = 2;
  RunFrames();
  Testing::HeldWorker worker;
  State::OnPowerupCompleted("powerup-shuffle");
  State::SaveIfDirty();
  std::atomic<bool> wroteAgain = false;
  Files::StopAtWrite(1, [&] { wroteAgain = true; });
  EXPECT_FALSE(worker.Release()) << "the write waited for the file worker";
  RunFrames(2);
  EXPECT_NE(StoredInventory().find(R"("amountOwned":1,"totalAmountUsed":1)"), std::string::npos);
  EXPECT_FALSE(wroteAgain);
}

TEST_F(PowerupsProgressionTest, ARecordNamingItsOwnTypeIsRead) {
  StoreInventory(R"({"$type":"Kestrel.PowerupsProgressionDataModel, Game","powerupsSaveData":{"powerup-magnet":)"
                 R"({"$type":"PowerupSaveDataModel","powerupID":"powerup-magnet","unlocked":true,"amountOwned":4}}})");
  EXPECT_EQ(State::GetPowerupSaveData("powerup-magnet")->amountOwned, 4);
}

// A file that cannot be taken as an inventory is kept aside, never written over, and the player starts empty.
TEST_F(PowerupsProgressionTest, ADamagedFileIsSetAside) {
  for (const std::string_view damaged :
       {R"({"powerupsSaveData":{"powerup-magnet":{"amountOwned":)",
        R"({"$type":"Kestrel.SomethingElse, Game","powerupsSaveData":{}})",
        R"({"powerupsSaveData":{"powerup-magnet":{"$type":"PowerupsGameplayState","amountOwned":4}}})",
        R"({"powerupsSaveData":{"powerup-magnet":null}})", R"([1,2])"}) {
    SCOPED_TRACE(damaged);
    Restart();
    std::filesystem::remove_all(InventoryFile().parent_path());
    StoreInventory(damaged);
    EXPECT_EQ(State::GetPowerupSaveData("powerup-magnet")->amountOwned, 0);
    RunFrames();
    EXPECT_EQ(Files::ReadText(InventoryFile().string() + ".corrupt"), damaged);
    EXPECT_EQ(StoredInventory().find("\"amountOwned\":4"), std::string::npos);
  }
}

TEST_F(PowerupsProgressionTest, AFailedWriteIsTriedAgainAtTheNextChangeOrPause) {
  State::GetPowerupSaveData("powerup-shuffle");
  RunFrames(2);  // The second frame's start waits for the write that the first one called.
  // A folder where the file should be makes every write fail.
  std::filesystem::remove(InventoryFile());
  std::filesystem::create_directories(InventoryFile());
  State::GetPowerupSaveData("powerup-shuffle")->amountOwned = 3;
  State::MarkSaveDirty();
  RunFrames(2);  // The write fails on the file worker, and the next frame hears of it.
  EXPECT_TRUE(State::IsSaveDirty());

  std::filesystem::remove(InventoryFile());
  RunFrames();
  EXPECT_EQ(StoredInventory(), "") << "nothing has changed since";
  app->SetPaused(true);
  app->RunFrame(1.0 / 60);
  EXPECT_NE(StoredInventory().find("\"amountOwned\":3"), std::string::npos);
  EXPECT_FALSE(State::IsSaveDirty());
  app->SetPaused(false);
  RunFrames();  // Whatever the pause left to the file worker lands before the file is taken away.

  std::filesystem::remove(InventoryFile());
  std::filesystem::create_directories(InventoryFile());
  State::GetPowerupSaveData("powerup-shuffle")->amountOwned = 5;
  State::MarkSaveDirty();
  RunFrames();
  std::filesystem::remove(InventoryFile());
  State::GetPowerupSaveData("powerup-magnet");
  RunFrames();
  EXPECT_NE(StoredInventory().find("\"amountOwned\":5"), std::string::npos);
}

}  // namespace
}  // namespace Kestrel

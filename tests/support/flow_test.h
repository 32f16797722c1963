// The fixture of the tests that play the whole game through the driver, on a fresh installation with a fixed seed and
// clock. A test fails if an exception reaches the frame loop.
//
//   Start();
//   ASSERT_TRUE(AwaitButton("Classic"));
//   game->Tap("Classic");
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/driver/driver.h"
#include "tests/support/temp_folder.h"

namespace Engine {
class Texture;
}

namespace Testing {

using namespace Engine;

class FlowTest : public testing::Test {
 protected:
  FlowTest();
  ~FlowTest() override;

  // Starts the game on the data of its last run, quitting that one first. `prepare` runs before the first frame.
  void Start(const std::function<void()>& prepare = {});
  void Quit();
  // Ends the game as killing its process would: only what is on disk at this moment survives.
  void Kill();

  // These play on for up to 15 s. A failure shows the game's state.
  testing::AssertionResult Await(const std::function<bool()>& condition);
  testing::AssertionResult AwaitScene(std::string_view name);
  testing::AssertionResult AwaitButton(std::string_view name);
  // Plays on until `opens`, as Await does, and holds where the scenes' drawing prepared `page` ahead of what it draws:
  // in ten or more of the frames before it opened, none of them in the first third of a second (the frames of the
  // action that brings it), and in the frame it opened in.
  testing::AssertionResult AwaitPreparedAhead(const std::shared_ptr<Texture>& page, const std::function<bool()>& opens);
  // Starts the game, serves it a journey of these levels (a levels file) as a download would, and plays into its
  // current level. `prepare` is as for Start.
  testing::AssertionResult StartJourneyOf(std::string_view levels, const std::function<void()>& prepare = {});
  // Only the serving, in the lobby.
  void ServeJourney(std::string_view levels);
  // From the lobby, on the shipped puzzles: once their first assets are in, loses a classic game of 500 points at its
  // first move, which earns the first chest, and waits until the pop-up offers it.
  testing::AssertionResult EarnTheFirstPuzzleChest();
  // Stops at that write of what `act` does, then kills; false when `act` made fewer writes.
  bool KilledAtWrite(int write, const std::function<void()>& act);
  // A driver command that is to succeed; a failure shows its answer and the game's state.
  Json Run(std::string_view line);
  // Copies of the persistent data directory, made and put back with the game quit.
  void Keep(std::string_view name);
  void Restore(std::string_view name);
  // Starts on the data kept under that name, up to the lobby.
  void StartFrom(std::string_view name);
  // Starts and waits for the lobby, or for the pop-up of a chest that is waiting in it.
  void StartToTheLobby();

  // In the persistent data directory, whether or not the game is running.
  std::filesystem::path File(std::string_view relative) const { return options.dataDirectory / "files" / relative; }
  bool Logged(std::string_view text) const;
  // What a saved game must bring back of the game in play: the board, the bank, the score, the streak and the counts.
  std::string GameSnapshot() const;

  const TempFolder temp;
  // For the next Start. The end of a run leaves the clock where that stopped, and the next seed.
  Kestrel::GameOptions options;
  // Starts as a player who has been through the tutorial. A test of the very first start clears it.
  bool tutorialDone = true;
  // Whether the embedded stand-in answers its campaigns, whose pop-ups would come in the way of flows about other
  // things.
  bool campaigns = false;
  // Whether it serves its weekly leagues, whose start pop-up and lobby button would come in the way too, and whose
  // colour a bank shape may take: a flow that pins a seeded game says whether a league runs in it.
  bool leagues = false;
  // Whether the chests that the journey's levels give are opened as soon as their pop-up offers them, for the same
  // reason, while the test awaits anything.
  bool openChests = true;
  // Whether the picture puzzles are configured, as they are shipped: a new player's first game then earns a chest
  // that takes them to the lobby, which flows about other things do not expect.
  bool puzzles = false;
  std::optional<Kestrel::Driver> game;
  std::vector<std::string> log;  // Of all runs, from their first frames on.
  int expectedFaults = 0;

 private:
  std::vector<std::string> exceptions_;
  int faults_ = 0, faultsOfRun_ = 0;
};

// The block values of the bank's shapes, in the state's form, sorted: the same whatever shapes hold them.
std::vector<int> BankBlocks(const Json& bank);

// Whether drawing the scenes now prepares that page, a few bands of it ahead of the frame that first draws from it.
bool PreparesPage(const std::shared_ptr<Texture>& page);

// Saves a classic game of that many points on a chequered board whose bank holds a dot, which fits, and a square, which
// does not: placing the dot at (0, 0) loses the game. With league blocks, it has counted that many for the league, and
// began a minute ago.
void SaveALostClassicGame(int score = 500, int leagueBlocks = 0);
// The same board and bank as a saved game of the journey's current level.
void SaveALostJourneyGame();

}  // namespace Testing

/*
 * Drives the whole game from start to quit, over as many runs as a test needs. Starting prepares
 * the preferences and the server's answers, and quitting carries the clock, the seed and the fault
 * count over to the next run. Waiting helpers step the game until a condition holds and report its
 * state if it never does. Others copy the data directory, to imitate a killed process or to return
 * to an earlier point, and the functions at the end write saved games for the next start to find.
 */
#include "tests/support/flow_test.h"

#include "backend/server.h"

#include "engine/core/strings.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/render/draw_list.h"
#include "engine/ui/stage.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/gameplay_compatibility.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/tutorial_state.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "shared/shell/date_time_provider.h"

namespace Testing {

namespace fs = std::filesystem;

FlowTest::FlowTest() : options{.dataDirectory = temp.path / "data", .seed = 1, .clock = DateTime::Of(2026, 3, 4, 12)} {
  fs::create_directories(File(""));
}

FlowTest::~FlowTest() {
  // Quitting adds the faults of the last run to the total, so it has to come before the
  // comparison.
  Quit();
  EXPECT_EQ(faults_, expectedFaults) << Join(exceptions_, "\n");
}

void FlowTest::Start(const std::function<void()>& prepare) {
  Quit();
  // Written where the game reads it, since the splash decides before `prepare` runs.
  if (const fs::path file = options.dataDirectory / "preferences.json"; tutorialDone) {
    // Damaged preferences are left for the game to find, as a test may have made them so.
    std::optional<Json> preferences =
        fs::exists(file) ? Json::TryParse(Files::ReadText(file).value_or("")) : std::optional<Json>(JsonObject());
    if (preferences && preferences->IsObject()) {
      preferences->Set(Kestrel::TutorialState::CompletedKey, 1);
      fs::create_directories(options.dataDirectory);
      Files::Write(file, preferences->Dump(true));
    }
  }
  game.emplace(options, [&] {
    // The count is copied here and at each log line, so that it can still be read when the game is
    // gone.
    faultsOfRun_ = FaultCount();
    Log::OnLine().Subscribe(WholeRun(), [this](LogLevel level, std::string_view text) {
      log.emplace_back(text);
      if (level == LogLevel::Exception) exceptions_.emplace_back(text);
      faultsOfRun_ = FaultCount();
    });
    // With an outside server the answers are not ours to change, so these switches work only when
    // no server is given.
    if ((!campaigns || !leagues || !puzzles) && options.server.empty()) {
      // The same stand-in, answering no campaign or league, or naming no puzzles.
      auto server = std::make_shared<Backend::Server>();
      // This server starts with its own settings, so the test's remote configuration is merged in
      // before it answers.
      if (!options.remoteConfig.empty())
        server->settings.MergePatch(Json::Parse(Files::ReadText(options.remoteConfig).value()));
      if (!campaigns) server->liveOps.campaigns = JsonArray();
      if (!leagues) server->liveOps.weeklyLeague = Json();
      // A null in the sections takes the address out of the start-up response.
      if (!puzzles) server->initSections.Edit("configs").Set("iq_puzzle_config", Json());
      // The route holds the shared pointer, which keeps the server alive after this block.
      Http::Get().Route(Backend::kEmbeddedHost, std::bind_front(&Backend::Server::Answer, server));
    }
    // Takes away the bundled puzzles as well, or the game could fall back on them.
    if (!puzzles) Resources::Override("OfflineData/IQPuzzle", std::nullopt);
    // Comes last, so a test can override anything set above.
    if (prepare) prepare();
  });
}

void FlowTest::Quit() {
  // Doing nothing without a game lets the other methods call this freely.
  if (!game) return;
  // Read while the game still runs, so that the next run continues from this time. The seed moves
  // on by one, from 1 to 2 after the first run.
  options.clock = DateTime::UtcNow();
  options.seed = options.seed.value_or(0) + 1;
  game.reset();
  // The run's count is set to 0 as it is added, so a second quit cannot add it again.
  faults_ += std::exchange(faultsOfRun_, 0);
}

void FlowTest::Kill() {
  // Any file operation first lets the writes under way land, so that the copy is the same on every run.
  Files::Exists(options.dataDirectory);
  // The copy is made before quitting, because the game may still save on its way out. It then
  // replaces whatever the quit left behind.
  const fs::path copy = temp.path / "killed";
  fs::copy(options.dataDirectory, copy, fs::copy_options::recursive);
  Quit();
  fs::remove_all(options.dataDirectory);
  fs::rename(copy, options.dataDirectory);
}

testing::AssertionResult FlowTest::Await(const std::function<bool()>& condition) {
  const auto opening = [&] {
    // Taps a waiting chest away before the condition is checked. A test that waits for that button
    // itself should turn `openChests` off, or the tap may come first.
    if (openChests && game->CanTap("OpenChest")) game->Tap("OpenChest");
    return condition();
  };
  if (game->WaitUntil(opening)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "still waiting in " << game->State().Dump();
}

testing::AssertionResult FlowTest::AwaitScene(std::string_view name) {
  return Await([&] { return Scenes::Get().ActiveName() == name; });
}

testing::AssertionResult FlowTest::AwaitButton(std::string_view name) {
  return Await([&] { return game->CanTap(name); });
}

// Succeeds if the page was prepared in at least 10 frames before it opened, starting no sooner
// than a third of a second into the wait, and is still prepared as it opens. The late start
// matters too: a page prepared from the first frame on fails.
testing::AssertionResult FlowTest::AwaitPreparedAhead(const std::shared_ptr<Texture>& page,
                                                      const std::function<bool()>& opens) {
  int lists = 0, preparedLists = 0, firstPrepared = -1;
  if (auto opened = Await([&] {
        // Asked first, so the frame in which it opens is left out of both counts.
        if (opens()) return true;
        if (PreparesPage(page)) {
          // Frames are numbered from 0, and -1 stands for a page that was never prepared.
          if (firstPrepared < 0) firstPrepared = lists;
          ++preparedLists;
        }
        ++lists;
        return false;
      });
      !opened)
    return opened;
  const bool asItOpens = PreparesPage(page);
  if (preparedLists >= 10 && firstPrepared >= Kestrel::Driver::kFramesPerSecond / 3 && asItOpens)
    return testing::AssertionSuccess();
  return testing::AssertionFailure() << "prepared in " << preparedLists << " of the " << lists
                                     << " frames before it opened, first in frame " << firstPrepared
                                     << (asItOpens ? "" : ", and not as it opened");
}

testing::AssertionResult FlowTest::StartJourneyOf(std::string_view levels, const std::function<void()>& prepare) {
  Start(prepare);
  // The levels go into the state of the running game, so the lobby must be there before they are
  // served.
  if (auto lobby = AwaitButton("Classic"); !lobby) return lobby;
  ServeJourney(levels);
  const Json answer = game->Execute("reach journey");
  return answer["ok"].As<bool>() ? testing::AssertionSuccess() : testing::AssertionFailure() << answer.Dump();
}

void FlowTest::ServeJourney(std::string_view levels) {
  using namespace Kestrel;
  // The event's id, 3, is the number passed with the levels below, so the two must be changed
  // together.
  JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(
      JourneyFiles::ReadActivationEvents(R"({"events":[{"id":3,"sequence_number":1}]})"));
  JourneyGameServerState::ClearAndSetOnlineJourney();
  JourneyState::SetGameServerJourneyDataModelFromDownload(JourneyFiles::ReadLevels(levels), 3, true);
}

// Needs a started game. The saved game is one dot away from its end, and dragging that dot from
// slot 0 to the corner finishes it, after which the chest should appear.
testing::AssertionResult FlowTest::EarnTheFirstPuzzleChest() {
  if (auto assets = Await([] { return Kestrel::IQPuzzleProgressionState::InitialAssetsDownloaded(); }); !assets)
    return assets;
  SaveALostClassicGame(500);
  for (const std::string_view line : {"reach classic", "drag 0 0 0"})
    if (const Json answer = game->Execute(line); !answer["ok"].As<bool>())
      return testing::AssertionFailure() << line << ": " << answer.Dump();
  return AwaitButton("OpenChest");
}

// Tells whether `act` got as far as that write. False means it made fewer writes, so a loop over
// rising numbers can stop there.
bool FlowTest::KilledAtWrite(int write, const std::function<void()>& act) {
  std::atomic<bool> reached = false;
  Files::StopAtWrite(write, [&reached] { reached = true; });
  act();
  Kill();
  // Read after the kill, whose first file operation lets pending writes land, so a late one is
  // still noticed.
  return reached;
}

Json FlowTest::Run(std::string_view line) {
  Json answer = game->Execute(line);
  // A refused command fails the test but does not stop it, and the caller still gets the answer.
  EXPECT_TRUE(answer["ok"].As<bool>()) << line << ": " << answer.Dump() << game->State().Dump();
  return answer;
}

void FlowTest::Keep(std::string_view name) {
  // Quits first, so that the copy holds finished files and nothing writes during it. An older copy
  // of the same name is removed, since copying over existing files would fail.
  Quit();
  fs::remove_all(temp.path / name);
  fs::copy(options.dataDirectory, temp.path / name, fs::copy_options::recursive);
}

void FlowTest::Restore(std::string_view name) {
  Quit();
  fs::remove_all(options.dataDirectory);
  fs::copy(temp.path / name, options.dataDirectory, fs::copy_options::recursive);
}

void FlowTest::StartFrom(std::string_view name) {
  Restore(name);
  StartToTheLobby();
}

void FlowTest::StartToTheLobby() {
  Start();
  // Either button counts as having arrived, because a chest may be waiting there.
  ASSERT_TRUE(Await([&] { return game->CanTap("Classic") || game->CanTap("OpenChest"); }));
}

bool FlowTest::Logged(std::string_view text) const {
  return std::ranges::any_of(log, [&](const std::string& line) { return Contains(line, text); });
}

// Puts the visible game and its hidden counters into one string, so that two moments can be
// compared at once. It needs a running game with an engine.
std::string FlowTest::GameSnapshot() const {
  using namespace Kestrel;
  const Json state = game->State();
  const CompatibleSave save = IGameplayCompatibility::Instance()->GetSave();
  return Json(JsonArray{state["board"], state["bank"], state["score"], save.StreakCount, save.StreakResetCounter,
                        save.MaxNonClearPlacementsForStreakReset, save.MovesContributingToStreakCount,
                        GameStates::Get().BankRefreshCount, GameStates::Get().ShapesPlaced,
                        ReviveState::Get().ReviveCount})
      .Dump();
}

namespace {

std::shared_ptr<Kestrel::GamePersistenceDataModel> WithTheLastDot(Kestrel::GamePersistenceDataModel saved) {
  using namespace Kestrel;
  // On a board of even width this makes a checkerboard: cell 0 is empty, cell 1 is filled, and the
  // next row starts filled. The dot fits any gap but the two-by-two square fits nowhere, so the
  // game is lost once the dot is placed.
  for (int cell = 0; cell < kBoardCells; ++cell) saved.gridData.push_back((cell / kBoardSize + cell) % 2);
  saved.shapesBank = ParseJson<ShapeBankDTO>(R"({"shapes": [
      {"shapeGuid": "Dot_0", "rows": 1, "cols": 1, "shapeData": [1]},
      {"shapeGuid": "SquareTwo_0", "rows": 2, "cols": 2, "shapeData": [2, 2, 2, 2]}, null]})");
  return std::make_shared<GamePersistenceDataModel>(std::move(saved));
}

}  // namespace

// Skips empty slots and empty cells and sorts the rest, so the order of the shapes does not
// matter. A dot of 1 and a square of 2 give 1, 2, 2, 2, 2.
std::vector<int> BankBlocks(const Json& bank) {
  std::vector<int> values;
  for (const Json& shape : bank.Items())
    if (!shape.IsNull())
      for (const Json& cell : shape["cells"].Items())
        if (cell.As<int>() > 0) values.push_back(cell.As<int>());
  std::ranges::sort(values);
  return values;
}

bool PreparesPage(const std::shared_ptr<Texture>& page) {
  // Draws into a list of its own, which is thrown away after the question is answered.
  DrawList list;
  DrawScenes(list);
  return std::ranges::find(list.Prepared(), page) != list.Prepared().end();
}

void SaveALostClassicGame(int score, int leagueBlocks) {
  using namespace Kestrel;
  GamePersistenceDataModel saved{.gameState = GameStateDTO{.brc = 9}, .scoreState = ScoreStateDTO{score}};
  // Without league blocks the save has neither league data nor a start time. With them, the game
  // counts as started one minute ago.
  if (leagueBlocks > 0) {
    saved.Leaderboards = LeaderboardsDTO{leagueBlocks};
    saved.gameState->gameStartedTimestamp = GetNowQry::Execute().ticks - TimeSpan::kMinute;
  }
  GamePersistenceState::SaveClassic(WithTheLastDot(std::move(saved)));
}

void SaveALostJourneyGame() {
  using namespace Kestrel;
  // The save carries the id of the level that is current now, so the level must be set up before
  // this is called.
  GamePersistenceState::SaveJourney(
      WithTheLastDot({.journeyLevelGuid = JourneyLevel::Get().UniqueId(), .gameState = GameStateDTO{.brc = 2}}));
}

}  // namespace Testing

/*
 * Checks that what the game stores on disk comes back after a restart, and that damaged files
 * neither stop a load nor get lost. Tests put the stored state in place by saving through the
 * game's own classes or by writing raw bytes to the path those classes use, then load and look at
 * both the result and the files left behind. Restart() separates writing from reading, so that
 * what is read afterwards comes from storage and not from memory. File paths must match those of
 * the storage classes exactly, or a test would damage a file that nobody reads.
 */
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "gameplay/core/game_length.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/session/mode_entry.h"
#include "shared/services/saved_values.h"
#include "shared/shell/app_state.h"
#include "tests/support/app_test.h"
#include "tests/support/held_worker.h"
#include "tests/support/remote_config.h"

namespace Kestrel {
namespace {

// Makes the parent folder too, so that a test can write the file before any game code has saved
// there.
Files::Path DataFile(std::string_view relative) {
  const Files::Path path = DataDirectory::Persistent() / relative;
  Files::CreateFolder(path.parent_path());
  return path;
}

struct SavedValueTest : Testing::AppTest {
  static auto Create() {
    Container scope;
    // The deleter does nothing because the SDK owns its remote config; the container only borrows
    // it.
    scope.RegisterInstance(std::shared_ptr<Corvane::IRemoteConfig>(&Corvane::SDK::RemoteConfig(), [](auto*) {}));
    return OptimisedSavedValueFactory(scope).Create<int>("count", 7);
  }

  // The order matters: the second path is built from the first, and members are initialised in the
  // order they are declared.
  const Files::Path file = DataFile("SimpleStorage/count.json"), temporary = file.string() + ".temp";
};

TEST_F(SavedValueTest, IsWrittenOnlyOnAChangeAndOutlivesTheRun) {
  auto count = Create();
  EXPECT_EQ(count->Value(), 7);
  EXPECT_FALSE(Files::Exists(file));

  int changes = 0;
  count->OnChangeObserved.Subscribe(WholeRun(), [&] { ++changes; });
  // Edits the held value in place, 7 to 8. The single change counted below covers this edit and
  // the Save() that follows it together.
  ++*count->Value();
  count->Save();
  EXPECT_EQ(changes, 1);
  EXPECT_THAT(*Files::ReadText(file), testing::MatchesRegex(R"(\{"value":8,"savedAt":"2026-03-04T12:00:00.*Z"\})"));
  EXPECT_TRUE(Files::Exists(temporary));

  // Until this flag is set the temporary file stays beside the real one after a save; with it, a
  // save leaves only the real file.
  Testing::UseRemoteConfig(R"({"json_move_serialized_files": true})");
  count->Save(9);
  EXPECT_FALSE(Files::Exists(temporary));
  Restart();
  EXPECT_EQ(Create()->Value(), 9);
}

TEST_F(SavedValueTest, ASaveIsOneWriteAfterWhichAKillKeepsItWithItsTemporaryFileAlike) {
  auto count = Create();
  count->Save(8);
  // The count starts here, so the save of 8 is not part of it. Saving 9 is the first write and
  // lands; saving 10 is the second and is lost, so the restart finds 9. If one save took two
  // writes, the stop would fall inside the save of 9.
  Files::StopAtWrite(2);
  count->Save(9);
  count->Save(10);
  EXPECT_EQ(Files::ReadText(temporary), Files::ReadText(file));
  Restart();
  EXPECT_EQ(Create()->Value(), 9);
}

TEST_F(SavedValueTest, OnceClearedTakesOnlyForcedWrites) {
  auto count = Create();
  count->Save(1);
  count->ClearAndBlock();
  EXPECT_FALSE(count->SetValue(2));
  EXPECT_EQ(count->Value(), std::nullopt);
  // The folder must be empty, so the temporary file has to go with the real one.
  EXPECT_THAT(Files::List(file.parent_path()), testing::IsEmpty());
  EXPECT_TRUE(count->SetValue(3, true));
  EXPECT_EQ(Create()->Value(), 3);
}

TEST_F(SavedValueTest, StartsFromTheInitialValueWhenTheFileHasNoUsableOne) {
  // A null, a value of the wrong type and text that does not parse. The checks after the loop are
  // about the last of these, whose text is what the set-aside copy must hold.
  for (const char* text : {R"({"value":null})", R"({"value":[1]})", "{"}) {
    Files::Write(file, text);
    EXPECT_EQ(Create()->Value(), 7) << text;
  }
  EXPECT_TRUE(Logged("Cannot read file"));
  EXPECT_EQ(Files::ReadText(file.string() + ".corrupt"), "{");
}

TEST_F(SavedValueTest, AFolderOrAFileTooLargeToReadInTheFilesPlaceIsSetAsideSoThatTheNextSaveLands) {
  const Files::Path aside = file.string() + ".corrupt";
  // Takes the error of file_size, which then returns its maximum value instead of throwing when
  // there is no set-aside file, and so fails the comparison.
  std::error_code missing;
  for (const bool folder : {true, false}) {
    if (folder) {
      // Creates the file's own path as a folder with something in it, which a plain file write
      // cannot replace.
      Files::CreateFolder(file / "inside");
    } else {
      // 5 differs from the initial 7, so a value taken from the oversized file would show.
      Files::Write(file, R"({"value":5})");
      std::filesystem::resize_file(file, Files::kSizeLimit + 1);  // Sparse: its size is the damage.
    }
    auto count = Create();
    EXPECT_EQ(count->Value(), 7) << folder;
    EXPECT_TRUE(folder ? Files::Exists(aside / "inside")
                       : std::filesystem::file_size(aside, missing) == Files::kSizeLimit + 1)
        << folder;
    count->Save(8);
    EXPECT_EQ(Create()->Value(), 8) << folder;
    // Clears the way for the next round, whose check must not meet the folder set aside in this
    // one.
    Files::Delete(aside);
  }
}

using GameLengthTest = Testing::AppTest;

TEST_F(GameLengthTest, CountsOnlyActivePlayAndIsStoredAgainAfterAReset) {
  GameStates::Get().SetGameMode(GameModes::Classic);
  // Must be stored before the stopwatch starts, as its total continues from here.
  Preferences::SetFloat("Classic_game_length", 40);
  Container scope;
  scope.Register<PreferencesSaveService>().As<ISaveService>();
  scope.Register<GameLenghtStopwatch>();
  scope.Start();
  const auto watch = scope.Resolve<GameLenghtStopwatch>();

  AppState::SetState("", "game");
  RunSeconds(2);
  watch->Resume();
  RunSeconds(1.5);
  app->SetFocused(false);
  RunSeconds(2);
  app->SetFocused(true);
  AppState::SetState("", "game-failed");
  RunSeconds(2);
  // 40 stored plus the 1.5 seconds after Resume() make 41.5, given as 41. The 2 seconds before
  // Resume(), the 2 without focus and the 2 in the failed state add nothing.
  EXPECT_EQ(watch->Seconds(), 41);

  AppState::SetState("", "game");
  watch->Reset();
  watch->Resume();
  RunSeconds(2.5);
  EXPECT_NEAR(Preferences::GetFloat("Classic_game_length"), 2, 0.05);
}

struct SavedGameFileTest : Testing::AppTest {
  static Json Playable() {
    // Only the middle slot is filled, so empty slots are part of a playable bank.
    auto shape = std::make_shared<ShapeDTO>(ShapeDTO{.rows = 1, .cols = 2, .shapeData = std::vector{1, 1}});
    return ToJson(GamePersistenceDataModel{.journeyLevelGuid = "event-3",
                                           .gameState = GameStateDTO{},
                                           .shapesBank = ShapeBankDTO{{nullptr, shape, nullptr}},
                                           .gridData = std::vector<int>(kBoardCells)});
  }
};

TEST_F(SavedGameFileTest, AGameThatCannotBePlayedIsSetAside) {
  const Files::Path file = DataFile("game-session-data/classic-game-session-data.json");
  const auto loads = [&](const char* patch) {
    Json game = Playable();
    // A merge patch removes a member given as null, merges objects and replaces arrays whole, so
    // each patch below spoils one thing in an otherwise playable game.
    game.MergePatch(Json::Parse(patch));
    Files::Write(file, game.Dump());
    GamePersistenceState::Load();
    return GamePersistenceState::HasClassicSessionData();
  };
  // The unpatched game must load, or the refusals below would prove nothing about their patches.
  EXPECT_TRUE(loads("{}"));
  for (const char* patch : {
           R"({"gameState": null})",
           R"({"gridData": null})",
           R"({"gridData": [1, 2, 3]})",
           R"({"mechanicGrids": {"Gem": []}})",
           R"({"shapesBank": {"shapes": [null, null, null, null]}})",
           R"({"shapesBank": {"shapes": [{"rows": 2, "cols": 2, "shapeData": [1]}]}})",
           R"({"shapesBank": {"shapes": [{"rows": 2, "cols": 2}]}})",
           R"({"shapesBank": {"shapes": [{"rows": 1, "cols": 1, "shapeData": [0]}]}})",
       }) {
    EXPECT_FALSE(loads(patch)) << patch;
    // Succeeds only if this patch had its file set aside, and removes it so that the next one
    // cannot pass on an old copy.
    EXPECT_TRUE(Files::Delete(file.string() + ".corrupt")) << patch;
  }
}

TEST_F(SavedGameFileTest, AFileThatIsNotEvenTextIsSetAsideAndNotOverwritten) {
  const Files::Path file = DataFile("game-session-data/classic-game-session-data.json");
  // The length is given because the bytes include zeros, at which a plain literal would be cut
  // short.
  const std::string damaged{"\xFE\xFF\xD8\x00\x00\x7B", 6};  // UTF-16 with half a surrogate pair.
  Files::Write(file, damaged);
  GamePersistenceState::Load();
  EXPECT_FALSE(GamePersistenceState::HasClassicSessionData());
  GamePersistenceState::SaveClassic(
      std::make_shared<GamePersistenceDataModel>(ParseJson<GamePersistenceDataModel>(Playable().Dump())));
  EXPECT_EQ(Files::Read(file.string() + ".corrupt"), damaged);
}

TEST_F(SavedGameFileTest, TheBankColourFileWinsOverTheJourneySave) {
  const auto game = FromJson<GamePersistenceState::Record>(Playable());
  game->colourConfig = std::make_shared<ColourConfigDto>(ColourConfigDto{.combinationIdx = 1});
  GamePersistenceState::SaveJourney(game);
  // The journey save holds 1 and the colour file 2, so the index read after the restart tells
  // which one was used.
  game->colourConfig->combinationIdx = 2;
  GamePersistenceState::SaveJourneyBankColour(*game);

  Restart();
  EXPECT_EQ(GamePersistenceState::GetJourneyGamePersistenceDataModel()->colourConfig->combinationIdx, 2);
  EXPECT_EQ(GamePersistenceState::Get().CurrentlySavedJourneyLevelGuid, "event-3");
  EXPECT_FALSE(GamePersistenceState::HasClassicSessionData());
}

// A move or a power-up saves in the frame that makes it, which must not wait for the disk.
TEST_F(SavedGameFileTest, SavesWaitForNoFileOperationAndLandInOrder) {
  const auto game = FromJson<GamePersistenceState::Record>(Playable());
  // What the game reads at its start.
  GamePersistenceState::Load();
  GameStats::Get();
  Testing::HeldWorker worker;
  GamePersistenceState::SaveClassic(game);
  GamePersistenceState::SaveJourney(game);
  // Slot 0 was null in the first journey save. Finding a shape there after the restart shows that
  // the second save landed last.
  game->shapesBank->shapes[0] = game->shapesBank->shapes[1];
  GamePersistenceState::SaveJourney(game);
  GamePersistenceState::SaveJourneyBankColour(*game);
  GameStats::Get().IncPlayerTotalPlaySessions();
  EXPECT_FALSE(worker.Release()) << "a save waited for the file worker";

  Restart();
  EXPECT_TRUE(GamePersistenceState::HasClassicSessionData());
  EXPECT_NE(GamePersistenceState::GetJourneyGamePersistenceDataModel()->shapesBank->shapes[0], nullptr);
  EXPECT_NE(GamePersistenceState::GetBankColourConfig(), nullptr);
  EXPECT_EQ(GameStats::Get().PlayerTotalPlaySessions, 1);
}

TEST_F(SavedGameFileTest, BankColoursThatNameNoColourAreDroppedAndTheRestKept) {
  const Files::Path file = DataFile("game-session-data/journey-bank-colour-session-data.json");
  // One bad entry empties the whole list: -2 and 13 are refused even beside valid numbers, while
  // -1 and 12 are kept in the last case below. The other colour settings survive either way.
  for (const char* overrides : {"[2147483647, 2147483647, 2147483647]", "[7, -2, 7]", "[13, 1, 1]"}) {
    // Doubled braces are literal ones to fmt; the single pair takes the overrides.
    Files::Write(file, fmt::format(R"({{"journeyId": 1, "journeyLevelIdx": 2, "colourConfig": {{"colours": ["Red"],
        "bankColourOverrides": {}, "combinationIdx": 1, "combinations": [["Red"], ["Blue"]]}}}})",
                                   overrides));
    GamePersistenceState::Load();
    const auto kept = GamePersistenceState::GetBankColourConfig();
    ASSERT_TRUE(kept && kept->colourConfig) << overrides;
    EXPECT_THAT(kept->colourConfig->bankColourOverrides, testing::IsEmpty()) << overrides;
    EXPECT_EQ(kept->colourConfig->combinationIdx, 1) << overrides;
    EXPECT_EQ(kept->colourConfig->colours, std::vector<std::string>{"Red"}) << overrides;
  }
  Files::Write(file, R"({"colourConfig": {"bankColourOverrides": [7, -1, 12]}})");
  GamePersistenceState::Load();
  EXPECT_EQ(GamePersistenceState::GetBankColourConfig()->colourConfig->bankColourOverrides, (std::vector{7, -1, 12}));
}

using StraightToGameplayTest = Testing::AppTest;

TEST_F(StraightToGameplayTest, OpensIntoTheLastModeOnlyWhereThatIsEnabled) {
  SetStraightToGameplayModeCmd::Execute(GameModes::Classic);
  EXPECT_FALSE(StraightToGameplayState::CanLoadStraightToGameplay());

  const StraightToGameplayConfig classicOnly{.enabled = true, .classicEnabled = true};
  StraightToGameplayConfigExt::Get().Default = classicOnly;
  SetStraightToGameplayModeCmd::Execute(GameModes::Classic);
  // Does not replace the remembered Classic, which is still what opens after the restart.
  SetStraightToGameplayModeCmd::Execute(GameModes::Tutorial);
  Restart();
  EXPECT_FALSE(CanLoadStraightToGameplayQry::Execute());
  // The restart drops the config set above, hence the refusal just before. The remembered mode
  // outlives it, so restoring the config is enough.
  StraightToGameplayConfigExt::Get().Default = classicOnly;
  EXPECT_TRUE(CanLoadStraightToGameplayQry::Execute());
  // Journey now replaces Classic as the last mode, and this config enables only Classic.
  SetStraightToGameplayModeCmd::Execute(GameModes::Journey);
  EXPECT_FALSE(CanLoadStraightToGameplayQry::Execute());
}

}  // namespace
}  // namespace Kestrel

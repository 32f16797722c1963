/*
 * Checks how a served puzzle configuration is read, downloaded, cached and queried. `Config`
 * builds one JSON text, which the tests either parse directly, send through a routed HTTP reply or
 * write to the cache. What the applied configuration then holds is read back through the queries
 * and the two events of `IQPuzzleConfigState`. That state is shared by the code under test, so a
 * configuration must be applied before the queries can answer from it.
 */
#include "meta/puzzles/config/puzzle_config.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/net/http.h"
#include "meta/puzzles/progression/puzzle_catalogue.h"
#include "meta/puzzles/progression/puzzle_progression.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

// One puzzle of each tier and a grand prize, as a served file would hold them.
std::string Config(std::string_view puzzles = R"(
    {"id":"fox","rarity":"common","UnlockValue":0,"gridSize":{"rows":2,"cols":2},
     "pieces":[{"id":"fox-a","cells":[0,1]},{"id":"fox-b","cells":[2]},{"id":"fox-c","cells":[3]}]},
    {"id":"owl","rarity":"rare","UnlockValue":1,"gridSize":{"rows":1,"cols":2},
     "pieces":[{"id":"owl-a","cells":[0]},{"id":"owl-b","cells":[1]}]})") {
  // Doubled braces are literal ones for fmt, and the single `{}` takes `puzzles`. The inserted
  // text is not scanned for braces, so a test passes plain JSON. The two bank ranges span the same
  // pieces and differ in their rows alone, 0 against 2, so a parsed config shows which of them was
  // kept.
  return fmt::format(R"({{"enabled":true,
    "puzzleConfigDataModel":{{"puzzles":[{}],
      "grandPrizePuzzles":[{{"id":"castle","rarity":"grand_prize","gridSize":{{"rows":1,"cols":1}},
                             "pieces":[{{"id":"castle-a","cells":[0]}}]}}]}},
    "puzzleGameConfig":{{"puzzlePiecesBankConfig":{{"gridConfigRanges":[
      {{"minPiecesInc":1,"maxPiecesInc":8,"rows":0}},{{"minPiecesInc":1,"maxPiecesInc":8,"rows":2}}]}}}},
    "breadcrumbConfigDataModel":{{"newPuzzleBreadcrumb":true,"allPuzzlePiecesBreadcrumb":true}},
    "gachaConfigDataModel":{{"classicGachaConfig":{{"probabilities":[{{"maxChests":1}},{{"maxChests":1}}]}}}}}})",
                     puzzles);
}

// Keeps the order of the list, so a comparison checks the order of the puzzles as well as which
// they are.
std::vector<std::string> Ids(const PuzzleList& puzzles) {
  std::vector<std::string> ids;
  for (const auto& puzzle : puzzles) ids.push_back(puzzle->id);
  return ids;
}

using PuzzleConfigTest = Testing::AppTest;

// A bad puzzle costs itself alone: the rest of the configuration still parses, and the grand prize
// stays.
TEST_F(PuzzleConfigTest, PuzzlesThatCouldNotNameTheirFilesOrLeaveTheirGridAreDropped) {
  struct Case {
    const char* name;
    const char* puzzle;
  };
  // Each bad entry breaks one rule. Where the id or the grid is at fault the pieces are mostly
  // left empty or valid, so that nothing else can explain the drop. A grid of 1 x 2 has cells 0
  // and 1, so cell 2 is the first one past it.
  const Case cases[] = {
      {"good", R"({"id":"p","gridSize":{"rows":1,"cols":2},"pieces":[{"id":"a","cells":[0,1]}]})"},
      {"id with a slash", R"({"id":"../p","gridSize":{"rows":1,"cols":1},"pieces":[{"id":"a","cells":[0]}]})"},
      {"dot id", R"({"id":"..","gridSize":{"rows":1,"cols":1},"pieces":[]})"},
      {"empty id", R"({"id":"","gridSize":{"rows":1,"cols":1},"pieces":[]})"},
      {"piece id with a slash", R"({"id":"p","gridSize":{"rows":1,"cols":1},"pieces":[{"id":"a/b","cells":[0]}]})"},
      {"no rows", R"({"id":"p","gridSize":{"rows":0,"cols":3},"pieces":[]})"},
      {"negative columns", R"({"id":"p","gridSize":{"rows":2,"cols":-1},"pieces":[]})"},
      {"cell past the grid", R"({"id":"p","gridSize":{"rows":1,"cols":2},"pieces":[{"id":"a","cells":[2]}]})"},
      {"negative cell", R"({"id":"p","gridSize":{"rows":1,"cols":2},"pieces":[{"id":"a","cells":[-1]}]})"},
  };
  for (const auto& [name, puzzle] : cases) {
    // The case's puzzle replaces both default ones, so the list holds one puzzle or none.
    const auto config = ParseIQPuzzleConfig(Config(puzzle), "test");
    ASSERT_TRUE(config) << name;
    // Compared as a `string_view` because `==` on two `const char*` would compare addresses, not
    // letters.
    const bool good = std::string_view(name) == "good";
    EXPECT_EQ(config->puzzleConfigDataModel->puzzles.size(), good ? 1u : 0u) << name;
    EXPECT_EQ(config->puzzleConfigDataModel->grandPrizePuzzles.size(), 1u) << name;
    // Only the bank range that has rows is kept.
    const auto& ranges = config->puzzleGameConfig->puzzlePiecesBankConfig->gridConfigRanges;
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].rows, 2);
  }
  EXPECT_TRUE(Logged("puzzle \"../p\" dropped"));
  // Here the whole text is refused and the result is null: it is empty, no JSON, no object at the
  // top, or has a field of the wrong type.
  for (const char* bad : {"", "<html>", "[1,2]", "null", R"({"enabled":"yes"})"})
    EXPECT_FALSE(ParseIQPuzzleConfig(bad, "test")) << bad;
}

TEST_F(PuzzleConfigTest, OnlyADownloadThatParsesIsAppliedAndCachedAndAChangeIsAModification) {
  std::string body;
  // The handler captures `body` by reference, so one route serves whatever text was set last.
  Http::Get().Route("cdn.invalid", [&](const HttpRequest&) { return HttpResponse{.status = 200, .body = body}; });
  int changed = 0, modified = 0;
  IQPuzzleConfigState::Get().ConfigChanged.Subscribe(WholeRun(), [&] { ++changed; });
  IQPuzzleConfigState::Get().ConfigModified.Subscribe(WholeRun(), [&] { ++modified; });
  // The request is answered while the app runs, so a second has to pass before the outcome can be
  // checked.
  const auto download = [&](std::string reply) {
    body = std::move(reply);
    InitIQPuzzleConfigCmd::Execute("https://cdn.invalid/puzzles.json");
    RunSeconds(1);
  };

  download(Config());  // The first download is no modification.
  EXPECT_EQ(std::tie(changed, modified), std::tuple(1, 0));
  EXPECT_EQ(IQPuzzleConfigService::LoadCachedConfig(), Config());
  // The same text again is announced as a change but not as a modification, as nothing in it
  // differs from the one in force.
  download(Config());
  EXPECT_EQ(std::tie(changed, modified), std::tuple(2, 0));

  // A text of the wrong shape leaves the good one in force, served again from the cache.
  for (const char* bad : {"<html>", "[]", "\"text\""}) download(bad);
  EXPECT_EQ(IQPuzzleConfigService::LoadCachedConfig(), Config());
  // The count is two although the configuration holds three pictures: with `false` the grand prize
  // is left out.
  EXPECT_EQ(GetAllPuzzlesQry::Execute(false).size(), 2u);

  // The owl is gone and the fox has lost its grid and pieces, so this text differs from the cached
  // one.
  const std::string fewer = Config(R"({"id":"fox","gridSize":{"rows":1,"cols":1},"pieces":[]})");
  download(fewer);
  // Still one in total, so the three bad texts before it raised no modification either.
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(Ids(GetAllPuzzlesQry::Execute(false)), std::vector<std::string>{"fox"});
  EXPECT_EQ(IQPuzzleConfigService::LoadCachedConfig(), fewer);
}

TEST_F(PuzzleConfigTest, ADamagedCacheIsSetAsideAndTheCachedCopyOtherwiseWinsOffline) {
  const auto folder = DataDirectory::Persistent() / "iq-puzzle";
  // A text cut off in the middle, as an interrupted write could leave it.
  IQPuzzleConfigService::CacheConfig("{\"enabled\":");
  InitIQPuzzleConfigCmd::HandleOfflineMode();
  EXPECT_TRUE(Files::Exists(folder / "iq-puzzle-config.json.corrupt"));
  // The damaged file was moved to the `.corrupt` name, so nothing is left under the usual one and
  // the next load starts empty.
  EXPECT_EQ(IQPuzzleConfigService::LoadCachedConfig(), "");

  IQPuzzleConfigService::CacheConfig(Config());
  InitIQPuzzleConfigCmd::HandleOfflineMode();
  EXPECT_TRUE(IQPuzzleConfigState::IsEnabled());
  EXPECT_EQ(GetAllPuzzlesQry::Execute(false).size(), 2u);
}

TEST_F(PuzzleConfigTest, ADisabledConfigurationStillAnswersForItsChestsAndGuidance) {
  // The parsed configuration is copied into an object of the test's own, which it can edit before
  // applying it. `Config` has no guidance section, so one is added below.
  auto config = std::make_shared<IQPuzzleConfigDataModel>(*ParseIQPuzzleConfig(Config(), "test"));
  config->enabled = false;
  config->ftueConfigDataModel = std::make_shared<IQPuzzleFtueConfigDataModel>();
  SetIQPuzzleConfigCmd::Execute(config);
  EXPECT_FALSE(IQPuzzleConfigState::IsEnabled());
  // Switched off, the configuration hides its puzzles and breadcrumbs, while the chest and
  // guidance sections are still handed out.
  EXPECT_FALSE(GetIQPuzzlePuzzleConfigQry::Execute());
  EXPECT_FALSE(GetBreadrcumbConfigQry::Execute());
  EXPECT_TRUE(GetIQPuzzleGachaConfigQry::Execute());
  EXPECT_TRUE(GetFtueConfigQry::Execute());
  EXPECT_TRUE(GetAllPuzzlesQry::Execute(false).empty());
  EXPECT_FALSE(GetPuzzleFeatureRevealedQry::Execute());
}

TEST_F(PuzzleConfigTest, TheTutorialLastsUntilTheFirstChestWhileTheFirstChestIsForced) {
  auto config = std::make_shared<IQPuzzleConfigDataModel>(*ParseIQPuzzleConfig(Config(), "test"));
  config->ftueConfigDataModel = std::make_shared<IQPuzzleFtueConfigDataModel>();
  config->ftueConfigDataModel->enabled = true;
  SetIQPuzzleConfigCmd::Execute(config);
  PuzzleDataProvider provider;
  // Guidance that is on is not enough: without forced results for the first chest there is no
  // tutorial.
  EXPECT_FALSE(provider.IsInTutorialState());
  // The state holds this same shared object, so the edit counts at once, without applying the
  // configuration again.
  config->ftueConfigDataModel->ftueFirstGachaForcedResults.emplace();
  EXPECT_TRUE(provider.IsInTutorialState());
  // One chest received ends the tutorial, although the forced results are still configured.
  IQPuzzleProgressionState::RewardGacha({.gachaSource = GameModes::Classic});
  EXPECT_FALSE(provider.IsInTutorialState());
  EXPECT_FALSE(provider.ShouldReturnToLobbyAfterPuzzleChest(GameModes::Journey));
}

}  // namespace
}  // namespace Kestrel

// The game against what can go wrong around it: a kill at any moment, damaged files, a disk that takes no more, and a
// player who does anything at all. scripts/soak runs the same checks at length, on the real program.
#include <fstream>

#include "engine/core/strings.h"
#include "engine/io/files.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/full_disk.h"

namespace Kestrel {
namespace {

namespace fs = std::filesystem;

enum class Damage { Empty, CutShort, Noise, WrongTypes, AbsurdSizes };
ENUM_NAMES(Damage, Empty, CutShort, Noise, WrongTypes, AbsurdSizes)

// Gives each value that is neither an object nor an array to `leaf`, and pads each list that is shorter than `length`
// with copies of its first item.
Json Changed(const Json& json, const std::function<Json(const Json&)>& leaf, std::size_t length = 0) {
  if (json.IsObject()) {
    Json changed = JsonObject();
    for (const auto& [key, value] : json.Entries()) changed.Set(key, Changed(value, leaf, length));
    return changed;
  }
  if (json.IsArray()) {
    JsonArray changed;
    for (const Json& item : json.Items()) changed.push_back(Changed(item, leaf, length));
    if (!changed.empty() && changed.size() < length) changed.resize(length, json.Items().front());
    return changed;
  }
  return leaf(json);
}

// Numbers, bools and texts that spell them read as each other, so these are of other kinds.
Json OfAnotherType(const Json& value) {
  if (value.IsString()) return JsonObject{{"x", 1}};
  if (value.IsNull()) return JsonArray{Json("x")};
  return "x";
}

// Far out of any range, or long.
Json Absurd(const Json& value) {
  if (value.IsString()) return std::string(5000, 'x');
  if (value.IsNumber()) return -9.9e300;
  return value;
}

// A file that is not JSON can only be emptied, cut short or filled with noise.
std::string Damaged(const std::string& bytes, Damage damage, Random& random) {
  const std::optional<Json> json = Json::TryParse(bytes);
  switch (damage) {
    case Damage::Empty: return "";
    case Damage::CutShort: return bytes.substr(0, bytes.size() / 2);
    case Damage::Noise: {
      std::string noise(std::max<std::size_t>(bytes.size(), 64), '\0');
      for (char& byte : noise) byte = static_cast<char>(random.Next(256));
      return noise;
    }
    case Damage::WrongTypes: return json ? Changed(*json, OfAnotherType).Dump() : bytes;
    case Damage::AbsurdSizes: return json ? Changed(*json, Absurd, 5000).Dump() : bytes;
  }
  return bytes;
}

struct FaultFlow : Testing::FlowTest {
  FaultFlow() { options.offline = true; }
  // The log's listener below needs this object.
  ~FaultFlow() override { Quit(); }

  void StartClassic() {
    errors.clear();
    Start([this] {
      Log::OnLine().Subscribe(WholeRun(), [this](LogLevel level, std::string_view text) {
        if (level != LogLevel::Info) errors.emplace(text);
      });
    });
    // A first start plays the tutorial on the way.
    Reach(*game, Destination::Classic);
  }
  Json Board() const { return game->State()["board"]; }

  // The files that hold the game's data, from the top of the data directory.
  std::vector<fs::path> DataFiles() const {
    std::vector<fs::path> files;
    for (const fs::path& file : Files::List(options.dataDirectory, Files::Depth::Recursive))
      if (fs::is_regular_file(file) && file.filename() != "lock" && file.extension() != ".log")
        files.push_back(fs::relative(file, options.dataDirectory));
    return files;
  }
  void ExpectEveryFileParses() const {
    for (const fs::path& file : DataFiles()) {
      SCOPED_TRACE(file);
      EXPECT_NE(file.extension(), ".corrupt");
      if (file.extension() == ".json") EXPECT_TRUE(Json::TryParse(*Files::Read(options.dataDirectory / file)));
    }
  }

  // The data directory as it is now, for a kill at this moment that is carried out later.
  fs::path Snapshot() {
    Files::Exists(options.dataDirectory);  // Lets the writes under way land.
    const fs::path copy = temp.path / fmt::format("snapshot-{}", snapshots++);
    fs::copy(options.dataDirectory, copy, fs::copy_options::recursive);
    return copy;
  }
  void KillAt(const fs::path& snapshot) {
    Quit();
    fs::remove_all(options.dataDirectory);
    fs::copy(snapshot, options.dataDirectory, fs::copy_options::recursive);
  }

  std::set<std::string> errors;  // Warnings and worse, of the last run.
  int snapshots = 0;
};

TEST_F(FaultFlow, AKillAtAnyMomentLeavesFilesThatParseAndTheLastMoveOrTheOneBefore) {
  Random random(7);
  StartClassic();
  for (int kill = 0; kill < 6; ++kill) {
    SCOPED_TRACE(kill);
    const Json before = Board();
    const auto move = NextMove(*game);
    ASSERT_TRUE(move);
    const auto [from, to] = DragPath(move->slot, move->row, move->col);
    game->DragBetween(from, to);
    // Somewhere in the move's clearing, scoring, dealing and saving.
    game->RunFrames(random.Next(0, 90));
    const fs::path snapshot = Snapshot();
    ASSERT_TRUE(Await(IsAwaitingMove));
    const Json after = Board();
    KillAt(snapshot);
    ExpectEveryFileParses();
    StartClassic();
    EXPECT_THAT(Board(), testing::AnyOf(before, after));
  }
}

struct DamagedFile : FaultFlow, testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, InTurnInEachFileIsLoggedAndLosesNothingThatAnotherFileHeld) {
  StartClassic();
  ASSERT_EQ(Play(*game, 4), 4);
  const Json board = Board();
  Quit();
  const std::string save = "files/game-session-data/classic-game-session-data.json";
  const std::vector<fs::path> files = DataFiles();
  ASSERT_THAT(files, testing::Contains(fs::path(save)));
  const fs::path pristine = Snapshot();
  KillAt(pristine);
  StartClassic();
  const std::set<std::string> usual = errors;

  Random random(3);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file);
    const std::string bytes = *Files::Read(pristine / file);
    const std::string damaged = Damaged(bytes, GetParam(), random);
    if (const auto json = Json::TryParse(damaged); damaged == bytes || (json && json == Json::TryParse(bytes)))
      continue;
    KillAt(pristine);
    // Straight to the disk: the game's own writes refuse a file larger than its readers take, but a damaged disk may
    // hold one.
    std::ofstream(options.dataDirectory / file, std::ios::binary | std::ios::trunc) << damaged;
    StartClassic();
    if (file != save) EXPECT_EQ(Board(), board);
    EXPECT_EQ(Play(*game, 1), 1);
    // Valid records may be merely large; and a file that the game wrote afresh before reading it held nothing.
    std::ifstream written(options.dataDirectory / file, std::ios::binary);
    const bool writtenAfresh = std::string(std::istreambuf_iterator<char>(written), {}) == bytes;
    // Copies of the journey's levels that a start with the journey cached never reads: the level bank, the manifests
    // and the last file applied, which stands in only for a journey with no cached copy.
    const std::string name = file.filename().string();
    const bool unread = file == "files/journey-level-data.json" ||
                        (file.parent_path() == "files/journey-file-caches" && !name.starts_with("journey-"));
    if (GetParam() != Damage::Empty && GetParam() != Damage::AbsurdSizes && !writtenAfresh && !unread)
      EXPECT_FALSE(std::ranges::includes(usual, errors)) << "nothing was logged of the damage";
  }
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedFile,
                         testing::Values(Damage::Empty, Damage::CutShort, Damage::Noise, Damage::WrongTypes,
                                         Damage::AbsurdSizes),
                         [](const auto& info) { return fmt::format("{}", info.param); });

// Writing fails as it does on a full disk: the game goes on, and the last good save stays.
TEST_F(FaultFlow, AFullDiskKeepsTheLastGoodSave) {
  StartClassic();
  ASSERT_EQ(Play(*game, 2), 2);
  Files::Exists(options.dataDirectory);  // Lets the last move's writes land before the disk fills.
  const Json saved = Board();
  {
    const Testing::FullDisk full;
    EXPECT_EQ(Play(*game, 3), 3);
    game->Pause();
    game->Resume();
    game->RunFrames(2);  // Lets the writes under way fail.
  }
  Kill();
  ExpectEveryFileParses();
  StartClassic();
  EXPECT_EQ(Board(), saved);
  EXPECT_EQ(Play(*game, 1), 1);
}

TEST_F(FaultFlow, AfterMonkeyActionsAClassicGameCanStillBeReachedAndPlayed) {
  for (int seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    options.seed = seed;
    options.offline = seed % 2 == 0;
    Start();
    ASSERT_TRUE(AwaitScene(SceneNames::Lobby));
    game->Monkey(400);
    // Out of whatever the actions left open, as a player would get out of it.
    Reach(*game, Destination::Classic);
    EXPECT_EQ(Play(*game, 1), 1);
    Quit();
  }
}

}  // namespace
}  // namespace Kestrel

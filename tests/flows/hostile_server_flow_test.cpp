// The game against a server that answers one kind of request as badly as it can, over real HTTP, while the rest
// behave. Whatever it sends, the player keeps the best score, the saved game, the token, the settings and the
// counters, plays on, and the data folder stays within bounds.
#include "backend/listener.h"
#include "engine/core/bytes.h"
#include "engine/core/strings.h"
#include "engine/io/files.h"
#include "engine/io/zip.h"
#include "gameplay/core/game_stats.h"
#include "gameplay/scoring/score_state.h"
#include "kit/core/game_server.h"
#include "kit/core/rewards.h"
#include "kit/core/sdk.h"
#include "meta/journey/core/journey_state.h"
#include "shared/content/download_orchestrator.h"
#include "shared/content/game_server_state.h"
#include "shared/services/settings_state.h"
#include "shared/shell/scene_loading.h"
#include "tests/driver/player.h"
#include "tests/support/flow_test.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

namespace fs = std::filesystem;
using Testing::TestServer;

// 16 MiB, which is less than the 20 MiB configuration, the 70 MiB transaction id or the 80 MiB
// that the zip bomb unpacks to, so storing any one of these whole breaks the limit.
constexpr std::uintmax_t kMostGrowth = 16 << 20;

// What a player must never lose.
struct Kept {
  int bestScore = 0;
  // The saved game is held as its snapshot text, so any difference in it counts as a loss.
  std::string game, token;
  bool music = true;

  // Compares every member, so a field added here is checked by ExpectKept without further code.
  bool operator==(const Kept&) const = default;
  // Lets a failed comparison print both states in readable form.
  friend std::ostream& operator<<(std::ostream& out, const Kept& kept) {
    return out << kept.bestScore << " " << kept.game << " token " << kept.token << " music " << kept.music;
  }
};

// Sums the files of all subfolders. The tests call it after Quit, when the game no longer adds or
// removes files between the listing and the size queries.
std::uintmax_t FolderSize(const fs::path& folder) {
  std::uintmax_t size = 0;
  for (const fs::path& file : Files::List(folder, Files::Depth::Recursive)) size += fs::file_size(file);
  return size;
}

// Valid JSON of about that many bytes: an object with a long text in it.
std::string PaddedObject(std::size_t size, std::string_view first = R"("version": "padded")") {
  // The text is filled up to two bytes short of the size and the closing quote and brace make up
  // the rest: for 20 MiB, 20971518 bytes plus 2. The max keeps a small size from cutting off the
  // opening part.
  std::string text = fmt::format(R"({{{}, "pad": ")", first);
  text.resize(std::max(text.size(), size - 2), 'x');
  return text + "\"}";
}

// An array of that many bytes of zeros, in the start-up answer.
std::string Zeros(std::size_t size) {
  // Each pass adds two bytes, and the loop stops early enough for the closing "]}" to fit. The
  // result ends just below the size and never above it, so an answer made for the limit stays
  // within it. 10 MiB holds over five million zeros.
  std::string text = R"({"token": "x", "items": [0)";
  while (text.size() + 4 < size) text += ",0";
  return text + "]}";
}

// Runs the game against a server of its own that a test can spoil and mend between starts. The
// data directory outlives each Quit, so a test can set up a player, start again under trouble, and
// compare what is left with kept, sessions and sizeBefore.
struct HostileServerFlow : Testing::FlowTest {
  HostileServerFlow() { options.server = server.Url(); }
  // The body of a destructor runs before the members are destroyed, so the game ends while its
  // server still exists, also when a test returns early. After a test that quits by itself, this
  // is a second Quit.
  ~HostileServerFlow() override { Quit(); }

  // With short waits between the start-up call's attempts, and deadlines that a test can wait for.
  void StartQuickly(const std::function<void()>& prepare = {}) {
    // The caller's prepare runs last, so it can override these values, as the test of the start-up
    // deadline does with lowSpeedTime.
    Start([&] {
      Corvane::SDKCore::Get().cooldownScale = 10;
      Corvane::SDKCore::Get().callDeadline = 2;
      Http::Get().lowSpeedTime = 2;
      if (prepare) prepare();
    });
  }
  // Waits for the start-up call to be over and for no download to be active. Neither says that
  // anything succeeded: a download that was broken off no longer counts as active. Tests that need
  // a file check for it themselves.
  testing::AssertionResult Settles() {
    return Await([] {
      return GameServerState::Get().GameServerInitCompleted.GetValue() &&
             DownloadOrchestratorCtrl::Instance().GetTotalActiveDownloads() == 0;
    });
  }
  // Reads the running game's state, so it has to be called before Quit.
  static Kept Now(const std::string& game) {
    return {ScoreState::BestEverScore(), game, Corvane::SDK::GameServer().Token(),
            SettingsState::Get().SettingsData.musicEnabled};
  }

  // A first start that installs, plays a few moves and turns the music off.
  void SetUpAPlayer() {
    StartQuickly();
    ASSERT_TRUE(Settles());
    Reach(*game, Destination::Classic);
    ASSERT_EQ(Play(*game, 3), 3);
    // Changed from on to off, so that settings falling back to music on would differ from what was
    // kept.
    SettingsState::SetMusicEnabled(false);
    SettingsState::Save();
    kept = Now(GameSnapshot());
    // With an empty token, the later comparison could not notice that the token was lost.
    ASSERT_NE(kept.token, "");
    sessions = GameStats::Get().PlayerSessionsToday;
    Quit();
    // Measured after Quit, so that what the game writes while it closes belongs to the starting
    // size and not to the growth.
    sizeBefore = FolderSize(options.dataDirectory);
  }
  // Into the lobby, and then on with the saved game for a move.
  void ExpectKept() {
    // Call this once in each start: the session count must have risen since the last check, which
    // a second call in the same start would not find.
    Reach(*game, Destination::Lobby);
    EXPECT_TRUE(game->Shows(WithThousands(ScoreState::BestEverScore()))) << "the best score";
    Reach(*game, Destination::Classic);
    EXPECT_EQ(Now(GameSnapshot()), kept);
    EXPECT_GT(GameStats::Get().PlayerSessionsToday, sessions) << "the counters";
    sessions = GameStats::Get().PlayerSessionsToday;
    EXPECT_EQ(Play(*game, 1), 1);
    // The move just played changes the saved game, so the new state becomes what the next start is
    // measured against.
    kept = Now(GameSnapshot());
  }
  // Lists the files whose last extension is .corrupt: "a.json.corrupt" stays in the list and
  // "a.json" is dropped.
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> files = Files::List(options.dataDirectory, Files::Depth::Recursive);
    std::erase_if(files, [](const fs::path& file) { return file.extension() != ".corrupt"; });
    return files;
  }

  TestServer server;
  Kept kept;
  // The session count at the last check; ExpectKept moves it on.
  int sessions = 0;
  std::uintmax_t sizeBefore = 0;
};

// One way for the server to misbehave. The name becomes part of the test's name, so it has to be
// unique and a plain word; the cause is applied once the player has been set up.
struct Trouble {
  const char* name;
  std::function<void(TestServer&)> cause;
};

std::string NameOf(const testing::TestParamInfo<Trouble>& info) { return info.param.name; }

// Spoils each matching request until Mend is called. The status is 200 unless given, so the client
// has to judge the body itself and cannot go by the status.
void Answer(TestServer& server, const char* part, std::string body, int status = 200) {
  server.Fail(part, status, TestServer::kAlways, std::move(body));
}

// Replaces the whole response, so the original body and headers are gone. The lambda holds copies,
// because it is called long after the arguments have ended.
void WithHeader(TestServer& server, const char* part, int status, std::string name, std::string value) {
  server.Tamper(part, [=](HttpResponse& response) { response = {.status = status, .headers = {{name, value}}}; });
}

// The bundle itself, and not its sidecar.
void AnswerBundle(TestServer& server, std::string body) {
  // A body with "CRC:" in it is taken for the sidecar and passes unchanged, so the false bundle
  // arrives beside the sidecar of the real one. The body is copied at each answer, since there may
  // be several requests.
  server.Tamper("/shared", [body = std::move(body)](HttpResponse& response) {
    if (!Contains(response.body, "CRC:")) response.body = body;
  });
}

struct HostileAnswerFlow : HostileServerFlow, testing::WithParamInterface<Trouble> {};

TEST_P(HostileAnswerFlow, TakesNothingFromThePlayerAndKeepsTheDataFolderSmall) {
  // The player is set up while the server still behaves; the trouble starts only with the second
  // start.
  SetUpAPlayer();
  GetParam().cause(server);
  StartQuickly();
  // A fixed wait, longer than the 2 seconds that StartQuickly allows the call and a slow transfer.
  // It does not ask for Settles, as a spoiled start need not complete.
  game->Wait(4);
  ExpectKept();
  game->Wait(2);
  Quit();
  EXPECT_LT(FolderSize(options.dataDirectory) - sizeBefore, kMostGrowth);

  // A third start on the same folder, now with sound answers, has to settle and still find
  // everything that the player had.
  server.Mend();
  StartQuickly();
  ExpectKept();
  EXPECT_TRUE(Settles());
  Quit();
  EXPECT_THAT(SetAside(), testing::IsEmpty());
  // Searches all of temp.path and not just the data directory, since the entries of the escaping
  // zip try to climb out of their folder.
  for (const fs::path& file : Files::List(temp.path, Files::Depth::Recursive))
    EXPECT_NE(file.filename(), "escaped.txt") << "written outside its folder";
}

const Trouble kHostileAnswers[] = {
    // These held before the answers had limits.
    {"TruncatedJson", [](TestServer& server) { Answer(server, "init", R"({"token": "x", "settings": {"classi)"); }},
    {"WrongTypes",
     [](TestServer& server) {
       // Well-formed JSON with the wrong kind of value in each field, so a parser that only checks
       // the syntax lets it through.
       Answer(server, "init", R"({"token": 5, "settings": [1], "configs": 2, "account": []})");
     }},
    {"AbsurdNumbers",
     [](TestServer& server) {
       // Numbers at or beyond the edge of what integers hold: 1e308 fits a double but no integer
       // type, and the minimum score is the lowest signed 64-bit value.
       Answer(server, "init", R"({"settings": {"classicConfig": {"reviveConfig": {"enabled": true,
           "maxRevive": 1e308, "minimumScoreForRevive": -9223372036854775808}}, "audioConfig": {"volume": -1e300}}})");
     }},
    {"AbsurdGrants",
     [](TestServer& server) {
       // The tier is 2 to the power of 64, one more than an unsigned 64-bit integer holds, and the
       // product id is one below the lowest signed 32-bit value.
       Answer(server, "unconsumed", R"({"items": [{"user_reward_id": 1e300, "status": -1e300,
           "reward": {"attributes": {"tier": 18446744073709551616}}, "product_id": -2147483649}]})");
     }},
    {"DeepNesting",
     [](TestServer& server) { Answer(server, "init", std::string(10'000, '[') + std::string(10'000, ']')); }},
    {"DeepConfigurations",
     [](TestServer& server) {
       // Ten thousand objects, one inside the other, closed by as many braces. The text is valid
       // JSON, so the trouble is the depth alone, which a recursive reader pays for in stack.
       std::string deep;
       for (int level = 0; level < 10'000; ++level) deep += R"({"version": )";
       Answer(server, "/configs/", deep + "1" + std::string(10'000, '}'));
     }},
    {"NotUtf8",
     [](TestServer& server) {
       // The JSON around the strings is well formed; only the bytes inside them are not valid
       // UTF-8.
       Answer(server, "init", "{\"token\": \"\xFF\xFE\", \"settings\": {\"version\": \"\xC3\x28\xED\xA0\x80\"}}");
       Answer(server, "/configs/", "{\"version\": \"\xC0\xAF\"}");
     }},
    {"EmptyBodies", [](TestServer& server) { Answer(server, "", ""); }},
    {"ServerErrors", [](TestServer& server) { Answer(server, "", "", 500); }},
    {"NotFound", [](TestServer& server) { Answer(server, "", "<html>", 404); }},
    {"TooManyRequests", [](TestServer& server) { WithHeader(server, "", 429, "Retry-After", "999999999"); }},
    {"TooManyRequestsBare", [](TestServer& server) { Answer(server, "", "", 429); }},
    {"Unavailable", [](TestServer& server) { WithHeader(server, "", 503, "Retry-After", "-1"); }},
    {"UnavailableBare", [](TestServer& server) { Answer(server, "", "", 503); }},
    {"RedirectLoop", [](TestServer& server) { WithHeader(server, "init", 302, "Location", "/api/v4/init?again"); }},
    {"ResetMidBody", [](TestServer& server) { server.Cut(""); }},
    {"ZipBomb",
     [](TestServer& server) {
       // 80 MiB of spaces pack into a small archive, so a limit on the download's size does not
       // stop it; only one on the unpacked size does. It is static so that it is built once.
       static const std::string bomb = Zip({{"Pages/atlas.json", std::string(80 << 20, ' ')}});
       AnswerBundle(server, bomb);
     }},
    {"GzipBomb",
     [](TestServer& server) {
       // Being static, it can be used in the inner lambda without a capture and lives on after the
       // cause has returned. The header makes it the HTTP client's task to unpack the 65 MiB.
       static const std::string bomb = Gzip(std::string(65 << 20, '['));
       server.Tamper("init", [](HttpResponse& response) {
         response = {.status = 200, .body = bomb, .headers = {{"Content-Encoding", "gzip"}}};
       });
     }},
    {"EscapingZip",
     [](TestServer& server) {
       // Three ways out of the folder: a relative path, an absolute one, and one that starts in
       // Pages, where the first ".." only cancels Pages and the other two climb above the root.
       AnswerBundle(server,
                    Zip({{"../../escaped.txt", "x"}, {"/tmp/escaped.txt", "x"}, {"Pages/../../../escaped.txt", "x"}}));
     }},
    // These did not.
    {"HugeConfigurations", [](TestServer& server) { Answer(server, "/configs/", PaddedObject(20 << 20)); }},
    {"ConfigurationsAtTheLimit",
     [](TestServer& server) { Answer(server, "/configs/", PaddedObject(kAnswerSizeLimit)); }},
    {"MillionsOfNumbers", [](TestServer& server) { Answer(server, "init", Zeros(10 << 20)); }},
    {"NumbersUpToTheLimit", [](TestServer& server) { Answer(server, "init", Zeros(kAnswerSizeLimit)); }},
    {"HugeTransactionId",
     [](TestServer& server) {
       // The grant is sound but for the length of its id, so size is the only ground for refusing
       // it.
       Answer(server, "unconsumed",
              fmt::format(R"({{"items": [{{"user_reward_id": 1, "transaction_id": "{}"}}]}})",
                          std::string(70 << 20, 't')));
     }},
    {"DrippingStartUpCall", [](TestServer& server) { server.Drip("init", 1); }},
    {"DrippingConfigurations", [](TestServer& server) { server.Drip("/configs/", 1); }},
};
// Makes one test of each entry, ending in its name, such as ZipBomb, so that one kind of trouble
// can be run alone.
INSTANTIATE_TEST_SUITE_P(Hostile, HostileAnswerFlow, testing::ValuesIn(kHostileAnswers), NameOf);

TEST_F(HostileServerFlow, AServerThatNobodyVouchesForIsNotTalkedTo) {
  SetUpAPlayer();
  // Atomic because the listener may answer on another thread than the one that reads the count.
  std::atomic<int> answered = 0;
  const Backend::Listener unvouched(
      0, [&](const HttpRequest&) { return HttpResponse{.status = 200, .body = std::to_string(++answered)}; },
      Backend::Listener::Security::SelfSigned);
  // Without TLS the certificate would play no part and the test would prove nothing.
  ASSERT_TRUE(unvouched.Url().starts_with("https://"));
  options.server = unvouched.Url();
  StartQuickly();
  game->Wait(4);
  ExpectKept();
  EXPECT_FALSE(GameServerState::Get().GameServerInitialised);
  // The handler counts each request that gets through, so 0 means that the connection was given up
  // before the game sent one, its token included.
  EXPECT_EQ(answered, 0);
}

TEST_F(HostileServerFlow, ADrippingStartUpCallEndsAtItsDeadlineAndTheNextAttemptGetsTheRewards) {
  server.Edit([](Backend::Server& content) { content.rewards = Json::Parse(R"([{"user_reward_id": 9}])"); });
  // The last argument limits the dripping to one call, so the second attempt is answered normally.
  server.Drip(std::string(Testing::kStartUpCalls), 1, 1);
  std::vector<std::int64_t> offered;
  StartQuickly([&] {
    Http::Get().lowSpeedTime = 30;  // So that only the deadline can end it.
    // Subscribed before the start goes on, so that a reward arriving early is not missed.
    Corvane::SDK::Rewards().RewardReceived.Subscribe(
        WholeRun(), [&](const Corvane::UserReward& grant) { offered.push_back(grant.Id); });
  });
  ASSERT_TRUE(Await([] { return IsInMainMenuQry::Execute() || IsInGameQry::Execute(); }));
  ASSERT_TRUE(Await([&] { return !offered.empty(); }));
  // The whole list is compared, so offering the reward twice fails too.
  EXPECT_EQ(offered, std::vector<std::int64_t>{9});
  // One request that dripped and one that worked; more would mean a needless attempt.
  EXPECT_EQ(server.Requests(Testing::kStartUpCalls).size(), 2u);
  // The deadline, the first wait between attempts, and the call that worked; a drip would take minutes.
  EXPECT_LT(Time::Get().real, 6);
}

// A first start whose start-up call is answered with nonsense learns of no file that places the saga chests: the chest
// level won then keeps its chest, which the next start, answered soundly, gives once.
TEST_F(HostileServerFlow, AChestLevelWonBeforeAnyFilePlacesTheChestsGetsItsChestAtTheNextSoundStart) {
  // The driver is to leave chests alone, so that the one won can still be found in the state after
  // each start.
  openChests = false;
  const auto chests = [&] {
    const Json state = game->State();
    std::vector<int> ids;
    for (const Json& chest : state["chests"].Items()) ids.push_back(chest["id"].As<int>());
    return ids;
  };
  // Valid JSON, but an array where an object is expected, so the start learns nothing from it.
  Answer(server, "/install_init", "[1,2,3]");
  StartQuickly();
  Run("reach journey 3");
  ASSERT_EQ(Run("play 400")["outcome"].As<std::string>(), "won");
  EXPECT_THAT(chests(), testing::IsEmpty());
  Quit();

  server.Mend();
  // The first start has to give the chest and the second must not add another: the list has to be
  // exactly one chest, 101, both times.
  for (int start = 0; start < 2; ++start) {
    StartQuickly();
    ASSERT_TRUE(Settles());
    EXPECT_TRUE(Await([&] { return chests() == std::vector{101}; })) << "start " << start;
    Quit();
  }
}

TEST_F(HostileServerFlow, ADrippingDownloadEndsAtTheLowSpeedLimitAndTheNextStartGetsIt) {
  server.Drip("/configs/", 1);
  StartQuickly();
  // Settles although the download failed, because ending the slow transfer takes it off the active
  // ones.
  ASSERT_TRUE(Settles());
  // What had dripped in by then must not be left under the final name, where it could pass for a
  // whole file.
  EXPECT_FALSE(Files::Exists(File("classic-config/classic-config.json")));
  Quit();

  server.Mend();
  StartQuickly();
  ASSERT_TRUE(Settles());
  EXPECT_TRUE(Files::Exists(File("classic-config/classic-config.json")));
}

TEST_F(HostileServerFlow, ACachedDifficultyFileGoesOnceNothingNamesIt) {
  // Changes only the query of the file's address. fmt turns the doubled braces into "{server}",
  // the same placeholder that the next test writes out directly.
  const auto name = [&](int version) {
    server.Edit([&](Backend::Server& content) {
      content.initSections.Edit("configs")
          .Edit("invisible_hand_config")
          .Set("url", fmt::format("{{server}}/configs/invisible_hand_config.json?v={}", version));
    });
  };
  // The query is part of the cached file's name, so each version is a file of its own. The dot in
  // the prefix keeps out other files whose names merely begin alike.
  const auto cached = [&] {
    std::vector<std::string> names;
    for (const fs::path& file : Files::List(File("inv-hand-overrides")))
      if (file.filename().string().starts_with("invisible_hand_config.")) names.push_back(file.filename().string());
    return names;
  };
  // Each start fetches the version that is now named and drops the one before: after the second
  // round only "?v=2" is left.
  for (int version = 1; version <= 3; ++version) {
    name(version);
    StartQuickly();
    ASSERT_TRUE(Settles());
    Quit();
    EXPECT_THAT(cached(), testing::ElementsAre(fmt::format("invisible_hand_config.json?v={}", version)));
  }
  // One that the saved game names stays for it.
  Files::Write(File("inv-hand-overrides/invisible_hand_config.json?v=3.corrupt"), "{");
  StartQuickly();
  ASSERT_TRUE(Settles());
  Reach(*game, Destination::Classic);
  // The move is played while version 3 is still the one named, so the saved game refers to that
  // file.
  ASSERT_EQ(Play(*game, 1), 1);
  // The running game has already had its answer, so only the next start learns of version 4.
  name(4);
  Quit();
  StartQuickly();
  ASSERT_TRUE(Settles());
  Quit();
  // Version 4 has come, while version 3 stays for the saved game, and with it the .corrupt file of
  // the same name.
  EXPECT_THAT(cached(), testing::ElementsAre("invisible_hand_config.json?v=3", "invisible_hand_config.json?v=3.corrupt",
                                             "invisible_hand_config.json?v=4"));
}

TEST_F(HostileServerFlow, ALevelsDifficultyFileThatTheSettingsNameAnewComesInTheStartThatLearnsOfIt) {
  StartQuickly();
  ASSERT_TRUE(Settles());
  Quit();
  // Shows that the first address was fetched, so the next start has an older copy at hand when the
  // address changes.
  ASSERT_TRUE(Files::Exists(File("inv-hand-overrides/journey-finale.json")));

  server.Edit([](Backend::Server& content) {
    content.settings.Edit("journeys")
        .Edit("invisible_hand_overrides")
        .Set("journey-finale", "{server}/invisible-hand/journey-finale.json?v=2");
  });
  // The cached journey is installed by the settings of the last run, before the start-up call answers.
  server.Hold(std::string(Testing::kStartUpCalls));
  StartQuickly();
  // With the call held back, the journey can only come from the cache, so it is in place under the
  // old address before the new one is known.
  ASSERT_TRUE(Await([] { return JourneyState::GetGameServerJourneyDataModel() != nullptr; }));
  server.Let();
  ASSERT_TRUE(Settles());
  // Exactly one request: the new address is fetched in this very start, and not a second time for
  // the journey that was already installed.
  EXPECT_THAT(server.Requests("/invisible-hand/journey-finale.json?v=2"), testing::SizeIs(1));
  EXPECT_TRUE(Files::Exists(File("inv-hand-overrides/journey-finale.json?v=2")));
}

}  // namespace
}  // namespace Kestrel

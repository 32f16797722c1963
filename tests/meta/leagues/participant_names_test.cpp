#include "meta/leagues/players/participant_names.h"

#include "engine/net/http.h"
#include "shared/services/saved_values.h"
#include "tests/support/app_test.h"

namespace Kestrel::LeaderboardsModule {
namespace {

constexpr std::string_view kUrl = "http://names.test/names.txt";

struct ParticipantNamesTest : Testing::AppTest {
  ParticipantNamesTest() {
    Http::Get().Route("names.test", [](const HttpRequest&) { return HttpResponse{.status = 200, .body = kNames}; });
  }
  template <class T>
  void Finish(const Task<T>& task) {
    for (int frame = 0; frame < 30 && !task.IsDone(); ++frame) RunFrames();
    EXPECT_TRUE(task.IsDone());
  }
  std::vector<std::string> Names(int seed, int count, std::vector<std::string> before = {}) {
    auto output = std::make_shared<std::vector<std::string>>(std::move(before));
    Finish(generator.GenerateRandom(std::string(kUrl), seed, count, output));
    return *output;
  }

  static constexpr const char* kNames = "Ada\nBo\r\nCy\n\nDee\nEd\n";
  LeagueParticipantNameGenerator generator{std::make_shared<ConfigLoadJobCustom<LeagueParticipantNamesDto>>(
      "participant_names", &LeagueParticipantNamesDto::Parse, std::make_shared<PreferencesSaveService>())};
};

// The served names shuffled by the seed, then repeated in that order until the buffer is full; what the buffer held
// stays first. The player's suggested name is the first of the same shuffle.
TEST_F(ParticipantNamesTest, ASeedShufflesTheNamesThatRepeatInOrderToTheCount) {
  const std::vector<std::string> names = Names(3, 8, {"Kept"});
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(names[0], "Kept");
  const std::vector<std::string> shuffled(names.begin() + 1, names.begin() + 6);
  EXPECT_THAT(shuffled, testing::UnorderedElementsAre("Ada", "Bo", "Cy", "Dee", "Ed")) << "blank lines are no names";
  EXPECT_EQ(names[6], shuffled[0]);
  EXPECT_EQ(names[7], shuffled[1]);
  EXPECT_EQ(Names(3, 5), shuffled) << "one seed, one order";
  const Task<std::optional<std::string>> player = generator.GenerateRandom(std::string(kUrl), 3);
  Finish(player);
  EXPECT_EQ(player.Result(), shuffled.front());
  std::set<std::vector<std::string>> orders;
  for (int seed = 0; seed < 6; ++seed) orders.insert(Names(seed, 5));
  EXPECT_GT(orders.size(), 3u) << "the seeds shuffle differently";
}

// Each bot of a league keeps its name, so a served line far too long for a name is none.
TEST(ParticipantNames, ALineTooLongForANameIsDropped) {
  const std::string longest(LeagueParticipantNamesDto::MaxNameBytes, 'x');
  const auto names =
      LeagueParticipantNamesDto::Parse("Ada\n" + std::string(2 << 20, '0') + "\n" + longest + "x\n" + longest + "\n");
  EXPECT_THAT(names->Names, testing::ElementsAre("Ada", longest));
}

}  // namespace
}  // namespace Kestrel::LeaderboardsModule

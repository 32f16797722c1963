// The signature of seeded classic games: a hash of the board, the bank, the score and the streak after every move of
// games that the competent bot plays through the driver. The journey, the mechanics and the power-ups live beside the
// classic game and must change nothing in it, so a change of these values is a change of the classic game: make it
// only on purpose, say so in its commit, and write the new values here.
#include "gameplay/scoring/streak_state.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

constexpr int kGamesPerGroup = 6;
// Enough for several banks dealt at rising scores, yet short enough for the sanitizers.
constexpr int kMovesPerGame = 90;

struct Group {
  std::uint64_t firstSeed;
  bool offline;
  std::uint64_t signature;
};

std::ostream& operator<<(std::ostream& out, const Group& group) {
  return out << "seeds " << group.firstSeed << "+" << (group.offline ? " offline" : " online");
}

struct ClassicSignature : Testing::FlowTest, testing::WithParamInterface<Group> {
  // FNV-1a, so that the values stay the same across compilers and runs.
  void Mix(std::string_view text) {
    for (const unsigned char c : text) signature = (signature ^ c) * 0x100000001b3;
  }

  std::uint64_t signature = 0xcbf29ce484222325;
};

TEST_P(ClassicSignature, StaysAsItWas) {
  const Group& group = GetParam();
  for (std::uint64_t seed = group.firstSeed; seed < group.firstSeed + kGamesPerGroup; ++seed) {
    options.dataDirectory = temp.path / fmt::format("game-{}", seed);
    options.seed = seed;
    options.offline = group.offline;
    Start();
    ASSERT_TRUE(game->Execute("reach classic")["ok"].As<bool>());
    for (int move = 0; move < kMovesPerGame; ++move) {
      if (game->Execute("play 1")["moves"] == 0) break;
      const Json state = game->State();
      Mix(fmt::format("{}|{}|{}|{};", state["board"].Dump(), state["bank"].Dump(), state["score"].Dump(),
                      StreakState::ActiveStreakCount()));
    }
    Mix("end;");
  }
  EXPECT_EQ(signature, group.signature) << fmt::format("the signature is now {:#x}", signature);
}

INSTANTIATE_TEST_SUITE_P(, ClassicSignature,
                         testing::Values(Group{1, false, 0x66d5b5ef1564bd95}, Group{101, false, 0xd1b32ff13cabfc5a},
                                         Group{201, false, 0x1c2274346828fdc6}, Group{301, true, 0x7dd446b5f94541a2}));

}  // namespace
}  // namespace Kestrel

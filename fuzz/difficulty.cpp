// A difficulty file, applied over the shipped one as a download is, and then used to deal banks for boards from empty
// to nearly full, early and late in a game.
#include "fuzz/fuzz_app.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "tests/driver/bot_games.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  static Testing::BotGames games;
  LoadOverrideInvHandConfigWithJsonCmd::Execute(std::string(Fuzzing::TextOf(data, size)), "fuzz");
  games.config = *InvisibleHandConfigState::Get().InvisibleHandConfigData;
  for (const BoardMask filled : {BoardMask{0}, BoardMask{0x00FF00FF00FF00FF}, ~BoardMask{0x8100000000000081}})
    for (const int bankRefreshCount : {0, 7, 1000}) Fuzzing::Require(games.Deal(filled, bankRefreshCount).size() == 3);
  return 0;
}

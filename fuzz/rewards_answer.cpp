// The game server's list of grants that are not yet consumed, read as the client reads it and taken up one by one, as
// a fresh start does.
#include "fuzz/fuzz_app.h"
#include "kit/core/rewards.h"
#include "kit/core/sdk.h"

using namespace Corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  std::vector<UserReward> grants;
  try {
    grants = Json::Parse(Fuzzing::TextOf(data, size))["items"].As<std::vector<UserReward>>();
  } catch (const Engine::JsonError&) {
    return 0;
  }
  SDKCore::SetModule<RewardsManager>(std::make_shared<RewardsManager>());
  std::size_t offered = 0;
  SDK::Rewards().RewardReceived.Subscribe(WholeRun(), [&](const UserReward&) { ++offered; });
  for (const UserReward& grant : grants) SDK::Rewards().AddReward(grant);
  Fuzzing::Require(offered <= grants.size());
  return 0;
}

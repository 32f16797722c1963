/*
 * Passes grants from the server to the game and the ids of consumed ones back to the server.
 * Grants, fetched or added by hand, go through TakeUp, which filters them and raises
 * RewardReceived; the game answers with ConsumeRewards, which queues the ids for ConsumeLoop. The
 * queue and the remembered transaction ids are stored, so Init has to load them before anything
 * else is called, or the next save would overwrite them.
 */
#include "kit/core/rewards.h"

#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "kit/core/storage.h"

namespace Corvane {
namespace {

// Stored data has these spellings.
constexpr std::string_view kConsumedIdsKey = "CRV_RewadsManager_ConsumedIds",
                           kTransactionsKey = "CRV_RewadsManager_RewardTransactions";

struct UnconsumedResponse {
  std::vector<UserReward> Items;

  void Members(JsonMembers& m) { m("items", Items, JsonFlags::Required); }
};

}  // namespace

RewardsManager& SDK::Rewards() { return SDKCore::Service<RewardsManager>(); }

void UserReward::Members(JsonMembers& m) {
  m("user_reward_id", Id);
  m("status", Status);
  m("reward", Reward);
  m("product_id", ProductId);
  m("source", Source);
  m("transaction_id", TransactionId);
  m("metadata", Metadata);
}

void RewardsManager::Init() {
  unreportedIds_ = PreferencesEx::GetObject<decltype(unreportedIds_)>(kConsumedIdsKey);
  transactions_ = PreferencesEx::GetObject<decltype(transactions_)>(kTransactionsKey);
  // Registered after the loading above, so that a fetch already knows which ids were consumed in
  // an earlier run.
  SDK::GameServer().RegisterInitCallHandler(*this, [this](const InitCallResponse&) { FetchUnconsumed(); });
}

Task<> RewardsManager::FetchUnconsumed() {
  auto result = co_await SDK::GameServer().Call<UnconsumedResponse>("/rewards/unconsumed");
  if (!result.IsSuccessful() || result.Data->Items.empty()) co_return;
  // One save for the whole list: saving after each grant made a long list freeze the game.
  bool remembered = false;
  // The operator |= does not short-circuit as || would, so the grants after the first remembered
  // one are still taken up.
  for (UserReward& reward : result.Data->Items) remembered |= TakeUp(std::move(reward));
  if (remembered) Save();
  // Also sends ids that an earlier run could not report. With an empty queue the loop ends at
  // once.
  ConsumeLoop();
}

void RewardsManager::AddReward(UserReward reward) {
  if (TakeUp(std::move(reward))) Save();
}

bool RewardsManager::TakeUp(UserReward reward) {
  // Only consumed ids are held back. A grant that was offered but not consumed passes again at the
  // next fetch, so listeners must expect the same id more than once.
  if (reward.Status != 0 || std::ranges::count(unreportedIds_, reward.Id) || reported_.contains(reward.Id))
    return false;
  if (reward.TransactionId.size() > kMaxTransactionIdBytes) {
    Log::Warning("[CRVSDK][Rewards] The transaction id of grant {} is {} bytes long, above {}, and is not kept",
                 reward.Id, reward.TransactionId.size(), kMaxTransactionIdBytes);
    // From here on it counts as missing, so an id remembered earlier for this grant can still fill
    // it in below.
    reward.TransactionId.clear();
  }
  const bool remember = !reward.TransactionId.empty();
  if (remember) {
    transactions_[reward.Id] = reward.TransactionId;
  } else if (const auto found = transactions_.find(reward.Id); found != transactions_.end()) {
    reward.TransactionId = found->second;
  }
  RewardReceived.Raise(reward);
  return remember;
}

void RewardsManager::ConsumeRewards(const std::vector<std::int64_t>& ids) {
  unreportedIds_.insert(unreportedIds_.end(), ids.begin(), ids.end());
  // Saved before the request goes out, so that the ids survive if the game is closed before the
  // server answers.
  Save();
  ConsumeLoop();
}

Task<> RewardsManager::ConsumeLoop() {
  // One loop at a time. Ids queued while it waits are picked up by its next round, since it runs
  // until the queue is empty.
  if (std::exchange(loopActive_, true)) co_return;
  for (int failures = 0; !unreportedIds_.empty();) {
    // A copy, because the queue can grow during the request, and only the ids that were sent may
    // be removed afterwards.
    const std::vector<std::int64_t> batch = unreportedIds_;
    const Json request = JsonObject{{"user_reward_ids", ToJson(batch)}};
    const auto result = co_await SDK::GameServer().LoggedCall<GameServerEmptyResponse>("/rewards/consume", request);
    if (result.HttpStatusCode != 200) {
      // Waits 10 seconds after the first failure, 20 after the second, and so on up to 180 from
      // the eighteenth. A success starts the count again.
      co_await SDK::RetryCooldown(10.f * ++failures, 180);
      continue;
    }
    failures = 0;
    for (const std::int64_t id : batch) {
      std::erase(unreportedIds_, id);
      transactions_.erase(id);
      reported_.insert(id);
    }
    Save();
  }
  loopActive_ = false;
}

void RewardsManager::Save() {
  // Taking the smaller size keeps the unsigned subtraction from wrapping: 400 entries give 0, and
  // 1003 give 3. The map is sorted by id, so the entries dropped from its front are the lowest
  // ids.
  if (const std::size_t excess = transactions_.size() - std::min(transactions_.size(), kMaxRememberedTransactions)) {
    const auto kept = std::next(transactions_.begin(), excess);
    Log::Warning("[CRVSDK][Rewards] Forgot the transaction ids of {} older grants, {} to {}, keeping the newest {}",
                 excess, transactions_.begin()->first, std::prev(kept)->first, kMaxRememberedTransactions);
    transactions_.erase(transactions_.begin(), kept);
  }
  PreferencesEx::SetObject(kConsumedIdsKey, unreportedIds_);
  PreferencesEx::SetObject(kTransactionsKey, transactions_);
  Preferences::Save();
}

}  // namespace Corvane

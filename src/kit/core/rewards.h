// Keeps the player's server-side rewards in step with the server: after each start-up call it offers the grants that
// are not yet consumed, and it reports consumed ones until the server accepts them, across restarts if need be.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/core/game_server_models.h"
#include "prelude.h"

namespace Corvane {

struct UserReward {
  std::int64_t Id = 0;
  std::int64_t Status = 0;  // Only a grant with status 0 is taken up.
  std::optional<Corvane::Reward> Reward;
  std::optional<int> ProductId;
  std::string Source, TransactionId;
  Json Metadata;

  template <class T>
  T GetFromMetadata(std::string_view key) const {
    return Metadata[key].Or(T());
  }
  void Members(JsonMembers& m);
};

class RewardsManager : public Object {
 public:
  // What one answer can leave in storage: a longer transaction id is not kept, and only the ids of the newest grants
  // (the highest ids) are remembered.
  static constexpr std::size_t kMaxTransactionIdBytes = 256, kMaxRememberedTransactions = 1000;

  void Init();
  void AddReward(UserReward reward);
  void ConsumeRewards(const std::vector<std::int64_t>& ids);

  Event<const UserReward&> RewardReceived;

 private:
  Task<> FetchUnconsumed();
  // Gives whether the grant's transaction id is to be remembered; the caller saves.
  bool TakeUp(UserReward reward);
  Task<> ConsumeLoop();
  void Save();

  std::vector<std::int64_t> unreportedIds_;
  std::map<std::int64_t, std::string> transactions_;
  // Taken by the server in this run. A fetch that it answered just before may still list them, and must not offer
  // them again.
  std::set<std::int64_t> reported_;
  bool loopActive_ = false;
};

}  // namespace Corvane

// The small records that several live-operations answers share: granted items and the user's rewards. Every reward list
// of the protocol is a list of CachedItemContent.
#pragma once

#include "liveops/client/json.h"

namespace Corvane::LiveOps {

struct ItemContent {
  static constexpr std::string_view GachaChestType = "gacha_box";

  std::string Uuid;
  std::string ItemType;  // Chosen by the server.
  int Quantity = 0;
  RawObject Payload;

  void Members(JsonMembers& m);
};

struct CachedItemContent : ItemContent {
  std::vector<ItemContent> Backup;  // Passed on to the host unread.

  void Members(JsonMembers& m);
};

enum class UserRewardStatus { None, Unconsumed, Consumed };
ENUM_TEXTS(UserRewardStatus, {None, "None"}, {Unconsumed, "unconsumed"}, {Consumed, "consumed"})
LENIENT_ENUM(UserRewardStatus)

enum class UserRewardSource { None, Purchase, Manual };
ENUM_TEXTS(UserRewardSource, {None, "None"}, {Purchase, "purchase"}, {Manual, "manual"})
LENIENT_ENUM(UserRewardSource)

// A reward that the server holds for the user.
struct UserReward {
  int UserRewardId = 0;
  UserRewardStatus Status = UserRewardStatus::None;
  UserRewardSource Source = UserRewardSource::None;
  std::vector<CachedItemContent> Content;

  void Members(JsonMembers& m);
};

}  // namespace Corvane::LiveOps

/*
 * Pairs the fields of each shared record with their JSON keys; a cached item binds the plain
 * item's keys first and then adds its backup list.
 */
#include "liveops/client/protocol_items.h"

namespace Corvane::LiveOps {

void ItemContent::Members(JsonMembers& m) {
  m("uuid", Uuid);
  m("item_type", ItemType);
  m("quantity", Quantity);
  m("payload", Payload);
}

void CachedItemContent::Members(JsonMembers& m) {
  ItemContent::Members(m);
  m("backup", Backup);
}

void UserReward::Members(JsonMembers& m) {
  m("user_reward_id", UserRewardId);
  m("status", Status);
  m("source", Source);
  m("content", Content);
}

}  // namespace Corvane::LiveOps

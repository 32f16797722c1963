/*
 * Binds the protocol records to their JSON keys. One Members function per record serves both
 * reading and writing, and derived records call their base first, so the shared keys are defined
 * once. Renaming a key here changes what is exchanged with the server.
 */
#include "liveops/client/protocol.h"

namespace Corvane::LiveOps {

void BaseLiveOpsRequest::Members(JsonMembers& m) {
  m("app_id", AppId);
  m("install_id", InstallId);
}

void LiveOpsRequest::Attribute::AttributeArguments::Members(JsonMembers& m) { m("value", Value); }

void LiveOpsRequest::Attribute::Members(JsonMembers& m) {
  m("key", Key);
  m("arguments", Arguments);
}

void LiveOpsRequest::Trigger::Members(JsonMembers& m) {
  m("key", Key);
  m("arguments", Arguments);
}

void LiveOpsRequest::Members(JsonMembers& m) {
  BaseLiveOpsRequest::Members(m);
  // The key differs from the member's name: UserId travels as "account_id".
  m("account_id", UserId);
  m("app_version", AppVersion);
  m("platform", Platform, JsonFlags::EnumNames);
  m("sdk_version", LiveOpsVersion);
  m("attributes", Attributes);
  // Left unset by calls other than campaigns, and then written as null.
  m("triggers", Triggers);
  m("language_code", LanguageCode);
  m("utc_offset", UtcOffset);
  m("idfv", Idfv);
}

void ChestRequestModel::Members(JsonMembers& m) {
  m("chest_jwt", ChestJwt);
  m("earned_at", EarnedAt);
}

void OpenChestRequest::Members(JsonMembers& m) {
  LiveOpsRequest::Members(m);
  m("chests", Chests);
}

void ConsumeRequest::Members(JsonMembers& m) {
  // Skips the common envelope, so just the app and install ids accompany the rewards.
  BaseLiveOpsRequest::Members(m);
  m("user_reward_ids", UserRewardIds);
}

void LiveOpsResponse::Members(JsonMembers& m) { m("catalog", Shop); }

void DebugResponse::Members(JsonMembers& m) { m("base_host_override", BaseHostOverride); }

void InitResponse::Members(JsonMembers& m) {
  LiveOpsResponse::Members(m);
  m("events", EventModels);
  m("debug", DebugResponse);
  m("unconsumed_rewards", UnconsumedRewards);
}

void LiveOpsCampaignsResponse::Members(JsonMembers& m) {
  m("creatives", CreativeModels);
  m("lasting_creatives", LastingCreativeModels);
  // Cleaning is for incoming data only; writing leaves the record unchanged. A list read as [a,
  // null, b] becomes [a, b], so later code meets no null models.
  if (!m.Reading()) return;
  std::erase(CreativeModels, nullptr);
  // An absent list stays absent rather than becoming empty.
  if (LastingCreativeModels) std::erase(*LastingCreativeModels, nullptr);
}

void PiggyBankModel::Members(JsonMembers& m) {
  m("id", Id);
  m("config_ref", ConfigRef);
  m("opt_in", OptIn);
  m("piggy", PiggyCreativeModel);
  m("icon", PiggyIconCreativeModel);
}

void PiggyBankResponse::Members(JsonMembers& m) { m("piggy_bank", PiggyBankModel); }

void ConsumeErrorResponse::Members(JsonMembers& m) {
  m("message", Message);
  m("code", ConsumeResult);
}

}  // namespace Corvane::LiveOps

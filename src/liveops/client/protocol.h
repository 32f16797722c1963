// The live-operations server's protocol: JSON bodies sent by POST to fixed paths under the server's base address.
// Records write only their listed members, under those keys; a null member is written as null. Most calls share one
// envelope, LiveOpsRequest, which builders fill from the user's current state for every call.
#pragma once

#include "liveops/client/event_models.h"
#include "liveops/client/shop.h"
#include "liveops/creatives/creative_models.h"

namespace Corvane::LiveOps {

struct Paths {
  static constexpr std::string_view Init = "/api/v3/init", Campaigns = "/api/v3/campaigns",
                                    EventsCurrent = "/api/v2/events/current", OpenChests = "/api/v2/events/open_chests",
                                    PiggyBanks = "/api/v3/piggy_banks/current", Catalog = "/api/v3/catalog",
                                    Consume = "/api/v3/rewards/consume";
};

enum class Platform { Android, Ios, Other };
ENUM_TEXTS(Platform, {Android, "android"}, {Ios, "ios"}, {Other, "other"})

struct BaseLiveOpsRequest {
  std::string AppId, InstallId;

  void Members(JsonMembers& m);
};

struct LiveOpsRequest : BaseLiveOpsRequest {
  struct Attribute {
    struct AttributeArguments {
      Json Value;

      void Members(JsonMembers& m);
    };

    std::string Key;
    AttributeArguments Arguments;

    void Members(JsonMembers& m);
  };
  struct Trigger {
    std::string Key;
    JsonObject Arguments;

    void Members(JsonMembers& m);
  };

  std::string UserId, AppVersion;
  LiveOps::Platform Platform = LiveOps::Platform::Android;
  std::string LiveOpsVersion;
  std::vector<Attribute> Attributes;
  std::optional<std::vector<Trigger>> Triggers;  // Only the campaigns call has them.
  std::string LanguageCode, UtcOffset, Idfv;

  void Members(JsonMembers& m);
};

struct ChestRequestModel {
  std::string ChestJwt;  // Passed on unread.
  std::uint64_t EarnedAt = 0;

  void Members(JsonMembers& m);
};

struct OpenChestRequest : LiveOpsRequest {
  std::vector<ChestRequestModel> Chests;

  void Members(JsonMembers& m);
};

// Not on the common envelope.
struct ConsumeRequest : BaseLiveOpsRequest {
  std::vector<std::int64_t> UserRewardIds;

  void Members(JsonMembers& m);
};

// Whatever an error body holds is read and dropped; a success body may be any object, but not empty or null.
struct ErrorResponse {
  void Members(JsonMembers&) {}
};
struct SuccessfulResponse {
  void Members(JsonMembers&) {}
};

struct LiveOpsResponse {
  std::shared_ptr<const LiveOps::Shop> Shop;

  void Members(JsonMembers& m);
};

struct DebugResponse {
  std::string BaseHostOverride;

  void Members(JsonMembers& m);
};

struct InitResponse : LiveOpsResponse {
  std::optional<std::vector<EventModel>> EventModels;
  std::optional<LiveOps::DebugResponse> DebugResponse;
  std::optional<std::vector<UserReward>> UnconsumedRewards;

  void Members(JsonMembers& m);
};

struct LiveOpsCampaignsResponse {
  std::vector<std::shared_ptr<CreativeModel>> CreativeModels;
  std::optional<std::vector<std::shared_ptr<LastingCreativeModel>>> LastingCreativeModels;

  void Members(JsonMembers& m);
};

struct PiggyBankModel {
  int Id = 0;
  std::string ConfigRef;
  PiggyBankOptIn OptIn;
  std::shared_ptr<CreativeModel> PiggyCreativeModel, PiggyIconCreativeModel;

  void Members(JsonMembers& m);
};

struct PiggyBankResponse {
  std::shared_ptr<LiveOps::PiggyBankModel> PiggyBankModel;

  void Members(JsonMembers& m);
};

enum class ConsumeResult { None = 0, Success = 1, NoDeviceWithToken = 2020 };
ENUM_NAMES(ConsumeResult, None, Success, NoDeviceWithToken)
LENIENT_ENUM(ConsumeResult)

struct ConsumeErrorResponse {
  std::string Message;
  LiveOps::ConsumeResult ConsumeResult = LiveOps::ConsumeResult::None;

  void Members(JsonMembers& m);
};

// A successful init answer with the request that it answered, so that the attributes that went out can be cleared.
struct InitResponseWithRequest {
  InitResponse Response;
  LiveOpsRequest Request;
};

}  // namespace Corvane::LiveOps

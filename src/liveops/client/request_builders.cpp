/*
 * Fills each request afresh from the user's current state and the values fixed at construction. A
 * chest request passes through two builders, first the envelope's and then the one that holds the
 * pending chests, which gives them up as it builds. Creating a chest request therefore changes
 * state, so create one only to send it.
 */
#include "liveops/client/request_builders.h"

#include "kit/core/device_data.h"
#include "platform/device.h"

namespace Corvane::LiveOps {

BaseRequestBuilder::BaseRequestBuilder(std::shared_ptr<LiveOpsUser> user, std::string appId, std::string sdkVersion,
                                       std::shared_ptr<IDeviceUniqueIdentifier> device, std::string utcOffset,
                                       std::shared_ptr<IPlatformProvider> platform)
    : user_(std::move(user)),
      appId_(std::move(appId)),
      sdkVersion_(std::move(sdkVersion)),
      device_(std::move(device)),
      utcOffset_(std::move(utcOffset)),
      platform_(std::move(platform)) {}

void BaseRequestBuilder::Build(LiveOpsRequest& request) {
  request.AppId = appId_;
  request.InstallId = user_->InstallId;
  request.UserId = user_->UserId();
  request.AppVersion = Engine::Platform::Device::Get().appVersion;
  request.Platform = platform_->GetPlatform();
  request.LiveOpsVersion = sdkVersion_;
  request.Attributes.clear();
  for (const auto& [key, value] : user_->Attributes) request.Attributes.push_back({key, {value}});
  request.LanguageCode = Corvane::LanguageCode::Get();
  request.UtcOffset = utcOffset_;
  request.Idfv = device_->GetDeviceUniqueIdentifier();
}

void OpenChestRequestBuilder::Build(OpenChestRequest& request) {
  // Chests are stored oldest first, so the reverse copy sends A, B, C as C, B, A.
  request.Chests.assign(chests_.rbegin(), chests_.rend());
  // Without this the next request would carry the same chests again.
  chests_.clear();
}

LiveOpsRequest LiveOpsRequestCreator::Create() {
  LiveOpsRequest request;
  builder_->Build(request);
  return request;
}

OpenChestRequest OpenChestRequestCreator::Create() {
  OpenChestRequest request;
  builder_->Build(request);
  chests_->Build(request);
  return request;
}

}  // namespace Corvane::LiveOps

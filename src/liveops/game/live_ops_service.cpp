#include "liveops/game/live_ops_service.h"

#include "engine/di/lifetime_scope.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"

namespace Kestrel {

LiveOpsService::LiveOpsService(LiveOpsServiceConfig config) : config_(std::move(config)) {}

std::shared_ptr<LiveOpsService> LiveOpsService::Create(Container&) {
  return std::make_shared<LiveOpsService>(LiveOpsServiceConfig{Corvane::SDK::GameServer().InstallId()});
}

std::shared_ptr<ILiveOpsService> LiveOpsService::GetLiveOpsService() {
  return LifetimeScope::Root().Resolve<ILiveOpsService>();
}

void LiveOpsService::Initialize() { Corvane::LiveOps::Forget(InitAsync(config_.InstallId)); }

Task<> LiveOpsService::InitAsync(std::string installId) {
  // The container is built before the first frame, when whoever listens to the log may not listen yet.
  co_await NextFrame();
  co_await liveOps_->Init(std::move(installId));
  initializedTcs_.SetResult(true);
}

}  // namespace Kestrel

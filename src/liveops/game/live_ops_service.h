// The game's only door to the live-operations client. The service owns the one client for the whole run, starts it
// with the player's install id when the app-wide container is built, and tells when it has finished initialising.
#pragma once

#include "liveops/client/live_ops.h"

namespace Kestrel {

using Corvane::LiveOps::Creative;
using Corvane::LiveOps::EventsAnswer;

struct LiveOpsServiceConfig {
  std::string InstallId;
};

class ILiveOpsService {
 public:
  virtual ~ILiveOpsService() = default;
  // The game sends only 32-bit integers.
  virtual void SetAttribute(const std::string& key, Json value) = 0;
  virtual void Trigger(std::string trigger, JsonObject arguments) = 0;
  virtual bool DebugLogsEnabled() const = 0;
  virtual void SetDebugLogsEnabled(bool enabled) = 0;
  // The client's own live list, in its order.
  virtual const std::vector<std::shared_ptr<Creative>>& Creatives() const = 0;
  // With the client as sender.
  virtual Event<Corvane::LiveOps::LiveOps&, const std::string&>& AppLinkInvoked() = 0;
  // Never throws; null when no events were ever received.
  virtual Task<EventsAnswer> LoadEvents() = 0;
  // True once the client has initialised; pending for the rest of the run if that failed.
  virtual Task<bool> InitializedTcs() const = 0;
};

class LiveOpsService final : public ILiveOpsService, public IStartable, public Object {
 public:
  explicit LiveOpsService(LiveOpsServiceConfig config);
  // Built from the kit's game-server client.
  static std::shared_ptr<LiveOpsService> Create(Container& container);
  static std::shared_ptr<ILiveOpsService> GetLiveOpsService();

  void SetAttribute(const std::string& key, Json value) override { liveOps_->SetAttribute(key, std::move(value)); }
  void Trigger(std::string trigger, JsonObject arguments) override {
    liveOps_->Trigger(std::move(trigger), std::move(arguments));
  }
  bool DebugLogsEnabled() const override { return liveOps_->DebugLogsEnabled(); }
  void SetDebugLogsEnabled(bool enabled) override { liveOps_->SetDebugLogsEnabled(enabled); }
  const std::vector<std::shared_ptr<Creative>>& Creatives() const override { return liveOps_->Creatives(); }
  Event<Corvane::LiveOps::LiveOps&, const std::string&>& AppLinkInvoked() override { return liveOps_->AppLinkInvoked; }
  Task<EventsAnswer> LoadEvents() override { return liveOps_->LoadEvents(); }
  Task<bool> InitializedTcs() const override { return initializedTcs_.GetTask(); }

  // Starts the client without waiting for it.
  void Initialize();
  void Start() override { Initialize(); }
  const std::shared_ptr<Corvane::LiveOps::LiveOps>& Client() const { return liveOps_; }

 private:
  Task<> InitAsync(std::string installId);

  std::shared_ptr<Corvane::LiveOps::LiveOps> liveOps_ = std::make_shared<Corvane::LiveOps::LiveOps>();
  LiveOpsServiceConfig config_;
  CompletionSource<bool> initializedTcs_;
};

}  // namespace Kestrel

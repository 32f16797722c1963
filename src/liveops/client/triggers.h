// Triggers are named events with arguments that the server answers with the campaigns they unlock. They wait in a queue
// that a file keeps across runs, and the trigger handler sends the whole queue in one campaigns call, again every
// second while the call fails, until the queue is empty. A trigger leaves the queue only through a successful call.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "liveops/client/request_handlers.h"

namespace Corvane::LiveOps {

class ILiveOpsTrigger {
 public:
  virtual ~ILiveOpsTrigger() = default;
  virtual const std::string& Name() const = 0;
  virtual const JsonObject& Arguments() const = 0;
};

class BaseTrigger : public ILiveOpsTrigger {
 public:
  explicit BaseTrigger(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const override { return name_; }
  const JsonObject& Arguments() const override { return arguments_; }

 protected:
  JsonObject arguments_;

 private:
  std::string name_;
};

struct AppOpenTrigger : BaseTrigger {
  static constexpr std::string_view AppOpenName = "app_open", TimeStampArgumentKey = "ts";
  AppOpenTrigger();
};

struct AppInstallTrigger : BaseTrigger {
  explicit AppInstallTrigger(std::int32_t timeStamp);
};

struct CreativeActionTrigger : BaseTrigger {
  static constexpr std::string_view CreativeAction = "creative_action", CreativeId = "id",
                                    LayoutInternalName = "layout_internal_name";
  CreativeActionTrigger(int creativeId, std::string layoutInternalName);
};

struct SequentialOfferCreativeActionTrigger : CreativeActionTrigger {
  SequentialOfferCreativeActionTrigger(int creativeId, std::string layoutInternalName, std::uint32_t purchasedPosition,
                                       int purchasedOfferIndex, int purchasedIteration);
};

struct CreativeDismissedTrigger : BaseTrigger {
  explicit CreativeDismissedTrigger(int creativeId);
};

struct CreativesReceivedTrigger : BaseTrigger {
  static constexpr std::string_view CreativeReceivedName = "creative_received";
  explicit CreativesReceivedTrigger(const std::vector<int>& creativeIds);
};

struct GachaChestReceivedTrigger : BaseTrigger {
  explicit GachaChestReceivedTrigger(std::int64_t quantity);
};

struct PiggyBreakSuccessTrigger : BaseTrigger {
  explicit PiggyBreakSuccessTrigger(int id);
};

struct PiggyOptInTrigger : BaseTrigger {
  explicit PiggyOptInTrigger(int id);
};

struct PaymentSuccessTrigger : BaseTrigger {
  static constexpr std::string_view PaymentSuccessName = "payment_success", PriceArgumentKey = "price",
                                    TransactionIdKey = "transaction_id";
  PaymentSuccessTrigger(double price, std::string transactionId);
};

// The price is the USD value of the offer's current price.
struct ShopItemPaymentSuccessTrigger : PaymentSuccessTrigger {
  ShopItemPaymentSuccessTrigger(LiveOps::ShopItem shopItem, std::string transactionId);
  LiveOps::ShopItem ShopItem;
};

class ITriggersFacade {
 public:
  virtual ~ITriggersFacade() = default;
  virtual std::shared_ptr<TriggerRequest> SendTrigger(std::string name, JsonObject arguments) = 0;
  virtual std::shared_ptr<TriggerRequest> SendTrigger(const ILiveOpsTrigger& trigger) = 0;
  virtual std::vector<std::shared_ptr<TriggerRequest>> SendTriggers(
      const std::vector<std::shared_ptr<ILiveOpsTrigger>>& triggers) = 0;
};

class TriggerRequestHandler final : public BaseRequestHandler {
 public:
  static constexpr double RetryDelaySeconds = 1;

  TriggerRequestHandler(std::shared_ptr<LiveOpsUser> user, std::shared_ptr<ILiveOpsLogger> logger,
                        std::shared_ptr<IHttpClient> client,
                        std::shared_ptr<IResponseDistributor<LiveOpsCampaignsResponse>> distributor,
                        std::shared_ptr<ServiceLocator> locator);

 protected:
  Task<> HandleAsync() override;

 private:
  Task<bool> SendTriggersAsync(std::size_t count);

  std::shared_ptr<LiveOpsUser> user_;
  std::shared_ptr<IResponseDistributor<LiveOpsCampaignsResponse>> distributor_;
};

class TriggersFacade final : public ITriggersFacade {
 public:
  TriggersFacade(std::shared_ptr<IRequestHandler> handler, std::shared_ptr<LiveOpsUser> user,
                 std::shared_ptr<ILiveOpsLogger> logger)
      : handler_(std::move(handler)), user_(std::move(user)), logger_(std::move(logger)) {}

  std::shared_ptr<TriggerRequest> SendTrigger(std::string name, JsonObject arguments) override;
  std::shared_ptr<TriggerRequest> SendTrigger(const ILiveOpsTrigger& trigger) override;
  std::vector<std::shared_ptr<TriggerRequest>> SendTriggers(
      const std::vector<std::shared_ptr<ILiveOpsTrigger>>& triggers) override;
  // Sends whatever is queued.
  void SendTriggers() { handler_->Invoke(); }

 private:
  std::shared_ptr<TriggerRequest> PushTrigger(std::string name, JsonObject arguments);

  std::shared_ptr<IRequestHandler> handler_;
  std::shared_ptr<LiveOpsUser> user_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

// A store purchase goes with one chest trigger for each chest that the offer's product holds.
class TriggersFacadeProxy final : public ITriggersFacade {
 public:
  explicit TriggersFacadeProxy(std::shared_ptr<ITriggersFacade> inner) : inner_(std::move(inner)) {}

  std::shared_ptr<TriggerRequest> SendTrigger(std::string name, JsonObject arguments) override {
    return inner_->SendTrigger(std::move(name), std::move(arguments));
  }
  std::shared_ptr<TriggerRequest> SendTrigger(const ILiveOpsTrigger& trigger) override;
  std::vector<std::shared_ptr<TriggerRequest>> SendTriggers(
      const std::vector<std::shared_ptr<ILiveOpsTrigger>>& triggers) override {
    return inner_->SendTriggers(triggers);
  }

 private:
  std::shared_ptr<ITriggersFacade> inner_;
};

// After a campaigns answer with creatives, a "creative_received" trigger with their ids.
class CampaignCreativesReceivedTriggerDistributor final : public IResponseDistributor<LiveOpsCampaignsResponse> {
 public:
  CampaignCreativesReceivedTriggerDistributor(std::shared_ptr<ServiceLocator> locator,
                                              std::shared_ptr<ILiveOpsLogger> logger)
      : locator_(std::move(locator)), logger_(std::move(logger)) {}
  void Distribute(const LiveOpsCampaignsResponse& response) override;

 private:
  std::shared_ptr<ServiceLocator> locator_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

}  // namespace Corvane::LiveOps

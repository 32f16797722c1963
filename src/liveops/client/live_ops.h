// The one object through which the game reaches the live-operations server: targeting attributes, triggers, the
// current events, chests, the catalogue, piggy-bank and campaign creatives, and the app links that creatives raise.
// Init builds the client's whole graph at once, sends the init call and replays the triggers left from the last run;
// nothing but the open-chests call goes out before an init call has succeeded.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "liveops/client/events_loading.h"
#include "liveops/client/rewards_consumer.h"
#include "liveops/client/shop_loader.h"
#include "liveops/client/triggers.h"
#include "liveops/creatives/lasting_creatives.h"
#include "liveops/creatives/piggy_banks.h"

namespace Corvane::LiveOps {

class LiveOps : public Object {
 public:
  LiveOps();
  explicit LiveOps(std::shared_ptr<ILiveOpsProxy> proxy);
  ~LiveOps() override;

  // Completes once an init call has succeeded and its answer has been handed out. A transport, a file downloader or a
  // triggers facade may be given in place of the client's own.
  Task<bool> Init(std::string installId, std::shared_ptr<IHttpClient> httpClient = nullptr,
                  std::shared_ptr<ILiveOpsFileDownloader> fileDownloader = nullptr,
                  std::shared_ptr<ITriggersFacade> triggersFacade = nullptr);

  // Before Init these are logged and dropped: there is no queue yet to keep them.
  std::shared_ptr<TriggerRequest> Trigger(std::string key, JsonObject arguments);
  std::shared_ptr<TriggerRequest> Trigger(const ILiveOpsTrigger& trigger);
  // Nothing is sent now: the attribute travels with the next request, until an answer acknowledges it.
  void SetAttribute(const std::string& key, Json value);
  void SetUserId(std::string userId);
  // Null before Init; it never throws.
  Task<EventsAnswer> LoadEvents();
  Task<ShopResult> LoadShopAsync();
  Task<std::vector<std::shared_ptr<Creative>>> LoadPiggyBankCreativesAsync();
  Task<EventsAnswer> OpenChestAsync(std::vector<ChestRequestModel> chests, bool repeatUntilSuccess);

  bool DebugLogsEnabled() const { return liveOpsLogsEnabled_; }
  void SetDebugLogsEnabled(bool enabled);
  // The live list of campaign creatives ready to show; empty before Init.
  const std::vector<std::shared_ptr<Creative>>& Creatives() const;
  std::shared_ptr<const Corvane::LiveOps::Shop> Shop() const { return liveOpsUser_ ? liveOpsUser_->Shop() : nullptr; }

  const std::shared_ptr<IRequestHandler>& InitializationRequestHandler() const { return initializationRequestHandler_; }
  const std::shared_ptr<LiveOpsUser>& LiveOpsUser() const { return liveOpsUser_; }
  const std::shared_ptr<IPurchasingCommunicationProvider>& PurchasingCommunicationProvider() const {
    return purchasingCommunicationProvider_;
  }
  const std::shared_ptr<PiggyBankCreativeContainer>& PiggyBankCreativeContainer() const {
    return piggyBankCreativeContainer_;
  }
  const std::shared_ptr<IAppLinkInvoker>& AppLinkInvoker() const { return appLinkInvoker_; }
  const std::shared_ptr<ILastingCreativeLoader>& LastingCreativeLoader() const { return lastingCreativeLoader_; }
  const std::shared_ptr<Corvane::LiveOps::CreativeProcessor>& CreativeProcessor() const { return creativeProcessor_; }
  const std::shared_ptr<Corvane::LiveOps::CreativeModelReceivedMediator>& CreativeModelReceivedMediator() const {
    return creativeModelReceivedMediator_;
  }
  const std::shared_ptr<ILiveOpsProcessDelegate>& LiveOpsProcessDelegate() const { return liveOpsProcessDelegate_; }

  Event<LiveOps&, Creative&> CreativeReceived;
  Event<LiveOps&, const std::string&> AppLinkInvoked;

 private:
  bool IsInitialised(std::string_view what) const;

  std::shared_ptr<ILiveOpsProxy> liveOpsProxy_;
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<ITriggersFacade> triggersFacade_;
  std::shared_ptr<ILiveOpsProcessDelegate> liveOpsProcessDelegate_;  // The game sets none.
  std::shared_ptr<IRequestHandler> initializationRequestHandler_;
  std::shared_ptr<TriggerRequestHandler> sendTriggersRequestHandler_;
  std::shared_ptr<PiggyBankRequestHandler> piggyBankRequestHandler_;
  std::shared_ptr<LoadShopRequestHandler> loadShopRequestHandler_;
  std::shared_ptr<EventsCurrentRequestHandler> eventsCurrentRequestHandler_;
  std::shared_ptr<OpenChestsRequestHandler> openChestRequestHandler_;
  std::shared_ptr<Corvane::LiveOps::LiveOpsUser> liveOpsUser_;
  std::shared_ptr<Corvane::LiveOps::CreativeProcessor> creativeProcessor_, piggyBankCreativeProcessor_,
      lastingCreativeProcessor_;
  std::shared_ptr<ILastingCreativeLoader> lastingCreativeLoader_;
  std::shared_ptr<CreativeContainer> creativeContainer_;
  std::shared_ptr<Corvane::LiveOps::PiggyBankCreativeContainer> piggyBankCreativeContainer_;
  bool liveOpsLogsEnabled_ = false;
  std::shared_ptr<Corvane::LiveOps::CreativeModelReceivedMediator> creativeModelReceivedMediator_;
  std::shared_ptr<EventsCurrentReceivedMediator> eventsCurrentReceivedMediator_, openChestsReceivedMediator_;
  std::shared_ptr<IAppLinkInvoker> appLinkInvoker_;
  std::shared_ptr<IShopLoader> shopLoader_;
  std::shared_ptr<IDataLoader<EventsAnswer>> eventsXDataLoader_;
  std::shared_ptr<Corvane::LiveOps::ServiceLocator> serviceLocator_;
  std::shared_ptr<IPurchasingCommunicationProvider> purchasingCommunicationProvider_;
  std::shared_ptr<IServerAccessMonitor> serverAccessMonitor_;
  // Kept with the client: the sources and mediators know each other only by address.
  std::shared_ptr<CampaignCreativesDistributor> campaignCreativesDistributor_;
  std::shared_ptr<PiggyBankCreativeModelsDistributor> piggyBankModelsDistributor_;
  std::shared_ptr<CreativeModelReceivedProcessorMediator> lastingCreativeMediator_;
  std::shared_ptr<LastingCreativeContainerExpiration> lastingCreativeContainerExpiration_;
};

}  // namespace Corvane::LiveOps

/*
 * Builds the live-operations client and forwards the game's calls to its parts. Init creates one
 * logger, user, service locator and monitored transport, and shares them among request handlers,
 * loaders and creative processors. Answers pass from the handlers through distributors into the
 * user, the caches or the mediators, which hand creative models to processors bound to a
 * container. Taps on creatives return to the triggers facade through a weak reference. The public
 * calls lean on members that Init sets, with the user object serving as the sign that it has run.
 */
#include "liveops/client/live_ops.h"

#include "liveops/popups/layout_interactivity.h"

namespace Corvane::LiveOps {
namespace {

// The pointers come by value, so the coroutine owns what it needs while suspended. The shop and
// the success flag are read after the load has ended, so both reflect its outcome.
Task<ShopResult> LoadShop(std::shared_ptr<IShopLoader> loader, std::shared_ptr<LiveOpsUser> user) {
  co_await loader->LoadShopAsync();
  co_return ShopResult{user->Shop(), user->LastShopRequestWasSuccessful};
}

Task<std::vector<std::shared_ptr<Creative>>> LoadPiggyBank(std::shared_ptr<IRequestHandler> handler,
                                                           std::shared_ptr<PiggyBankCreativeContainer> container) {
  // The task is taken before the call goes out, so that a container filled while Invoke runs is
  // still noticed.
  const auto filled = container->GetPiggyCreativeContainer();
  handler->Invoke();
  co_return (co_await filled)->List();
}

// A finished GetTask does not prove that the token is free, so Free is asked again after each
// wait. A token that is already free needs no wait. The result is never false.
Task<bool> InitDone(std::shared_ptr<RequestToken> token) {
  while (!token->Free()) co_await token->GetTask();
  co_return true;
}

// Creatives returns a reference, so the empty list needs a lifetime longer than that call.
const std::vector<std::shared_ptr<Creative>> kNoCreatives;

// The facade as the creatives' taps reach it. The facade's answers lead to the containers that hold the creatives, so
// their interactivities must not hold it in turn.
class WeakTriggersFacade final : public ITriggersFacade {
 public:
  explicit WeakTriggersFacade(const std::shared_ptr<ITriggersFacade>& inner) : inner_(inner) {}

  std::shared_ptr<TriggerRequest> SendTrigger(std::string name, JsonObject arguments) override {
    // The lock holds a strong reference for the length of the call, so the facade cannot be
    // destroyed halfway through it.
    const auto inner = inner_.lock();
    // Once the facade is gone the trigger is dropped, and the caller gets a blank request rather
    // than null.
    return inner ? inner->SendTrigger(std::move(name), std::move(arguments)) : std::make_shared<TriggerRequest>();
  }
  std::shared_ptr<TriggerRequest> SendTrigger(const ILiveOpsTrigger& trigger) override {
    const auto inner = inner_.lock();
    return inner ? inner->SendTrigger(trigger) : std::make_shared<TriggerRequest>();
  }
  std::vector<std::shared_ptr<TriggerRequest>> SendTriggers(
      const std::vector<std::shared_ptr<ILiveOpsTrigger>>& triggers) override {
    const auto inner = inner_.lock();
    // With the facade gone the answer is empty: three triggers then give zero requests, so check
    // the size before pairing them by index.
    return inner ? inner->SendTriggers(triggers) : std::vector<std::shared_ptr<TriggerRequest>>();
  }

 private:
  std::weak_ptr<ITriggersFacade> inner_;
};

}  // namespace

LiveOps::LiveOps() : LiveOps(std::make_shared<PlatformLiveOpsProxy>()) {}

LiveOps::LiveOps(std::shared_ptr<ILiveOpsProxy> proxy) : liveOpsProxy_(std::move(proxy)) {}

// The locator is null if Init never ran. Some services are given the locator and also registered
// in it, so its registrations are dropped here rather than left to reference counts.
LiveOps::~LiveOps() {
  if (serviceLocator_) serviceLocator_->Clear();
}

// Not a coroutine: the wiring runs in full before the task is returned, so Trigger and
// SetAttribute work as soon as Init returns, without awaiting it. Constructors receive the members
// as they stand at that moment; moving a creation below its first use would hand on a null
// pointer.
Task<bool> LiveOps::Init(std::string installId, std::shared_ptr<IHttpClient> httpClient,
                         std::shared_ptr<ILiveOpsFileDownloader> fileDownloader,
                         std::shared_ptr<ITriggersFacade> triggersFacade) {
  serviceLocator_ = std::make_shared<Corvane::LiveOps::ServiceLocator>();
  const auto device = std::make_shared<DeviceUniqueIdentifier>();
  // Starts from the stored switch, so a SetDebugLogsEnabled(true) made before Init takes effect
  // from the first line.
  logger_ = std::make_shared<EngineLiveOpsLogger>(liveOpsLogsEnabled_);
  serviceLocator_->RegisterService<ILiveOpsLogger>(logger_);

  const auto config = LiveOpsConfig::Load();
  serverAccessMonitor_ = std::make_shared<Corvane::LiveOps::ServerAccessMonitor>();
  // Without settings the address is empty and the wiring still goes on. The address matters only
  // when no transport was passed in.
  const std::string url = config ? config->UrlForEnvironment(liveOpsProxy_->Environment()) : "";
  if (!config) logger_->LogError("[CRVLiveOps] The settings \"CRVLiveOpsConfig\" are missing: nothing is sent.");
  if (!httpClient) httpClient = std::make_shared<WebHttpClient>(logger_, url);
  // Wraps a given transport as well as the default one. The handlers below take this client, not
  // httpClient; one that took httpClient would bypass the monitor that the events loaders consult.
  const auto client = std::make_shared<ServerAccessMonitorHttpClientProxy>(httpClient, serverAccessMonitor_);

  liveOpsUser_ = std::make_shared<Corvane::LiveOps::LiveOpsUser>(logger_);
  creativeContainer_ = std::make_shared<CreativeContainer>();
  // Raised again with this object as the sender, so listeners need not know the container.
  creativeContainer_->CreativeReceived.Subscribe(*this, [this](CreativeContainer&, Creative& creative) {
    logger_->Log(fmt::format("[CRVLiveOps] creative received \"{}\"", creative.Model()->InternalName));
    CreativeReceived.Raise(*this, creative);
  });
  // Kept in a local because its distributor, container and receiver are all wired up below; the
  // member holds only the queue around it.
  const auto lastingLoader = std::make_shared<Corvane::LiveOps::LastingCreativeLoader>(logger_);
  lastingCreativeLoader_ = std::make_shared<LastingCreativeLoaderQueue>(lastingLoader, logger_);
  piggyBankCreativeContainer_ = std::make_shared<Corvane::LiveOps::PiggyBankCreativeContainer>();
  piggyBankModelsDistributor_ = std::make_shared<PiggyBankCreativeModelsDistributor>(piggyBankCreativeContainer_);
  campaignCreativesDistributor_ = std::make_shared<CampaignCreativesDistributor>();
  const auto creativesReceived =
      std::make_shared<CampaignCreativesReceivedTriggerDistributor>(serviceLocator_, logger_);
  const auto openChestDistributor = std::make_shared<OpenChestResponseDistributor>();
  const auto time = std::make_shared<LiveOpsTime>();
  // The campaigns answer and the creatives' interactivities share this one object, so positions
  // stored from an answer are the ones that taps work with.
  const auto positions = std::make_shared<SequentialOffersCurrentPositionsExpiration>(
      std::make_shared<FileDataCache<SequentialOffersCurrentPositionsData>>(
          logger_, PersistentPath(SequentialOffersCurrentPositionsDataFilePath)),
      logger_, time);
  serviceLocator_->RegisterService(creativesReceived);
  const auto campaigns = std::make_shared<CompositeResponseDistributor<LiveOpsCampaignsResponse>>(
      std::vector<std::shared_ptr<IResponseDistributor<LiveOpsCampaignsResponse>>>{
          campaignCreativesDistributor_, lastingLoader->CampaignsResponseDistributor(), creativesReceived,
          std::make_shared<SequentialOfferCurrentPositionResponseDistributor>(positions, logger_)});

  const auto platform = std::make_shared<LiveOpsPlatformProvider>();
  const std::string appId = liveOpsProxy_->AppId();
  const auto builder = std::make_shared<LiveOpsRequestBuilder>(liveOpsUser_, appId, std::string(LiveOpsVersion), device,
                                                               UtcOffsetText(), platform);
  // One object registered under three types and also given to the request creator. Separate
  // instances would let chests be gathered in one and the request be built from another.
  const auto chests = std::make_shared<OpenChestRequestBuilder>();
  serviceLocator_->RegisterService<IRequestBuilder<LiveOpsRequest>>(builder);
  serviceLocator_->RegisterService<IRequestBuilder<OpenChestRequest>>(chests);
  serviceLocator_->RegisterService<IChestsRequestsAggregator>(chests);
  serviceLocator_->RegisterService(chests);
  serviceLocator_->RegisterService<ILiveOpsRequestCreator<LiveOpsRequest>>(
      std::make_shared<LiveOpsRequestCreator>(builder));
  serviceLocator_->RegisterService<ILiveOpsRequestCreator<OpenChestRequest>>(
      std::make_shared<OpenChestRequestCreator>(builder, chests));

  // Shared by the init distributor, the current-events handler and the first events loader, so
  // events from an init answer can serve a later LoadEvents.
  const auto eventsCache = std::make_shared<FileDataCache<EventsAnswer>>(logger_, PersistentPath(EventXCacheFilePath));

  sendTriggersRequestHandler_ =
      std::make_shared<TriggerRequestHandler>(liveOpsUser_, logger_, client, campaigns, serviceLocator_);
  // A facade passed in replaces only the sending side. The trigger handler still exists, still
  // replays the stored queue and still holds back the shop call.
  triggersFacade_ = triggersFacade ? std::move(triggersFacade)
                                   : std::make_shared<TriggersFacadeProxy>(std::make_shared<TriggersFacade>(
                                         sendTriggersRequestHandler_, liveOpsUser_, logger_));
  serviceLocator_->RegisterService(triggersFacade_);

  const auto consumer =
      std::make_shared<RewardsConsumer>(std::make_shared<ConsumeRequestHandler>(appId, liveOpsUser_, client, logger_));
  purchasingCommunicationProvider_ = std::make_shared<Corvane::LiveOps::PurchasingCommunicationProvider>(consumer);

  // One init answer feeds four receivers: the transport's host, the user, the events cache and the
  // rewards consumer. That consumer is the one the purchasing provider uses.
  const auto initDistributor = std::make_shared<CompositeResponseDistributor<InitResponseWithRequest>>(
      std::vector<std::shared_ptr<IResponseDistributor<InitResponseWithRequest>>>{
          std::make_shared<InitResponseHostUrlOverrider>(client, logger_),
          std::make_shared<InitResponseDistributor>(liveOpsUser_),
          std::make_shared<InitResponseEventsDistributor>(eventsCache),
          std::make_shared<UnconsumedRewardsDistributor>(consumer)});
  initializationRequestHandler_ = std::make_shared<PlatformBlockerRequestHandler>(
      std::make_shared<InitRequestHandler>(logger_, client, initDistributor, serviceLocator_), platform, logger_);
  loadShopRequestHandler_ = std::make_shared<LoadShopRequestHandler>(liveOpsUser_, logger_, client, serviceLocator_);
  piggyBankRequestHandler_ =
      std::make_shared<PiggyBankRequestHandler>(logger_, client, piggyBankModelsDistributor_, serviceLocator_);
  eventsCurrentRequestHandler_ =
      std::make_shared<EventsCurrentRequestHandler>(logger_, client, eventsCache, serviceLocator_);
  openChestRequestHandler_ =
      std::make_shared<OpenChestsRequestHandler>(logger_, client, openChestDistributor, serviceLocator_);

  // Taken from the outer, platform-checking handler, which is also the one invoked below; the
  // inner handler is not reachable from here.
  const auto initToken = initializationRequestHandler_->RequestToken();
  // The list type is spelled out because the handlers are of different classes. A new handler that
  // must wait for init belongs here; the open-chests handler is not listed, so this loop puts no
  // wait on it.
  for (IRequestHandler* handler :
       std::initializer_list<IRequestHandler*>{sendTriggersRequestHandler_.get(), piggyBankRequestHandler_.get(),
                                               loadShopRequestHandler_.get(), eventsCurrentRequestHandler_.get()})
    handler->AddBlockingRequestToken(initToken);
  // The shop call thus waits on two tokens, init and triggers.
  loadShopRequestHandler_->AddBlockingRequestToken(sendTriggersRequestHandler_->RequestToken());

  // Must come before Invoke: requests are filled from the user's state, and the install id is part
  // of their envelope.
  liveOpsUser_->InstallId = std::move(installId);
  initializationRequestHandler_->Invoke();
  // Triggers left in the queue are started here, but the init token added above still holds them
  // back.
  if (!liveOpsUser_->TriggerQueue.empty()) sendTriggersRequestHandler_->Invoke();

  appLinkInvoker_ = std::make_shared<Corvane::LiveOps::AppLinkInvoker>();
  appLinkInvoker_->AppLinkInvoked.Subscribe(*this, [this](const std::string& link) {
    logger_->Log(fmt::format("[CRVLiveOps][AppLink] app_link invoked \"{}\"", link));
    AppLinkInvoked.Raise(*this, link);
  });
  const auto lastingContainer = lastingLoader->LastingCreativeContainer();
  const auto taps = std::make_shared<WeakTriggersFacade>(triggersFacade_);
  const auto general = std::make_shared<LiveOpsLayoutInteractivityFabric>(taps, logger_, appLinkInvoker_, positions);
  const auto piggies = std::make_shared<PiggyBankLayoutInteractivityFabric>(taps, logger_);
  const auto lasting = std::make_shared<LastingCreativeLayoutInteractivityFabric>(lastingContainer, general);
  // Turns a fabric object into a function. The capture is by value, so the fabric lives as long as
  // a processor keeps the function.
  const auto fabricOf = [](std::shared_ptr<ILayoutInteractivityFabric> fabric) -> LayoutInteractivityFabric {
    return [fabric](std::shared_ptr<CreativeModel> model) { return fabric->CreateLayoutInteractivity(model); };
  };
  const LayoutInteractivityFabric campaignFabric = fabricOf(general), piggyBankFabric = fabricOf(piggies),
                                  lastingFabric = fabricOf(lasting);
  const auto filesInUse = std::make_shared<CompositeLiveOpsFilesInUse>(std::vector<std::shared_ptr<ILiveOpsFilesInUse>>{
      creativeContainer_, lastingContainer, piggyBankCreativeContainer_});
  lastingCreativeContainerExpiration_ =
      std::make_shared<LastingCreativeContainerExpiration>(lastingContainer, time, logger_);

  const auto manifests = std::make_shared<ManifestCachingAssetBundleDownloaderProxy>(
      std::make_shared<LiveOpsAssetBundleDownloader>(std::make_shared<AssetBundleDownloader>(logger_)), logger_,
      std::make_shared<FileDataCache<CachedManifests>>(logger_, PersistentPath(CachedManifestsFilePath)));
  // With a downloader passed in, filesInUse and manifests go unused.
  if (!fileDownloader)
    fileDownloader = std::make_shared<LiveOpsQueuedDownloader>(
        std::make_shared<LiveOpsCompositeDownloader>(logger_, filesInUse, manifests), logger_);

  const auto pictures = std::make_shared<PictureCreativeModelProcessor>(
      logger_, std::make_shared<LiveOpsPictureLoader>(logger_),
      std::make_shared<LiveOpsPictureCache>(PersistentPath(PicturesFolderPath), logger_));
  // Captures by reference, which is sound only because it is called within Init. The processors
  // share the downloader, clock and pictures; just the fabric and the container differ.
  const auto processor = [&](LayoutInteractivityFabric fabric, std::shared_ptr<ICreativeContainer> container) {
    return std::make_shared<Corvane::LiveOps::CreativeProcessor>(CreativeProcessorParts{
        fileDownloader, liveOpsProcessDelegate_, logger_, std::move(fabric), std::move(container), time, pictures});
  };
  // Keep each fabric with its own container: LoadPiggyBankCreativesAsync waits on the piggy-bank
  // container and Creatives lists the campaign one.
  creativeProcessor_ = processor(campaignFabric, creativeContainer_);
  piggyBankCreativeProcessor_ = processor(piggyBankFabric, piggyBankCreativeContainer_);
  lastingCreativeProcessor_ = processor(lastingFabric, lastingContainer);
  creativeModelReceivedMediator_ = std::make_shared<Corvane::LiveOps::CreativeModelReceivedMediator>(
      *campaignCreativesDistributor_, *piggyBankModelsDistributor_, creativeProcessor_, piggyBankCreativeProcessor_);
  lastingCreativeMediator_ = std::make_shared<CreativeModelReceivedProcessorMediator>(lastingLoader->CreativeReceiver(),
                                                                                      lastingCreativeProcessor_);

  shopLoader_ =
      std::make_shared<CacheProxyShopLoader>(std::make_shared<LiveOpsShopLoader>(loadShopRequestHandler_), initToken,
                                             liveOpsUser_, std::make_shared<ShopCache>(logger_), logger_);

  // Same class, different sources: this one listens to the current-events handler, the next to the
  // open-chests distributor, which keeps the two kinds of answer apart.
  eventsCurrentReceivedMediator_ = std::make_shared<EventsCurrentReceivedMediator>(*eventsCurrentRequestHandler_);
  openChestsReceivedMediator_ = std::make_shared<EventsCurrentReceivedMediator>(*openChestDistributor);
  const auto head =
      std::make_shared<EventsXLoaderRequestTokenProgress>(initToken, eventsCache, serverAccessMonitor_, logger_);
  // The chain runs from the token and cache check to the cache-updating loader and then to the
  // plain one. It relies on SetNext returning the loader just added.
  head->SetNext(
          std::make_shared<EventsXCacheUpdatingLoader>(serverAccessMonitor_, eventsCurrentRequestHandler_, logger_))
      ->SetNext(std::make_shared<EventsXLoader>(eventsCurrentRequestHandler_, eventsCurrentReceivedMediator_));
  eventsXDataLoader_ = std::make_shared<EventsXDataLoader>(head);

  // OpenChestAsync gives its loader just the chests and the locator, so the resolver has to be
  // registered there.
  const auto resolver = std::make_shared<EventsLoaderResolver>();
  resolver->AddEventsLoader(std::string(EventsLoaderResolver::OpenChestsEventsDataLoader),
                            std::make_shared<EventsXLoader>(openChestRequestHandler_, openChestsReceivedMediator_));
  serviceLocator_->RegisterService(resolver);

  return InitDone(initToken);
}

Task<EventsAnswer> LiveOps::LoadEvents() {
  try {
    // Awaited inside the try rather than returned as a task, so that a failure during the load
    // also reaches the catch and ends as null.
    if (eventsXDataLoader_) co_return co_await eventsXDataLoader_->LoadDataAsync();
  } catch (...) {
    LogException();
  }
  co_return nullptr;
}

// Uses the engine's log because logger_ is null before Init. The text opens the sentence: "A
// trigger" gives "A trigger before Init is dropped."
bool LiveOps::IsInitialised(std::string_view what) const {
  if (!liveOpsUser_) Engine::Log::Error("[CRVLiveOps] {} before Init is dropped.", what);
  return liveOpsUser_ != nullptr;
}

std::shared_ptr<TriggerRequest> LiveOps::Trigger(std::string key, JsonObject arguments) {
  if (!IsInitialised("A trigger")) return std::make_shared<TriggerRequest>();
  return triggersFacade_->SendTrigger(std::move(key), std::move(arguments));
}

std::shared_ptr<TriggerRequest> LiveOps::Trigger(const ILiveOpsTrigger& trigger) {
  if (!IsInitialised("A trigger")) return std::make_shared<TriggerRequest>();
  return triggersFacade_->SendTrigger(trigger);
}

void LiveOps::SetAttribute(const std::string& key, Json value) {
  if (!IsInitialised("An attribute")) return;
  // Checked first to spare dumping the value when the line would be discarded. The dump must
  // precede the move below.
  if (logger_ && logger_->Enabled())
    logger_->Log(fmt::format("[CRVLiveOps] Attribute \"{}\" -> {}", key, value.Dump()));
  liveOpsUser_->SetAttribute(key, std::move(value));
}

void LiveOps::SetUserId(std::string userId) {
  if (!IsInitialised("A user id")) return;
  logger_->Log(fmt::format("[CRVLiveOps] UserId \"{}\"", userId));
  liveOpsUser_->SetUserId(std::move(userId));
}

// Hands copies of the pointers to the coroutine, so a running load does not reach back into this
// object.
Task<ShopResult> LiveOps::LoadShopAsync() { return LoadShop(shopLoader_, liveOpsUser_); }

Task<std::vector<std::shared_ptr<Creative>>> LiveOps::LoadPiggyBankCreativesAsync() {
  return LoadPiggyBank(piggyBankRequestHandler_, piggyBankCreativeContainer_);
}

Task<EventsAnswer> LiveOps::OpenChestAsync(std::vector<ChestRequestModel> chests, bool repeatUntilSuccess) {
  auto loader = std::make_shared<OpenChestsEventsDataLoader>(std::move(chests), serviceLocator_);
  // A single attempt, whose answer goes to the caller as it is.
  if (!repeatUntilSuccess) return loader->LoadDataAsync();
  return std::make_shared<RepeatUntilNotNullDataLoader<EventsAnswer>>(loader, logger_)->LoadDataAsync();
}

// The field keeps the choice until Init creates the logger; an existing logger is switched at
// once. Error lines are not affected.
void LiveOps::SetDebugLogsEnabled(bool enabled) {
  liveOpsLogsEnabled_ = enabled;
  if (logger_) logger_->SetEnabled(enabled);
}

const std::vector<std::shared_ptr<Creative>>& LiveOps::Creatives() const {
  return creativeContainer_ ? creativeContainer_->List() : kNoCreatives;
}

}  // namespace Corvane::LiveOps

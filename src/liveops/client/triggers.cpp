/*
 * Builds named triggers, queues them on the user and posts the queue to the server. TriggersFacade
 * adds each trigger through LiveOpsUser::AddTrigger and then invokes its handler; after a
 * successful call, TriggerRequestHandler removes what it sent, releases the matching handles and
 * passes the answer to its distributor. A distributor may send a further trigger in turn, as the
 * one for received creatives does. TriggerQueue and TriggerRequestQueue match entry for entry, so
 * they must grow and shrink together.
 */
#include "liveops/client/triggers.h"

namespace Corvane::LiveOps {

AppOpenTrigger::AppOpenTrigger() : BaseTrigger(std::string(AppOpenName)) {
  // The time is that of construction, so a trigger that waits in the queue keeps it however late
  // it is sent.
  arguments_.insert_or_assign(std::string(TimeStampArgumentKey),
                              static_cast<std::int32_t>(DateTime::UtcNow().UnixSeconds()));
}

AppInstallTrigger::AppInstallTrigger(std::int32_t timeStamp) : BaseTrigger("app_install") {
  arguments_.insert_or_assign("ts", timeStamp);
}

CreativeActionTrigger::CreativeActionTrigger(int creativeId, std::string layoutInternalName)
    : BaseTrigger(std::string(CreativeAction)) {
  arguments_.insert_or_assign(std::string(CreativeId), creativeId);
  arguments_.insert_or_assign(std::string(LayoutInternalName), std::move(layoutInternalName));
}

SequentialOfferCreativeActionTrigger::SequentialOfferCreativeActionTrigger(int creativeId,
                                                                           std::string layoutInternalName,
                                                                           std::uint32_t purchasedPosition,
                                                                           int purchasedOfferIndex,
                                                                           int purchasedIteration)
    : CreativeActionTrigger(creativeId, std::move(layoutInternalName)) {
  // The event name stays "creative_action", and these three join the id and layout name that the
  // base constructor has set.
  arguments_.insert_or_assign("position", purchasedPosition);
  arguments_.insert_or_assign("index", purchasedOfferIndex);
  arguments_.insert_or_assign("iteration", purchasedIteration);
}

CreativeDismissedTrigger::CreativeDismissedTrigger(int creativeId) : BaseTrigger("creative_dismissed") {
  arguments_.insert_or_assign("id", creativeId);
}

CreativesReceivedTrigger::CreativesReceivedTrigger(const std::vector<int>& creativeIds)
    : BaseTrigger(std::string(CreativeReceivedName)) {
  arguments_.insert_or_assign("ids", Engine::ToJson(creativeIds));
}

GachaChestReceivedTrigger::GachaChestReceivedTrigger(std::int64_t quantity) : BaseTrigger("gacha_chest_received") {
  arguments_.insert_or_assign("quantity", quantity);
}

PiggyBreakSuccessTrigger::PiggyBreakSuccessTrigger(int id) : BaseTrigger("piggy_break_success") {
  arguments_.insert_or_assign("id", id);
}

PiggyOptInTrigger::PiggyOptInTrigger(int id) : BaseTrigger("piggy_opt_in") { arguments_.insert_or_assign("id", id); }

PaymentSuccessTrigger::PaymentSuccessTrigger(double price, std::string transactionId)
    : BaseTrigger(std::string(PaymentSuccessName)) {
  arguments_.insert_or_assign(std::string(PriceArgumentKey), price);
  arguments_.insert_or_assign(std::string(TransactionIdKey), std::move(transactionId));
}

// The base is initialised before the member, so the price is read from the parameter while it is
// still whole, and only then is the item moved. An offer of 9.99 cut to 4.99 reports 4.99; an item
// without an offer reports 0.
ShopItemPaymentSuccessTrigger::ShopItemPaymentSuccessTrigger(LiveOps::ShopItem shopItem, std::string transactionId)
    : PaymentSuccessTrigger(shopItem.ShopOffer ? shopItem.ShopOffer->CurrentPrice().UsdCurrency : 0,
                            std::move(transactionId)),
      ShopItem(std::move(shopItem)) {}

TriggerRequestHandler::TriggerRequestHandler(
    std::shared_ptr<LiveOpsUser> user, std::shared_ptr<ILiveOpsLogger> logger, std::shared_ptr<IHttpClient> client,
    std::shared_ptr<IResponseDistributor<LiveOpsCampaignsResponse>> distributor,
    std::shared_ptr<ServiceLocator> locator)
    : BaseRequestHandler(RequestOrder::Interruption, std::move(logger), std::move(client), std::move(locator)),
      user_(std::move(user)),
      distributor_(std::move(distributor)) {}

Task<> TriggerRequestHandler::HandleAsync() {
  // The first pass always sends, even an empty queue.
  do {
    // The size is taken afresh on each pass. With two triggers queued and a third added during the
    // call, the first pass sends two and the second sends one, without a delay if the first
    // succeeded. A failed call with an empty queue is not repeated.
    if (!co_await SendTriggersAsync(user_->TriggerQueue.size())) co_await RealSeconds(RetryDelaySeconds);
  } while (!user_->TriggerQueue.empty());
}

Task<bool> TriggerRequestHandler::SendTriggersAsync(std::size_t count) {
  LiveOpsRequest request = CreateRequest();
  // These are copies: the queue keeps its entries until the server has accepted them, so a failure
  // loses nothing.
  request.Triggers.emplace(user_->TriggerQueue.begin(), user_->TriggerQueue.begin() + count);
  const auto response = co_await client_->SendAsync<LiveOpsCampaignsResponse, ErrorResponse>(
      std::string(Paths::Campaigns), HttpMethod::Post, request);
  if (!response.IsSuccessful()) co_return false;

  user_->ClearSentAttributes(request.Attributes);
  // Triggers may have been added during the await, so the queue can't simply be cleared.
  // AddTrigger appends at the back, which leaves the sent ones as the first count entries.
  for (std::size_t i = 0; i < count; ++i) {
    user_->TriggerQueue.pop_front();
    user_->TriggerRequestQueue.front()->Release();
    user_->TriggerRequestQueue.pop_front();
  }
  // Saved after the removal, so that the next run does not load the sent triggers again.
  user_->SaveTriggerQueue();
  std::vector<std::string> keys;
  // The keys come from the request's copy because the queue no longer holds them. Each creative
  // gets the whole list, not the one trigger that unlocked it.
  for (const auto& trigger : *request.Triggers) keys.push_back(trigger.Key);
  for (const auto& model : response.Data->CreativeModels)
    if (model) model->UnlockedBy = keys;
  // Comes last, so distributors see UnlockedBy filled in and the queue already shortened. A
  // trigger queued during this step is found by the loop in HandleAsync.
  distributor_->Distribute(*response.Data);
  co_return true;
}

// Only queues the trigger and returns its handle; the caller must invoke the handler afterwards.
std::shared_ptr<TriggerRequest> TriggersFacade::PushTrigger(std::string name, JsonObject arguments) {
  if (logger_->Enabled()) logger_->Log(fmt::format("[CRVLiveOps] Trigger \"{}\" -> {}", name, Json(arguments).Dump()));
  return user_->AddTrigger(std::move(name), std::move(arguments));
}

std::shared_ptr<TriggerRequest> TriggersFacade::SendTrigger(std::string name, JsonObject arguments) {
  auto request = PushTrigger(std::move(name), std::move(arguments));
  handler_->Invoke();
  return request;
}

std::shared_ptr<TriggerRequest> TriggersFacade::SendTrigger(const ILiveOpsTrigger& trigger) {
  return SendTrigger(trigger.Name(), trigger.Arguments());
}

std::vector<std::shared_ptr<TriggerRequest>> TriggersFacade::SendTriggers(
    const std::vector<std::shared_ptr<ILiveOpsTrigger>>& triggers) {
  std::vector<std::shared_ptr<TriggerRequest>> requests;
  for (const auto& trigger : triggers) requests.push_back(PushTrigger(trigger->Name(), trigger->Arguments()));
  // One call after all the pushes lets a single request carry the whole group. The handles keep
  // the order of the triggers, which TriggersFacadeProxy relies on.
  handler_->Invoke();
  return requests;
}

std::shared_ptr<TriggerRequest> TriggersFacadeProxy::SendTrigger(const ILiveOpsTrigger& trigger) {
  const auto* payment = dynamic_cast<const ShopItemPaymentSuccessTrigger*>(&trigger);
  if (!payment) return inner_->SendTrigger(trigger);
  // The payment goes first so that front() below returns its handle; the chests' handles are
  // dropped. An offer with chest contents of quantity 3 and 5 sends three triggers: the payment,
  // then 3, then 5.
  std::vector<std::shared_ptr<ILiveOpsTrigger>> triggers{std::make_shared<ShopItemPaymentSuccessTrigger>(*payment)};
  if (payment->ShopItem.ShopOffer)
    for (const CachedItemContent& content : payment->ShopItem.ShopOffer->ItemProduct.ItemContent)
      if (content.ItemType == ItemContent::GachaChestType)
        triggers.push_back(std::make_shared<GachaChestReceivedTrigger>(content.Quantity));
  return inner_->SendTriggers(triggers).front();
}

void CampaignCreativesReceivedTriggerDistributor::Distribute(const LiveOpsCampaignsResponse& response) {
  // The trigger sent below leads to another campaigns call, so an answer without creatives has to
  // end the chain here.
  if (response.CreativeModels.empty()) return;
  std::vector<int> ids;
  for (const auto& model : response.CreativeModels) ids.push_back(model->Id);
  logger_->Log(fmt::format("[CRVLiveOps] Creative models received({})", ids.size()));
  // The facade is looked up only now, because it is built from a handler that itself needs a
  // distributor first.
  locator_->GetService<ITriggersFacade>()->SendTrigger(CreativesReceivedTrigger(ids));
}

}  // namespace Corvane::LiveOps

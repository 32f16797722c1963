/*
 * Turns a player's interaction with a named layout element into an app link, an icon click or a
 * trigger. The handlers here receive the element's name and kind and return at once for a kind
 * they do not serve, so several can sit in one composite. Those that need an element's data find
 * it in the creative's layout by internal name, through EntriesOf. The fabrics at the end decide
 * which handlers a creative gets and give them the same shared model.
 */
#include "liveops/popups/layout_interactivity.h"

namespace Corvane::LiveOps {
namespace {

// Lists the name and value of each layout entry that holds a TValue, in layout order; a model
// without a layout gives an empty list. The pointers lead into the model, so use them only while
// it lives and its layout stays unchanged.
template <class TValue>
std::vector<std::pair<std::string, const TValue*>> EntriesOf(const CreativeModel& model) {
  std::vector<std::pair<std::string, const TValue*>> found;
  if (model.Layout)
    for (const ElementLayout& entry : *model.Layout)
      if (const TValue* value = entry.ValueAs<TValue>()) found.emplace_back(entry.InternalName, value);
  return found;
}

}  // namespace

void AppLinkLayoutInteractivity::Interact(const std::string& name, ElementTypeManifest kind) {
  if (kind != ElementTypeManifest::AppLinkButton) return;
  // The link table is built on the first app-link press and then kept, so later changes to the
  // layout are not seen. If two entries share a name, the last one's link wins.
  if (!appLinks_) {
    appLinks_.emplace();
    for (const auto& [internalName, value] : EntriesOf<AppLinkButtonLayoutValue>(*creativeModel_))
      (*appLinks_)[internalName] = value->AppLink;
  }
  if (const auto found = appLinks_->find(name); found != appLinks_->end())
    return appLinkInvoker_->Invoke(found->second);
  logger_->LogError("[CRVLiveOps][AppLink] Error searching app_link into creative for the ap_link button " + name);
}

// The container is held weakly and locked on each call, so a click does nothing once it is gone or
// while it has no list. Only the first creative with a matching id is clicked.
void CreativeIconLayoutInteractivity::Interact(const std::string&, ElementTypeManifest kind) {
  const auto container = lastingCreativeContainer_.lock();
  if (kind != ElementTypeManifest::CreativeIconButton || !container || !container->LastingCreatives()) return;
  for (const auto& lasting : *container->LastingCreatives())
    if (static_cast<std::int32_t>(lasting->Id()) == creativeModel_->Id) return lasting->TriggerIconClick();
}

// Members are initialised in declaration order, so creativeId_, which reads model, has to stay
// declared before creativeModel_, which moves it away. The body uses creativeModel_ for the same
// reason.
SequentialOffersLayoutInteractivity::SequentialOffersLayoutInteractivity(
    std::shared_ptr<CreativeModel> model, std::shared_ptr<ITriggersFacade> triggersFacade,
    std::shared_ptr<ILiveOpsLogger> logger)
    : creativeId_(model->Id),
      triggersFacade_(std::move(triggersFacade)),
      creativeModel_(std::move(model)),
      logger_(std::move(logger)) {
  for (const auto& [internalName, value] : EntriesOf<SequentialOffersLayoutValue>(*creativeModel_))
    sequentialOffersCurrentPositions_[internalName] = value->CurrentOfferPosition;
}

void SequentialOffersLayoutInteractivity::Interact(const std::string& name, ElementTypeManifest kind) {
  if (kind != ElementTypeManifest::SequentialOffers) return;
  const auto position = sequentialOffersCurrentPositions_.find(name);
  if (position == sequentialOffersCurrentPositions_.end()) {
    logger_->LogError(
        "[CRVLiveOps][SequentialOffers] No sequential offers current position found for layout component internal "
        "name: " +
        name);
    return;
  }
  // This press works with the old position while the next one is stored at once, before the exits
  // below. A free offer therefore moves the position on too, although it sends no trigger.
  const std::uint32_t p = position->second++;
  const auto entries = EntriesOf<SequentialOffersLayoutValue>(*creativeModel_);
  const auto entry =
      std::ranges::find(entries, name, &std::pair<std::string, const SequentialOffersLayoutValue*>::first);
  if (entry == entries.end()) {
    logger_->LogError("[CRVLiveOps][SequentialOffers] No sequential offers found for layout component internal name: " +
                      name);
    return;
  }
  const auto& offers = entry->second->Offers;
  // Has to stay ahead of the remainder and division below, which are undefined for a count of
  // zero.
  if (offers.empty()) return;
  // The position is taken as a signed 32-bit number, and the index kept within the list.
  const auto signedPosition = static_cast<std::int64_t>(static_cast<std::int32_t>(p));
  const auto count = static_cast<std::int64_t>(offers.size());
  // Adding count before the second remainder brings a negative position into range: with 3 offers,
  // position -1 gives index 2. Position 7 gives index 1 and, in the next line, iteration 3, as
  // iterations count from 1.
  const std::int64_t index = ((signedPosition % count) + count) % count;
  const auto iteration = static_cast<int>(signedPosition / count + 1);
  if (offers[index].PriceType == PriceType::Free) return;
  triggersFacade_->SendTrigger(
      SequentialOfferCreativeActionTrigger(creativeId_, name, p, static_cast<int>(index), iteration));
}

// Sends the opt-in at most once per container name for the life of this object. The name is
// recorded before the trigger goes out, so a repeat arriving during the send is ignored as well.
void PiggyOptInLayoutInteractivity::Interact(const std::string& name, ElementTypeManifest kind) {
  if (kind != ElementTypeManifest::PiggyBankContainer) return;
  if (std::ranges::count(sentTriggerLayoutComponentInternalName_, name)) {
    logger_->Log("[CRVLiveOps][LayoutInteractivity][PiggyBank] Ignore Piggy Bank (" + name +
                 ") opt_in twice interacted.");
    return;
  }
  sentTriggerLayoutComponentInternalName_.push_back(name);
  logger_->Log("[CRVLiveOps][LayoutInteractivity][PiggyBank] Piggy Bank (" + name + ") opt_in interacted.");
  triggersFacade_->SendTrigger(PiggyOptInTrigger(creativeModel_->Id));
}

// Nothing is remembered here, unlike for the opt-in: each interaction with an offer container
// sends another trigger.
void PiggyBreakSuccessTriggerLayoutInteractivity::Interact(const std::string& name, ElementTypeManifest kind) {
  if (kind != ElementTypeManifest::PiggyOfferContainer) return;
  triggersFacade_->SendTrigger(PiggyBreakSuccessTrigger(creativeModel_->Id));
  logger_->Log("[CRVLiveOps][LayoutInteractivity][PiggyBank] Piggy bank " + name + " break success interacted.");
}

std::shared_ptr<ILayoutInteractivity> LiveOpsLayoutInteractivityFabric::CreateLayoutInteractivity(
    std::shared_ptr<CreativeModel> model) {
  // One trigger handler is shared by the three proxies made below. App-link buttons appear twice
  // in the list, once for opening the link and once for this trigger.
  const auto trigger = std::make_shared<CreativeTriggerInteractivity>(triggersFacade_, model->Id);
  const auto proxy = [&trigger](ElementTypeManifest kind) {
    return std::make_shared<ElementTypeManifestInteractivityProxy>(kind, trigger);
  };
  return std::make_shared<LayoutInteractivityComposite>(std::vector<std::shared_ptr<ILayoutInteractivity>>{
      std::make_shared<AppLinkLayoutInteractivity>(model, logger_, appLinkInvoker_),
      proxy(ElementTypeManifest::OfferContainer), proxy(ElementTypeManifest::AppLinkButton),
      proxy(ElementTypeManifest::CreativeClose),
      std::make_shared<ElementTypeManifestInteractivityProxy>(
          ElementTypeManifest::SequentialOffers,
          std::make_shared<SequentialOffersLayoutInteractivity>(model, triggersFacade_, logger_)),
      std::make_shared<SequentialOffersCurrentPositionCachingLayoutInteractivity>(
          model, sequentialOffersCurrentPositionsExpiration_)});
}

// The two handlers serve different element kinds, so one interaction sends at most one of their
// triggers.
std::shared_ptr<ILayoutInteractivity> PiggyBankLayoutInteractivityFabric::CreateLayoutInteractivity(
    std::shared_ptr<CreativeModel> model) {
  return std::make_shared<LayoutInteractivityComposite>(std::vector<std::shared_ptr<ILayoutInteractivity>>{
      std::make_shared<PiggyOptInLayoutInteractivity>(model, triggersFacade_, logger_),
      std::make_shared<PiggyBreakSuccessTriggerLayoutInteractivity>(model, triggersFacade_, logger_)});
}

// Nests the offer fabric's whole composite inside a new one and adds the icon handler, so a
// lasting creative keeps the offer behaviour.
std::shared_ptr<ILayoutInteractivity> LastingCreativeLayoutInteractivityFabric::CreateLayoutInteractivity(
    std::shared_ptr<CreativeModel> model) {
  return std::make_shared<LayoutInteractivityComposite>(std::vector<std::shared_ptr<ILayoutInteractivity>>{
      offerLayoutInteractivityFabric_->CreateLayoutInteractivity(model),
      std::make_shared<CreativeIconLayoutInteractivity>(lastingCreativeContainer_.lock(), model)});
}

}  // namespace Corvane::LiveOps

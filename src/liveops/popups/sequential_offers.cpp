/*
 * Shows a list of offers one at a time and moves on when one is bought. The element hands the list
 * and the services to its display, which fills the first sequential offer it finds and listens to
 * it. A purchase comes back through two interactivities: the offer component's own, which first
 * lets the display move on, and then the element's, which makes the element interact. The display
 * has to be populated before it handles its offers.
 */
#include "liveops/popups/sequential_offers.h"

namespace Corvane::LiveOps {

void BaseSequentialOfferComponent::Populate(const OfferContainerLayoutValue& offer,
                                            std::shared_ptr<OfferBoughtLayoutInteractivity> interactivity,
                                            std::shared_ptr<ILiveOpsProcessDelegate> processDelegate,
                                            std::shared_ptr<ITime> time) {
  layoutInteractivity_ = std::move(interactivity);
  // Made once: a purchase may fill the component again from inside its own report.
  if (!own_) {
    own_ = std::make_shared<OfferBoughtLayoutInteractivity>();
    own_->OnOfferBought.Subscribe(*this, [this](OfferBoughtLayoutInteractivity&) {
      // A copy, since the raise below makes the display fill this component with the next offer
      // and so writes layoutInteractivity_ again. The purchase goes to the one that was set when
      // it was made.
      const auto display = layoutInteractivity_;
      OnOfferBought.Raise(*this);
      if (display) display->Interact({}, ElementTypeManifest::OfferContainer);
    });
  }
  Offer = offer;
  if (!liveOpsOfferContainerPopupComponent)
    liveOpsOfferContainerPopupComponent = GetNode().Find<LiveOpsOfferContainerPopupComponent>(Search::IncludeInactive);
  if (!liveOpsOfferContainerPopupComponent) throw BadData("a sequential offer has no offer container");
  ElementLayout entry;
  entry.Value = offer;
  liveOpsOfferContainerPopupComponent->Populate(entry, own_, std::move(processDelegate), std::move(time));
}

void BaseSequentialOffersDisplay::Populate(std::vector<OfferContainerLayoutValue> offers, std::uint32_t currentPosition,
                                           std::shared_ptr<OfferBoughtLayoutInteractivity> interactivity,
                                           std::shared_ptr<ILiveOpsProcessDelegate> processDelegate,
                                           std::shared_ptr<ITime> time) {
  Offers = std::move(offers);
  CurrentPosition = static_cast<int>(currentPosition);
  LayoutInteractivity = std::move(interactivity);
  LiveOpsProcessDelegate = std::move(processDelegate);
  Time = std::move(time);
}

void PositionSequentialOffersDisplay::HandleOffers() {
  auto* shown = GetNode().Find<BaseSequentialOfferComponent>(Search::IncludeInactive);
  if (!shown) return;
  // An empty list leaves here, before its size of 0 would divide below.
  if (Offers.empty()) return shown->DisableOffer();
  const auto count = static_cast<std::int64_t>(Offers.size());
  // Counts round the list at both ends: with 4 offers, position 5 gives 1, and -1 gives (-1 + 4) %
  // 4 = 3.
  const std::int64_t index = ((static_cast<std::int64_t>(CurrentPosition) % count) + count) % count;
  PopulateOffer(*shown, Offers[index]);
  shown->EnableOffer();
  // Each purchase runs this method again, so the earlier handler goes first; with two of them, one
  // purchase would move the position on twice.
  shown->OnOfferBought.Unsubscribe(*this);
  shown->OnOfferBought.Subscribe(*this, [this](BaseSequentialOfferComponent&) {
    ++CurrentPosition;
    HandleOffers();
  });
}

void SequentialOffersComponent::PopulateInternal(const SequentialOffersLayoutValue& value,
                                                 std::shared_ptr<ILiveOpsProcessDelegate> processDelegate,
                                                 std::shared_ptr<ITime> time) {
  if (!sequentialOffersDisplay) sequentialOffersDisplay = GetNode().Get<BaseSequentialOffersDisplay>();
  if (!sequentialOffersDisplay) throw BadData("the sequential offers " + internalName + " have no display");
  auto interactivity = std::make_shared<OfferBoughtLayoutInteractivity>();
  interactivity->OnOfferBought.Subscribe(*this, [this](OfferBoughtLayoutInteractivity&) { Interact(); });
  sequentialOffersDisplay->Populate(value.Offers, value.CurrentOfferPosition, interactivity, std::move(processDelegate),
                                    std::move(time));
  sequentialOffersDisplay->HandleOffers();
}

}  // namespace Corvane::LiveOps

// Sequential offers: a list of offers bought one after another. The offer-group element hands them and the current
// position to a display, which decides which to show; this game's display shows the one offer at the position,
// counted round the list, and moves on to the next once it is bought.
#pragma once

#include "liveops/popups/offer_components.h"

namespace Corvane::LiveOps {

// Passes on a purchase, and ignores every other act.
class OfferBoughtLayoutInteractivity final : public ILayoutInteractivity {
 public:
  void Interact(const std::string&, ElementTypeManifest kind) override {
    if (kind == ElementTypeManifest::OfferContainer) OnOfferBought.Raise(*this);
  }

  Event<OfferBoughtLayoutInteractivity&> OnOfferBought;
};

class BaseSequentialOfferComponent : public Component {
 public:
  // The offer container that shows the offer: on this node or below it.
  Handle<LiveOpsOfferContainerPopupComponent> liveOpsOfferContainerPopupComponent;
  std::optional<OfferContainerLayoutValue> Offer;
  Event<BaseSequentialOfferComponent&> OnOfferBought;

  void Populate(const OfferContainerLayoutValue& offer, std::shared_ptr<OfferBoughtLayoutInteractivity> interactivity,
                std::shared_ptr<ILiveOpsProcessDelegate> processDelegate, std::shared_ptr<ITime> time);
  virtual void EnableOffer() = 0;
  virtual void DisableOffer() = 0;

 private:
  std::shared_ptr<OfferBoughtLayoutInteractivity> layoutInteractivity_, own_;
};

class BaseSequentialOffersDisplay : public Component {
 public:
  std::shared_ptr<OfferBoughtLayoutInteractivity> LayoutInteractivity;
  std::shared_ptr<ILiveOpsProcessDelegate> LiveOpsProcessDelegate;
  std::shared_ptr<ITime> Time;
  std::vector<OfferContainerLayoutValue> Offers;
  int CurrentPosition = 0;

  void Populate(std::vector<OfferContainerLayoutValue> offers, std::uint32_t currentPosition,
                std::shared_ptr<OfferBoughtLayoutInteractivity> interactivity,
                std::shared_ptr<ILiveOpsProcessDelegate> processDelegate, std::shared_ptr<ITime> time);
  virtual void HandleOffers() = 0;
  void PopulateOffer(BaseSequentialOfferComponent& component, const OfferContainerLayoutValue& offer) {
    component.Populate(offer, LayoutInteractivity, LiveOpsProcessDelegate, Time);
  }
};

class ShownSequentialOfferComponent final : public BaseSequentialOfferComponent {
 public:
  void EnableOffer() override { GetNode().SetActive(true); }
  void DisableOffer() override { GetNode().SetActive(false); }
};

// Shows the offer at the position, counted round the list, on the first sequential offer below it.
class PositionSequentialOffersDisplay final : public BaseSequentialOffersDisplay {
 public:
  void HandleOffers() override;
};

class SequentialOffersComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::SequentialOffers, SequentialOffersLayoutValue> {
 public:
  // On this node.
  Handle<BaseSequentialOffersDisplay> sequentialOffersDisplay;

 private:
  void PopulateInternal(const SequentialOffersLayoutValue& value,
                        std::shared_ptr<ILiveOpsProcessDelegate> processDelegate, std::shared_ptr<ITime> time) override;
};

}  // namespace Corvane::LiveOps

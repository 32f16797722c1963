// The offer container and the parts that it fills from its offer: badge, buy button, price, previous price, reward and
// previous reward, each on its own node within the container. A part belongs to the nearest container above it.
#pragma once

#include "liveops/popups/popup_components.h"

namespace Corvane::LiveOps {

// Marks a component whose offer parts are the ones below it.
class IOfferPartsHolder {
 public:
  virtual ~IOfferPartsHolder() = default;
};

// The parts of that kind below the holder, in the order of the tree, inactive ones included, that belong to no nearer
// holder of the same kind.
template <class Part, class Holder>
std::vector<Handle<Part>> PartsOf(const Component& holder) {
  std::vector<Handle<Part>> parts;
  for (const Handle<Part>& part : holder.GetNode().template FindAll<Part>(Search::IncludeInactive)) {
    const Node* owner = &part->GetNode();
    while (owner && !owner->template Get<Holder>()) owner = owner->Parent();
    if (owner == &holder.GetNode()) parts.push_back(part);
  }
  return parts;
}

class BaseOfferContainerComponent : public Component {
 public:
  void Populate(const OfferContainerLayoutValue& offer,
                const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) {
    PopulateInternal(offer, processDelegate);
  }
  void Show() { GetNode().SetActive(true); }
  void Hide() { GetNode().SetActive(false); }

 protected:
  friend class LiveOpsOfferContainerPopupComponent;
  friend class RewardOffersPiggyComponent;
  virtual void PopulateInternal(const OfferContainerLayoutValue& offer,
                                const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) = 0;
  // The first text on the node or below it.
  Text& Label() const;
};

class BadgeOfferContainerComponent final : public BaseOfferContainerComponent {
  void PopulateInternal(const OfferContainerLayoutValue& offer,
                        const std::shared_ptr<ILiveOpsProcessDelegate>&) override;
};

// Disabled while an offer paid with a video has no video ready.
class ButtonOfferContainerComponent final : public BaseOfferContainerComponent {
 public:
  Handle<Engine::Button> button;
  bool ads = false;

 private:
  void PopulateInternal(const OfferContainerLayoutValue& offer,
                        const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) override;
  void Update() override;

  std::shared_ptr<ILiveOpsProcessDelegate> liveOpsProcessDelegate_;
};

// The store's price, or the currency code and the number where the label's font lacks characters of it.
void PopulatePrice(Text& label, const std::string& storeProductId, ILiveOpsProcessDelegate& processDelegate);

class BasePriceOfferContainerComponent : public BaseOfferContainerComponent {
 public:
  Handle<Text> text;

  void PopulatePrice(const std::string& storeProductId, ILiveOpsProcessDelegate& processDelegate) {
    LiveOps::PopulatePrice(text ? *text : Label(), storeProductId, processDelegate);
  }
};

class PriceOfferContainerComponent final : public BasePriceOfferContainerComponent {
  void PopulateInternal(const OfferContainerLayoutValue& offer,
                        const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) override;
};

class PreviousPriceOfferContainerComponent final : public BasePriceOfferContainerComponent {
  void PopulateInternal(const OfferContainerLayoutValue& offer,
                        const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) override;
};

class RewardsItemComponent final : public Component {
 public:
  Handle<Text> text;

  void Populate(std::int64_t reward);
};

class BaseRewardOfferContainerComponent : public BaseOfferContainerComponent {
 protected:
  void PopulateInternal(const OfferContainerLayoutValue& offer,
                        const std::shared_ptr<ILiveOpsProcessDelegate>&) override;
  virtual std::int64_t HandleRewardQuantity(std::int64_t quantity, const OfferContainerLayoutValue&) {
    return quantity;
  }
};

class RewardOfferContainerComponent final : public BaseRewardOfferContainerComponent {
 public:
  // With a more-value sale, the quantity times its percentage, rounded half to even in single precision.
  static std::int64_t MoreValueQuantity(std::int64_t quantity, const OfferContainerLayoutValue& offer);

 private:
  std::int64_t HandleRewardQuantity(std::int64_t quantity, const OfferContainerLayoutValue& offer) override {
    return MoreValueQuantity(quantity, offer);
  }
};

class PreviousRewardOfferContainerComponent final : public BaseRewardOfferContainerComponent {
  void PopulateInternal(const OfferContainerLayoutValue& offer,
                        const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) override;
};

class LiveOpsOfferContainerPopupComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::OfferContainer, OfferContainerLayoutValue>,
      public IOfferPartsHolder {
 public:
  // Buys in the background; a purchase that fails or is refused changes nothing.
  void OnBuyOfferUI();

 private:
  void PopulateInternal(const OfferContainerLayoutValue& value,
                        std::shared_ptr<ILiveOpsProcessDelegate> processDelegate, std::shared_ptr<ITime>) override;
  std::optional<OfferContainerLayoutValue> offerContainerLayoutValue_;
  std::shared_ptr<ILiveOpsProcessDelegate> liveOpsProcessDelegate_;
};

// Buys in the background and reports a purchase that went through; one that fails or is refused changes nothing.
Task<> Buy(ShopOffer offer, std::shared_ptr<ILiveOpsProcessDelegate> processDelegate, std::function<void()> bought);

// Fills the parts of an offer with it: what an offer container and a piggy bank's rewards share.
void PopulateOfferParts(const Component& holder, const OfferContainerLayoutValue& offer,
                        const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate);

}  // namespace Corvane::LiveOps

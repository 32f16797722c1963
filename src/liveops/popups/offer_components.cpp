/*
 * Fills the parts of an offer container from one offer and starts the purchase of that offer. The
 * container keeps a copy of the offer and the delegate, then PopulateOfferParts gives both to the
 * parts that belong to it. Badge, price, previous price and previous reward show or hide their own
 * node by the offer's sale or price type. A press on the buy button works on the stored copy, so
 * it has no effect before the container is populated.
 */
#include "liveops/popups/offer_components.h"

#include "engine/ui/typeface.h"
#include "engine/ui/utf8.h"

namespace Corvane::LiveOps {

Text& BaseOfferContainerComponent::Label() const {
  Text* text = GetNode().Find<Text>(Search::IncludeInactive);
  if (!text) throw BadData("the offer part " + GetNode().name + " has no text");
  return *text;
}

void BadgeOfferContainerComponent::PopulateInternal(const OfferContainerLayoutValue& offer,
                                                    const std::shared_ptr<ILiveOpsProcessDelegate>&) {
  const MoreValueSaleData* sale = offer.MoreValueSale();
  if (!sale) return Hide();
  Show();
  // Percents is the whole amount and the badge shows only the extra: 150 gives "50%". Widening to
  // 64 bits first keeps the subtraction from overflowing in a narrower type.
  Label().text = fmt::format("{}%", static_cast<std::int64_t>(sale->Percents) - 100);
}

void ButtonOfferContainerComponent::PopulateInternal(const OfferContainerLayoutValue& offer,
                                                     const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) {
  button = GetNode().Get<Engine::Button>();
  ads = offer.PriceType == PriceType::Ads;
  liveOpsProcessDelegate_ = processDelegate;
  // Only an offer paid with a video needs the delegate here. Its absence is reported at once,
  // because Update would merely skip the button.
  if (ads) Required(processDelegate);
}

// Asks again on each update, since a video can become ready or be used up while the pop-up is
// open. Offers paid in another way leave the button alone.
void ButtonOfferContainerComponent::Update() {
  if (ads && button && liveOpsProcessDelegate_)
    button->interactable = liveOpsProcessDelegate_->HasCachedRewardedVideo();
}

void PopulatePrice(Text& label, const std::string& storeProductId, ILiveOpsProcessDelegate& processDelegate) {
  const LiveOpsStoreProductMetadata meta = processDelegate.GetStoreProductMetadata(storeProductId);
  std::string shown = meta.LocalizedPriceString;
  const std::u32string missing = Typeface::Of(label.style.font).MissingCharacters(DecodeUtf8(shown));
  // One missing character is enough to replace the whole string. If the font lacks the sign in
  // "₴99.99", the label reads "UAH 99.99".
  if (!missing.empty()) {
    std::vector<std::string> characters;
    for (const char32_t character : missing) characters.push_back(EncodeUtf8(std::u32string(1, character)));
    Log::Info("Missing characters {} in string {}", Join(characters, ","), shown);
    shown = fmt::format("{} {}", meta.IsoCurrencyCode, meta.LocalizedPrice);
  }
  label.text = shown;
}

void PriceOfferContainerComponent::PopulateInternal(const OfferContainerLayoutValue& offer,
                                                    const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) {
  if (offer.PriceType != PriceType::PriceReal) return Hide();
  Show();
  // Reached only for a real-money price, so offers paid otherwise can be shown without a delegate.
  PopulatePrice(offer.CurrentPrice().StoreProductId, Required(processDelegate));
}

void PreviousPriceOfferContainerComponent::PopulateInternal(
    const OfferContainerLayoutValue& offer, const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) {
  if (offer.SaleType() != SaleType::PriceCut) return Hide();
  Show();
  // Takes Price, the regular one, where PriceOfferContainerComponent takes CurrentPrice().
  PopulatePrice(offer.Price.StoreProductId, Required(processDelegate));
}

void RewardsItemComponent::Populate(std::int64_t reward) {
  Text* label = text ? text.Get() : GetNode().Find<Text>(Search::IncludeInactive);
  if (label) label->text = WithThousands(reward);
}

void BaseRewardOfferContainerComponent::PopulateInternal(const OfferContainerLayoutValue& offer,
                                                         const std::shared_ptr<ILiveOpsProcessDelegate>&) {
  const auto items = PartsOf<RewardsItemComponent, BaseRewardOfferContainerComponent>(*this);
  const auto& contents = offer.ItemProduct.ItemContent;
  // Items and contents are paired by position up to the shorter list. With three items and two
  // contents, the third item keeps what it showed before.
  for (std::size_t i = 0; i < std::min(items.size(), contents.size()); ++i)
    items[i]->Populate(HandleRewardQuantity(contents[i].Quantity, offer));
}

std::int64_t RewardOfferContainerComponent::MoreValueQuantity(std::int64_t quantity,
                                                              const OfferContainerLayoutValue& offer) {
  const MoreValueSaleData* sale = offer.MoreValueSale();
  if (!sale) return quantity;
  // The product in 64 bits, saturated rather than overflowing; the result is held to the range of an int.
  std::int64_t product = 0;
  // An overflow means that neither factor is zero, so their signs alone decide which end to
  // saturate to.
  if (__builtin_mul_overflow(quantity, static_cast<std::int64_t>(sale->Percents), &product))
    product = (quantity < 0) != (sale->Percents < 0) ? std::numeric_limits<std::int64_t>::min()
                                                     : std::numeric_limits<std::int64_t>::max();
  const float scaled = static_cast<float>(product) / 100.f;
  // With 150 percent, 3 becomes 4.5 and then 4, while 5 becomes 7.5 and then 8. The upper bound is
  // the largest float below 2^31; the largest int itself has no exact float and would round up out
  // of range.
  return std::nearbyint(std::clamp(scaled, -2147483648.f, 2147483520.f));
}

void PreviousRewardOfferContainerComponent::PopulateInternal(
    const OfferContainerLayoutValue& offer, const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) {
  if (offer.SaleType() != SaleType::MoreValue) return Hide();
  Show();
  // HandleRewardQuantity is not overridden in this class, so the quantities appear unscaled.
  BaseRewardOfferContainerComponent::PopulateInternal(offer, processDelegate);
}

// The holder's node must carry an IOfferPartsHolder, because PartsOf climbs from each part to the
// nearest one and keeps the part only if that is this node.
void PopulateOfferParts(const Component& holder, const OfferContainerLayoutValue& offer,
                        const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) {
  for (const Handle<BaseOfferContainerComponent>& part :
       PartsOf<BaseOfferContainerComponent, IOfferPartsHolder>(holder))
    if (part) part->Populate(offer, processDelegate);
}

void LiveOpsOfferContainerPopupComponent::PopulateInternal(const OfferContainerLayoutValue& value,
                                                           std::shared_ptr<ILiveOpsProcessDelegate> processDelegate,
                                                           std::shared_ptr<ITime>) {
  offerContainerLayoutValue_ = value;
  liveOpsProcessDelegate_ = processDelegate;
  PopulateOfferParts(*this, value, processDelegate);
}

void LiveOpsOfferContainerPopupComponent::OnBuyOfferUI() {
  if (offerContainerLayoutValue_ && liveOpsProcessDelegate_)
    Buy(*offerContainerLayoutValue_, liveOpsProcessDelegate_, [self = Handle(this)] {
      // The container may be destroyed while the purchase runs; the handle is then empty and the
      // act is not reported.
      if (self) self->Interact();
    });
}

// The parameters are taken by value because a coroutine outlives the call that starts it, and
// references could dangle after the first suspension.
Task<> Buy(ShopOffer offer, std::shared_ptr<ILiveOpsProcessDelegate> processDelegate, std::function<void()> bought) {
  bool done = false;
  try {
    done = co_await processDelegate->MakePurchase(std::move(offer));
  } catch (...) {
    LogException();
  }
  // Called outside the try block, so an exception from the callback is not logged as a failed
  // purchase.
  if (done) bought();
}

}  // namespace Corvane::LiveOps

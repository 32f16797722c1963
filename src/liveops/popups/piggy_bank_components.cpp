/*
 * Shows the state of a piggy bank and the offer to break it. Each of the two containers passes its
 * value to the parts nearest to it; the bank's parts work from the saved, minimum and maximum
 * amounts and the opt-in, and the offer's container also keeps its value for a later purchase.
 */
#include "liveops/popups/piggy_bank_components.h"

namespace Corvane::LiveOps {
namespace {

constexpr float kSmallest = std::numeric_limits<float>::denorm_min();

bool OptInMissing(const PiggyBankOptIn& optIn) { return optIn.Required && !optIn.OptedIn; }

// May exceed 1 when more is saved than the maximum; each caller decides whether to cap it.
float Fraction(const PiggyBankContainerLayoutValue& value) {
  if (value.MaxAmount == 0) return 0;
  return static_cast<float>(value.AccumulatedAmount) / static_cast<float>(value.MaxAmount);
}

}  // namespace

// Hides on the same test that makes OptInButtonPiggyComponent show, so one of the two buttons
// gives way to the other. Saving exactly the minimum is enough to enable it.
void ButtonPiggyBankComponent::PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) {
  if (OptInMissing(value.PiggyBankOptIn)) return Hide();
  Show();
  const auto& amounts = value.PiggyBankContainerLayoutValue;
  if (selectable)
    selectable->interactable =
        static_cast<float>(amounts.MinAmount) - kSmallest <= static_cast<float>(amounts.AccumulatedAmount);
}

void OptInButtonPiggyComponent::PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) {
  if (OptInMissing(value.PiggyBankOptIn))
    Show();
  else
    Hide();
}

void BaseProgressPiggyComponent::PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) {
  const float fraction = std::min(Fraction(value.PiggyBankContainerLayoutValue), 1.f);
  // With an interpolation of 0.2 to 0.8, 50 saved of 200 gives 0.2 + 0.6 * 0.25 = 0.35.
  ProgressValue = interpolation.x + (interpolation.y - interpolation.x) * fraction;
  ShowProgress();
}

// Rounds down and does not cap: 1 of 3 gives 33, and 300 of 200 gives 150.
int ProgressionPiggyComponent::Percent(const PiggyBankContainerLayoutValue& value) {
  return static_cast<int>(std::floor((Fraction(value) + kSmallest) * 100.f));
}

void ProgressionPiggyComponent::PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) {
  const int percent = Percent(value.PiggyBankContainerLayoutValue);
  const auto from = static_cast<int>(std::nearbyint(percentRange.x)),
             to = static_cast<int>(std::nearbyint(percentRange.y));
  // The lower end belongs to the band and the upper does not, so of the bands 0 to 50 and 50 to
  // 100 only the second shows at 50. A band of 100 to 100 shows from 100 upwards.
  if (percent >= from && (from >= to || percent < to))
    Show();
  else
    Hide();
}

void PiggyBankContainerComponent::PopulateInternal(const OptInPiggyBankContainerLayoutValue& value,
                                                   std::shared_ptr<ILiveOpsProcessDelegate>, std::shared_ptr<ITime>) {
  for (const auto& part : PartsOf<BasePiggyBankContainerComponent, PiggyBankContainerComponent>(*this))
    if (part) part->Populate(value);
}

void PricePiggyComponent::PopulateInternal(const PiggyOfferContainerLayoutValue& offer,
                                           const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) {
  Text* label = text ? text.Get() : GetNode().Find<Text>(Search::IncludeInactive);
  if (!label) throw BadData("the piggy bank's price " + GetNode().name + " has no text");
  PopulatePrice(*label, offer.Price.StoreProductId, Required(processDelegate));
}

void PiggyOfferContainerComponent::PopulateInternal(const PiggyOfferContainerLayoutValue& value,
                                                    std::shared_ptr<ILiveOpsProcessDelegate> processDelegate,
                                                    std::shared_ptr<ITime>) {
  piggyOfferContainerLayoutValue_ = value;
  liveOpsProcessDelegate_ = processDelegate;
  for (const auto& part : PartsOf<BasePiggyOfferContainerComponent, PiggyOfferContainerComponent>(*this))
    if (part) part->Populate(value, processDelegate);
}

void PiggyOfferContainerComponent::OnBuyOfferUI() {
  if (piggyOfferContainerLayoutValue_ && liveOpsProcessDelegate_)
    Buy(*piggyOfferContainerLayoutValue_, liveOpsProcessDelegate_, [self = Handle(this)] {
      if (self) self->Interact();
    });
}

}  // namespace Corvane::LiveOps

// The piggy bank's pop-up: its container shows the amounts, the progress, the opt-in and the break button; the piggy
// offer's container shows the price and the rewards of breaking it. Parts belong to the nearest container above them.
#pragma once

#include "engine/ui/controls.h"
#include "liveops/popups/offer_components.h"

namespace Corvane::LiveOps {

class BasePiggyBankContainerComponent : public Component {
 public:
  void Populate(const OptInPiggyBankContainerLayoutValue& value) { PopulateInternal(value); }
  void Show() { GetNode().SetActive(true); }
  void Hide() { GetNode().SetActive(false); }

 protected:
  virtual void PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) = 0;
};

class AmountPiggyComponent : public BasePiggyBankContainerComponent {
 public:
  Handle<Text> text;

 protected:
  void Write(std::uint32_t amount) const {
    if (text) text->text = std::to_string(amount);
  }
};

class AccumulatedAmountPiggyComponent final : public AmountPiggyComponent {
  void PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) override {
    Write(value.PiggyBankContainerLayoutValue.AccumulatedAmount);
  }
};

class MaxAmountPiggyComponent final : public AmountPiggyComponent {
  void PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) override {
    Write(value.PiggyBankContainerLayoutValue.MaxAmount);
  }
};

class MinBreakAmountPiggyComponent final : public AmountPiggyComponent {
  void PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) override {
    Write(value.PiggyBankContainerLayoutValue.MinAmount);
  }
};

class ButtonPiggyBankComponent final : public BasePiggyBankContainerComponent {
 public:
  Handle<Engine::Button> selectable;

 private:
  void PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) override;
};

class OptInButtonPiggyComponent final : public BasePiggyBankContainerComponent {
  void PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) override;
};

// The share of the maximum that is saved, capped at 1 and mapped onto the interpolation; 0 with no maximum.
class BaseProgressPiggyComponent : public BasePiggyBankContainerComponent {
 public:
  Vec2 interpolation{0, 1};
  float ProgressValue = 0;

 protected:
  virtual void ShowProgress() = 0;

 private:
  void PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) final;
};

class ImageProgressPiggyComponent final : public BaseProgressPiggyComponent {
 public:
  Handle<Image> image;

 private:
  void ShowProgress() override {
    if (image) image->fillAmount = ProgressValue;
  }
};

class SliderProgressPiggyComponent final : public BaseProgressPiggyComponent {
 public:
  Handle<Engine::Slider> slider;

 private:
  void ShowProgress() override {
    if (slider) slider->SetValue(ProgressValue, Engine::Notify::No);
  }
};

// Shown only while the saved percentage lies within the band; a band whose "from" is not below its "to" has no top.
class ProgressionPiggyComponent final : public BasePiggyBankContainerComponent {
 public:
  Vec2 percentRange{0, 100};

  // The saved percentage; 0 with no maximum.
  static int Percent(const PiggyBankContainerLayoutValue& value);

 private:
  void PopulateInternal(const OptInPiggyBankContainerLayoutValue& value) override;
};

class PiggyBankContainerComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::PiggyBankContainer,
                                              OptInPiggyBankContainerLayoutValue> {
 public:
  void OnOptInPiggyBankUI() { Interact(); }

 private:
  void PopulateInternal(const OptInPiggyBankContainerLayoutValue& value, std::shared_ptr<ILiveOpsProcessDelegate>,
                        std::shared_ptr<ITime>) override;
};

class BasePiggyOfferContainerComponent : public Component {
 public:
  void Populate(const PiggyOfferContainerLayoutValue& offer,
                const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) {
    PopulateInternal(offer, processDelegate);
  }

 protected:
  virtual void PopulateInternal(const PiggyOfferContainerLayoutValue& offer,
                                const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) = 0;
};

// The regular price: a price cut's is not used here.
class PricePiggyComponent final : public BasePiggyOfferContainerComponent {
 public:
  Handle<Text> text;

 private:
  void PopulateInternal(const PiggyOfferContainerLayoutValue& offer,
                        const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) override;
};

// The offer parts below it show the piggy offer.
class RewardOffersPiggyComponent final : public BasePiggyOfferContainerComponent, public IOfferPartsHolder {
  void PopulateInternal(const PiggyOfferContainerLayoutValue& offer,
                        const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate) override {
    PopulateOfferParts(*this, offer, processDelegate);
  }
};

class PiggyOfferContainerComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::PiggyOfferContainer,
                                              PiggyOfferContainerLayoutValue> {
 public:
  void OnBuyOfferUI();

 private:
  void PopulateInternal(const PiggyOfferContainerLayoutValue& value,
                        std::shared_ptr<ILiveOpsProcessDelegate> processDelegate, std::shared_ptr<ITime>) override;
  std::optional<PiggyOfferContainerLayoutValue> piggyOfferContainerLayoutValue_;
  std::shared_ptr<ILiveOpsProcessDelegate> liveOpsProcessDelegate_;
};

}  // namespace Corvane::LiveOps

// A creative's pop-up is a tree of nodes whose components each carry an internal name. When the creative is shown,
// LiveOpsPopupComponent, on the pop-up's root, fills every element component from the layout entry of the same name,
// hands the creative's interactivity (what the player's acts mean) and the host's services to the components, and
// gathers the close elements through which the pop-up says that the player closed it.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "engine/core/bytes.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "liveops/client/user.h"
#include "liveops/creatives/creative_models.h"

namespace Corvane::LiveOps {

enum class ElementTypeManifest {
  Text,
  Container,
  Button,
  OfferContainer,
  AppLinkButton,
  PiggyOfferContainer,
  PiggyBankContainer,
  Timer,
  TextLocalised,
  CreativeClose,
  CreativeIconButton,
  Picture,
  SequentialOffers
};
ENUM_TEXTS(ElementTypeManifest, {Text, "text"}, {Container, "container"}, {Button, "button"},
           {OfferContainer, "offer_container"}, {AppLinkButton, "app_link_button"},
           {PiggyOfferContainer, "piggy_offer_container"}, {PiggyBankContainer, "piggy_bank_container"},
           {Timer, "timer"}, {TextLocalised, "text_localised"}, {CreativeClose, "creative_close"},
           {CreativeIconButton, "creative_icon_button"}, {Picture, "picture"},
           {SequentialOffers, "offer_container_group"})

class ILayoutInteractivity {
 public:
  virtual ~ILayoutInteractivity() = default;
  virtual void Interact(const std::string& layoutComponentInternalName, ElementTypeManifest kind) = 0;
};

// The host's services for creatives: the store, rewarded videos and translations. The game sets none, so a pop-up
// that shows a price, sells something or translates a label through it cannot be shown.
class ILiveOpsProcessDelegate {
 public:
  virtual ~ILiveOpsProcessDelegate() = default;
  virtual bool HasCachedRewardedVideo() = 0;
  virtual Task<bool> MakePurchase(ShopOffer offer) = 0;
  virtual LiveOpsStoreProductMetadata GetStoreProductMetadata(const std::string& storeProductId) = 0;
  virtual std::string GetTranslation(const std::string& key) = 0;
};

// Answers translations from the game's text table and passes the rest to the host's delegate.
class LiveOpsLocalizationProxyProcessDelegate final : public ILiveOpsProcessDelegate {
 public:
  explicit LiveOpsLocalizationProxyProcessDelegate(std::shared_ptr<ILiveOpsProcessDelegate> inner)
      : inner_(std::move(inner)) {}

  bool HasCachedRewardedVideo() override { return inner_->HasCachedRewardedVideo(); }
  Task<bool> MakePurchase(ShopOffer offer) override { return inner_->MakePurchase(std::move(offer)); }
  LiveOpsStoreProductMetadata GetStoreProductMetadata(const std::string& id) override {
    return inner_->GetStoreProductMetadata(id);
  }
  std::string GetTranslation(const std::string& key) override { return Term(key); }

 private:
  std::shared_ptr<ILiveOpsProcessDelegate> inner_;
};

// The delegate, or the error that ends the pop-up's filling when the host set none.
ILiveOpsProcessDelegate& Required(const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate);

// The authoring description of an element; a container's lists the elements within it.
struct BaseElementManifest {
  std::string InternalName, Description;
  ElementTypeManifest Type = ElementTypeManifest::Text;
  std::optional<std::vector<BaseElementManifest>> Components;

  void Members(JsonMembers& m);
};

class ILiveOpsPopupElementComponent {
 public:
  virtual ~ILiveOpsPopupElementComponent() = default;
  virtual const std::string& InternalName() const = 0;
  // Throws for an entry of another kind, or a service that is missing: that ends the pop-up's filling.
  virtual void Populate(const ElementLayout& entry, std::shared_ptr<ILayoutInteractivity> interactivity,
                        std::shared_ptr<ILiveOpsProcessDelegate> processDelegate, std::shared_ptr<ITime> time) = 0;
  virtual BaseElementManifest CreateElementManifest() const = 0;
};

class ILiveOpsPopupBehaviourComponent {
 public:
  virtual ~ILiveOpsPopupBehaviourComponent() = default;
  virtual void Populate(std::shared_ptr<ILayoutInteractivity> interactivity,
                        std::shared_ptr<ILiveOpsProcessDelegate> processDelegate) = 0;
};

class ICreativeClose {
 public:
  virtual ~ICreativeClose() = default;
  Event<ICreativeClose&> Closed;
};

// The value of elements that no entry fills.
struct NoLayoutValue {};

template <ElementTypeManifest Kind, class TValue>
class BaseLiveOpsPopupElementComponent : public Component, public ILiveOpsPopupElementComponent {
 public:
  static constexpr ElementTypeManifest ElementType = Kind;

  std::string internalName, description;

  const std::string& InternalName() const override { return internalName; }
  void Populate(const ElementLayout& entry, std::shared_ptr<ILayoutInteractivity> interactivity,
                std::shared_ptr<ILiveOpsProcessDelegate> processDelegate, std::shared_ptr<ITime> time) override {
    elementInternalName_ = entry.InternalName;
    layoutInteractivity = std::move(interactivity);
    const TValue* value = nullptr;
    if constexpr (!std::is_same_v<TValue, NoLayoutValue>) value = entry.ValueAs<TValue>();
    if (!value)
      throw BadData(fmt::format("the entry \"{}\" of kind \"{}\" does not fit an element of kind \"{}\"", internalName,
                                entry.Type, EnumName(Kind)));
    PopulateInternal(*value, std::move(processDelegate), std::move(time));
  }
  BaseElementManifest CreateElementManifest() const override {
    BaseElementManifest manifest{internalName, description, Kind};
    if (Kind == ElementTypeManifest::Container) manifest.Components.emplace();
    return manifest;
  }
  const std::shared_ptr<ILayoutInteractivity>& LayoutInteractivity() const { return layoutInteractivity; }
  // Before the element is filled, nobody is told.
  void Interact() {
    if (layoutInteractivity) layoutInteractivity->Interact(elementInternalName_, Kind);
  }

 protected:
  virtual void PopulateInternal(const TValue& value, std::shared_ptr<ILiveOpsProcessDelegate> processDelegate,
                                std::shared_ptr<ITime> time) = 0;

  std::shared_ptr<ILayoutInteractivity> layoutInteractivity;

 private:
  std::string elementInternalName_;
};

template <ElementTypeManifest Kind>
class BaseLiveOpsPopupBehaviourComponent : public Component, public ILiveOpsPopupBehaviourComponent {
 public:
  void Populate(std::shared_ptr<ILayoutInteractivity> interactivity,
                std::shared_ptr<ILiveOpsProcessDelegate> processDelegate) override {
    layoutInteractivity_ = std::move(interactivity);
    liveOpsProcessDelegate_ = std::move(processDelegate);
  }
  const std::shared_ptr<ILiveOpsProcessDelegate>& LiveOpsProcessDelegate() const { return liveOpsProcessDelegate_; }
  void Interact() {
    if (layoutInteractivity_) layoutInteractivity_->Interact({}, Kind);
  }

 private:
  std::shared_ptr<ILayoutInteractivity> layoutInteractivity_;
  std::shared_ptr<ILiveOpsProcessDelegate> liveOpsProcessDelegate_;
};

class LabelTextPopupComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::Text, TextLayoutValue> {
 public:
  Handle<Text> text;

 private:
  void PopulateInternal(const TextLayoutValue& value, std::shared_ptr<ILiveOpsProcessDelegate>,
                        std::shared_ptr<ITime>) override;
};

class LabelTextLocalisedPopupComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::TextLocalised, TextLocalisedLayoutValue> {
 public:
  Handle<Text> text;

 private:
  void PopulateInternal(const TextLocalisedLayoutValue& value, std::shared_ptr<ILiveOpsProcessDelegate> processDelegate,
                        std::shared_ptr<ITime>) override;
};

// The text follows the term in the game's own text table.
class TermTextLocalisedPopupComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::TextLocalised, TextLocalisedLayoutValue> {
 public:
  Handle<Text> localize;

 private:
  void PopulateInternal(const TextLocalisedLayoutValue& value, std::shared_ptr<ILiveOpsProcessDelegate>,
                        std::shared_ptr<ITime>) override;
};

class PictureComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::Picture, PictureLayoutValue> {
 public:
  Handle<Image> image;

 private:
  void PopulateInternal(const PictureLayoutValue& value, std::shared_ptr<ILiveOpsProcessDelegate>,
                        std::shared_ptr<ITime>) override;
};

class ITimerModificator {
 public:
  virtual ~ITimerModificator() = default;
  virtual std::string GetDaysSuffix() const = 0;
  virtual std::string GetHoursSuffix() const = 0;
  virtual std::string GetMinutesSuffix() const = 0;
  virtual std::string GetSecondsSuffix() const = 0;
};

class DefaultTimerModificator final : public ITimerModificator {
 public:
  std::string GetDaysSuffix() const override { return "d"; }
  std::string GetHoursSuffix() const override { return "h"; }
  std::string GetMinutesSuffix() const override { return "m"; }
  std::string GetSecondsSuffix() const override { return "s"; }
};

// A countdown of at most two parts, as "1d 5h" or "3m 10s", redrawn when the second changes.
class TimerPopupElementComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::Timer, TimerLayoutValue> {
 public:
  static constexpr int TimeDisplayLimit = 2;

  Handle<Text> text;
  Event<> OnTimerEnd;
  std::shared_ptr<ITimerModificator> timerModificator;

  void Expire();

 private:
  void PopulateInternal(const TimerLayoutValue& value, std::shared_ptr<ILiveOpsProcessDelegate>,
                        std::shared_ptr<ITime> time) override;
  void Update() override { UpdateTimerVisualisation(false); }
  void UpdateTimerVisualisation(bool force);
  void AppendPart(std::int64_t value, const std::string& suffix, int& counter, bool force);

  std::shared_ptr<ITimerModificator> actualTimerModificator_;
  DateTime targetTime_;
  std::shared_ptr<ITime> time_;
  std::optional<TimeSpan> actualTimeSpan_;
  std::string stringBuilder_;
  bool isExpired_ = false;
};

class AppLinkButtonPopupComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::AppLinkButton, AppLinkButtonLayoutValue> {
 public:
  void Trigger() { Interact(); }

 private:
  void PopulateInternal(const AppLinkButtonLayoutValue&, std::shared_ptr<ILiveOpsProcessDelegate>,
                        std::shared_ptr<ITime>) override {}
};

class LiveOpsButtonPopupComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::Button, NoLayoutValue> {
  void PopulateInternal(const NoLayoutValue&, std::shared_ptr<ILiveOpsProcessDelegate>,
                        std::shared_ptr<ITime>) override {}
};

class LiveOpsContainerPopupComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::Container, NoLayoutValue> {
  void PopulateInternal(const NoLayoutValue&, std::shared_ptr<ILiveOpsProcessDelegate>,
                        std::shared_ptr<ITime>) override {}
};

class CreativeCloseComponent final
    : public BaseLiveOpsPopupElementComponent<ElementTypeManifest::CreativeClose, CreativeCloseLayoutValue>,
      public ICreativeClose {
 public:
  void OnClose();

 private:
  void PopulateInternal(const CreativeCloseLayoutValue&, std::shared_ptr<ILiveOpsProcessDelegate>,
                        std::shared_ptr<ITime>) override {}
};

// Used without a layout entry: a lasting creative's icon, whose tap opens the lasting creative.
class LiveOpsCreativeIconButtonComponent final
    : public BaseLiveOpsPopupBehaviourComponent<ElementTypeManifest::CreativeIconButton> {
 public:
  void OnClick() { Interact(); }
};

// The name under which the taps on a creative's button are counted; without one they count as "Unknown".
class CreativeComponentInteractionName final : public Component {
 public:
  std::string interactionName;

  const std::string& InteractionName() const { return interactionName; }
};

class LiveOpsPopupComponent final : public Component {
 public:
  ManifestCreativeType Type = ManifestCreativeType::None;

  const std::vector<Handle<Component>>& CreativeCloseComponents() const { return creativeCloseComponents_; }
  // Throws when an element cannot be filled; the creative then reports that it could not be shown.
  void Show(const CreativeModel& model, const std::shared_ptr<ILayoutInteractivity>& interactivity,
            const std::shared_ptr<ILiveOpsProcessDelegate>& processDelegate, ILiveOpsLogger& logger,
            const std::shared_ptr<ITime>& time);
  // Reaches the close elements gathered by the last Show.
  SubscriptionId SubscribeClosed(Object& owner, std::function<void()> handler);
  void UnsubscribeClosed(Object& owner);
  std::vector<BaseElementManifest> GetLayout() const;

 private:
  std::vector<Handle<Component>> creativeCloseComponents_;
};

}  // namespace Corvane::LiveOps

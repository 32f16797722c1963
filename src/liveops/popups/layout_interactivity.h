// What the player's acts on a pop-up mean. An element reports that the element of this internal name and kind was
// used; the creative's interactivity, made for it by the fabric of its family, sends a trigger, raises an app link,
// advances a sequential offer or opens a lasting creative.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "liveops/client/triggers.h"
#include "liveops/creatives/creative_containers.h"
#include "liveops/creatives/piggy_banks.h"
#include "liveops/popups/popup_components.h"

namespace Corvane::LiveOps {

// Passes one act to several interactivities, in the order in which they were given. The members
// are neither checked for null nor shielded from each other: an exception from one keeps the act
// from those after it.
class LayoutInteractivityComposite final : public ILayoutInteractivity {
 public:
  explicit LayoutInteractivityComposite(std::vector<std::shared_ptr<ILayoutInteractivity>> members)
      : layoutInteractivities_(std::move(members)) {}
  void Interact(const std::string& name, ElementTypeManifest kind) override {
    for (const auto& member : layoutInteractivities_) member->Interact(name, kind);
  }

 private:
  std::vector<std::shared_ptr<ILayoutInteractivity>> layoutInteractivities_;
};

// Passes on acts of one kind only.
class ElementTypeManifestInteractivityProxy final : public ILayoutInteractivity {
 public:
  // The inner interactivity must not be null, since the first act of the matching kind calls it
  // without a check.
  ElementTypeManifestInteractivityProxy(ElementTypeManifest typeManifest, std::shared_ptr<ILayoutInteractivity> inner)
      : typeManifest_(typeManifest), layoutInteractivity_(std::move(inner)) {}
  void Interact(const std::string& name, ElementTypeManifest kind) override {
    // An act of another kind is dropped without a log entry, and one that matches goes on
    // unchanged, name and kind included. For acts of two kinds, use two proxies around the same
    // inner interactivity, placed side by side in a composite.
    if (kind == typeManifest_) layoutInteractivity_->Interact(name, kind);
  }

 private:
  ElementTypeManifest typeManifest_;
  std::shared_ptr<ILayoutInteractivity> layoutInteractivity_;
};

// Sends a trigger for each act that reaches it, whatever its kind. To react to one kind only, it
// has to sit behind an ElementTypeManifestInteractivityProxy.
class CreativeTriggerInteractivity final : public ILayoutInteractivity {
 public:
  CreativeTriggerInteractivity(std::shared_ptr<ITriggersFacade> triggersFacade, int offerId)
      : triggersFacade_(std::move(triggersFacade)), offerId_(offerId) {}
  void Interact(const std::string& name, ElementTypeManifest) override {
    // The trigger carries the element's internal name, so renaming an element in a creative
    // changes the trigger that is sent for it.
    triggersFacade_->SendTrigger(CreativeActionTrigger(offerId_, name));
  }

 private:
  std::shared_ptr<ITriggersFacade> triggersFacade_;
  int offerId_;
};

class AppLinkLayoutInteractivity final : public ILayoutInteractivity {
 public:
  AppLinkLayoutInteractivity(std::shared_ptr<CreativeModel> model, std::shared_ptr<ILiveOpsLogger> logger,
                             std::shared_ptr<IAppLinkInvoker> appLinkInvoker)
      : creativeModel_(std::move(model)), logger_(std::move(logger)), appLinkInvoker_(std::move(appLinkInvoker)) {}
  void Interact(const std::string& name, ElementTypeManifest kind) override;

 private:
  std::shared_ptr<CreativeModel> creativeModel_;
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<IAppLinkInvoker> appLinkInvoker_;
  // Has no value after construction, a state that stays distinct from a map that holds no links.
  std::optional<std::map<std::string, std::string>> appLinks_;
};

// Opens the first lasting creative of the creative's id, the ids compared as 32-bit values. The container holds the
// creatives that hold this, so this does not hold the container.
class CreativeIconLayoutInteractivity final : public ILayoutInteractivity {
 public:
  CreativeIconLayoutInteractivity(std::shared_ptr<LastingCreativeContainer> lastingCreativeContainer,
                                  std::shared_ptr<CreativeModel> model)
      : lastingCreativeContainer_(std::move(lastingCreativeContainer)), creativeModel_(std::move(model)) {}
  void Interact(const std::string& name, ElementTypeManifest kind) override;

 private:
  // The constructor takes a shared pointer but keeps only this weak one. It has to be locked for
  // each use, and the lock yields null once the container is gone, so something else must keep the
  // container alive.
  std::weak_ptr<LastingCreativeContainer> lastingCreativeContainer_;
  std::shared_ptr<CreativeModel> creativeModel_;
};

class SequentialOffersLayoutInteractivity final : public ILayoutInteractivity {
 public:
  SequentialOffersLayoutInteractivity(std::shared_ptr<CreativeModel> model,
                                      std::shared_ptr<ITriggersFacade> triggersFacade,
                                      std::shared_ptr<ILiveOpsLogger> logger);
  void Interact(const std::string& name, ElementTypeManifest kind) override;
  // Returns the live map and not a snapshot: the reference shows later changes and is valid only
  // as long as this object. Copy the map to keep the positions at one moment.
  const std::map<std::string, std::uint32_t>& SequentialOffersCurrentPositionsDictionary() const {
    return sequentialOffersCurrentPositions_;
  }

 private:
  int creativeId_;
  std::shared_ptr<ITriggersFacade> triggersFacade_;
  std::map<std::string, std::uint32_t> sequentialOffersCurrentPositions_;
  std::shared_ptr<CreativeModel> creativeModel_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

// Moves on the position held by the expiration object. This is separate from the map of positions
// in SequentialOffersLayoutInteractivity, and neither class refers to the other.
class SequentialOffersCurrentPositionCachingLayoutInteractivity final : public ILayoutInteractivity {
 public:
  SequentialOffersCurrentPositionCachingLayoutInteractivity(
      std::shared_ptr<CreativeModel> model, std::shared_ptr<ISequentialOffersCurrentPositionsExpiration> expiration)
      : creativeModel_(std::move(model)), sequentialOffersCurrentPositionsExpiration_(std::move(expiration)) {}
  void Interact(const std::string&, ElementTypeManifest kind) override {
    // The kind is tested here, so no proxy is needed around it. A null expiration is allowed and
    // turns the act into nothing. The model must not be null, because its Id is read at the moment
    // of the act. Only that id is passed on, not the element's name, so two sequential elements of
    // one creative both advance the position of the same id.
    if (kind == ElementTypeManifest::SequentialOffers && sequentialOffersCurrentPositionsExpiration_)
      sequentialOffersCurrentPositionsExpiration_->IncrementPosition(creativeModel_->Id);
  }

 private:
  std::shared_ptr<CreativeModel> creativeModel_;
  std::shared_ptr<ISequentialOffersCurrentPositionsExpiration> sequentialOffersCurrentPositionsExpiration_;
};

class PiggyOptInLayoutInteractivity final : public ILayoutInteractivity {
 public:
  PiggyOptInLayoutInteractivity(std::shared_ptr<CreativeModel> model, std::shared_ptr<ITriggersFacade> triggersFacade,
                                std::shared_ptr<ILiveOpsLogger> logger)
      : triggersFacade_(std::move(triggersFacade)), logger_(std::move(logger)), creativeModel_(std::move(model)) {}
  void Interact(const std::string& name, ElementTypeManifest kind) override;

 private:
  std::shared_ptr<ITriggersFacade> triggersFacade_;
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<CreativeModel> creativeModel_;
  // Belongs to this object alone: another interactivity made for the same creative starts with an
  // empty list.
  std::vector<std::string> sentTriggerLayoutComponentInternalName_;
};

class PiggyBreakSuccessTriggerLayoutInteractivity final : public ILayoutInteractivity {
 public:
  PiggyBreakSuccessTriggerLayoutInteractivity(std::shared_ptr<CreativeModel> model,
                                              std::shared_ptr<ITriggersFacade> triggersFacade,
                                              std::shared_ptr<ILiveOpsLogger> logger)
      : creativeModel_(std::move(model)), triggersFacade_(std::move(triggersFacade)), logger_(std::move(logger)) {}
  void Interact(const std::string& name, ElementTypeManifest kind) override;

 private:
  std::shared_ptr<CreativeModel> creativeModel_;
  std::shared_ptr<ITriggersFacade> triggersFacade_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

// What the fabrics of the different families have in common. Because
// LastingCreativeLayoutInteractivityFabric takes another fabric through this interface, it can be
// combined with any family without knowing its class.
class ILayoutInteractivityFabric {
 public:
  virtual ~ILayoutInteractivityFabric() = default;
  // The result is shared, so the caller can keep it after the fabric itself is gone.
  virtual std::shared_ptr<ILayoutInteractivity> CreateLayoutInteractivity(std::shared_ptr<CreativeModel> model) = 0;
};

// For campaign creatives.
class LiveOpsLayoutInteractivityFabric final : public ILayoutInteractivityFabric {
 public:
  // These are the collaborators that the interactivities above take in their constructors, apart
  // from the container of lasting creatives. The caching interactivity, the only one that takes an
  // expiration, accepts a null one.
  LiveOpsLayoutInteractivityFabric(std::shared_ptr<ITriggersFacade> triggersFacade,
                                   std::shared_ptr<ILiveOpsLogger> logger,
                                   std::shared_ptr<IAppLinkInvoker> appLinkInvoker,
                                   std::shared_ptr<ISequentialOffersCurrentPositionsExpiration> expiration)
      : triggersFacade_(std::move(triggersFacade)),
        logger_(std::move(logger)),
        appLinkInvoker_(std::move(appLinkInvoker)),
        sequentialOffersCurrentPositionsExpiration_(std::move(expiration)) {}
  std::shared_ptr<ILayoutInteractivity> CreateLayoutInteractivity(std::shared_ptr<CreativeModel> model) override;

 private:
  std::shared_ptr<ITriggersFacade> triggersFacade_;
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<IAppLinkInvoker> appLinkInvoker_;
  std::shared_ptr<ISequentialOffersCurrentPositionsExpiration> sequentialOffersCurrentPositionsExpiration_;
};

// Holds no app link invoker and no expiration. The triggers facade and the logger are all that the
// two piggy interactivities above need besides the model.
class PiggyBankLayoutInteractivityFabric final : public ILayoutInteractivityFabric {
 public:
  // Each member is moved from its own parameter, so it does no harm that the members stand in
  // another order than the parameters.
  PiggyBankLayoutInteractivityFabric(std::shared_ptr<ITriggersFacade> triggersFacade,
                                     std::shared_ptr<ILiveOpsLogger> logger)
      : logger_(std::move(logger)), triggersFacade_(std::move(triggersFacade)) {}
  std::shared_ptr<ILayoutInteractivity> CreateLayoutInteractivity(std::shared_ptr<CreativeModel> model) override;

 private:
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<ITriggersFacade> triggersFacade_;
};

class LastingCreativeLayoutInteractivityFabric final : public ILayoutInteractivityFabric {
 public:
  LastingCreativeLayoutInteractivityFabric(std::shared_ptr<LastingCreativeContainer> lastingCreativeContainer,
                                           std::shared_ptr<ILayoutInteractivityFabric> offerLayoutInteractivityFabric)
      : lastingCreativeContainer_(std::move(lastingCreativeContainer)),
        offerLayoutInteractivityFabric_(std::move(offerLayoutInteractivityFabric)) {}
  std::shared_ptr<ILayoutInteractivity> CreateLayoutInteractivity(std::shared_ptr<CreativeModel> model) override;

 private:
  // Weak, as in CreativeIconLayoutInteractivity: a strong pointer would keep the container alive
  // for as long as the fabric, and would form a cycle if anything in the container held the
  // fabric. It has to be locked when an interactivity is made, and the lock may yield null.
  std::weak_ptr<LastingCreativeContainer> lastingCreativeContainer_;
  // Owned, unlike the container, so the wrapped fabric lives at least as long as this one.
  std::shared_ptr<ILayoutInteractivityFabric> offerLayoutInteractivityFabric_;
};

}  // namespace Corvane::LiveOps

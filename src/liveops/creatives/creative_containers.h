// Where finished creatives wait for the game: the campaign container, whose list the game shows from; the piggy-bank
// container, which answers one piggy bank (icon and pop-up) for each request; and the lasting-creative container, which
// gathers the three creatives of each lasting creative of the current set. Each answers whether a bundle file is still
// used by one of its creatives, so that a shared bundle is unloaded only when none needs it. A lasting creative expires
// at its end time, once the clock has passed it.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "liveops/client/triggers.h"
#include "liveops/creatives/creative.h"

namespace Corvane::LiveOps {

class ICreativeContainer {
 public:
  virtual ~ICreativeContainer() = default;
  virtual std::vector<std::shared_ptr<Creative>> Creatives() const = 0;
  virtual void EnqueueCreative(std::shared_ptr<Creative> creative) = 0;
  virtual void ReleaseCreative(const Creative& creative) = 0;
  // A model of this container's pipeline became no creative; a container that waits for a number of them stops
  // waiting for that one.
  virtual void CreativeFailed(const CreativeModel&) {}
};

class CreativeContainer : public ICreativeContainer, public ILiveOpsFilesInUse, public Object {
 public:
  std::vector<std::shared_ptr<Creative>> Creatives() const override { return creatives_; }
  const std::vector<std::shared_ptr<Creative>>& List() const { return creatives_; }
  bool IsFileUsed(const ILiveOpsFile& file) const override;
  void EnqueueCreative(std::shared_ptr<Creative> creative) override;
  void ReleaseCreative(const Creative& creative) override;

  Event<CreativeContainer&, Creative&> CreativeReceived;

 protected:
  std::vector<std::shared_ptr<Creative>> creatives_;  // Entries may be empty in a piggy bank's.
};

// Counts what it receives, empty entries too, and reports once when it has received its limit.
class LimitCreativeContainer final : public CreativeContainer {
 public:
  explicit LimitCreativeContainer(int limit) : limit_(limit) {}

  bool Full() const { return received_ == limit_; }
  void EnqueueCreative(std::shared_ptr<Creative> creative) override;
  void ReleaseCreative(const Creative& creative) override;

  CompletionSource<bool> ContainerFullTaskCompletionSource;
  Event<LimitCreativeContainer&> Released;

 private:
  int limit_, received_ = 0;
};

class PiggyBankCreativeContainer final : public ICreativeContainer, public ILiveOpsFilesInUse, public Object {
 public:
  static constexpr int PiggyCreativesAmount = 2;

  // Waits for the next piggy bank, icon first; a container with no creatives when there is none.
  Task<std::shared_ptr<CreativeContainer>> GetPiggyCreativeContainer();
  std::vector<std::shared_ptr<Creative>> Creatives() const override;
  void EnqueueCreative(std::shared_ptr<Creative> creative) override;
  void ReleaseCreative(const Creative& creative) override;
  void CreativeFailed(const CreativeModel&) override { EnqueueCreative(nullptr); }
  bool IsFileUsed(const ILiveOpsFile& file) const override;

  std::vector<std::shared_ptr<LimitCreativeContainer>> CreativeContainers;
};

class IExpirable {
 public:
  virtual ~IExpirable() = default;
  // The zero date when it never ends.
  virtual DateTime ExpirableValidTo() const = 0;
  virtual void AddClosed(Object& owner, std::function<void()> handler) = 0;
  virtual void RemoveClosed(Object& owner) = 0;
  virtual void SetExpired() = 0;
};

// A pop-up, its lobby icon and perhaps a shop entry that stay on hand until their end time. Its slots fill as its
// creatives arrive.
class LastingCreative final : public IExpirable, public Object {
 public:
  explicit LastingCreative(std::shared_ptr<LastingCreativeModel> model) : model_(std::move(model)) {}

  const std::shared_ptr<LastingCreativeModel>& Model() const { return model_; }
  std::uint32_t Id() const { return model_->Id; }
  std::uint32_t VariantId() const { return model_->VariantId; }
  const std::string& ConfigRef() const { return model_->ConfigRef; }
  LiveOps::LobbyPosition LobbyPosition() const { return model_->LobbyPosition; }
  std::optional<DateTime> ValidTo() const { return model_->ValidTo(); }
  const std::shared_ptr<LiveOps::Creative>& Creative() const { return creative_; }
  const std::shared_ptr<LiveOps::Creative>& Icon() const { return icon_; }
  const std::shared_ptr<LiveOps::Creative>& ShopCreative() const { return shopCreative_; }
  void SetCreative(std::shared_ptr<LiveOps::Creative> creative) { creative_ = std::move(creative); }
  void SetIcon(std::shared_ptr<LiveOps::Creative> icon) { icon_ = std::move(icon); }
  void SetShopCreative(std::shared_ptr<LiveOps::Creative> shopCreative) { shopCreative_ = std::move(shopCreative); }
  bool IsLoaded() const { return creative_ && icon_ && (!model_->ShopCreativeModel || shopCreative_); }
  // The pipeline made no creative of one of its models, so it never loads.
  bool Failed() const { return failed_; }
  void SetFailed() { failed_ = true; }
  void TriggerIconClick() { CreativeDisplayRequested.Raise(*this); }
  bool IsExpired() const { return isExpired_; }

  DateTime ExpirableValidTo() const override { return ValidTo().value_or(DateTime::Min()); }
  void AddClosed(Object& owner, std::function<void()> handler) override;
  void RemoveClosed(Object& owner) override;
  void SetExpired() override;

  Event<LastingCreative&> CreativeDisplayRequested, Expired;

 private:
  std::shared_ptr<LastingCreativeModel> model_;
  std::shared_ptr<LiveOps::Creative> creative_, icon_, shopCreative_;
  bool isExpired_ = false, failed_ = false;
};

using LastingCreatives = std::vector<std::shared_ptr<LastingCreative>>;

struct LastingCreativesCollection {
  LastingCreatives LastingCreatives;
};

// Holds the current set of lasting creatives and reports it complete once every one has all its creatives; one whose
// creative could not be made is left out of the report.
class LastingCreativeContainer final : public ICreativeContainer, public ILiveOpsFilesInUse, public Object {
 public:
  void EnqueueLastingCreatives(const std::vector<std::shared_ptr<LastingCreativeModel>>& models);
  std::vector<std::shared_ptr<Creative>> Creatives() const override;
  void EnqueueCreative(std::shared_ptr<Creative> creative) override;
  void ReleaseCreative(const Creative& creative) override;
  void CreativeFailed(const CreativeModel& model) override;
  bool IsFileUsed(const ILiveOpsFile& file) const override;
  // None before the first set.
  const LiveOps::LastingCreatives* LastingCreatives() const {
    return collection_ ? &collection_->LastingCreatives : nullptr;
  }

  Event<LastingCreativeContainer&, const LiveOps::LastingCreatives&> LastingCreativesPrepared, LastingCreativesLoaded;

 private:
  void CheckCompletion();

  std::optional<LastingCreativesCollection> collection_;
};

// Watches one expirable, once a frame, until it expires, closes or is stopped.
class Expiration final : public Object {
 public:
  Expiration(std::shared_ptr<IExpirable> expirable, std::shared_ptr<ITime> time);

  // Checks at once, then once a frame; the watch keeps the expiration alive.
  void Start() { Watch(std::static_pointer_cast<Expiration>(shared_from_this())); }
  const std::shared_ptr<IExpirable>& Expirable() const { return expirable_; }
  void Stop() { stopped_ = true; }

  Event<Expiration&> Released;

 private:
  static Task<> Watch(std::shared_ptr<Expiration> self);

  std::shared_ptr<IExpirable> expirable_;
  std::shared_ptr<ITime> time_;
  bool stopped_ = false;
};

// One watch for each lasting creative of the set just prepared; the watches of the set before stop.
class LastingCreativeContainerExpiration final : public Object {
 public:
  LastingCreativeContainerExpiration(std::shared_ptr<LastingCreativeContainer> container, std::shared_ptr<ITime> time,
                                     std::shared_ptr<ILiveOpsLogger> logger);

  std::vector<std::shared_ptr<Expiration>> LastingCreativeExpirations;

 private:
  void Prepare(const LastingCreatives& lastingCreatives);

  std::shared_ptr<LastingCreativeContainer> container_;
  std::shared_ptr<ITime> time_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

// The creatives received and not yet shown.
struct CreativesCache {
  std::vector<std::shared_ptr<CreativeModel>> CreativeModels;

  void Members(JsonMembers& m);
};

// Remembers each creative it passes on until it is shown.
class CacheCreativesContainerProxy final : public ICreativeContainer, public Object {
 public:
  CacheCreativesContainerProxy(std::shared_ptr<ICreativeContainer> inner,
                               std::shared_ptr<IDataCache<CreativesCache>> cache)
      : inner_(std::move(inner)), cache_(std::move(cache)) {}

  std::vector<std::shared_ptr<Creative>> Creatives() const override { return inner_->Creatives(); }
  void EnqueueCreative(std::shared_ptr<Creative> creative) override;
  void ReleaseCreative(const Creative& creative) override { inner_->ReleaseCreative(creative); }

 private:
  std::shared_ptr<ICreativeContainer> inner_;
  std::shared_ptr<IDataCache<CreativesCache>> cache_;
};

// After the next successful init, reports every creative that was received and never shown as dismissed.
class UndisplayedCreativesTracker final : public Object {
 public:
  UndisplayedCreativesTracker(std::shared_ptr<ILiveOpsLogger> logger, std::shared_ptr<ITriggersFacade> triggers,
                              std::shared_ptr<IDataCache<CreativesCache>> cache,
                              std::shared_ptr<RequestToken> initToken)
      : logger_(std::move(logger)),
        triggers_(std::move(triggers)),
        cache_(std::move(cache)),
        initToken_(std::move(initToken)) {}

  void TrackUndisplayedCreatives();

 private:
  Task<> TrackUndisplayedCreativesAsync();

  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<ITriggersFacade> triggers_;
  std::shared_ptr<IDataCache<CreativesCache>> cache_;
  std::shared_ptr<RequestToken> initToken_;
};

}  // namespace Corvane::LiveOps

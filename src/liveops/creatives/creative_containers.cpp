/*
 * Collects creatives by their purpose and announces when a group is complete. A piggy-bank request
 * opens a container, awaits it, and gets it back once incoming creatives or failures have filled
 * it. Lasting creatives arrive as a set of models first; creatives then fill matching slots until
 * each entry is loaded or failed, which raises the prepared event and starts one expiry watch per
 * dated entry. Creatives passed through the caching proxy stay in a stored list until displayed,
 * and the tracker reports whatever remains there as dismissed. Creatives, models and files are
 * matched by address, so callers must pass the same shared objects.
 */
#include "liveops/creatives/creative_containers.h"

namespace Corvane::LiveOps {
namespace {

// Empty entries use no file, so piggy-bank lists can be searched without filtering first.
bool Uses(const std::shared_ptr<Creative>& creative, const ILiveOpsFile& file) {
  return creative && creative->LiveOpsFile().get() == &file;
}

}  // namespace

bool CreativeContainer::IsFileUsed(const ILiveOpsFile& file) const {
  return std::ranges::any_of(creatives_, [&file](const auto& creative) { return Uses(creative, file); });
}

void CreativeContainer::EnqueueCreative(std::shared_ptr<Creative> creative) {
  // Stored before the event, so a handler already finds it in the list. The copy left in the
  // parameter keeps the creative alive for the event even if a handler releases it. An empty entry
  // is stored but not announced.
  creatives_.push_back(creative);
  if (creative) CreativeReceived.Raise(*this, *creative);
}

void CreativeContainer::ReleaseCreative(const Creative& creative) {
  const auto found = std::ranges::find_if(creatives_, [&](const auto& held) { return held.get() == &creative; });
  if (found != creatives_.end()) creatives_.erase(found);
}

// The count and the entry are both in place before the result is set, so whoever waits sees the
// complete list. With a limit of 2, an icon followed by a failure gives one creative and one empty
// entry, and the wait ends.
void LimitCreativeContainer::EnqueueCreative(std::shared_ptr<Creative> creative) {
  ++received_;
  CreativeContainer::EnqueueCreative(std::move(creative));
  if (Full()) ContainerFullTaskCompletionSource.SetResult(true);
}

void LimitCreativeContainer::ReleaseCreative(const Creative& creative) {
  CreativeContainer::ReleaseCreative(creative);
  // Empty entries remain after a release, so the test is for no creative left, not for an empty
  // list. A container still filling never reports release, because more entries are due.
  if (Full() && std::ranges::none_of(creatives_, [](const auto& held) { return held != nullptr; }))
    Released.Raise(*this);
}

Task<std::shared_ptr<CreativeContainer>> PiggyBankCreativeContainer::GetPiggyCreativeContainer() {
  const auto container = std::make_shared<LimitCreativeContainer>(PiggyCreativesAmount);
  container->Released.Subscribe(*this, [this](LimitCreativeContainer& released) {
    std::erase_if(CreativeContainers, [&](const auto& held) { return held.get() == &released; });
  });
  // Must be listed before the wait, since EnqueueCreative fills only listed containers. Requests
  // are served in order: with two pending, the first takes entries one and two, the second three
  // and four.
  CreativeContainers.push_back(container);
  co_await container->ContainerFullTaskCompletionSource.GetTask();
  // Both creatives failed, so no later release would be expected to remove this container; it is
  // taken off the list here and the caller gets one without entries.
  if (std::ranges::none_of(container->List(), [](const auto& creative) { return creative != nullptr; })) {
    std::erase(CreativeContainers, container);
    co_return std::make_shared<CreativeContainer>();
  }
  co_return container;
}

std::vector<std::shared_ptr<Creative>> PiggyBankCreativeContainer::Creatives() const {
  std::vector<std::shared_ptr<Creative>> all;
  // Copies empty entries too, so callers must check each pointer.
  for (const auto& container : CreativeContainers) std::ranges::copy(container->List(), std::back_inserter(all));
  return all;
}

void PiggyBankCreativeContainer::EnqueueCreative(std::shared_ptr<Creative> creative) {
  // The oldest container with room takes the entry. When no request is open, the creative is not
  // kept.
  const auto open = std::ranges::find_if(CreativeContainers, [](const auto& container) { return !container->Full(); });
  if (open != CreativeContainers.end()) (*open)->EnqueueCreative(std::move(creative));
}

void PiggyBankCreativeContainer::ReleaseCreative(const Creative& creative) {
  // Walks a copy because a container's Released handler erases it from CreativeContainers during
  // the loop; the copy also keeps that container alive until its call returns.
  for (const auto& container : std::vector(CreativeContainers)) container->ReleaseCreative(creative);
}

bool PiggyBankCreativeContainer::IsFileUsed(const ILiveOpsFile& file) const {
  return std::ranges::any_of(CreativeContainers, [&](const auto& container) { return container->IsFileUsed(file); });
}

void LastingCreative::AddClosed(Object& owner, std::function<void()> handler) {
  // Only slots filled by now get the handler, so call this once the lasting creative is loaded, as
  // the expiry watch does.
  for (const auto* slot : {&creative_, &icon_, &shopCreative_})
    if (*slot) (*slot)->Closed.Subscribe(owner, handler);
}

void LastingCreative::RemoveClosed(Object& owner) {
  for (const auto* slot : {&creative_, &icon_, &shopCreative_})
    if (*slot) (*slot)->Closed.Unsubscribe(owner);
}

void LastingCreative::SetExpired() {
  // Set before the event so that handlers already read IsExpired as true.
  isExpired_ = true;
  Expired.Raise(*this);
}

void LastingCreativeContainer::EnqueueLastingCreatives(
    const std::vector<std::shared_ptr<LastingCreativeModel>>& models) {
  collection_.emplace();
  for (const auto& model : models) collection_->LastingCreatives.push_back(std::make_shared<LastingCreative>(model));
  // An empty set has nothing to wait for, so it is reported at once, which also stops the watches
  // of the previous set.
  CheckCompletion();
}

std::vector<std::shared_ptr<Creative>> LastingCreativeContainer::Creatives() const {
  std::vector<std::shared_ptr<Creative>> all;
  if (!collection_) return all;
  for (const auto& lasting : collection_->LastingCreatives)
    for (const auto& creative : {lasting->Creative(), lasting->Icon(), lasting->ShopCreative()})
      if (creative) all.push_back(creative);
  return all;
}

void LastingCreativeContainer::EnqueueCreative(std::shared_ptr<Creative> creative) {
  if (!collection_ || !creative) return;
  // The creative carries the lasting creative's 32 bits in its signed id.
  const auto id = static_cast<std::uint32_t>(creative->Id());
  // Needs both the id and the very same model object, and fills the first match. An id of
  // 4294967295 arrives as -1 and the cast restores it.
  const auto fill = [&](auto modelOf, auto set) {
    for (const auto& lasting : collection_->LastingCreatives)
      if (lasting->Id() == id && modelOf(*lasting->Model()) == creative->Model()) {
        ((*lasting).*set)(creative);
        return true;
      }
    return false;
  };
  if (fill([](const LastingCreativeModel& m) { return m.CreativeModel; }, &LastingCreative::SetCreative) ||
      fill([](const LastingCreativeModel& m) { return m.IconCreativeModel; }, &LastingCreative::SetIcon) ||
      fill([](const LastingCreativeModel& m) { return m.ShopCreativeModel; }, &LastingCreative::SetShopCreative))
    CheckCompletion();
}

void LastingCreativeContainer::CreativeFailed(const CreativeModel& model) {
  if (!collection_) return;
  for (const auto& lasting : collection_->LastingCreatives)
    for (const auto& own :
         {lasting->Model()->CreativeModel, lasting->Model()->IconCreativeModel, lasting->Model()->ShopCreativeModel})
      if (own.get() == &model) lasting->SetFailed();
  // The failed model may have been the last one awaited, so completion is checked here as well as
  // on arrival.
  CheckCompletion();
}

// Releasing any one of the three creatives drops the whole lasting creative, so its other two no
// longer count as using their files.
void LastingCreativeContainer::ReleaseCreative(const Creative& creative) {
  if (!collection_) return;
  std::erase_if(collection_->LastingCreatives, [&creative](const auto& lasting) {
    return lasting->Creative().get() == &creative || lasting->Icon().get() == &creative ||
           lasting->ShopCreative().get() == &creative;
  });
}

bool LastingCreativeContainer::IsFileUsed(const ILiveOpsFile& file) const {
  return std::ranges::any_of(Creatives(), [&file](const auto& creative) { return Uses(creative, file); });
}

void LastingCreativeContainer::CheckCompletion() {
  if (!collection_) return;
  auto& all = collection_->LastingCreatives;
  if (!std::ranges::all_of(all, [](const auto& lasting) { return lasting->IsLoaded() || lasting->Failed(); })) return;
  // With A loaded, B failed and C pending, the line above returns; once C loads, B is erased here
  // and A and C are reported.
  std::erase_if(all, [](const auto& lasting) { return !lasting->IsLoaded(); });
  // A copy, so a handler that releases a creative or enqueues a new set does not change the list
  // being reported. Prepared goes first, so the expiry watches start before Loaded handlers run.
  const LiveOps::LastingCreatives list = all;
  LastingCreativesPrepared.Raise(*this, list);
  LastingCreativesLoaded.Raise(*this, list);
}

Expiration::Expiration(std::shared_ptr<IExpirable> expirable, std::shared_ptr<ITime> time)
    : expirable_(std::move(expirable)), time_(std::move(time)) {}

Task<> Expiration::Watch(std::shared_ptr<Expiration> self) {
  // The raw pointer stays valid because the coroutine holds self until after RemoveClosed. Stop
  // only sets a flag, which the loop sees when it next resumes.
  self->expirable_->AddClosed(*self, [raw = self.get()] { raw->Stop(); });
  while (!self->stopped_) {
    // Only a time already passed ends it.
    if (self->time_->GetNowDataTime().ticks > self->expirable_->ExpirableValidTo().ticks) {
      self->expirable_->SetExpired();
      Engine::Log::Info("[CRVLiveOps][LastingCreative] Expirable item expired. Corvane.LiveOps.LastingCreative.");
      break;
    }
    co_await NextFrame();
  }
  self->expirable_->RemoveClosed(*self);
  // Reached after expiry, closing and stopping alike, so the owner has one place to drop the
  // watch.
  self->Released.Raise(*self);
}

LastingCreativeContainerExpiration::LastingCreativeContainerExpiration(
    std::shared_ptr<LastingCreativeContainer> container, std::shared_ptr<ITime> time,
    std::shared_ptr<ILiveOpsLogger> logger)
    : container_(std::move(container)), time_(std::move(time)), logger_(std::move(logger)) {
  // Uses the member because the parameter has already been moved from.
  container_->LastingCreativesPrepared.Subscribe(
      *this, [this](LastingCreativeContainer&, const LastingCreatives& prepared) { Prepare(prepared); });
}

void LastingCreativeContainerExpiration::Prepare(const LastingCreatives& lastingCreatives) {
  // Stopping does not change the list during this loop; each old watch removes itself when it next
  // resumes, so old and new ones can share the list for a while.
  for (const auto& running : LastingCreativeExpirations) running->Stop();
  for (const auto& lasting : lastingCreatives) {
    if (!lasting->ValidTo()) {
      Engine::Log::Info(
          "[CRVLiveOps][LastingCreative][Expiration] Lasting creative received with default valid to. "
          "Id: {}",
          lasting->Id());
      // Without a date, ExpirableValidTo returns the minimum date, and a watch would expire the
      // item on its first check.
      continue;
    }
    const auto expiration = std::make_shared<Expiration>(lasting, time_);
    expiration->Released.Subscribe(*this, [this, id = lasting->Id()](Expiration& released) {
      released.Released.Unsubscribe(*this);
      std::erase_if(LastingCreativeExpirations, [&](const auto& held) { return held.get() == &released; });
      Engine::Log::Info("[CRVLiveOps][LastingCreative] Lasting creative expiration removed. Id: {}", id);
    });
    // Listed before Start, whose immediate check may find the time already passed and raise
    // Released, which must find the entry to erase.
    LastingCreativeExpirations.push_back(expiration);
    Engine::Log::Info(
        "[CRVLiveOps][LastingCreative][Expiration] New lasting creative expiration added. Id: {}, "
        "ValidTo: {}",
        lasting->Id(), lasting->ValidTo()->ToString());
    expiration->Start();
  }
}

void CreativesCache::Members(JsonMembers& m) { m("creatives", CreativeModels); }

void CacheCreativesContainerProxy::EnqueueCreative(std::shared_ptr<Creative> creative) {
  CreativesCache cached = cache_->LoadData();
  cached.CreativeModels.push_back(creative->Model());
  cache_->CacheData(cached);
  // Subscribed before the creative is passed on, so a display during that call is still noticed.
  // The creative must not be empty.
  creative->Displayed.Subscribe(*this, [this](Creative& shown) {
    shown.Displayed.Unsubscribe(*this);
    // Loaded afresh, since the cache may have gained or lost models after this creative arrived.
    // One entry with the id is removed.
    CreativesCache now = cache_->LoadData();
    const auto found =
        std::ranges::find_if(now.CreativeModels, [&](const auto& model) { return model && model->Id == shown.Id(); });
    if (found != now.CreativeModels.end()) now.CreativeModels.erase(found);
    cache_->CacheData(now);
  });
  inner_->EnqueueCreative(std::move(creative));
}

void UndisplayedCreativesTracker::TrackUndisplayedCreatives() { TrackUndisplayedCreativesAsync(); }

Task<> UndisplayedCreativesTracker::TrackUndisplayedCreativesAsync() {
  while (!initToken_->Free()) co_await initToken_->GetTask();
  // Read only after the wait, so models cached meanwhile are included. No co_await follows before
  // the cache is written back.
  CreativesCache cached = cache_->LoadData();
  if (cached.CreativeModels.empty()) co_return;
  for (const auto& model : cached.CreativeModels) {
    if (!model) continue;
    logger_->Log(fmt::format("[CRVLiveOps][UndisplayedCreativesTracker] Track undisplayed creative {}.", model->Id));
    triggers_->SendTrigger(CreativeDismissedTrigger(model->Id));
  }
  cached.CreativeModels.clear();
  cache_->CacheData(cached);
}

}  // namespace Corvane::LiveOps

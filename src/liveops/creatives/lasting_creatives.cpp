/*
 * Keeps the latest set of lasting creatives and turns it into loaded ones on request. An arriving
 * answer is written to the cache and, if it carries lasting creatives, held in memory and
 * announced. LoadLastingCreatives then sends the held or stored set through the mediator, and the
 * container's LastingCreativesLoaded event completes the waiting task. LastingCreativeLoaderQueue
 * stands in front, because the loader has room for a single pending request.
 */
#include "liveops/creatives/lasting_creatives.h"

namespace Corvane::LiveOps {

void LiveOpsLastingCreativeModelCompiler::CompileLastingCreativeModel(LastingCreativeModel& model) {
  for (const auto& creative : {model.CreativeModel, model.IconCreativeModel, model.ShopCreativeModel}) {
    if (!creative) continue;
    // An id above the int range turns negative: 3000000000 becomes -1294967296.
    creative->Id = static_cast<int>(model.Id);  // The same 32 bits.
    creative->VariantId = model.VariantId;
    creative->ConfigRef = model.ConfigRef;
  }
}

void LastingCreativeCacheDistributor::Distribute(const LiveOpsCampaignsResponse& response) {
  cache_->CacheData(response);
}

void LastingCreativeDistributor::Distribute(const LiveOpsCampaignsResponse& response) {
  // An answer without the list leaves the earlier one in place and announces nothing. An empty
  // list still counts as a new set.
  if (!response.LastingCreativeModels) return;
  // Kept before the event, since a listener may start a load from inside its handler.
  cachedResponse_ = response;
  LastingCreativeModelsAvailable.Raise();
}

void LastingCreativeDistributor::DistributeCachedResponse() {
  const LiveOpsCampaignsResponse response = cachedResponse_ ? *cachedResponse_ : cache_->LoadData();
  const auto models = response.LastingCreativeModels.value_or(std::vector<std::shared_ptr<LastingCreativeModel>>{});
  // The whole set is checked before the container or the mediator sees any of it, so a bad entry
  // stops the load with nothing half sent. Entries stamped before the throw are simply stamped
  // again next time.
  for (const auto& model : models) {
    if (!model->CreativeModel) throw BadData(fmt::format("The lasting creative {} has no \"creative\"", model->Id));
    if (!model->IconCreativeModel) throw BadData(fmt::format("The lasting creative {} has no \"icon\"", model->Id));
    compiler_->CompileLastingCreativeModel(*model);
  }
  // The container must know the set before the pipeline can deliver its first creative.
  container_->EnqueueLastingCreatives(models);
  if (!mediator_) return;
  const void* self = static_cast<ICreativeReceiver*>(this);
  for (const auto& model : models) {
    // The pipeline keeps arrival order, so this is also the order of delivery: icon, creative,
    // then shop. Two offers, one of them with a shop creative, make five models.
    mediator_->Notify(self, model->IconCreativeModel);
    mediator_->Notify(self, model->CreativeModel);
    if (model->ShopCreativeModel) mediator_->Notify(self, model->ShopCreativeModel);
  }
}

LastingCreativeLoader::LastingCreativeLoader(std::shared_ptr<ILiveOpsLogger> logger)
    : logger_(std::move(logger)), container_(std::make_shared<LiveOps::LastingCreativeContainer>()) {
  const auto file = std::make_shared<FileDataCache<LiveOpsCampaignsResponse>>(
      logger_, PersistentPath(LastingCreativesResponseCacheFilePath));
  const auto proxy = std::make_shared<LastingCreativeDataCacheProxy>(file);
  distributor_ = std::make_shared<LastingCreativeDistributor>(std::make_shared<LiveOpsLastingCreativeModelCompiler>(),
                                                              container_, proxy);
  campaignsResponseDistributor_ = std::make_shared<CompositeResponseDistributor<LiveOpsCampaignsResponse>>(
      std::vector<std::shared_ptr<IResponseDistributor<LiveOpsCampaignsResponse>>>{
          std::make_shared<LastingCreativeCacheDistributor>(file), distributor_});
  distributor_->LastingCreativeModelsAvailable.Subscribe(*this, [this] { LastingCreativeModelsAvailable.Raise(); });
  container_->LastingCreativesLoaded.Subscribe(
      *this, [this](LiveOps::LastingCreativeContainer&, const LastingCreatives& loaded) { Loaded(loaded); });
}

Task<LastingCreatives> LastingCreativeLoader::LoadLastingCreatives() {
  // One load at a time: a second call would replace the source, and Loaded could no longer answer
  // the first task. The source is made before distributing because the answer may come during that
  // call. A BadData thrown there goes straight to the caller.
  pending_.emplace();
  const auto task = pending_->GetTask();
  distributor_->DistributeCachedResponse();
  return task;
}

void LastingCreativeLoader::Loaded(const LastingCreatives& lastingCreatives) {
  logger_->Log(
      fmt::format("[CRVLiveOps][LastingCreative] New lastingCreatives collection loaded, Num LastingCreatives {}",
                  lastingCreatives.size()));
  for (const auto& lasting : lastingCreatives)
    logger_->Log(fmt::format(
        "[CRVLiveOps][LastingCreative] LastingCreative loaded, Creative \"{}\", Icon \"{}\", ShopCreative \"{}\"",
        lasting->Creative()->Model()->InternalName, lasting->Icon()->Model()->InternalName,
        lasting->ShopCreative() ? lasting->ShopCreative()->Model()->InternalName : "NONE"));
  if (pending_) pending_->SetResult(lastingCreatives);
}

LastingCreativeLoaderQueue::LastingCreativeLoaderQueue(std::shared_ptr<ILastingCreativeLoader> inner,
                                                       std::shared_ptr<ILiveOpsLogger> logger)
    : inner_(std::move(inner)), logger_(std::move(logger)) {
  inner_->LastingCreativeModelsAvailable.Subscribe(*this, [this] { LastingCreativeModelsAvailable.Raise(); });
}

Task<LastingCreatives> LastingCreativeLoaderQueue::LoadLastingCreatives() {
  CompletionSource<LastingCreatives> request;
  queue_.push_back(request);
  // shared_from_this needs this queue to be owned by a shared_ptr.
  if (!processing_) Process(std::static_pointer_cast<LastingCreativeLoaderQueue>(shared_from_this()));
  return request.GetTask();
}

// Static, with self held by value in the coroutine, so the queue stays alive while a load is
// waited for.
Task<> LastingCreativeLoaderQueue::Process(std::shared_ptr<LastingCreativeLoaderQueue> self) {
  self->processing_ = true;
  while (!self->queue_.empty()) {
    const CompletionSource<LastingCreatives> request = self->queue_.front();
    self->queue_.pop_front();
    try {
      request.SetResult(co_await self->inner_->LoadLastingCreatives());
    } catch (const std::exception& error) {
      // A failed load is passed to its own caller only; the loop goes on with the next request.
      self->logger_->LogError(fmt::format("[CRVLiveOps][LastingCreative] Error processing task: {}", error.what()));
      request.SetException(std::current_exception());
    }
  }
  // No wait lies between finding the queue empty and this line, so no request on the same thread
  // can slip in between and stay unserved.
  self->processing_ = false;
}

}  // namespace Corvane::LiveOps

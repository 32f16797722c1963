// Lasting creatives: offers that stay on hand beyond one pop-up. The latest campaigns answer is kept in a file, so that
// they survive a restart; a new set is only announced, and the host loads it when it wants it. A load stamps each
// lasting creative's identity into its three creatives, hands them to the lasting pipeline and answers the set once the
// pipeline has been through all of them. Loads run one at a time.
#pragma once

#include "liveops/creatives/creative_processing.h"

namespace Corvane::LiveOps {

inline constexpr std::string_view LastingCreativesResponseCacheFilePath = "/LiveOps/LastingCreatives.json";

class ILastingCreativeLoader {
 public:
  virtual ~ILastingCreativeLoader() = default;
  virtual Task<LastingCreatives> LoadLastingCreatives() = 0;
  Event<> LastingCreativeModelsAvailable;
};

class ILastingCreativeModelCompiler {
 public:
  virtual ~ILastingCreativeModelCompiler() = default;
  virtual void CompileLastingCreativeModel(LastingCreativeModel& model) = 0;
};

// The lasting creative's id, variant and configuration reference, on each of its creatives.
class LiveOpsLastingCreativeModelCompiler final : public ILastingCreativeModelCompiler {
 public:
  void CompileLastingCreativeModel(LastingCreativeModel& model) override;
};

// The file's answer, or one with no lasting creatives when it has none.
class LastingCreativeDataCacheProxy final : public IDataCache<LiveOpsCampaignsResponse> {
 public:
  explicit LastingCreativeDataCacheProxy(std::shared_ptr<IDataCache<LiveOpsCampaignsResponse>> cache)
      : cache_(std::move(cache)) {}
  LiveOpsCampaignsResponse LoadData() override { return cache_->LoadData(); }
  void CacheData(LiveOpsCampaignsResponse data) override { cache_->CacheData(std::move(data)); }

 private:
  std::shared_ptr<IDataCache<LiveOpsCampaignsResponse>> cache_;
};

// Writes every campaigns answer, as it came, to the file.
class LastingCreativeCacheDistributor final : public IResponseDistributor<LiveOpsCampaignsResponse> {
 public:
  explicit LastingCreativeCacheDistributor(std::shared_ptr<IDataCache<LiveOpsCampaignsResponse>> cache)
      : cache_(std::move(cache)) {}
  void Distribute(const LiveOpsCampaignsResponse& response) override;

 private:
  std::shared_ptr<IDataCache<LiveOpsCampaignsResponse>> cache_;
};

class LastingCreativeDistributor final : public IResponseDistributor<LiveOpsCampaignsResponse>,
                                         public ICreativeReceiver {
 public:
  LastingCreativeDistributor(std::shared_ptr<ILastingCreativeModelCompiler> compiler,
                             std::shared_ptr<LastingCreativeContainer> container,
                             std::shared_ptr<IDataCache<LiveOpsCampaignsResponse>> cache)
      : compiler_(std::move(compiler)), container_(std::move(container)), cache_(std::move(cache)) {}

  // Keeps an answer that carries lasting creatives, and announces it.
  void Distribute(const LiveOpsCampaignsResponse& response) override;
  // Compiles the current answer's lasting creatives, or the file's, and hands them to the pipeline.
  void DistributeCachedResponse();
  void SetCreativeModelReceivedMediator(IMediator<std::shared_ptr<CreativeModel>>* mediator) override {
    mediator_ = mediator;
  }

  Event<> LastingCreativeModelsAvailable;

 private:
  std::shared_ptr<ILastingCreativeModelCompiler> compiler_;
  std::shared_ptr<LastingCreativeContainer> container_;
  std::shared_ptr<IDataCache<LiveOpsCampaignsResponse>> cache_;
  IMediator<std::shared_ptr<CreativeModel>>* mediator_ = nullptr;
  std::optional<LiveOpsCampaignsResponse> cachedResponse_;
};

class LastingCreativeLoader final : public ILastingCreativeLoader, public Object {
 public:
  explicit LastingCreativeLoader(std::shared_ptr<ILiveOpsLogger> logger);

  Task<LastingCreatives> LoadLastingCreatives() override;
  const std::shared_ptr<LiveOps::LastingCreativeContainer>& LastingCreativeContainer() const { return container_; }
  ICreativeReceiver& CreativeReceiver() const { return *distributor_; }
  const std::shared_ptr<IResponseDistributor<LiveOpsCampaignsResponse>>& CampaignsResponseDistributor() const {
    return campaignsResponseDistributor_;
  }

 private:
  void Loaded(const LastingCreatives& lastingCreatives);

  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<LiveOps::LastingCreativeContainer> container_;
  std::shared_ptr<LastingCreativeDistributor> distributor_;
  std::shared_ptr<IResponseDistributor<LiveOpsCampaignsResponse>> campaignsResponseDistributor_;
  std::optional<CompletionSource<LastingCreatives>> pending_;
};

// Serves loads one after another, each with a load of its own.
class LastingCreativeLoaderQueue final : public ILastingCreativeLoader, public Object {
 public:
  LastingCreativeLoaderQueue(std::shared_ptr<ILastingCreativeLoader> inner, std::shared_ptr<ILiveOpsLogger> logger);

  Task<LastingCreatives> LoadLastingCreatives() override;

 private:
  static Task<> Process(std::shared_ptr<LastingCreativeLoaderQueue> self);

  std::deque<CompletionSource<LastingCreatives>> queue_;
  std::shared_ptr<ILastingCreativeLoader> inner_;
  bool processing_ = false;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

}  // namespace Corvane::LiveOps

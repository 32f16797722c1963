// The road from a creative model to a creative in its container. Models come from the campaigns answer, the piggy-bank
// answer and the lasting creatives; mediators route each, by who sent it, to one of three pipelines. A pipeline works
// on one model at a time, in arrival order: it fetches the model's pictures, downloads its bundle, builds the creative
// and hands it to its container. When a creative closes, its pipeline releases the pictures and takes it out.
#pragma once

#include "liveops/creatives/creative_containers.h"
#include "liveops/creatives/pictures.h"

namespace Corvane::LiveOps {

// A source of models; it sends them as itself, this interface, so that a mediator knows it by identity.
class ICreativeReceiver {
 public:
  virtual ~ICreativeReceiver() = default;
  virtual void SetCreativeModelReceivedMediator(IMediator<std::shared_ptr<CreativeModel>>* mediator) = 0;
};

class CampaignCreativesDistributor final : public IResponseDistributor<LiveOpsCampaignsResponse>,
                                           public ICreativeReceiver {
 public:
  void Distribute(const LiveOpsCampaignsResponse& response) override;
  void SetCreativeModelReceivedMediator(IMediator<std::shared_ptr<CreativeModel>>* mediator) override {
    mediator_ = mediator;
  }

 private:
  IMediator<std::shared_ptr<CreativeModel>>* mediator_ = nullptr;
};

// What a pop-up's taps do, made for each creative of a pipeline by its family's fabric.
using LayoutInteractivityFabric = std::function<std::shared_ptr<ILayoutInteractivity>(std::shared_ptr<CreativeModel>)>;

// Prepares a model before its download.
class ICreativeModelProcessor {
 public:
  virtual ~ICreativeModelProcessor() = default;
  virtual Task<> ProcessCreativeModelAsync(std::shared_ptr<CreativeModel> model) = 0;
  virtual void ReleaseCreativeModel(CreativeModel& model) = 0;
};

// Fills the top-level picture entries, one after another, from the cache or else the network.
class PictureCreativeModelProcessor final : public ICreativeModelProcessor, public Object {
 public:
  PictureCreativeModelProcessor(std::shared_ptr<ILiveOpsLogger> logger, std::shared_ptr<IPictureLoader> loader,
                                std::shared_ptr<IPictureCache> cache)
      : logger_(std::move(logger)), loader_(std::move(loader)), cache_(std::move(cache)) {}

  Task<> ProcessCreativeModelAsync(std::shared_ptr<CreativeModel> model) override;
  // Drops the textures: what shows them has gone.
  void ReleaseCreativeModel(CreativeModel& model) override;

 private:
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::shared_ptr<IPictureLoader> loader_;
  std::shared_ptr<IPictureCache> cache_;
};

struct CreativeProcessorParts {
  std::shared_ptr<ILiveOpsFileDownloader> fileDownloader;
  std::shared_ptr<ILiveOpsProcessDelegate> processDelegate;
  std::shared_ptr<ILiveOpsLogger> logger;
  LayoutInteractivityFabric fabric;  // None gives creatives no interactivity.
  std::shared_ptr<ICreativeContainer> container;
  std::shared_ptr<ITime> time;
  std::shared_ptr<ICreativeModelProcessor> modelProcessor;  // May be none.
};

class CreativeProcessor final : public Object {
 public:
  explicit CreativeProcessor(CreativeProcessorParts parts) : parts_(std::move(parts)) {}

  // Starts the run without waiting for it.
  void ProcessCreativeModel(std::shared_ptr<CreativeModel> model) { DownloadCreativeModelAsync(std::move(model)); }
  Task<> DownloadCreativeModelAsync(std::shared_ptr<CreativeModel> model);
  // The models waiting or in work, the one in work first.
  const std::deque<std::shared_ptr<CreativeModel>>& CreativeModelsQueue() const { return queue_; }

 private:
  Task<> Run(std::shared_ptr<CreativeModel> model);
  void OnClosed(Creative& creative);

  CreativeProcessorParts parts_;
  std::deque<std::shared_ptr<CreativeModel>> queue_;
};

// Campaign models go to the campaign pipeline, and are announced first; piggy-bank models to the piggy-bank pipeline.
class CreativeModelReceivedMediator final : public IMediator<std::shared_ptr<CreativeModel>>, public Object {
 public:
  CreativeModelReceivedMediator(ICreativeReceiver& campaignSource, ICreativeReceiver& piggyBankSource,
                                std::shared_ptr<CreativeProcessor> campaignProcessor,
                                std::shared_ptr<CreativeProcessor> piggyBankProcessor);

  void Notify(const void* sender, std::shared_ptr<CreativeModel> model) override;

  Event<CreativeModelReceivedMediator&, const std::shared_ptr<CreativeModel>&> CreativeModelReceived;

 private:
  std::shared_ptr<CreativeProcessor> campaignProcessor_, piggyBankProcessor_;
  const void* campaignSource_;
  const void* piggyBankSource_;
};

// Joins one source to one pipeline.
class CreativeModelReceivedProcessorMediator final : public IMediator<std::shared_ptr<CreativeModel>> {
 public:
  CreativeModelReceivedProcessorMediator(ICreativeReceiver& source, std::shared_ptr<CreativeProcessor> processor);

  void Notify(const void* sender, std::shared_ptr<CreativeModel> model) override;

 private:
  const void* source_;
  std::shared_ptr<CreativeProcessor> processor_;
};

}  // namespace Corvane::LiveOps

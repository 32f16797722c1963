/*
 * Moves creative models from their sources to their containers. A distributor sends each model to
 * its mediator, which compares the sender's address with those taken at construction and starts
 * the matching CreativeProcessor. The processor's queue lets one model through at a time, in
 * arrival order. Run then hands the container a creative or reports a failure, and OnClosed later
 * drops the pictures that were loaded into the model.
 */
#include "liveops/creatives/creative_processing.h"

namespace Corvane::LiveOps {

// The cast matters because the class has two polymorphic bases at different addresses, while
// mediators compare plain const void* values. Passing this uncast would give the address of the
// whole object, match no source and lose the models. Until a mediator is set, models are dropped.
void CampaignCreativesDistributor::Distribute(const LiveOpsCampaignsResponse& response) {
  if (!mediator_) return;
  for (const auto& model : response.CreativeModels) mediator_->Notify(static_cast<ICreativeReceiver*>(this), model);
}

Task<> PictureCreativeModelProcessor::ProcessCreativeModelAsync(std::shared_ptr<CreativeModel> model) {
  if (!model->Layout) co_return;
  for (std::size_t i = 0; i < model->Layout->size(); ++i) {
    // The layout is looked up again after each wait: whoever shares the model may have changed it.
    auto* picture = (*model->Layout)[i].ValueAs<PictureLayoutValue>();
    if (!picture) continue;
    // Copied, since picture may no longer point at a live entry once the download has been waited
    // for.
    const std::string url = picture->Url;
    if (auto texture = cache_->LoadTexture(url)) {
      picture->PictureTexture = std::move(texture);
      continue;
    }
    logger_->Log(fmt::format("[CRVLiveOps][Pictures] Picture data not found in cache {} and will be downloaded.", url));
    auto texture = co_await loader_->LoadPictureAsync(url);
    if (!texture) continue;
    cache_->CacheTexture(url, texture);
    // A layout that shrank during the wait has lost this entry: with i at 3 and a size of 2 by
    // now, the texture is only cached and the loop ends.
    if (model->Layout && i < model->Layout->size())
      if (auto* still = (*model->Layout)[i].ValueAs<PictureLayoutValue>()) still->PictureTexture = std::move(texture);
  }
}

void PictureCreativeModelProcessor::ReleaseCreativeModel(CreativeModel& model) {
  if (!model.Layout) return;
  for (ElementLayout& entry : *model.Layout)
    if (auto* picture = entry.ValueAs<PictureLayoutValue>()) picture->PictureTexture = nullptr;
}

Task<> CreativeProcessor::DownloadCreativeModelAsync(std::shared_ptr<CreativeModel> model) {
  // The front of the queue acts as a lock, compared by pointer. With A in work and B behind it, B
  // looks once a frame and goes on only when A has been popped.
  queue_.push_back(model);
  while (queue_.front() != model) co_await NextFrame();
  try {
    co_await Run(model);
  } catch (...) {
    // What the server sent is at fault, not the game.
    parts_.logger->LogError(Describe(std::current_exception()));
  }
  // Reached after a failed run too, because the catch above takes every exception; otherwise the
  // models behind would wait forever.
  queue_.pop_front();
}

Task<> CreativeProcessor::Run(std::shared_ptr<CreativeModel> model) {
  const CreativeProcessorParts parts = parts_;
  try {
    if (parts.modelProcessor) co_await parts.modelProcessor->ProcessCreativeModelAsync(model);
    if (!model->DownloadFileModel) throw BadData(fmt::format("The creative {} has no \"file\"", model->InternalName));
    const auto file = co_await parts.fileDownloader->DownloadFileAsync(*model->DownloadFileModel);
    if (!file) {
      parts.logger->LogError(fmt::format("[CRVLiveOps][Creative] Failed to download creative {}", model->InternalName));
      parts.container->CreativeFailed(*model);
      co_return;
    }
    const auto creative = std::make_shared<Creative>(model, file);
    if (parts.fabric) creative->LayoutInteractivity = parts.fabric(model);
    creative->ProcessDelegate = parts.processDelegate;
    creative->Logger = parts.logger;
    creative->Time = parts.time;
    // A ready creative holds its bundle open; one that does not open still goes to its container, where showing it
    // fails and closes it.
    co_await creative->PreLoadPopupAsync();
    // Subscribed before the container gets the creative, so that even an immediate close is heard
    // and its pictures are released.
    creative->Closed.Subscribe(*this, &CreativeProcessor::OnClosed);
    parts.container->EnqueueCreative(creative);
  } catch (...) {
    // The container hears of the failure first; the rethrow then lets DownloadCreativeModelAsync
    // log the reason.
    parts.container->CreativeFailed(*model);
    throw;
  }
}

void CreativeProcessor::OnClosed(Creative& creative) {
  creative.Closed.Unsubscribe(*this);
  if (parts_.modelProcessor) parts_.modelProcessor->ReleaseCreativeModel(*creative.Model());
  // Comes last: creative is only a reference, and the container may hold the last share of it.
  parts_.container->ReleaseCreative(creative);
}

CreativeModelReceivedMediator::CreativeModelReceivedMediator(ICreativeReceiver& campaignSource,
                                                             ICreativeReceiver& piggyBankSource,
                                                             std::shared_ptr<CreativeProcessor> campaignProcessor,
                                                             std::shared_ptr<CreativeProcessor> piggyBankProcessor)
    : campaignProcessor_(std::move(campaignProcessor)),
      piggyBankProcessor_(std::move(piggyBankProcessor)),
      campaignSource_(&campaignSource),
      piggyBankSource_(&piggyBankSource) {
  // The sources get a plain pointer, so this mediator must live as long as they send.
  campaignSource.SetCreativeModelReceivedMediator(this);
  piggyBankSource.SetCreativeModelReceivedMediator(this);
}

void CreativeModelReceivedMediator::Notify(const void* sender, std::shared_ptr<CreativeModel> model) {
  if (!model) return;
  if (sender == campaignSource_) {
    CreativeModelReceived.Raise(*this, model);
    campaignProcessor_->ProcessCreativeModel(model);
  } else if (sender == piggyBankSource_) {
    piggyBankProcessor_->ProcessCreativeModel(model);
  }
}

CreativeModelReceivedProcessorMediator::CreativeModelReceivedProcessorMediator(
    ICreativeReceiver& source, std::shared_ptr<CreativeProcessor> processor)
    : source_(&source), processor_(std::move(processor)) {
  source.SetCreativeModelReceivedMediator(this);
}

void CreativeModelReceivedProcessorMediator::Notify(const void* sender, std::shared_ptr<CreativeModel> model) {
  if (model && sender == source_) processor_->ProcessCreativeModel(std::move(model));
}

}  // namespace Corvane::LiveOps

#include "liveops/creatives/creative.h"

namespace Corvane::LiveOps {

Task<> Creative::LoadTemplate(std::shared_ptr<Creative> creative) {
  try {
    if (!creative->liveOpsFile_) throw BadData("The creative has no file");
    creative->Bundle = (co_await creative->liveOpsFile_->LoadAsync(creative->model_->InternalName)).Bundle;
  } catch (...) {
    LogException();
  }
  if (!creative->Bundle && creative->Logger)
    creative->Logger->LogError(
        fmt::format("[CRVLiveOps] Failed to preload popup \"{}\"", creative->model_->InternalName));
}

Task<> Creative::PreLoadPopupAsync() {
  if (!loadTemplateTask_) loadTemplateTask_ = LoadTemplate(std::static_pointer_cast<Creative>(shared_from_this()));
  return loadTemplateTask_;
}

Task<Handle<Node>> Creative::ShowPopupAsync() { return CompletedTask(Handle<Node>()); }

void Creative::Close() {
  const auto self = std::static_pointer_cast<Creative>(shared_from_this());
  if (popup_) {
    popup_->SetActive(false);
    popup_->Destroy();
  }
  popup_ = {};
  Closed.Raise(*self);
  if (liveOpsFile_ && liveOpsFile_->Loaded()) liveOpsFile_->Unload();
}

std::vector<OfferContainerLayoutValue> Creative::GetOffers() const {
  std::vector<OfferContainerLayoutValue> offers;
  if (!model_->Layout) return offers;
  for (const ElementLayout& entry : *model_->Layout)
    if (const auto* group = entry.ValueAs<SequentialOffersLayoutValue>())
      offers.insert(offers.end(), group->Offers.begin(), group->Offers.end());
  for (const ElementLayout& entry : *model_->Layout)
    if (const auto* offer = entry.ValueAs<OfferContainerLayoutValue>()) offers.push_back(*offer);
  return offers;
}

}  // namespace Corvane::LiveOps

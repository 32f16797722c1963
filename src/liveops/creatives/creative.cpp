#include "liveops/creatives/creative.h"

namespace Corvane::LiveOps {

Task<Handle<AssetBundle>> Creative::LoadTemplate(std::shared_ptr<ILiveOpsFile> file, std::string popupName) {
  std::string reason = "no bundle";
  try {
    if (file)
      if (auto bundle = (co_await file->LoadAsync(popupName)).Bundle) co_return bundle;
  } catch (...) {
    reason = Describe(std::current_exception());
  }
  Engine::Log::Error("[CRVLiveOps] Failed to preload popup \"{}\": {}", popupName, reason);
  co_return nullptr;
}

Task<> Creative::PreLoad(std::shared_ptr<Creative> creative) {
  creative->Bundle = co_await creative->loadTemplateTask_;
}

Task<> Creative::PreLoadPopupAsync() {
  if (!loadTemplateTask_) loadTemplateTask_ = LoadTemplate(liveOpsFile_, model_->InternalName);
  return PreLoad(std::static_pointer_cast<Creative>(shared_from_this()));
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

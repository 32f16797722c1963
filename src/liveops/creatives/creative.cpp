/*
 * Carries a creative's pop-up from its bundle to the screen and away again. Preloading keeps one
 * load task that later calls wait on; showing builds the template once and places a new instance
 * from it. A creative must be owned by a shared pointer, since preloading, showing and closing
 * each take a share of it.
 */
#include "liveops/creatives/creative.h"

#include "liveops/popups/popup_template.h"

namespace Corvane::LiveOps {

Task<Handle<AssetBundle>> Creative::LoadTemplate(std::shared_ptr<ILiveOpsFile> file, std::string popupName,
                                                 std::shared_ptr<ILiveOpsLogger> logger) {
  // Stands for a null file or an empty template; an exception replaces it with its own text.
  std::string reason = "no bundle";
  try {
    if (file)
      if (auto bundle = (co_await file->LoadAsync(popupName)).Bundle) co_return bundle;
  } catch (...) {
    reason = Describe(std::current_exception());
  }
  logger->LogError(fmt::format("[CRVLiveOps] Failed to preload popup \"{}\"", popupName));
  Engine::Log::Error("{}", reason);
  co_return nullptr;
}

Task<> Creative::PreLoad(std::shared_ptr<Creative> creative) {
  creative->Bundle = co_await creative->loadTemplateTask_;
}

Task<> Creative::PreLoadPopupAsync() {
  if (!loadTemplateTask_) loadTemplateTask_ = LoadTemplate(liveOpsFile_, model_->InternalName, EnsureLogger());
  return PreLoad(std::static_pointer_cast<Creative>(shared_from_this()));
}

Task<Handle<Node>> Creative::ShowPopupAsync() {
  const auto self = std::static_pointer_cast<Creative>(shared_from_this());
  if (!Bundle && liveOpsFile_) co_await PreLoadPopupAsync();
  Handle<Node> shown;
  try {
    // A failed build leaves its message in templateError_, so a later show skips the build and
    // fails again with the same reason.
    if (!template_ && templateError_.empty()) {
      try {
        if (!Bundle) throw BadData("its bundle is not open");
        template_ = LoadPopupTemplate(*Bundle, model_->InternalName);
      } catch (const std::exception& error) {
        templateError_ = error.what();
      }
    }
    if (!template_) throw BadData(templateError_);
    Node& root = Instantiate(Scenes::Get().Persistent(), *template_);
    // Noted at once, so that a failure in the steps below can destroy this instance.
    shown = root;
    auto& popup = *Handle(root.Get<LiveOpsPopupComponent>());
    popup.Show(*model_, LayoutInteractivity, ProcessDelegate, *EnsureLogger(),
               Time ? Time : std::make_shared<LiveOpsTime>());
    popup.SubscribeClosed(*this, [this] { Close(); });
    popup_ = root;
  } catch (const std::exception& error) {
    EnsureLogger()->LogError(fmt::format("[CRVLiveOps] Failed to instantiate popup \"{}\"", model_->InternalName));
    Log::Error("{}", error.what());
    if (shown) shown->Destroy();
    co_return {};
  }
  Log::Info("Pop-up: {}", model_->InternalName);
  Displayed.Raise(*self);
  // A handler of Displayed may close the creative, and the result is then empty.
  co_return popup_;
}

const std::shared_ptr<ILiveOpsLogger>& Creative::EnsureLogger() {
  if (!Logger) Logger = std::make_shared<EngineLiveOpsLogger>(false);
  return Logger;
}

void Creative::Close() {
  const auto self = std::static_pointer_cast<Creative>(shared_from_this());
  if (popup_) {
    if (auto* popup = popup_->Get<LiveOpsPopupComponent>()) popup->UnsubscribeClosed(*this);
    popup_->SetActive(false);
    popup_->Destroy();
  }
  popup_ = {};
  // Raised before the unload, so that holders can let go of the creative first; a shared file that
  // still counts as used would stay loaded.
  Closed.Raise(*self);
  if (liveOpsFile_ && liveOpsFile_->Loaded()) liveOpsFile_->Unload();
}

std::vector<OfferContainerLayoutValue> Creative::GetOffers() const {
  std::vector<OfferContainerLayoutValue> offers;
  if (!model_->Layout) return offers;
  for (const ElementLayout& entry : *model_->Layout)
    if (const auto* group = entry.ValueAs<SequentialOffersLayoutValue>())
      offers.insert(offers.end(), group->Offers.begin(), group->Offers.end());
  // Containers come in a second pass: a layout of container A, sequential B and C, container D
  // gives B, C, A, D.
  for (const ElementLayout& entry : *model_->Layout)
    if (const auto* offer = entry.ValueAs<OfferContainerLayoutValue>()) offers.push_back(*offer);
  return offers;
}

}  // namespace Corvane::LiveOps

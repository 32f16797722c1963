#include "liveops/creatives/creative.h"

#include "liveops/popups/popup_template.h"

namespace Corvane::LiveOps {

Task<Handle<Node>> Creative::ShowPopupAsync() {
  const auto self = std::static_pointer_cast<Creative>(shared_from_this());
  Handle<Node> shown;
  try {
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
    shown = root;
    auto& popup = *Handle(root.Get<LiveOpsPopupComponent>());
    if (!Logger) Logger = std::make_shared<EngineLiveOpsLogger>(false);
    popup.Show(*model_, LayoutInteractivity, ProcessDelegate, *Logger, Time ? Time : std::make_shared<LiveOpsTime>());
    popup.SubscribeClosed(*this, [this] { Close(); });
    popup_ = root;
  } catch (const std::exception& error) {
    Log::Error("[CRVLiveOps] Failed to instantiate popup \"{}\": {}", model_->InternalName, error.what());
    if (shown) shown->Destroy();
    co_return {};
  }
  Displayed.Raise(*self);
  co_return popup_;
}

void Creative::Close() {
  const auto self = std::static_pointer_cast<Creative>(shared_from_this());
  if (popup_) {
    if (auto* popup = popup_->Get<LiveOpsPopupComponent>()) popup->UnsubscribeClosed(*this);
    popup_->SetActive(false);
    popup_->Destroy();
  }
  popup_ = {};
  Closed.Raise(*self);
}

void CreativeContainer::Add(std::shared_ptr<Creative> creative) {
  Creatives.push_back(creative);
  // A closed creative is never shown again.
  creative->Closed.Subscribe(*this, [this](Creative& closed) {
    std::erase_if(Creatives, [&closed](const auto& held) { return held.get() == &closed; });
  });
  CreativeReceived.Raise(*creative);
}

}  // namespace Corvane::LiveOps

namespace Corvane::LiveOps {

void PiggyBankCreativeContainer::Enqueue(std::shared_ptr<Creative> creative) {
  if (creative) creatives_.push_back(std::move(creative));
  if (++places_ == 2) {
    filled_.SetResult(creatives_);
    filled_ = {};
    places_ = 0;
  }
}

}  // namespace Corvane::LiveOps

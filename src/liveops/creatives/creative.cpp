#include "liveops/creatives/creative.h"

namespace Corvane::LiveOps {

Task<bool> Creative::ShowPopupAsync() { return CompletedTask(false); }

void Creative::Close() { Closed.Raise(*this); }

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

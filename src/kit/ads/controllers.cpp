/*
 * The overlay registers itself on creation, so that the default blocker can switch its button's
 * node; with no overlay, blocking does nothing.
 */
#include "kit/ads/controllers.h"

#include "kit/ads/ad_manager.h"

namespace Corvane::Ads {

void AdBlocker::OnCreate() {
  Instance() = this;
  button->OnClick(*this, [] {
    if (const auto proxy = AdManager::StaticProxy().lock()) SendAdEvent(*proxy, "Ad_Blocker_Click");
  });
}

void DefaultAdBlocker::SetBlocking(bool blocking) {
  if (const auto overlay = AdBlocker::Instance(); overlay && overlay->button)
    overlay->button->GetNode().SetActive(blocking);
}

}  // namespace Corvane::Ads

/*
 * Keeps the page's subscriptions as a stack: each Unsubscribe takes back the newest, and one too
 * many does nothing.
 */
#include "tools/debug/debug_category.h"

namespace Kestrel {

void BaseDebugCategory::Subscribe() {
  subscriptions_.push_back(debugConfig->OnUpdated.Subscribe(*this, &BaseDebugCategory::OnDebugConfigUpdated));
}

void BaseDebugCategory::Unsubscribe() {
  if (subscriptions_.empty()) return;
  debugConfig->OnUpdated.Unsubscribe(subscriptions_.back());
  subscriptions_.pop_back();
}

}  // namespace Kestrel

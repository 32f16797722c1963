#include "tools/debug/debug_category.h"

namespace Kestrel {

void BaseDebugCategory::Subscribe() {
  debugConfig->OnUpdated.Subscribe(*this, &BaseDebugCategory::OnDebugConfigUpdated);
}

void BaseDebugCategory::Unsubscribe() { debugConfig->OnUpdated.Unsubscribe(*this); }

}  // namespace Kestrel

/*
 * Hangs one node under another, once both are set.
 */
#include "gameplay/mechanics/reparent_object.h"

namespace Kestrel {

void ReparentObjectCtrl::Reparent() {
  if (objectToReparent && newParentObject) objectToReparent->SetParent(*newParentObject);
}

}  // namespace Kestrel

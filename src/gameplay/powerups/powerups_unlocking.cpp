#include "gameplay/powerups/powerups_unlocking.h"

namespace Kestrel {

// TODO(powerups): there are no power-ups to unlock yet.
void TriggerPowerupsUnlockingCmd::Execute(int /*levelOffset*/) {}

}  // namespace Kestrel

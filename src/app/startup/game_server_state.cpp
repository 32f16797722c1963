#include "app/startup/game_server_state.h"

namespace Kestrel {

float GetShapeScaleInBankQry::Execute() {
  return 0.5f;  // PENDING(kit-core): the game's and the shape-scale providers
}

}  // namespace Kestrel

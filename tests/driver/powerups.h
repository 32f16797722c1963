// The driver's view of the power-ups: what their buttons show, and a press that waits for what it leads to.
#pragma once

#include "tests/driver/driver.h"

namespace Kestrel {

// By id, in order; null while no power-up is enabled. The button's fields are null where no bar shows.
Json DescribePowerups();
// Presses the button of that power-up and waits until the power-up, its video or its pop-up is done. Answers
// "result": "used", "failed", "locked", "no-video" or "no-reward".
Json UsePowerup(Driver& driver, const std::string& powerupID);

}  // namespace Kestrel

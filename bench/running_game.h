// For benchmarks that need the whole game: a fresh installation, started the same way every time and left to settle.
#pragma once

#include "tests/driver/driver.h"
#include "tests/support/temp_folder.h"

namespace Kestrel {

struct RunningGame {
  RunningGame() { driver.Wait(15); }

  Testing::TempFolder temp;
  Driver driver{{.dataDirectory = temp.path, .seed = 1, .clock = DateTime::Of(2026, 3, 4, 12)}};
};

}  // namespace Kestrel

#include "gameplay/classic/grid.h"
#include "gameplay/classic/grid_codes.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/logic/old_gameplay_logic.h"

// The two mechanics whose state does not fit a range of cell values, and is packed into their own layers.
#pragma once

#include "prelude.h"

namespace Kestrel {

// The group, from 'a', in bits 21 to 25; the clears that it needs in bits 5 to 20; the block type in bits 0 to 3.
// Anything out of range is warned of and gives 0.
struct EncodeCurtainCellValue {
  static int Execute(char group, int goalCount, int blockType);
};

// The lid as thousands, the type as hundreds and the count, from 1. Anything out of range is warned of and limited.
struct EncodeAppleCrateCellValue {
  static int Execute(int appleType, int appleCount, bool hasLid);
};

}  // namespace Kestrel

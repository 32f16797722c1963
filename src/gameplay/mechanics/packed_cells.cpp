/*
 * Packs a cell's state into a single int, by bit fields for the curtain and by decimal digits for
 * the crate.
 */
#include "gameplay/mechanics/packed_cells.h"

namespace Kestrel {

int EncodeCurtainCellValue::Execute(char group, int goalCount, int blockType) {
  // Group 'c', count 3 and type 2 give 2 << 21 | 3 << 5 | 2 = 4194402. Group 'a' with count 0 and
  // type 0 also gives 0, the value of a refusal.
  if (group < 'a' || group > 'z')
    Log::Warning("[JQ][EncodeCurtainCell] Group {} must be between 'a' and 'z'", group);
  else if (goalCount < 0 || goalCount > 65535)
    Log::Warning("[JQ][EncodeCurtainCell] Goal count must be between 0 and 65535");
  else if (blockType < 0 || blockType > 15)
    Log::Warning("[JQ][EncodeCurtainCell] Block type must be between 0 and 15");
  else
    return (group - 'a') << 21 | goalCount << 5 | blockType;
  return 0;
}

int EncodeAppleCrateCellValue::Execute(int appleType, int appleCount, bool hasLid) {
  const int type = std::clamp(appleType, 0, 9), count = std::clamp(appleCount, 1, 99);
  if (type != appleType) Log::Warning("[JQ][EncodeAppleCrateCell] Apple type {} must be between 0 and 9", appleType);
  if (count != appleCount)
    Log::Warning("[JQ][EncodeAppleCrateCell] Apple count {} must be between 1 and 99", appleCount);
  // The limits keep each part within its own digits: lid, type 3 and count 12 give 1312.
  return hasLid * 1000 + type * 100 + count;
}

}  // namespace Kestrel

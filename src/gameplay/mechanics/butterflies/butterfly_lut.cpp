/*
 * Lists the JSON fields of the butterfly table and answers look-ups by kind. The entries come as a
 * plain list; the first look-up turns them into a map, and the later ones for entries, settings
 * and colours go through that map. The list must be complete before the first look-up, since the
 * map is not rebuilt when the list changes.
 */
#include "gameplay/mechanics/butterflies/butterfly_lut.h"

namespace Kestrel {

void ButterflyConfigDataModel::Members(JsonMembers& m) {
  JSON_FIELDS(m, movingBrakingDistance, movingTranslationEase, movingRotationEase, movingRotationDuration,
              clampFlightRotation, movingScaleDuration, movingScaleEase, butterflyPowerupSpeedModifier, landingDuration,
              landingDurationPowerupModifier, landingEase, randomRotationDuration, randomRotationEase, rotationalRange,
              timeBetweenSuccessiveLaunches, popOutScale, popOutScaleDuration, popOutScaleEase, flyToHudMoveEase,
              flyToHudRotateDuration, flyToHudRotateEase, idleCyclesMin, idleCyclesMax, flapCyclesMin, flapCyclesMax,
              glideCyclesMin, glideCyclesMax, useTargetIndicator, spawnOffset, maxShadowDistance);
}

void ButterflyLutEntry::Members(JsonMembers& m) {
  JSON_FIELDS(m, name, imageLutIdx, hsvHexValue, particleColor, config);
}

void ButterflyLutDataModel::Members(JsonMembers& m) { JSON_FIELDS(m, butterflyEntries); }

const std::map<int, ButterflyLutEntry>& ButterflyLutDataModel::ButterflyLutEntries() const {
  if (!byKind_) {
    byKind_.emplace();
    // The map holds copies of the entries, but a copy shares its config with the list's entry
    // through the shared_ptr.
    for (const ButterflyLutEntry& entry : butterflyEntries) (*byKind_)[entry.imageLutIdx] = entry;
  }
  return *byKind_;
}

ButterflyLutEntry ButterflyLutDataModel::GetButterflyEntryOrNew(int kind) const {
  const auto found = ButterflyLutEntries().find(kind);
  return found == ButterflyLutEntries().end() ? ButterflyLutEntry() : found->second;
}

Color ButterflyLutDataModel::GetParticleColorByLutIndex(int kind) const {
  const Color c = GetButterflyEntryOrNew(kind).particleColor;
  // Alpha counts in the sum: opaque black (0, 0, 0, 1) gives 1 and is kept, while the all-zero
  // colour of an empty entry gives 0 and turns into the white default.
  return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 1e-10f ? _defaultParticleColor : c;
}

}  // namespace Kestrel

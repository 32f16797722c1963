// The shipped look of each butterfly kind: its colours and how it moves. A kind (150, 160, 170, 180) finds its entry
// here by its `imageLutIdx`; a kind without one gets an empty entry, and with it no motion settings.
#pragma once

#include "prelude.h"

namespace Kestrel {

// How one kind flies, lands and idles. An unset ease is the tweens' own.
struct ButterflyConfigDataModel {
  float movingBrakingDistance = 64;
  std::optional<Ease> movingTranslationEase, movingRotationEase;
  float movingRotationDuration = 0;
  bool clampFlightRotation = false;
  float movingScaleDuration = 0.5f;
  std::optional<Ease> movingScaleEase;
  float butterflyPowerupSpeedModifier = 1.5f;
  float landingDuration = 0.5f, landingDurationPowerupModifier = 0.75f;
  std::optional<Ease> landingEase;
  float randomRotationDuration = 0.25f;
  std::optional<Ease> randomRotationEase;
  int rotationalRange = -1;  // 0 or less: no random tilt.
  float timeBetweenSuccessiveLaunches = 0.1f;
  float popOutScale = 1.6f, popOutScaleDuration = 0.6f;
  std::optional<Ease> popOutScaleEase, flyToHudMoveEase;
  float flyToHudRotateDuration = 0.3f;
  std::optional<Ease> flyToHudRotateEase;
  int idleCyclesMin = 2, idleCyclesMax = 6, flapCyclesMin = 3, flapCyclesMax = 6, glideCyclesMin = 1,
      glideCyclesMax = 1;
  bool useTargetIndicator = true;
  int spawnOffset = 92;  // Beyond the screen's edge, where new butterflies enter.
  float maxShadowDistance = 3;

  void Members(JsonMembers& m);
};

struct ButterflyLutEntry {
  std::string name;
  int imageLutIdx = 0;
  std::string hsvHexValue;  // The tint of the main picture, in HTML notation.
  Color particleColor{0, 0, 0, 0};
  std::shared_ptr<ButterflyConfigDataModel> config;

  void Members(JsonMembers& m);
};

class ButterflyLutDataModel {
 public:
  static constexpr Color _defaultHsvShiftColor{0, 0.5f, 0.5f, 1}, _defaultParticleColor{1, 1, 1, 1};

  std::vector<ButterflyLutEntry> butterflyEntries;

  // By kind; a later entry of a kind replaces an earlier one.
  const std::map<int, ButterflyLutEntry>& ButterflyLutEntries() const;
  ButterflyLutEntry GetButterflyEntryOrNew(int kind) const;
  // Of (value / 10) * 10: a box's thousands are not taken off.
  ButterflyLutEntry GetButterflyLutEntryForCellValue(int value) const {
    return GetButterflyEntryOrNew(value / 10 * 10);
  }
  std::shared_ptr<ButterflyConfigDataModel> GetConfigByLutIndex(int kind) const {
    return GetButterflyEntryOrNew(kind).config;
  }
  Color GetHsvShiftColorByLutIndex(int kind) const {
    return GetColorFromHexValue(GetButterflyEntryOrNew(kind).hsvHexValue);
  }
  static Color GetColorFromHexValue(std::string_view text) {
    return Color::Parse(text).value_or(_defaultHsvShiftColor);
  }
  // The default for an entry whose colour is all but nothing.
  Color GetParticleColorByLutIndex(int kind) const;

  void Members(JsonMembers& m);

 private:
  mutable std::optional<std::map<int, ButterflyLutEntry>> byKind_;
};

}  // namespace Kestrel

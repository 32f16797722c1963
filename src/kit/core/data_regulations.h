// Whether the user's data-protection consent is known, and whether it was given. A stored status is never removed.
#pragma once

#include "engine/io/preferences.h"
#include "prelude.h"

namespace Corvane {

struct DataRegulationsManager {
  static constexpr std::string_view GDPRConsentStatusPrefsKey = "CRV_AdManager_GDPRConsentStatus";

  bool HasGDPRConsentStatus() const { return Preferences::HasKey(GDPRConsentStatusPrefsKey); }
  bool GDPRConsentStatus() const { return Preferences::GetInt(GDPRConsentStatusPrefsKey) == 1; }
  void SetGDPRConsentStatus(bool consent) {
    Preferences::SetInt(GDPRConsentStatusPrefsKey, consent);
    GDPRConsentStatusChanged.Raise(consent);
  }

  Event<bool> GDPRConsentStatusChanged;
};

}  // namespace Corvane

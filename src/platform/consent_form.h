// The consent management platform: it knows whether the user must be asked, shows its own form, and answers with an IAB
// TCF v2 consent string. The stand-in requires no consent unless told to, and its form is shown inside the app.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

// Bit 0 is purpose 1.
using TcfPurposes = std::uint32_t;

// The purposes with consent in the string's core segment. Throws BadData for anything but a TCF v2 string.
TcfPurposes ParseTcfPurposes(std::string_view consentString);
// A core segment that consents to these purposes and to no vendor.
std::string MakeTcfString(TcfPurposes purposes);

struct ConsentForm : StaticState<ConsentForm> {
  // Gives the consent string when the form closes.
  static Task<std::string> Show();

  bool isIntegrated = true;
  bool consentRequired = false;
  Task<> consentInfoUpdate = CompletedTask();  // The form cannot be shown before this has finished.
  std::optional<std::string> answer;           // Set it to take the dialog's place.
  int timesShown = 0;
};

}  // namespace Engine::Platform

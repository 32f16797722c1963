// What the kit asks the system to show: message dialogs, the store's review prompt and the app's settings page.
#pragma once

#include "platform/system.h"
#include "prelude.h"

namespace Corvane {

struct NativePopups {
  using Callback = std::function<void(bool)>;

  // With one button the answer is always yes. The callback hears it before the task's waiters do.
  static Task<bool> ShowPopup(std::string title, std::string message, std::string yesButtonText,
                              Callback callback = {});
  static Task<bool> ShowPopup(std::string title, std::string message, std::string yesButtonText,
                              std::string noButtonText, Callback callback = {});
};

struct NativeReviewRequest {
  static constexpr auto RequestReview = &Platform::System::RequestReview;
};

struct OpenNativeSettings {
  static constexpr auto Open = &Platform::System::OpenAppSettings;
};

}  // namespace Corvane

// The push-notification module, as far as the start-up pop-ups need it.
//
// TODO(push): the module itself. Until then there is nobody to ask, so permission is never determined.
#pragma once

#include "prelude.h"

namespace Corvane {

enum class PermissionStatus { NotDetermined, Denied, Authorized, Provisional, Ephemeral };
ENUM_NAMES(PermissionStatus, NotDetermined, Denied, Authorized, Provisional, Ephemeral)

class IPushNotifications {
 public:
  virtual ~IPushNotifications() = default;
  virtual Corvane::PermissionStatus PermissionStatus() const { return Corvane::PermissionStatus::NotDetermined; }
  virtual Task<bool> AskForPermissionsAsync() { return CompletedTask(false); }
  virtual void OpenNativeNotificationSettings() {}
};

}  // namespace Corvane

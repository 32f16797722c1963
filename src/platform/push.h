// The phone's push service. Nothing reaches the desktop from outside: the token comes at once, or fails when a test
// says so, and messages and the notification that opened the app come only from tests. The user's answer to the
// permission prompt is kept with the data directory. Channels and scheduled notifications are recorded, never shown.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

struct Push : StaticState<Push> {
  // As the system reports the notification-posting permission.
  enum class Permission { NotRequested, Allowed, Denied, DeniedAndDontAskAgain, RequestPending, Blocked };

  Permission CurrentPermission() const;
  // Asks the user through the system's message dialog, and keeps the answer.
  Task<Permission> RequestPermission();
  // Answers through TokenReceived or TokenFailedToReceive.
  void RequestToken();

  bool tokenFails = false;
  std::optional<std::string> lastNotificationIntent;  // The JSON of the notification that opened the app.
  std::vector<bool> focusReports;                     // What the app told the service of its focus.
  int tokenRequests = 0;

  Event<std::string> MessageReceived, TokenReceived;
  Event<> TokenFailedToReceive;
};

}  // namespace Engine::Platform

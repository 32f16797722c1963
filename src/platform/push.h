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

  // A notification channel, as the system keeps it.
  struct Channel {
    std::string id, name, description;
    bool highImportance = false, showBadge = true, vibration = true, lights = false, bypassDoNotDisturb = false;
    bool operator==(const Channel&) const = default;
  };
  // A notification that the app posts on the device itself.
  struct LocalNotification {
    int id = 0;
    std::string channel, title, text, smallIcon, largeIcon;
    int badgeNumber = 0;
    bool autoCancel = true;
    std::optional<std::string> intentData;
    DateTime fireTime;
    std::optional<TimeSpan> repeatInterval;  // The system repeats it for ever.
  };

  void RegisterChannel(Channel channel);
  void DeleteChannel(const std::string& id) {
    std::erase_if(channels, [&](const Channel& kept) { return kept.id == id; });
  }
  void Schedule(LocalNotification notification) { scheduled.push_back(std::move(notification)); }
  // Scheduled or displayed.
  void Cancel(int id) {
    cancelled.push_back(id);
    std::erase_if(scheduled, [&](const LocalNotification& kept) { return kept.id == id; });
  }
  void CancelAll() { scheduled.clear(), ++cancelAlls; }

  bool tokenFails = false;
  std::optional<std::string> lastNotificationIntent;  // The JSON of the notification that opened the app.
  std::vector<bool> focusReports;                     // What the app told the service of its focus.
  int tokenRequests = 0;
  std::vector<Channel> channels;
  std::vector<LocalNotification> scheduled;
  std::vector<int> cancelled;
  int cancelAlls = 0;
  std::optional<LocalNotification> openingLocalNotification;  // Only tests set it.

  Event<std::string> MessageReceived, TokenReceived;
  Event<> TokenFailedToReceive;
  // A local notification that arrives while the app runs; only tests raise it.
  Event<const LocalNotification&> LocalNotificationReceived;
};

}  // namespace Engine::Platform

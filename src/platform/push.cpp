/*
 * Answers push requests from local state. The permission is one stored integer, which
 * RequestPermission writes and CurrentPermission reads back, and each token request raises exactly
 * one of two events.
 */
#include "platform/push.h"

#include "engine/io/preferences.h"
#include "platform/device.h"
#include "platform/system.h"

namespace Engine::Platform {
namespace {

constexpr std::string_view kPermissionKey = "Platform_PushPermission";

}  // namespace

Push::Permission Push::CurrentPermission() const {
  return Permission{Preferences::GetInt(kPermissionKey, static_cast<int>(Permission::NotRequested))};
}

Task<Push::Permission> Push::RequestPermission() {
  const int answer = co_await System::ShowDialog({.title = "Notifications",
                                                  .message = "Allow Quendrix to send you notifications?",
                                                  .buttons = {"Don't allow", "Allow"}});
  // Button 1 is "Allow"; both 0 and a dismissal, -1, are kept as Denied.
  const Permission permission = answer == 1 ? Permission::Allowed : Permission::Denied;
  Preferences::SetInt(kPermissionKey, static_cast<int>(permission));
  co_return permission;
}

void Push::RequestToken() {
  ++tokenRequests;
  const Task<std::string>& token = Device::Get().pushToken;
  // A token still pending counts as a failure, since nothing here waits for it.
  if (tokenFails || !token.IsDone() || token.Result().empty()) return TokenFailedToReceive.Raise();
  TokenReceived.Raise(token.Result());
}

void Push::RegisterChannel(Channel channel) {
  // Registering an id again replaces its entry and moves it to the end.
  DeleteChannel(channel.id);
  channels.push_back(std::move(channel));
}

}  // namespace Engine::Platform

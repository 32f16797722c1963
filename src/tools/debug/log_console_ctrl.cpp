/*
 * Polls the game server's debug mode once a frame, then creates the console under this node and
 * listens for its opening until destroyed.
 */
#include "tools/debug/log_console_ctrl.h"

#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "shared/services/ad_requests.h"

namespace Kestrel {

Routine LogConsoleCtrl::CreateConsoleWhenDebugging() {
  while (!Corvane::SDK::GameServer().DebugMode()) co_await NextFrame();
  console_ = Instantiate<LogConsole>(GetNode(), consoleTemplate);
  console_->OnConsoleOpened.Subscribe(*this, &LogConsoleCtrl::OnConsoleOpened);
}

void LogConsoleCtrl::OnConsoleOpened() { HideBannerAdCmd::Execute(); }

void LogConsoleCtrl::OnDestroy() {
  // Empty if this component goes before debug mode was ever seen.
  if (console_) console_->OnConsoleOpened.Unsubscribe(*this);
}

}  // namespace Kestrel

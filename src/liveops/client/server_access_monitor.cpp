/*
 * Passes the outcome of each answered call to those waiting for a verdict, and keeps the first one
 * apart for later questions.
 */
#include "liveops/client/server_access_monitor.h"

namespace Corvane::LiveOps {

void ServerAccessMonitor::SetServerAccessed(bool serverAccessed) {
  firstServerAccess_.SetResult(serverAccessed);
  // Waiters that a completion adds wait for a later report.
  for (const auto waiters = std::exchange(serverAccessed_, {}); const auto& waiter : waiters)
    waiter.SetResult(serverAccessed);
}

Task<bool> ServerAccessMonitor::CheckServerAccessAsync() {
  // Each caller gets a source of its own, which the next report completes and removes.
  serverAccessed_.emplace_back();
  return serverAccessed_.back().GetTask();
}

Task<ResponseStatus> ServerAccessMonitorHttpClientProxy::Send(std::string path, HttpMethod method, Json request,
                                                              BodyReader read) {
  const ResponseStatus response = co_await inner_->Send(std::move(path), method, std::move(request), std::move(read));
  // Reported before the caller receives the response; an exception from the inner client skips the
  // report.
  monitor_->SetServerAccessed(response.IsSuccessful());
  co_return response;
}

}  // namespace Corvane::LiveOps

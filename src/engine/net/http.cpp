/*
 * Carries each request from Send to its response, one step per frame. Send only queues a transfer;
 * the next Poll starts it, and either a routed handler answers on the spot or the curl module
 * fills in the transfer over later polls. Both mark it `answered`, but a request counts as done
 * only once Deliver has completed its task. Poll delivers when the answer's delay has passed, or
 * fails the request when it takes too long or moves too little. Abort is the one way to deliver
 * outside Poll.
 */
#include "engine/net/http.h"

#include "engine/core/time.h"
#include "engine/io/modules.h"
#include "engine/net/curl_transport.h"
#include "engine/scene/app.h"

namespace Engine {
namespace {

// A line break in the method or a header would let its author write the rest of the request.
bool IsWellFormed(const HttpRequest& request) {
  // Joining all the pieces lets one search cover them. A header value such as "a\r\nHost: b" is
  // refused before any handler or connection sees it.
  std::string head = request.method;
  for (const auto& [name, value] : request.headers) head += name + value;
  return head.find_first_of("\r\n") == head.npos;
}

// Completes the task, which may run waiters at once, so everything is settled before that. Header
// lines are read only when there is a status, since a failed transfer may have gathered some too.
// The status line normally has no colon and drops out, and a repeated header keeps its last value.
// A 404 without a text of its own gets "HTTP/1.1 404".
void Deliver(HttpTransfer& transfer) {
  HttpResponse& response = transfer.response;
  if (response.status)
    for (const std::string_view line : transfer.headerLines)
      if (const std::size_t colon = line.find(':'); colon != line.npos)
        response.headers[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
  if (response.Succeeded())
    response.error.clear();
  else if (response.error.empty())
    response.error = response.status ? fmt::format("HTTP/1.1 {}", response.status) : HttpResponse::kUnreachable;
  // Counts a handler's answer too, which never passed through curl; it must come before the body
  // is moved away.
  transfer.downloaded = response.body.size();
  transfer.done.SetResult(std::move(response));
}

// Not the same as `answered`: an answer with a delay is there but not yet delivered.
bool IsDelivered(const std::shared_ptr<HttpTransfer>& transfer) {
  return transfer->done.Status() != TaskStatus::Pending;
}

}  // namespace

Task<HttpResponse> HttpCall::Response() const { return transfer_->done.GetTask(); }

float HttpCall::Progress() const {
  if (IsDone()) return 1;
  // With 50 of 200 bytes this gives 0.25.
  return transfer_->expected ? std::min(1.f, static_cast<float>(transfer_->downloaded) / transfer_->expected) : 0;
}

std::size_t HttpCall::DownloadedBytes() const { return transfer_->downloaded; }

// The transfer stays in Http's list until the next Poll, which neither starts nor delivers it
// again; the transport drops its connection then as well.
void HttpCall::Abort() const {
  if (IsDone()) return;
  const auto transfer = transfer_;  // A waiter may destroy this call.
  transfer->Fail(HttpResponse::kAborted);
  Deliver(*transfer);
}

Http::Http() { AppEvents::Get().OnBeginFrame.Subscribe(*this, &Http::Poll); }
// Defined here, where CurlTransport is a complete type that `network_` can delete.
Http::~Http() = default;

HttpCall Http::Send(HttpRequest request) {
  const auto transfer = transfers_.emplace_back(std::make_shared<HttpTransfer>());
  transfer->request = std::move(request);
  // The timeout counts from here, so the wait for the next frame is part of it.
  transfer->sentAt = Time::Get().real;
  return HttpCall(transfer);
}

// In lower case, as Uri::Parse gives the host that Start looks up.
void Http::Route(std::string_view host, Handler handler) { routes_[ToLower(host)] = std::move(handler); }

void Http::Start(const std::shared_ptr<HttpTransfer>& transfer) {
  transfer->started = true;
  transfer->measuredAt = Time::Get().real;
  const auto uri = Uri::Parse(transfer->request.url);
  if (!uri || !uri->IsHttp()) return transfer->Fail("Malformed URL");
  if (!IsWellFormed(transfer->request)) return transfer->Fail("Malformed header");
  if (offline) return transfer->Fail(HttpResponse::kUnreachable);

  // A copy, so that a handler may replace or end its own route while it runs.
  if (const Handler handler = routes_[uri->host]) {
    // Set beforehand, so that this is what remains when the handler throws.
    transfer->response = {.status = 500};
    Guarded([&] { transfer->response = handler(transfer->request); });
    transfer->answered = true;
    if (transfer->response.body.size() > transfer->request.sizeLimit) transfer->Fail("The response is too large");
  } else if (!useNetwork || uri->host.ends_with(".invalid")) {
    transfer->Fail(HttpResponse::kUnreachable);
  } else {
    if (!network_) {
      try {
        // If this throws, `network_` stays empty and the next request tries again.
        network_.reset(ModuleFunction<OpenCurlTransport>("curl", kOpenCurlTransport)());
      } catch (const ModuleError& error) {
        Log::Error("{}", error.what());
        return transfer->Fail(error.what());
      }
    }
    network_->Start(transfer, *uri, uri->ToString(), {.bytesPerSecond = lowSpeedLimit, .seconds = lowSpeedTime});
  }
}

// Measured over spans of `lowSpeedTime`, each of which must carry its share.
bool Http::IsTooSlow(HttpTransfer& transfer, double now) const {
  const double span = now - transfer.measuredAt;
  if (span < lowSpeedTime) return false;
  const std::size_t moved = transfer.downloaded + transfer.uploaded;
  // With 256 bytes a second over 30 seconds, a span must move 7680 bytes. One that does starts a
  // new span, so an early burst cannot make up for a later stall.
  if (static_cast<double>(moved - transfer.measuredBytes) < static_cast<double>(lowSpeedLimit) * span) return true;
  transfer.measuredAt = now;
  transfer.measuredBytes = moved;
  return false;
}

void Http::Poll() {
  // Handlers and waiters may send more requests; those begin in the next frame.
  const auto current = transfers_;
  for (const auto& transfer : current)
    if (!transfer->started && !IsDelivered(transfer)) Start(transfer);
  if (network_) waited += network_->Poll(waitPerFrame);

  const double now = Time::Get().real;
  for (const auto& transfer : current) {
    if (IsDelivered(transfer)) continue;
    const HttpRequest& request = transfer->request;
    const double age = now - transfer->sentAt;
    // Tested before the timeout, so an answer that is ready in the frame in which time runs out
    // still counts. One held back by its delay remains subject to the timeout and to IsTooSlow.
    if (transfer->answered && age >= transfer->response.delay) {
      Deliver(*transfer);
    } else if ((request.timeout > 0 && age >= request.timeout) || IsTooSlow(*transfer, now)) {
      transfer->Fail(HttpResponse::kTimedOut);
      Deliver(*transfer);
    }
  }
  std::erase_if(transfers_, IsDelivered);
}

}  // namespace Engine

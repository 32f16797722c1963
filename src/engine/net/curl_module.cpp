// The curl module: requests over the network through libcurl, which no other file includes.
#include "engine/core/std.h"
#include "engine/net/curl_transport.h"

#include <curl/curl.h>

namespace Engine {
namespace {

// curl calls this once per header line, with the line break still on it; Deliver trims that off
// later. Returning anything but `size` would make curl end the transfer.
size_t OnHeader(char* data, size_t, size_t size, HttpTransfer* transfer) {
  const std::string_view line(data, size);
  if (line.starts_with("HTTP/"))
    transfer->headerLines.clear();  // Those were a redirect's.
  else
    transfer->headerLines.emplace_back(line);
  return size;
}

// Gives Http the counts from which it works out progress and speed. `expected` stays 0 while the
// server has not said how much is coming, and a return value other than 0 would abort the
// transfer.
int OnProgress(HttpTransfer* transfer, curl_off_t expected, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  transfer->expected = expected;
  transfer->downloaded = downloaded;
  transfer->uploaded = uploaded;
  return 0;
}

struct Connection {
  // The order matters: the easy handle leaves the multi handle before it is freed, and the header
  // list goes last because curl uses the list itself, not a copy of it.
  ~Connection() {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  // Runs once curl is done with the transfer. OnBody refuses a body by returning 0, which curl
  // reports as CURLE_WRITE_ERROR, so that code means the size limit here, as does
  // CURLE_FILESIZE_EXCEEDED. A status such as 404 is not a failure at this point; Deliver gives it
  // its error text.
  void Finish(CURLcode code) const {
    if (code != CURLE_OK)
      return transfer->Fail(code == CURLE_WRITE_ERROR || code == CURLE_FILESIZE_EXCEEDED ? "The response is too large"
                                                                                         : curl_easy_strerror(code));
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    transfer->response.status = status;
    transfer->answered = true;
  }

  CURLM* multi;
  std::shared_ptr<HttpTransfer> transfer;
  std::size_t* takenThisPoll;  // Of all the bodies.
  CURL* easy = curl_easy_init();
  curl_slist* headers = nullptr;
  bool paused = false;  // At the bound; curl keeps what it offered and offers it again once resumed.
};

size_t OnBody(char* data, size_t, size_t size, Connection* connection) {
  std::string& body = connection->transfer->response.body;
  // Taking fewer bytes than were offered makes curl fail the transfer. With a limit of 2097152 and
  // 2097000 bytes held, a piece of 200 is refused and one of 152 still fits.
  if (body.size() + size > connection->transfer->request.sizeLimit) return 0;
  // A large body arrives over several frames rather than holding one up.
  if (*connection->takenThisPoll >= kBodyTakenPerPoll) {
    // The bound is tested before the piece is added, so a poll can exceed it by one piece for each
    // body that is arriving. Poll looks for this flag to know what to resume.
    connection->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  body.append(data, size);
  *connection->takenThisPoll += size;
  return size;
}

// Keeps one Connection for each request on the network. The callbacks write straight into the
// HttpTransfer, and `answered` ends a request from either side: Finish sets it when curl is done,
// and Http sets it through Fail on a timeout or an abort. The next Poll then drops the connection.
class Transport : public CurlTransport {
 public:
  Transport() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
  }
  ~Transport() override {
    // Each Connection takes its handle out of `multi_` as it dies, so they must go first.
    connections_.clear();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  void Start(std::shared_ptr<HttpTransfer> transfer, const Uri& uri, const std::string& url,
             LowSpeed lowSpeed) override;
  double Poll(double wait) override;

 private:
  CURLM* multi_;
  std::size_t takenThisPoll_ = 0;
  // Held by pointer because curl keeps the address of each Connection for OnBody, and a growing
  // vector would move the objects themselves.
  std::vector<std::unique_ptr<Connection>> connections_;
};

void Transport::Start(std::shared_ptr<HttpTransfer> transfer, const Uri& uri, const std::string& url,
                      LowSpeed lowSpeed) {
  Connection& connection = *connections_.emplace_back(new Connection{multi_, transfer, &takenThisPoll_});
  const HttpRequest& request = transfer->request;
  // curl_easy_setopt is variadic and converts nothing, so each value must already have the exact
  // type that its option expects: hence the 1L and the casts.
  const auto set = [&](CURLoption option, auto value) { curl_easy_setopt(connection.easy, option, value); };

  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, uri.scheme == "https" ? "https" : "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, 10L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_QUICK_EXIT, 1L);  // Or an abort would block the frame until a slow name look-up ends.
  // An empty proxy also overrides one named in the environment, which could not reach this
  // machine's own servers.
  if (uri.host == "localhost" || uri.host == "127.0.0.1") set(CURLOPT_PROXY, "");
  // Rounded up, since 0 would mean no limit to curl: 0.0004 seconds become 1 ms.
  if (request.timeout > 0) set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(request.timeout * 1000)));
  set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(lowSpeed.bytesPerSecond));
  set(CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(std::ceil(lowSpeed.seconds))));

  if (request.method == "HEAD") {
    set(CURLOPT_NOBODY, 1L);
  } else if (request.method != "GET") {
    // Setting the post fields already makes the request a POST, so another method only replaces
    // the verb. curl does not copy the body; it stays valid because the Connection shares the
    // transfer.
    if (request.method != "POST") set(CURLOPT_CUSTOMREQUEST, request.method.c_str());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    set(CURLOPT_POSTFIELDS, request.body.data());
  }
  for (const auto& [name, value] : request.headers)
    connection.headers = curl_slist_append(connection.headers, (name + ": " + value).c_str());
  set(CURLOPT_HTTPHEADER, connection.headers);

  // Refused at once when the server says how much is coming, and otherwise once that much has come.
  set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.sizeLimit));
  set(CURLOPT_WRITEFUNCTION, &OnBody);
  set(CURLOPT_HEADERFUNCTION, &OnHeader);
  set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_WRITEDATA, &connection);
  // Both callbacks take an HttpTransfer, unlike OnBody, which needs the Connection.
  for (CURLoption option : {CURLOPT_HEADERDATA, CURLOPT_XFERINFODATA}) set(option, transfer.get());
  if (curl_multi_add_handle(multi_, connection.easy) != CURLM_OK) transfer->Fail(HttpResponse::kUnreachable);
}

double Transport::Poll(double wait) {
  // Connections finished in the last poll go now, along with those that Http has timed out or
  // aborted since.
  std::erase_if(connections_, [](const auto& connection) { return connection->transfer->answered; });
  if (connections_.empty()) return 0;
  // Reset before resuming, because curl_easy_pause may call OnBody from within. For the same
  // reason `paused` is cleared before that call: cleared afterwards, it would wipe out a new
  // pause, and that body would never be resumed.
  takenThisPoll_ = 0;
  // Resuming may hand over at once what was held back.
  for (const auto& connection : connections_)
    if (std::exchange(connection->paused, false)) curl_easy_pause(connection->easy, CURLPAUSE_CONT);
  const auto start = std::chrono::steady_clock::now();
  if (wait > 0) curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait * 1000), nullptr);
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
  int count = 0;
  curl_multi_perform(multi_, &count);
  // Finish only marks the transfer. Removing the handle here would invalidate the message being
  // read.
  while (const CURLMsg* message = curl_multi_info_read(multi_, &count))
    for (const auto& connection : connections_)
      if (connection->easy == message->easy_handle) connection->Finish(message->data.result);
  return waited.count();
}

}  // namespace
}  // namespace Engine

// C linkage keeps the name as it is written, so that it can be looked up by the text in
// kOpenCurlTransport; the assertion ties the signature to the type that Http calls it through. The
// caller owns the result.
extern "C" [[gnu::visibility("default")]] Engine::CurlTransport* QuendrixOpenCurlTransport() {
  static_assert(std::is_same_v<decltype(QuendrixOpenCurlTransport), Engine::OpenCurlTransport>);
  return new Engine::Transport();
}

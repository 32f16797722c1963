// The kit's client for JSON services. Trouble with the network or the server never throws: every outcome is a value.
// It neither retries nor signs unless it is asked to, a call that outlasts SDKCore::callDeadline fails as a network
// error, and tokens never reach the log, which shows only the start of a long body.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "prelude.h"

namespace Corvane::Network {

enum class HttpMethod { Get, Post, Put, Delete };
// Completed: an answer came, whatever its status, and its body could be read.
enum class StatusCode { Completed, Failed, ServerError };

struct ResponseStatus {
  Network::StatusCode StatusCode = Network::StatusCode::Failed;
  int HttpStatusCode = 0;  // 0 when no answer came.
  DateTime RequestStartTime = DateTime::UtcNow();
};

template <class TData, class TError>
struct ResponseMessage : ResponseStatus {
  bool IsSuccessful() const { return HttpStatusCode == 200 && Data; }

  std::optional<TData> Data;        // The body of a status below 400.
  std::optional<TError> ErrorData;  // The body of a status from 400 to 499.
};

class WebHttpClient : public Object {
 public:
  explicit WebHttpClient(std::string baseAddress = "") : BaseAddress(std::move(baseAddress)) {}

  // The path replaces the base address's own. A GET sends the request's members as its query.
  template <class TData, class TError>
  Task<ResponseMessage<TData, TError>> SendAsync(std::string path, HttpMethod method, Json request,
                                                 bool isSigned = false) {
    std::string body = request.Dump();
    return Receive<TData, TError>(std::move(path), method, std::move(request), std::move(body), isSigned);
  }
  // A POST of a body that is already JSON text, sent byte for byte.
  template <class TData, class TError>
  Task<ResponseMessage<TData, TError>> PostTextAsync(std::string path, std::string body) {
    return Receive<TData, TError>(std::move(path), HttpMethod::Post, Json(), std::move(body), false);
  }

  // An empty key leaves the previous one in place.
  void SetSignatureKey(std::string_view key);
  // Empty, after an error line, when no key was set.
  std::string ComputeSignature(std::string_view bytes) const;
  static std::string GetQuery(const Json& request);

  std::string BaseAddress;  // While it is empty every send fails at once.
  std::string BearerTokenAuthorization;

 private:
  template <class TData, class TError>
  Task<ResponseMessage<TData, TError>> Receive(std::string path, HttpMethod method, Json request, std::string body,
                                               bool isSigned) {
    ResponseMessage<TData, TError> result;
    const auto read = [&result](int status, const Json& answer) {
      if (status < 400)
        result.Data = answer.As<std::optional<TData>>();
      else
        result.ErrorData = answer.As<std::optional<TError>>();
    };
    static_cast<ResponseStatus&>(result) = co_await Send(path, method, request, body, isSigned, read);
    co_return result;
  }
  Task<ResponseStatus> Send(std::string path, HttpMethod method, Json request, std::string body, bool isSigned,
                            std::function<void(int, const Json&)> read);

  std::string signatureKey_;
};
using IHttpClient = WebHttpClient;

// The text with the value of each member whose name ends in `nameEnd` hidden. It need not be valid JSON.
std::string MaskTokens(std::string_view text, std::string_view nameEnd = "token");
// What the log shows of a body: its start, masked so, and its size when that is not all of it.
std::string ShownBody(std::string_view body, std::string_view nameEnd = "token");

}  // namespace Corvane::Network

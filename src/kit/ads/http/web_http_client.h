// The ads module's own JSON-over-HTTP client, apart from the kit's: the bidding adapter posts its bid requests with it.
// A failed exchange never throws; it is a value in the ResponseMessage, and only IsSuccessful says that an answer can
// be used. The bidding token never reaches the log.
#pragma once

#include "prelude.h"

namespace Corvane::Ads::Http {

enum class HttpMethod { Get, Post, Put, Delete };
enum class StatusCode { Completed, Failed, ServerError };

struct ResponseStatus {
  Http::StatusCode StatusCode = Http::StatusCode::Failed;  // Until a response has been read.
  int HttpStatusCode = 0;                                  // 0 when none arrived.
  DateTime RequestStartTime = DateTime::UtcNow();
};

template <class TSuccessData, class TErrorData>
struct ResponseMessage : ResponseStatus {
  bool IsSuccessful() const { return HttpStatusCode == 200 && StatusCode == Http::StatusCode::Completed && Data; }

  std::optional<TSuccessData> Data;     // The body of a status below 400.
  std::optional<TErrorData> ErrorData;  // The body of a status from 400 to 499.
};

// The base of request bodies, each a record with its JSON members.
struct RequestMessage {};

// The text that a body which cannot be read leaves in the engine's log.
class ServerResponseDeserializationException : public std::runtime_error {
 public:
  ServerResponseDeserializationException(std::string_view path, const std::exception& inner);
  const std::string& StackTrace() const { return stackTrace_; }

 private:
  std::string stackTrace_;
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;

  template <class TRequestMessage, class TSuccessData, class TErrorData>
  Task<ResponseMessage<TSuccessData, TErrorData>> SendAsync(std::string path, HttpMethod method,
                                                            TRequestMessage requestMessage) {
    std::string postContent;
    try {
      postContent = ToJsonText(requestMessage, JsonFlags::EnumNames);
    } catch (const std::exception& error) {
      SerializationFailed(error);
      co_return ResponseMessage<TSuccessData, TErrorData>();
    }
    co_return co_await SendAsync<TSuccessData, TErrorData>(std::move(path), method, std::move(postContent));
  }

  template <class TSuccessData, class TErrorData>
  Task<ResponseMessage<TSuccessData, TErrorData>> SendAsync(std::string path, HttpMethod method,
                                                            std::string postContent) {
    ResponseMessage<TSuccessData, TErrorData> result;
    const auto read = [&result](int status, std::string_view text) {
      if (status < 400)
        result.Data = ParseJson<TSuccessData>(text, JsonFlags::EnumNames);
      else
        result.ErrorData = ParseJson<TErrorData>(text, JsonFlags::EnumNames);
    };
    static_cast<ResponseStatus&>(result) = co_await Send(std::move(path), method, std::move(postContent), read);
    co_return result;
  }

 protected:
  // `read` takes a body of a status below 500, and throws when it cannot be read.
  virtual Task<ResponseStatus> Send(std::string path, HttpMethod method, std::string postContent,
                                    std::function<void(int, std::string_view)> read) = 0;
  static void SerializationFailed(const std::exception& error);
};

class WebHttpClient : public IHttpClient {
 public:
  // A query of the object's top-level members, each with the text of its value.
  static std::string GetQuery(std::string_view postContent);

  std::optional<std::string> baseUri;  // Every send fails at once without it.
  std::string BearerTokenAuthorization;
  double timeout = 0;  // Real seconds for a whole exchange; 0 for no limit.

 protected:
  static std::string ToHttpVerb(HttpMethod method);
  Task<ResponseStatus> Send(std::string path, HttpMethod method, std::string postContent,
                            std::function<void(int, std::string_view)> read) override;
};

}  // namespace Corvane::Ads::Http

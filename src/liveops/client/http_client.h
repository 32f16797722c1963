// Every call of the live-operations client goes through one transport, which never throws for trouble with the network
// or the server: the outcome is a ResponseMessage, successful only for a status up to 299 whose body was read to data.
// Bodies reach the log only with their chest and offer tokens masked.
#pragma once

#include "liveops/client/json.h"

namespace Corvane::LiveOps {

enum class HttpMethod { Get, Post, Put, Delete };
ENUM_TEXTS(HttpMethod, {Get, "GET"}, {Post, "POST"}, {Put, "PUT"}, {Delete, "DELETE"})

// Completed: an answer came and was read, whatever its status.
enum class StatusCode { Completed, Failed, ServerError };
ENUM_NAMES(StatusCode, Completed, Failed, ServerError)

struct ResponseStatus {
  LiveOps::StatusCode StatusCode = LiveOps::StatusCode::Failed;
  int HttpStatusCode = 0;  // 0 until an answer came.
  DateTime RequestStartTime = DateTime::UtcNow();
  bool DataRead = false;

  bool IsSuccessful() const {
    return HttpStatusCode <= 299 && StatusCode == LiveOps::StatusCode::Completed && DataRead;
  }
};

template <class TSuccessData, class TErrorData>
struct ResponseMessage : ResponseStatus {
  std::optional<TSuccessData> Data;     // The body of a status below 400.
  std::optional<TErrorData> ErrorData;  // The body of a status from 400 to 499.
};

class IHttpClient : public Object {
 public:
  // Reads an answer's body by its status, and says whether it gave data. Throws JsonError for a body it cannot read.
  using BodyReader = std::function<bool(int status, const Json& body)>;

  virtual std::string Url() const = 0;
  virtual void SetUrl(std::string url) = 0;
  virtual Task<ResponseStatus> Send(std::string path, HttpMethod method, Json request, BodyReader read) = 0;

  template <class TData, class TError, class TRequest>
  Task<ResponseMessage<TData, TError>> SendAsync(std::string path, HttpMethod method, TRequest request) {
    ResponseMessage<TData, TError> result;
    Json body;
    try {
      body = Engine::ToJson(request);
    } catch (const std::exception& error) {
      ReportSerializationFailure(error.what());
      co_return result;
    }
    const auto read = [&result](int status, const Json& json) {
      if (status < 400) {
        result.Data = json.As<std::optional<TData>>();
        return result.Data.has_value();
      }
      result.ErrorData = json.As<std::optional<TError>>();
      return false;
    };
    static_cast<ResponseStatus&>(result) = co_await Send(std::move(path), method, std::move(body), read);
    co_return result;
  }

  // For a request that could not be written as JSON, and so was never sent.
  virtual void ReportSerializationFailure(std::string_view what) = 0;
};

class WebHttpClient final : public IHttpClient {
 public:
  WebHttpClient(std::shared_ptr<ILiveOpsLogger> logger, std::string url)
      : logger_(std::move(logger)), url_(std::move(url)) {}

  std::string Url() const override { return url_; }
  void SetUrl(std::string url) override { url_ = std::move(url); }
  Task<ResponseStatus> Send(std::string path, HttpMethod method, Json request, BodyReader read) override;
  void ReportSerializationFailure(std::string_view what) override;

 private:
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::string url_;
};

}  // namespace Corvane::LiveOps

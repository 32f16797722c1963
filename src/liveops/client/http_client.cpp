/*
 * Sends one request and reports its outcome as a ResponseStatus. The status starts as Failed and
 * turns Completed only at the end of Send, so that each early return reports a failure without
 * setting anything. The caller's BodyReader turns the parsed body into data.
 */
#include "liveops/client/http_client.h"

#include "engine/io/json_in_background.h"
#include "engine/net/http.h"
#include "kit/core/sdk.h"

namespace Corvane::LiveOps {

void WebHttpClient::ReportSerializationFailure(std::string_view what) {
  logger_->Log("[CRVLiveOps][Http] Exception during json serialization");
  logger_->Log(MaskJwts(what));
}

Task<ResponseStatus> WebHttpClient::Send(std::string path, HttpMethod method, Json request, BodyReader read) {
  ResponseStatus result;
  if (url_.empty()) co_return result;
  // The path brings its own leading slash: "host/api/" and "/v1/events" give "host/api/v1/events".
  const std::string url = std::string(Trim(url_, "/")) + path;
  const std::string verb = EnumName(method), body = request.Dump();
  if (logger_->Enabled())
    logger_->Log(fmt::format("[CRVLiveOps][Http] Request {} \"{}\"\n{}\n", verb, url, Shown(body)));

  HttpRequest message{.url = url, .method = verb, .timeout = SDKCore::Get().callDeadline};
  // Get and Delete send no body, though the log line above still shows the request's JSON.
  if (method == HttpMethod::Post || method == HttpMethod::Put) {
    message.body = body;
    message.headers["Content-Type"] = "application/json";
  }
  HttpResponse response = co_await Http::Get().Send(std::move(message)).Response();
  const bool networkError = response.Result() == HttpResult::ConnectionError;
  const std::string outcome =
      fmt::format("{} \"{}\" {} isDone: True isError: {}", verb, url, response.status, networkError ? "True" : "False");
  // Only for the logs: the body itself goes to its parse.
  const std::string shownBody = logger_->Enabled() ? Shown(response.body) : "";
  if (logger_->Enabled())
    logger_->Log(fmt::format("[CRVLiveOps][Http] Response {} time: {} ms\n{}\n", outcome,
                             (DateTime::UtcNow() - result.RequestStartTime).TotalMilliseconds(), shownBody));

  result.HttpStatusCode = response.status;
  if (networkError) {
    logger_->Log(fmt::format("webRequest failed with error code: {}", response.status));
    co_return result;
  }
  // An empty body or a status from 500 is not read, yet still ends as Completed. A 204 without a
  // body thus has DataRead false, and IsSuccessful() is false.
  if (!response.body.empty() && response.status < 500) {
    co_await NextFrame();
    // The body is moved into shared ownership for the background parse, so response.body must not
    // be used below; the logs use shownBody, made earlier.
    const JsonParse parse = co_await ParseOffTheFrame(std::make_shared<const std::string>(std::move(response.body)));
    try {
      // The reader fills the caller's message: a 200 may give true, while a 404 fills ErrorData
      // and gives false.
      result.DataRead = read(response.status, parse.Tree());
    } catch (const JsonError& error) {
      // The body may hold tokens, and so may a shape error that quotes it: with logs off neither is written.
      if (logger_->Enabled())
        logger_->LogError(
            fmt::format("[CRVLiveOps][Http] Failed to deserialize response {}\n{}\n", outcome, shownBody));
      Engine::Log::Write(
          LogLevel::Error,
          fmt::format("LiveOps response of {} is unreadable: {}", path,
                      dynamic_cast<const JsonSyntaxError*>(&error) ? "the body is no JSON" : MaskJwts(error.what())));
      co_return result;
    }
    co_await NextFrame();
  }
  result.StatusCode = StatusCode::Completed;
  co_return result;
}

}  // namespace Corvane::LiveOps

/*
 * Sends a JSON text to an address built on baseUri through the engine's HTTP and turns the outcome
 * into a ResponseStatus. Send logs the exchange with its tokens masked and hands the body of a
 * status below 500 to the caller's read, which parses it into the typed result. The result starts
 * as Failed, and the early returns rely on that. The base address, bearer token and timeout are
 * read at each Send, so they must be set beforehand.
 */
#include "kit/ads/http/web_http_client.h"

#include "engine/net/http.h"
#include "engine/net/uri.h"
#include "kit/core/sdk.h"
#include "kit/core/web_http_client.h"

namespace Corvane::Ads::Http {
namespace {

// The bidding token travels as the user's "buyeruid".
std::string Masked(std::string_view text) { return Network::MaskTokens(Network::MaskTokens(text, "buyeruid")); }

// The path is set on the parsed base, with a slash put before it when it has none, so "bid"
// becomes "/bid". A Get turns its JSON into the query; the other methods get an empty one, and a
// fragment of the base is dropped.
std::string AddressOf(std::string_view base, std::string_view path, HttpMethod method, std::string_view postContent) {
  std::optional<Uri> uri = Uri::Parse(Trim(base, "/"));
  if (!uri) throw std::invalid_argument(fmt::format("\"{}\" is no base address", base));
  uri->path = fmt::format("{}{}", path.starts_with('/') ? "" : "/", path);
  uri->query = method == HttpMethod::Get ? WebHttpClient::GetQuery(postContent) : "";
  uri->fragment.clear();
  return uri->ToString();
}

}  // namespace

ServerResponseDeserializationException::ServerResponseDeserializationException(std::string_view path,
                                                                               const std::exception& inner)
    : runtime_error(inner.what()), stackTrace_(fmt::format("{}\n{}\n", path, TypeName(typeid(inner)))) {}

void IHttpClient::SerializationFailed(const std::exception& error) {
  SDK::Logger().Error("[CRVSDK][Http] Failed to serialize request");
  Log::Write(LogLevel::Exception, error.what());
}

std::string WebHttpClient::GetQuery(std::string_view postContent) {
  return Network::WebHttpClient::GetQuery(Json::Parse(postContent));
}

std::string WebHttpClient::ToHttpVerb(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

Task<ResponseStatus> WebHttpClient::Send(std::string path, HttpMethod method, std::string postContent,
                                         std::function<void(int, std::string_view)> read) {
  // Made before anything is sent, since the logged duration counts from its RequestStartTime.
  ResponseStatus result;
  if (!baseUri) co_return result;
  const std::string verb = ToHttpVerb(method), address = AddressOf(*baseUri, path, method, postContent);
  // A GET carries the body in its address, so the logged address is built from the masked body.
  const std::string shown =
      method == HttpMethod::Get ? AddressOf(*baseUri, path, method, Masked(postContent)) : address;
  SDK::Logger().Info("[CRVSDK][Http] Request {0} \"{1}\"\n{2}\n", verb, shown, Masked(postContent));

  HttpRequest message{.url = address, .method = verb, .timeout = timeout};
  if (method == HttpMethod::Post || method == HttpMethod::Put) {
    message.body = postContent;
    message.headers["Content-Type"] = "application/json";
  }
  if (!BearerTokenAuthorization.empty()) message.headers["Authorization"] = "Bearer " + BearerTokenAuthorization;
  const HttpResponse response = co_await Engine::Http::Get().Send(std::move(message)).Response();

  const std::string outcome =
      fmt::format("{0} \"{1}\" {2} isDone: True result: {3}", verb, shown, response.status, response.Result());
  SDK::Logger().Info("[CRVSDK][Http] Response {0} time: {1} ms\n{2}\n", outcome,
                     (DateTime::UtcNow() - result.RequestStartTime).TotalMilliseconds(), Masked(response.body));
  result.HttpStatusCode = response.status;
  // StatusCode keeps its initial Failed here, while HttpStatusCode already holds what the engine
  // gave.
  if (response.Result() == HttpResult::ConnectionError) {
    SDK::Logger().Info("[CRVSDK][Http] webRequest failed with error code: {}", response.status);
    co_return result;
  }
  if (response.status >= 500) {
    result.StatusCode = StatusCode::ServerError;
    co_return result;
  }
  // An answer without content is read as an empty object, since blank text is no valid JSON.
  const std::string text = IsBlank(response.body) ? "{}" : response.body;
  std::optional<ServerResponseDeserializationException> failure;
  try {
    // The status is set only after read has returned, so a body that cannot be parsed leaves
    // Failed: a 200 with broken JSON ends as 200 and Failed. A 404 with a readable body ends as
    // ServerError with its ErrorData filled.
    co_await RealSeconds(0.001);
    read(response.status, text);
    co_await RealSeconds(0.001);
    result.StatusCode = response.status < 400 ? StatusCode::Completed : StatusCode::ServerError;
  } catch (const std::exception& error) {
    failure.emplace(path, error);
  }
  if (failure) {
    SDK::Logger().Error("[CRVSDK][Http] Failed to deserialize response {0}\n{1}\n", outcome, Masked(text));
    Log::Write(LogLevel::Exception, fmt::format("ServerResponseDeserializationException: {}\n{}",
                                                Masked(failure->what()), failure->StackTrace()));
  }
  co_return result;
}

}  // namespace Corvane::Ads::Http

/*
 * Fetches text from web addresses under a time limit and holds the shared client for the game
 * server. SendWebRequestAsync checks the address, leaves the race against the clock to
 * SendWebRequestWithTimeout and turns its exceptions into an error text in the result.
 */
#include "shared/content/rest_client.h"

#include "engine/core/regex.h"
#include "engine/net/uri.h"
#include "kit/core/game_server.h"
#include "kit/core/sdk.h"
#include "shared/services/logger.h"

namespace Kestrel::Restfulmodule {
namespace {

constexpr std::string_view kTag = "[JQ][RestClient][SendWebRequestAsync] ->";

// Removes its spaces first.
bool CheckAddress(std::string& url) {
  if (Contains(url, " ")) ZentrioLogger::LogError("url: " + url + ", contains a space!");
  // This changes the caller's own string, so the request goes out without the spaces too: "my
  // level.json" is asked for as "mylevel.json".
  url = Replace(url, " ", "");
  // The host needs a dot, so a bare name such as localhost is refused.
  return Regex(
             R"(^https?:\/\/(?:www\.)?[-a-zA-Z0-9@:%._\+~#=]{1,256}\.[a-zA-Z0-9()]{1,6}\b(?:[-a-zA-Z0-9()@:%_\+.~#?&\/=]*)$)")
      .IsMatch(url);
}

}  // namespace

std::string RestClient::Token() { return Corvane::SDK::GameServer().Token(); }

void RestClient::Init(const Corvane::GameServerConfig& config) {
  Client& client = Get().gameServerClient_;
  // Only the first config counts: once a client exists, a later Init leaves it as it is.
  if (!client) client = std::make_shared<Corvane::Network::WebHttpClient>(config.ServerUrl());
}

Json RestClient::WithToken(Json request) {
  request.Set("token", Token());
  return request;
}

std::pair<RestClient::Client, std::string> RestClient::CdnRoute(const std::string& fullPath) {
  return {std::make_shared<Corvane::Network::WebHttpClient>(fullPath), Uri::Parse(fullPath).value_or(Uri()).path};
}

Task<BaseRes> RestClient::SendWebRequestAsync(std::string url, double timeout) {
  if (!CheckAddress(url)) {
    ZentrioLogger::LogError("[SendWebRequestAsync] -> not a valid URL", LogContext::RestClient);
    co_return BaseRes{.error = "URL not valid"};
  }
  std::string error;
  try {
    co_return BaseRes{.data = co_await SendWebRequestWithTimeout({.url = url}, timeout)};
  } catch (const TimedOut& timedOut) {
    error = timedOut.what();
  } catch (const std::exception& failure) {
    error = fmt::format("Exception: {}, url: {}", failure.what(), url);
  }
  ZentrioLogger::LogError(fmt::format("{} {}", kTag, error));
  co_return BaseRes{.error = error};
}

Task<std::string> RestClient::SendWebRequestWithTimeout(HttpRequest request, double timeout, CancellationToken token) {
  const HttpCall call = Http::Get().Send(request);
  // WhenAny gives the index of whichever ends first, and 0 is the response. Otherwise the call is
  // aborted before the throw, so that it does not run on with nobody waiting.
  if (co_await WhenAny(call.Response(), AsTask(RealSeconds(timeout, token))) != 0) {
    call.Abort();
    throw TimedOut("Timeout occurred for url: " + request.url);
  }
  const HttpResponse response = call.Response().Result();
  if (!response.Succeeded()) throw std::runtime_error(response.error);
  co_return response.body;
}

// Callers meet three outcomes: a refused address gives an empty text, a good answer gives its
// body, and a failed request is logged and throws Cancelled.
Task<std::string> RestClient::SendWebRequestAsyncOld(std::string url, double timeout) {
  if (!CheckAddress(url)) co_return "";
  const HttpResponse response = co_await Http::Get().Send({.url = url, .timeout = timeout}).Response();
  if (response.Succeeded()) co_return response.body;
  ZentrioLogger::LogError(fmt::format("{} error: {}, url: {}", kTag, response.error, url));
  throw Cancelled();
}

}  // namespace Kestrel::Restfulmodule

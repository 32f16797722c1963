// A plain client for the game server, a content network and other addresses, beside the kit's own. The game does not
// start it.
// The content module offers it as a self-contained utility; this game does not call it.
#pragma once

#include "engine/net/http.h"
#include "kit/core/game_server_models.h"
#include "kit/core/web_http_client.h"
#include "prelude.h"

namespace Kestrel::Restfulmodule {

struct BaseRes {
  std::string data;
  std::optional<std::string> error;
};

class RestClient : public StaticState<RestClient> {
 public:
  template <class T>
  using Response = Corvane::Network::ResponseMessage<T, Corvane::GameServerErrorResponse>;
  struct TimedOut : std::runtime_error {
    using runtime_error::runtime_error;
  };

  static std::string Token();
  // Only the first call counts.
  static void Init(const Corvane::GameServerConfig& config);

  // The path is below the API's root, and the token is added to the request. Before Init these two fail.
  template <class T>
  static Task<Response<T>> CallPost(std::string path, Json request) {
    return Call<T>(Method::Post, std::move(path), std::move(request));
  }
  template <class T>
  static Task<Response<T>> CallGet(std::string path, Json request) {
    return Call<T>(Method::Get, std::move(path), std::move(request));
  }
  template <class T>
  static Task<Response<T>> CallGetFromCdn(std::string fullPath, Json request) {
    const auto [client, path] = CdnRoute(fullPath);
    co_return co_await client->template SendAsync<T, Corvane::GameServerErrorResponse>(path, Method::Get,
                                                                                       WithToken(request));
  }

  // Time-outs are in seconds.
  static Task<BaseRes> SendWebRequestAsync(std::string url, double timeout);
  // The body. Throws TimedOut, or the request's error.
  static Task<std::string> SendWebRequestWithTimeout(HttpRequest request, double timeout, CancellationToken token = {});
  // The body; empty for an address that is not valid, and cancelled after a failure.
  static Task<std::string> SendWebRequestAsyncOld(std::string url, double timeout);

 private:
  using Client = std::shared_ptr<Corvane::Network::IHttpClient>;
  using Method = Corvane::Network::HttpMethod;

  template <class T>
  static Task<Response<T>> Call(Method method, std::string path, Json request) {
    const Client client = Get().gameServerClient_;
    if (!client) throw std::logic_error("RestClient::Init has not been called");
    co_return co_await client->SendAsync<T, Corvane::GameServerErrorResponse>("/api/v4" + path, method,
                                                                              WithToken(request));
  }
  static Json WithToken(Json request);
  // A client for the address's host, and the path on it.
  static std::pair<Client, std::string> CdnRoute(const std::string& fullPath);

  Client gameServerClient_;
};

}  // namespace Kestrel::Restfulmodule

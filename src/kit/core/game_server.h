// The client of the game server. It makes the start-up call as soon as the kit starts, retries until the server answers
// or refuses for good, and repeats it after a long absence. Every other call waits for its success.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/core/game_server_models.h"
#include "kit/core/web_http_client.h"
#include "prelude.h"

namespace Corvane {

class GameServer : public Object {
 public:
  template <class T, class TError = GameServerErrorResponse>
  using Response = Network::ResponseMessage<T, TError>;

  static constexpr int ApiLevel = 4, InitCallCooldownInSeconds = 120;

  void Init();

  // Posts the request, with the token added, to `url` below the API's root: "/rewards/consume".
  template <class T, class TError = GameServerErrorResponse>
  Task<Response<T, TError>> Call(std::string url, Json request = JsonObject()) {
    co_await InitCallTask();
    request.Set("token", Token());
    co_return co_await HttpClient->SendAsync<T, TError>(ApiPath(url), Network::HttpMethod::Post, request);
  }
  // A Call, then an analytics event and a log line about it.
  template <class T>
  Task<Response<T>> LoggedCall(std::string endpoint, Json request = JsonObject()) {
    const Response<T> result = co_await Call<T>(endpoint, request);
    LogCall(endpoint, result, result.IsSuccessful(), result.ErrorData);
    co_return result;
  }

  // Pending until a start-up call succeeds, and a new one from the start of each repeat.
  Task<InitCallResponse> InitCallTask() const { return initCall_.GetTask(); }
  // Subscribes to InitCallCompleted, and calls the handler at once when the start-up call has already succeeded.
  void RegisterInitCallHandler(const Object& owner, std::function<void(const InitCallResponse&)> handler);
  // Cuts the wait between two attempts short.
  void ForceRetryInit() { cooldown_.Cancel(); }
  // Has the start-up call repeated within a second.
  void ForceReinit() { repeat_ = true; }

  std::string Token() const;
  void InvalidateToken();
  // Each is made at its first use, and kept for good.
  std::string InstallId() const;
  std::string ExternalId() const;
  // It holds for the version that was refused, and so lapses with an update.
  bool ShowForceUpdatePopup() const;
  void SetShowForceUpdatePopup(bool show);
  bool DebugMode() const;
  std::string ComputeSignature(std::string_view message) const;

  Event<const InitCallResponse&> InitCallCompleted;  // At every success.
  Event<std::int64_t> InitCallFailed;                // With the error code, when the call gives up.

  // Init makes each of these two unless it was given.
  std::shared_ptr<GameServerConfig> Config;
  std::shared_ptr<Network::IHttpClient> HttpClient;
  std::string BuildVariant = "default";
  OrderedMap<std::string, std::string> CustomAttributes;

 private:
  static std::string ApiPath(std::string_view url) { return fmt::format("/api/v{}{}", ApiLevel, url); }
  static void LogCall(std::string_view endpoint, const Network::ResponseStatus& status, bool succeeded,
                      const std::optional<GameServerErrorResponse>& error);

  Routine InitCallLoop();
  Task<> InitCall();
  Task<Json> BuildInitRequest(bool install);
  bool GivesUpAfterRefusal(int refusals, std::string_view endpoint, const GameServerErrorResponse& error);
  void ProcessResponse(const InitCallResponse& response);
  void Reinit();

  CompletionSource<InitCallResponse> initCall_;
  CancellationSource cooldown_;
  DateTime lastCompletion_;
  bool repeat_ = false;
};

}  // namespace Corvane

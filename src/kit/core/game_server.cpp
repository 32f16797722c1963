/*
 * Keeps the game registered with its server. Init checks the settings, subscribes to the app's
 * return and starts InitCallLoop, which runs InitCall and then polls repeat_ once a second.
 * InitCall sends either an install request or, when a token is stored, a normal one, and retries
 * until ProcessResponse or a final refusal ends it. Success completes initCall_, which releases
 * each Call waiting on it. Reinit and ForceReinit only set repeat_; the loop does the work.
 */
#include "kit/core/game_server.h"

#include "engine/core/bytes.h"
#include "engine/core/regex.h"
#include "engine/net/uri.h"
#include "kit/analytics/adjust_manager.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/apps_flyer_manager.h"
#include "kit/core/device_data.h"
#include "kit/core/lifecycle.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "kit/core/storage.h"
#include "platform/device.h"

namespace Corvane {
namespace {

constexpr std::string_view kTokenKey = "CRV_GameServer_Token", kForceUpdateKey = "CRV_GameServer_ForceUpdate";
// Only status 422 counts as a refusal. Other failures, such as a lost connection, are retried
// without a limit.
constexpr int kRefused = 422, kMostRefusals = 3;

// Empty when the settings will do.
std::string ProblemOf(const GameServerConfig* config) {
  const auto problem = [](std::string_view what, std::string_view remedy) {
    return fmt::format("{}\nPlease go to Edit -> ProjectSettings -> Corvane -> GameServer and configure {}", what,
                       remedy);
  };
  // The null test has to come first, since the tests after it read the settings.
  if (!config) return problem("Failed to load config", "settings");
  if (config->appId.empty()) return problem("AppId is not set", "correct app id");
  // The id is raised to upper case for the comparison only, so lower-case ids pass too.
  if (!Regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}").IsMatch(ToUpper(config->appId)))
    return problem("AppId does not match uuid format", "correct app id");
  if (!Uri::Parse(config->ServerUrl()))
    return problem(fmt::format("Invalid server url \"{}\"", config->ServerUrl()), "correct server url");
  return "";
}

// The new value is stored before it is read back, so the first call and later ones return the same
// id.
std::string StoredGuid(std::string_view key) {
  if (!Preferences::HasKey(key)) Preferences::SetString(key, NewGuid());
  return Preferences::GetString(key);
}

template <class Manager>
Json AttributionOf(const Manager& manager) {
  return JsonObject{
      {"media_source", manager.MediaSource()}, {"campaign", manager.Campaign()}, {"raw", manager.RawAttributionData()}};
}

JsonObject PayloadOf(const Network::ResponseStatus& status, const std::optional<GameServerErrorResponse>& error,
                     const JsonObject& more = {}) {
  // The time is counted from the start of the request to this call, so the payload should be built
  // as soon as the response is in. Entries of `more` replace these two when the names agree.
  JsonObject payload{{"time", (DateTime::UtcNow() - status.RequestStartTime).TotalMilliseconds()},
                     {"http_code", status.HttpStatusCode}};
  for (const auto& [name, value] : more) payload[name] = value;
  if (error) payload["error"] = error->ErrorCode;
  return payload;
}

}  // namespace

GameServer& SDK::GameServer() { return SDKCore::Service<Corvane::GameServer>(); }

void GameServer::Init() {
  if (!Config) Config = GameServerConfig::Load();
  // With a problem, Init ends before it subscribes to anything or starts the loop, so no start-up
  // call is made.
  if (const std::string problem = ProblemOf(Config.get()); !problem.empty())
    return SDK::Logger().Error("[CRVSDK][GameServer] Failed to initialize. {}", problem);

  // A return to the app may raise both this event and the focus event. That does no harm, as
  // Reinit merely sets a flag.
  SDK::LifecycleHelper().OnApplicationPauseEvent.Subscribe(*this, [this](bool paused, float) {
    if (!paused) Reinit();
  });
  SDK::LifecycleHelper().OnApplicationFocusEvent.Subscribe(*this, [this](bool focused) {
    if (focused) Reinit();
  });
  // A refreshed advertising id has to reach the server, so this skips the cooldown that Reinit
  // observes.
  IDFAHelper::ForceRefreshed().Subscribe(*this, &GameServer::ForceReinit);

  if (!HttpClient) HttpClient = std::make_shared<Network::WebHttpClient>(Config->ServerUrl());
  InitCallLoop();
}

// InitCall comes back after success and after giving up alike. After giving up, the completion is
// still pending and Reinit does nothing, so only ForceReinit brings another call.
Routine GameServer::InitCallLoop() {
  for (;;) {
    co_await InitCall();
    while (!repeat_) co_await RealSeconds(1);
    // A pending completion is kept, so that the calls waiting on it are released by the repeat.
    if (InitCallTask().IsDone()) initCall_ = {};
  }
}

Task<> GameServer::InitCall() {
  for (int attempt = 1, refusals = 0;; ++attempt) {
    // This is asked anew at each attempt, because a refusal may have deleted the token. The next
    // attempt then registers the install again.
    const bool install = Token().empty();
    const Json request = co_await BuildInitRequest(install);
    // The flag is cleared just before sending. A demand raised while the request is in flight
    // therefore survives, and is met by the next attempt or, after success, by a repeat.
    repeat_ = false;
    const std::string endpoint = install ? "/install_init" : "/init";
    const std::int64_t startTime = StartupTime::GetTimeFromStartup();
    const auto result = co_await HttpClient->SendAsync<InitCallResponse, GameServerErrorResponse>(
        ApiPath(endpoint), Network::HttpMethod::Post, request);
    // The event is sent for failed attempts too; "count" tells which attempt it was.
    SDK::Analytics().LogEvent(
        install ? "Install_Init_Call_Completed" : "Init_Call_Completed",
        PayloadOf(result, result.ErrorData, {{"count", attempt}, {"time_from_startup", startTime}}));

    if (result.IsSuccessful()) {
      if (install) {
        // The token must be stored before ProcessResponse, which releases the waiting calls: they
        // read Token() as soon as they resume.
        Preferences::SetString(kTokenKey, result.Data->Token);
        Preferences::Save();
      }
      co_return ProcessResponse(*result.Data);
    }
    if (result.HttpStatusCode == kRefused) {
      // A refusal without a readable body is handled as code 0, which matches none of the known
      // codes and so leads to a retry until the count runs out.
      const auto error = result.ErrorData.value_or(GameServerErrorResponse());
      if (GivesUpAfterRefusal(++refusals, endpoint, error)) co_return InitCallFailed.RaiseGuarded(error.ErrorCode);
    }
    // A fresh source is needed for each wait, as a cancelled one would end every later wait at
    // once.
    cooldown_ = {};
    // The requested wait grows with the attempts: 10 after the first, 20 after the second, 30
    // after the third. ForceRetryInit ends it through the token.
    co_await SDK::RetryCooldown(10.f * attempt, InitCallCooldownInSeconds, cooldown_.Token());
  }
}

// The flag is passed in and not worked out again, so that the body fits the endpoint even if the
// token changes during the two awaits.
Task<Json> GameServer::BuildInitRequest(bool install) {
  const std::string advertisingId = co_await IDFAHelper::GetAsync();
  const std::optional<std::string> appSetId = co_await SetAppIdPlugin::RequestSetAppId();
  const auto& device = Platform::Device::Get();
  const Json screen = JsonObject{{"width", static_cast<int>(kScreenSize.x)},
                                 {"height", static_cast<int>(kScreenSize.y)},
                                 {"dpi", CRVScreen::dpi()}};
  Json request = JsonObject{{"os", device.operatingSystem},
                            {"language_code", LanguageCode::Get()},
                            {"idfa", advertisingId},
                            {"idfv", device.uniqueId},
                            {"device_model", device.model},
                            {"app_version", device.appVersion},
                            {"screen", screen},
                            {"utc_offset", Clock::Get().UtcOffset(DateTime::UtcNow()).ToString()},
                            {"session_id", SDK::Stats().SessionCount()},
                            {"attribution", JsonObject{{"appsflyer", AttributionOf(AppsFlyerManager::Instance())},
                                                       {"adjust", AttributionOf(IAdjustManager::Instance())}}},
                            {"installed_applications", ToJson(CrossPromoHelper::InstalledApps())},
                            {"custom_attributes", ToJson(CustomAttributes)},
                            {"install_mode", ""},  // No store installs a desktop build.
                            {"set_app_id", ToJson(appSetId)},
                            {"build_variant", BuildVariant},
                            {"ram_capacity", MemoryPlugin::GetMemoryInfo().TotalMemoryMb()}};
  if (install) {
    request.Set("app_id", Config->appId);
    request.Set("install_id", InstallId());
    request.Set("external_id", ExternalId());
    request.Set("installed_at", SDK::Stats().InstallDate.Format("O"));
  } else {
    request.Set("token", Token());
  }
  co_return request;
}

// Returns whether InitCall should stop. The third refusal stops it whatever the code. Before that,
// code 2020 deletes the token and lets the next attempt use "/install_init", while 3001 and 3002
// stop at once, since repeating the same request would not help.
bool GameServer::GivesUpAfterRefusal(int refusals, std::string_view endpoint, const GameServerErrorResponse& error) {
  if (refusals == kMostRefusals) {
    Log::Error("[CRVSDK][GameServer] /api/init failed for more than three times. No more retries");
    return true;
  }
  const std::int64_t code = error.ErrorCode;
  Log::Error("[CRVSDK][GameServer] /api{} failed. Code {} \"{}\"", endpoint, code, error.Message);
  if (code == ErrorCodes::TokenIsEmpty || code == ErrorCodes::InvalidToken) InvalidateToken();
  if (code == ErrorCodes::UpdateRequired) SetShowForceUpdatePopup(true);
  return code == ErrorCodes::UpdateRequired || code == ErrorCodes::UserBanned;
}

// The order matters: remote settings and the event's handlers come first and the completion last,
// so that calls resumed by it find the new settings in place. The first steps are guarded because
// an exception there would leave those calls waiting.
void GameServer::ProcessResponse(const InitCallResponse& response) {
  lastCompletion_ = DateTime::UtcNow();
  SetShowForceUpdatePopup(false);
  Guarded([&] { SDK::RemoteConfig().NewValuesFetched(response.Settings); });
  InitCallCompleted.RaiseGuarded(response);
  initCall_.SetResult(response);
}

void GameServer::Reinit() {
  // The time is measured from the last success, not from when the app was left: 90 seconds after
  // it nothing happens, 121 seconds after it the call is repeated. A call under way has a pending
  // completion and is left alone.
  if (InitCallTask().IsDone() && (DateTime::UtcNow() - lastCompletion_).TotalSeconds() > InitCallCooldownInSeconds)
    repeat_ = true;
}

void GameServer::RegisterInitCallHandler(const Object& owner, std::function<void(const InitCallResponse&)> handler) {
  InitCallCompleted.Subscribe(owner, handler);
  // During a repeat the completion is pending again, so a handler registered then is first called
  // when the repeat succeeds.
  if (InitCallTask().IsDone()) Guarded([&] { handler(InitCallTask().Result()); });
}

void GameServer::LogCall(std::string_view endpoint, const Network::ResponseStatus& status, bool succeeded,
                         const std::optional<GameServerErrorResponse>& error) {
  SDK::Analytics().LogEvent("GS_Request_Completed", "endpoint", std::string(endpoint), PayloadOf(status, error));
  if (succeeded)
    return SDK::Logger().Info("[CRVSDK][GameServer] {} call completed {}", endpoint, status.HttpStatusCode);
  SDK::Logger().Info("[CRVSDK][GameServer] {} call failed {} errorData: {}", endpoint, status.HttpStatusCode,
                     error ? fmt::format("{} \"{}\"", error->ErrorCode, error->Message) : "null");
}

// An empty result is what makes InitCall register the install.
std::string GameServer::Token() const { return Preferences::GetString(kTokenKey); }

// This starts no call by itself; the missing token takes effect at the next attempt or repeat.
void GameServer::InvalidateToken() {
  SDK::Logger().Info("[CRVSDK][GameServer] - Token invalidated");
  Preferences::DeleteKey(kTokenKey);
}

std::string GameServer::InstallId() const { return StoredGuid("CRV_GameServer_InstallId"); }
std::string GameServer::ExternalId() const { return StoredGuid("CRV_GameServer_ExternalId"); }

bool GameServer::ShowForceUpdatePopup() const {
  return Preferences::GetString(kForceUpdateKey) == SDK::Stats().AppVersion();
}
void GameServer::SetShowForceUpdatePopup(bool show) {
  Preferences::SetString(kForceUpdateKey, show ? SDK::Stats().AppVersion() : "");
}

bool GameServer::DebugMode() const { return SDK::RemoteConfig().GetBool("debug/enabled"); }

// The key belongs to the environment in force at the time of the call, so an override changes the
// signatures as well.
std::string GameServer::ComputeSignature(std::string_view message) const {
  return ToHex(HmacSha256(Config ? Config->EnvironmentSettings().SignatureKey : "", message));
}

}  // namespace Corvane

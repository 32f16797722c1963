#include "app/services/debug_log.h"

#include "engine/core/bytes.h"
#include "engine/core/log.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/json_in_background.h"
#include "engine/io/zip.h"
#include "engine/net/http.h"
#include "engine/net/multipart.h"
#include "kit/core/device_data.h"
#include "kit/core/game_server.h"
#include "kit/core/json_helper.h"
#include "kit/core/lifecycle.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "kit/core/storage.h"
#include "platform/device.h"

namespace Kestrel {
namespace {

using Corvane::SDK;
namespace fs = std::filesystem;

struct CurrentService : StaticState<CurrentService> {
  std::shared_ptr<ILogService> service;
};

void Info(std::string_view text) { Log::Info("[JQ][SlackDestination] {}", text); }

std::int32_t HashOf(std::string_view text) { return static_cast<std::int32_t>(Crc32(text)); }

Json TextBlock(std::string text) {
  return JsonObject{{"type", "section"}, {"text", JsonObject{{"type", "mrkdwn"}, {"text", std::move(text)}}}};
}
Json Divider() { return JsonObject{{"type", "divider"}}; }

// The chat's answer; null for one that never came or is no JSON. A large one is parsed off the frame that receives it.
Task<std::shared_ptr<const Json>> ParseAnswer(std::shared_ptr<const std::string> text) {
  if (!text) co_return std::make_shared<const Json>();
  const JsonParse parse = co_await ParseOffTheFrame(std::move(text));
  co_return parse.error ? std::make_shared<const Json>() : parse.tree;
}

std::optional<LogType> TypeOf(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return LogType::Log;
    case LogLevel::Warning: return LogType::Warning;
    case LogLevel::Error: return LogType::Error;
    case LogLevel::Exception: return LogType::Exception;
  }
  return std::nullopt;
}

}  // namespace

void BuildInfoData::Members(JsonMembers& m) {
  m("timestamp", BuildTimestamp);
  m("current_branch", BranchName);
}

BuildInfoData BuildInfoData::Load() {
  return Corvane::JSON::DeserializeFromResources("CRVBuildInfo", BuildInfoData(), true);
}

std::string LogMessageData::UserUrl() const {
  const std::string users = GameServerUrl + "/admin/applications/" + AppId + "/users/app_users";
  return PublicId.empty() ? users : users + "/" + PublicId + "/edit";
}

void DebugLogSettings::Members(JsonMembers& m) {
  JSON_FIELDS(m, ChatServiceUrl, BotName, Icon, OtherPlatformIcon, CrashTestIconUrl, ExceptionIconUrl, ErrorIconUrl,
              ProductionServerUrl, StagingServerUrl);
}

DebugLogSettings DebugLogSettings::Load() {
  return Corvane::JSON::DeserializeFromResources("DebugLogConfig", DebugLogSettings(), true);
}

Task<std::string> DataLogProvider::GetIdfaAsync() const { co_return co_await Corvane::IDFAHelper::GetAsync(); }
std::string DataLogProvider::Idfv() const { return Platform::Device::Get().uniqueId; }
std::string DataLogProvider::ApplicationVersion() const { return SDK::Stats().AppVersion(); }
std::string DataLogProvider::Build() const { return Corvane::BuildNumber::GetBuildNumber(); }
std::string DataLogProvider::InstallId() const { return SDK::GameServer().InstallId(); }
std::string DataLogProvider::ExternalId() const { return SDK::GameServer().ExternalId(); }

std::string DataLogProvider::CountryCode() const {
  const std::string language = Corvane::LanguageCode::Get();
  const std::size_t dash = language.find('-');
  return dash == std::string::npos ? "" : language.substr(dash + 1);
}

std::string DataLogProvider::GameServerEnvironment() const {
  const auto& config = SDK::GameServer().Config;
  return config ? std::string(EnumName(config->Environment())) : "";
}

std::string DataLogProvider::GameServerUrl() const {
  const auto& config = SDK::GameServer().Config;
  return config && config->Environment() == Corvane::ServerEnvironment::Production ? settings_.ProductionServerUrl
                                                                                   : settings_.StagingServerUrl;
}

std::string DataLogProvider::AppId() const {
  const auto& config = SDK::GameServer().Config;
  return config ? config->appId : "";
}

// The archive is read and then deleted: one left in the folder would be packed into the next.
std::string DataLogProvider::GetStorageZip(const std::string& filename) const {
  const auto archive = DebugSaveFiles::CreateDebugSaveFile(DataDirectory::Persistent(), filename);
  if (!archive) return "";
  std::string bytes = Files::Read(*archive).value_or("");
  Files::Delete(*archive);
  return bytes;
}

std::optional<std::string> DataLogProvider::GetFile(const Path& relativePath) const {
  return Files::Read(DataDirectory::Persistent() / relativePath);
}

std::optional<fs::path> DebugSaveFiles::CreateDebugSaveFile(const fs::path& folder, const std::string& filename) {
  if (folder.empty() || filename.empty() || !IsPlainSegment(filename)) return std::nullopt;
  const fs::path archive = folder / (filename + ".zip");
  try {
    if (!Files::Exists(folder)) throw FileError("Source directory not found: " + folder.string());
    // Archives at the top are earlier ones that a kill left between their write and their deletion.
    for (const fs::path& file : Files::List(folder))
      if (file.extension() == ".zip") Files::Delete(file);
    ZipFiles files;
    for (const fs::path& file : Files::List(folder, Files::Depth::Recursive))
      if (auto bytes = Files::Read(file)) files[fs::relative(file, folder).generic_string()] = std::move(*bytes);
    Files::Write(archive, Zip(files));
    return archive;
  } catch (const std::exception& error) {
    Log::Error("Error creating debug save file: {}", error.what());
    return std::nullopt;
  }
}

SlackDestination::SlackDestination(std::string botToken, std::string channel, DebugLogSettings settings)
    : botToken_(std::move(botToken)),
      channel_(std::move(channel)),
      settings_(std::move(settings)),
      threadStart_(CompletedTask()) {}

JsonArray SlackDestination::InitialBlocks(const LogMessageData& data, const DebugLogSettings& settings) {
  const std::string icon = data.Platform == "Android"        ? ":android:"
                           : data.Platform == "IPhonePlayer" ? ":appleinc:"
                                                             : settings.OtherPlatformIcon;
  const std::string flag = data.CountryCode.empty() ? "" : ":flag-" + Replace(data.CountryCode, "BY", "by-bchb") + ":";
  const std::string date = data.BuildTimestamp.empty()
                               ? "unknown"
                               : fmt::format("<!date^{0}^{{date_short_pretty}} at {{time}}|{0}>", data.BuildTimestamp);
  return {TextBlock(fmt::format("{} {} {} ({})", icon, flag, data.ApplicationVersion, data.BuildNumber)),
          TextBlock(fmt::format("Branch: {} Build: {}\nEnvironment: `{}`\n", data.BranchName, date,
                                data.GameServerEnvironment)),
          Divider(),
          TextBlock(fmt::format("<{}|User link>\n*IDFA*: `{}`\n*IDFV*: `{}`\n\n*InstallId*: `{}`\n*ExternalId*: "
                                "`{}`\n*PublicId*: `{}`\n",
                                data.UserUrl(), data.Idfa, data.Idfv, data.InstallId, data.ExternalId, data.PublicId))};
}

JsonArray SlackDestination::ErrorBlocks(const LogMessageData& data, const DebugLogSettings& settings) {
  std::string stack = data.StackTrace;
  if (data.Message.size() + stack.size() > MostTextLength) {
    const auto room =
        static_cast<std::ptrdiff_t>(MostTextLength - 3) - static_cast<std::ptrdiff_t>(data.Message.size());
    stack = (room > 0 ? stack.substr(0, room) : "") + "...";
  }
  const std::string& image = Contains(data.StackTrace, "CrashlyticsDebugCtrl") ? settings.CrashTestIconUrl
                             : data.Type == LogType::Exception                 ? settings.ExceptionIconUrl
                                                                               : settings.ErrorIconUrl;
  Json text = TextBlock(data.Message + "\n```\n" + stack + "\n```");
  text.Set("accessory",
           JsonObject{{"type", "image"}, {"image_url", image}, {"alt_text", std::string(EnumName(data.Type))}});
  return {Divider(), std::move(text), Divider()};
}

Task<> SlackDestination::LogAsync(LogMessageData data) {
  co_await StartThread(data);
  co_await SendMessageAsync(ErrorBlocks(data, settings_));
}

Task<> SlackDestination::UploadFileAsync(LogMessageData data, std::string filename, std::string extension,
                                         std::string bytes) {
  co_await StartThread(std::move(data));
  co_await SendFileAsync(std::move(filename), std::move(extension), std::move(bytes));
}

// Starts are chained: each waits for the one before, and does nothing once a thread exists.
Task<> SlackDestination::StartThread(LogMessageData data) {
  const Task<> previous = threadStart_;
  const CompletionSource<> marker;
  threadStart_ = marker.GetTask();
  co_await previous;
  try {
    if (Preferences::GetString(ThreadIdKey).empty()) {
      const auto answer = co_await SendMessageAsync(InitialBlocks(data, settings_));
      if ((*answer)["ok"].Or(false)) Preferences::SetString(ThreadIdKey, (*answer)["ts"].Or(std::string()));
    }
  } catch (const std::exception& error) {
    Log::Error("[JQ][SlackDestination]  Error occured: {}", error.what());
  }
  marker.SetResult();
}

Task<std::shared_ptr<const std::string>> SlackDestination::Post(std::string method, std::string contentType,
                                                                std::string body) {
  std::string base = settings_.ChatServiceUrl;
  if (base.empty() && SDK::GameServer().Config) base = SDK::GameServer().Config->ServerUrl();
  const HttpResponse response =
      co_await Http::Get()
          .Send({.url = TrimEnd(base, "/") + "/api/" + method,
                 .method = "POST",
                 .headers = {{"Authorization", "Bearer " + botToken_}, {"Content-Type", std::move(contentType)}},
                 .body = std::move(body),
                 .timeout = 30})
          .Response();
  if (response.status == 0) co_return nullptr;
  co_return std::make_shared<const std::string>(std::move(response.body));
}

Task<std::shared_ptr<const Json>> SlackDestination::SendMessageAsync(JsonArray blocks) {
  const std::string body = Json(JsonObject{{"channel", channel_},
                                           {"username", settings_.BotName},
                                           {"icon_emoji", settings_.Icon},
                                           {"thread_ts", Preferences::GetString(ThreadIdKey)},
                                           {"blocks", std::move(blocks)}})
                               .Dump();
  Info(" Payload: " + body);
  const auto text = co_await Post("chat.postMessage", "application/json; charset=utf-8", body);
  auto answer = co_await ParseAnswer(text);
  if ((*answer)["ok"].Or(false))
    Info(" sent successfully: " + *text);
  else
    Info(
        fmt::format("[SlackDestination] API Error: {} the payload was {}", (*answer)["error"].Or(std::string()), body));
  co_return answer;
}

Task<> SlackDestination::SendFileAsync(std::string filename, std::string extension, std::string bytes) {
  MultipartForm form;
  form.Add("filename", filename);
  form.Add("filetype", extension);
  form.Add("initial_comment", filename);
  form.AddFile("file", filename, std::move(bytes));
  form.Add("channels", channel_);
  form.Add("username", settings_.BotName);
  form.Add("icon_emoji", settings_.Icon);
  form.Add("thread_ts", Preferences::GetString(ThreadIdKey));
  const auto text = co_await Post("files.upload", form.ContentType(), form.Body());
  const auto answer = co_await ParseAnswer(text);
  if ((*answer)["ok"].Or(false))
    Info(" Uploaded file successfully: " + *text);
  else
    Log::Error("[SlackDestination] During uploading the file error occured: {}", (*answer)["error"].Or(std::string()));
}

LogService::LogService(std::shared_ptr<IDestination> destination, std::shared_ptr<IDataLogProvider> dataProvider,
                       float delayBetweenSimilarLog)
    : delay_(delayBetweenSimilarLog), destination_(std::move(destination)), dataProvider_(std::move(dataProvider)) {}

bool LogService::IsValidDelay(std::int32_t hash) const {
  const auto found = sentErrors_.find(hash);
  return found == sentErrors_.end() || (DateTime::UtcNow() - found->second).TotalSeconds() > delay_;
}

void LogService::Log(const std::string& condition, const std::string& stacktrace, LogType type) {
  const std::int32_t hash = HashOf(condition);
  if (!IsValid(hash, type)) return;
  const DateTime now = DateTime::UtcNow();
  std::erase_if(sentErrors_, [&](const auto& entry) { return (now - entry.second).TotalSeconds() > delay_; });
  sentErrors_[hash] = now;
  Report(condition, stacktrace, type);
}

Routine LogService::Report(std::string condition, std::string stacktrace, LogType type) {
  co_await destination_->LogAsync(co_await Build(std::move(condition), std::move(stacktrace), type));
}

Task<LogMessageData> LogService::Build(std::string condition, std::string stacktrace, LogType type) const {
  const IDataLogProvider& data = *dataProvider_;
  const BuildInfoData build = data.BuildInfo();
  LogMessageData message{.ApplicationVersion = data.ApplicationVersion(),
                         .BuildNumber = data.Build(),
                         .Message = std::move(condition),
                         .StackTrace = std::move(stacktrace),
                         .Type = type,
                         .Platform = data.Platform(),
                         .CountryCode = data.CountryCode(),
                         .BuildTimestamp = build.BuildTimestamp,
                         .BranchName = build.BranchName};
  message.Idfa = co_await data.GetIdfaAsync();
  message.Idfv = data.Idfv();
  message.PublicId = data.PublicId();
  message.InstallId = data.InstallId();
  message.ExternalId = data.ExternalId();
  message.GameServerEnvironment = data.GameServerEnvironment();
  message.GameServerUrl = data.GameServerUrl();
  message.AppId = data.AppId();
  message.Now = DateTime::UtcNow();
  co_return message;
}

void LogService::SendStorage() {
  const std::string name = "QuendrixStorage_" + DateTime::Now().Format("yyyyMMdd_HHmm") + ".zip";
  std::string bytes = dataProvider_->GetStorageZip(name);
  if (bytes.empty()) return Log("Couldn't create storage zip file", "", LogType::Error);
  Upload(name, "zip", std::move(bytes), "");
}

void LogService::SendRemoteConfig() {
  const auto file = Corvane::SimpleStorage::Instance().FilePathForKey(Corvane::RemoteConfig::SimpleStorageKey);
  auto bytes = dataProvider_->GetFile(fs::relative(file, DataDirectory::Persistent()));
  if (!bytes || bytes->empty()) return Log("Couldn't get remote_config.json file", "", LogType::Error);
  Upload("Remote Config", "json", std::move(*bytes), "");
}

Routine LogService::Upload(std::string filename, std::string extension, std::string bytes, std::string stack) {
  co_await destination_->UploadFileAsync(co_await Build("Send File", std::move(stack), LogType::Error),
                                         std::move(filename), std::move(extension), std::move(bytes));
}

std::shared_ptr<ILogService> LogCtrl::CurrentLogService() { return CurrentService::Get().service; }

void LogCtrl::OnCreate() {
  SDK::GameServer().RegisterInitCallHandler(
      *this, [this](const Corvane::InitCallResponse& response) { OnGameServerInitCall(response); });
}

void LogCtrl::OnEnable() {
  Listen(this, Log::OnLine(), [](LogLevel level, std::string_view text) {
    if (const auto service = CurrentLogService(); service && TypeOf(level))
      service->Log(std::string(text), "", *TypeOf(level));
  });
}

void LogCtrl::OnGameServerInitCall(const Corvane::InitCallResponse& response) {
  if (!SDK::GameServer().DebugMode() || !response.Debug) return Log::Info("LogCtrl - Debug mode not enabled");
  const auto& slack = response.Debug->SlackConfig;
  if (slack.Token.empty() || slack.Channel.empty())
    return Log::Info(
        "LogCtrl - Slack configuration is missing on the GS. Please make sure you will provide proper configuration "
        "in Application Settings.");
  const DebugLogSettings settings = DebugLogSettings::Load();
  const auto account = response.Account;
  CurrentService::Get().service = std::make_shared<LogService>(
      std::make_shared<SlackDestination>(slack.Token, slack.Channel, settings),
      std::make_shared<DataLogProvider>(account ? std::optional(account->PublicId) : std::nullopt, settings));
}

}  // namespace Kestrel

// Debug reports to a chat service. On an install whose kit is in debug mode, and whose start-up answer names a chat
// bot's token and channel, every error and exception line of the log goes to the chat as a reply in one thread per
// install, which opens with a summary of the device and build; a message already reported within the last 10 seconds
// is not sent again. The debug menu can also send the data folder as an archive, and the cached remote configuration.
#pragma once

#include "engine/scene/component.h"
#include "prelude.h"

namespace Corvane {
struct InitCallResponse;
}

namespace Kestrel {

// The engine's log types, by their numbers.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };
ENUM_NAMES(LogType, Error, Assert, Warning, Log, Exception)

// The text asset "CRVBuildInfo" that the build writes.
struct BuildInfoData {
  std::string BuildTimestamp, BranchName = "Unknown";

  void Members(JsonMembers& m);
  static BuildInfoData Load();
};

struct LogMessageData {
  std::string ApplicationVersion, BuildNumber, Idfa, Idfv, InstallId, ExternalId, PublicId, GameServerEnvironment,
      Message, StackTrace;
  LogType Type = LogType::Error;
  std::string Platform, CountryCode, BuildTimestamp, BranchName, GameServerUrl, AppId;
  DateTime Now;

  std::string UserUrl() const;
};

// The settings asset "DebugLogConfig".
struct DebugLogSettings {
  // Empty: the game server in use.
  std::string ChatServiceUrl, BotName, Icon, OtherPlatformIcon;
  std::string CrashTestIconUrl, ExceptionIconUrl, ErrorIconUrl;
  std::string ProductionServerUrl, StagingServerUrl;

  void Members(JsonMembers& m);
  static DebugLogSettings Load();
};

struct IDataLogProvider {
  using Path = std::filesystem::path;

  virtual ~IDataLogProvider() = default;
  virtual std::string PublicId() const = 0;
  virtual Task<std::string> GetIdfaAsync() const = 0;
  virtual std::string Idfv() const = 0;
  virtual std::string ApplicationVersion() const = 0;
  virtual std::string Build() const = 0;
  virtual std::string Platform() const = 0;
  virtual std::string CountryCode() const = 0;
  virtual BuildInfoData BuildInfo() const = 0;
  virtual std::string InstallId() const = 0;
  virtual std::string ExternalId() const = 0;
  virtual std::string GameServerEnvironment() const = 0;
  virtual std::string GameServerUrl() const = 0;
  virtual std::string AppId() const = 0;
  // Empty when no archive could be made.
  virtual std::string GetStorageZip(const std::string& filename) const = 0;
  // Nothing for a missing file under the persistent data folder.
  virtual std::optional<std::string> GetFile(const Path& relativePath) const = 0;
};

class DataLogProvider : public IDataLogProvider {
 public:
  DataLogProvider(std::optional<std::string> publicId, DebugLogSettings settings)
      : publicId_(std::move(publicId)), settings_(std::move(settings)) {}

  std::string PublicId() const override { return publicId_.value_or(""); }
  Task<std::string> GetIdfaAsync() const override;
  std::string Idfv() const override;
  std::string ApplicationVersion() const override;
  std::string Build() const override;
  std::string Platform() const override { return "Android"; }
  std::string CountryCode() const override;
  BuildInfoData BuildInfo() const override { return BuildInfoData::Load(); }
  std::string InstallId() const override;
  std::string ExternalId() const override;
  std::string GameServerEnvironment() const override;
  std::string GameServerUrl() const override;
  std::string AppId() const override;
  std::string GetStorageZip(const std::string& filename) const override;
  std::optional<std::string> GetFile(const Path& relativePath) const override;

 private:
  std::optional<std::string> publicId_;
  DebugLogSettings settings_;
};

struct DebugSaveFiles {
  // Packs the folder into `<folder>/<filename>.zip`; nothing on failure. Archives at the top of the folder are earlier
  // ones: they are deleted first, so none is ever packed.
  static std::optional<std::filesystem::path> CreateDebugSaveFile(const std::filesystem::path& folder,
                                                                  const std::string& filename);
};

struct IDestination {
  virtual ~IDestination() = default;
  virtual Task<> LogAsync(LogMessageData data) = 0;
  virtual Task<> UploadFileAsync(LogMessageData data, std::string filename, std::string extension,
                                 std::string bytes) = 0;
};

// The chat service's web interface. All reports of an install go to one thread, whose id is kept in the preferences.
// A report on its way keeps the destination alive after a new start-up answer has replaced it.
class SlackDestination : public Object, public IDestination {
 public:
  static constexpr std::string_view ThreadIdKey = "slack_thread_id";
  static constexpr std::size_t MostTextLength = 2795;

  SlackDestination(std::string botToken, std::string channel, DebugLogSettings settings);

  Task<> LogAsync(LogMessageData data) override;
  Task<> UploadFileAsync(LogMessageData data, std::string filename, std::string extension, std::string bytes) override;

  static JsonArray InitialBlocks(const LogMessageData& data, const DebugLogSettings& settings);
  static JsonArray ErrorBlocks(const LogMessageData& data, const DebugLogSettings& settings);

 private:
  Task<> StartThread(LogMessageData data);
  // The answer, shared: a large one is not copied.
  Task<std::shared_ptr<const Json>> SendMessageAsync(JsonArray blocks);
  Task<> SendFileAsync(std::string filename, std::string extension, std::string bytes);
  // The answer's body, or null when the service could not be reached.
  Task<std::shared_ptr<const std::string>> Post(std::string method, std::string contentType, std::string body);

  std::string botToken_, channel_;
  DebugLogSettings settings_;
  Task<> threadStart_;
};

struct ILogService {
  virtual ~ILogService() = default;
  virtual void Log(const std::string& condition, const std::string& stacktrace, LogType type) = 0;
  virtual void SendStorage() = 0;
  virtual void SendRemoteConfig() = 0;
};

// A replaced service's report stops once the service is gone, unless its destination already has it.
class LogService : public Object, public ILogService {
 public:
  LogService(std::shared_ptr<IDestination> destination, std::shared_ptr<IDataLogProvider> dataProvider,
             float delayBetweenSimilarLog = 10);

  void Log(const std::string& condition, const std::string& stacktrace, LogType type) override;
  void SendStorage() override;
  void SendRemoteConfig() override;

  bool IsValid(std::int32_t hash, LogType type) const { return IsValidLogType(type) && IsValidDelay(hash); }
  static bool IsValidLogType(LogType type) { return type == LogType::Error || type == LogType::Exception; }
  bool IsValidDelay(std::int32_t hash) const;

 private:
  Routine Report(std::string condition, std::string stacktrace, LogType type);
  Routine Upload(std::string filename, std::string extension, std::string bytes, std::string stack);
  Task<LogMessageData> Build(std::string condition, std::string stacktrace, LogType type) const;

  float delay_;
  std::shared_ptr<IDestination> destination_;
  std::shared_ptr<IDataLogProvider> dataProvider_;
  // When each message was last reported, by the hash of its text. Entries older than the delay are forgotten.
  std::map<std::int32_t, DateTime> sentErrors_;
};

// Switches the reports on when the start-up answer allows them, and hands them each log line.
class LogCtrl : public Component {
 public:
  // The current one, for the debug menu; null until a start-up answer switches reports on.
  static std::shared_ptr<ILogService> CurrentLogService();

  void OnGameServerInitCall(const Corvane::InitCallResponse& response);

 protected:
  void OnCreate() override;
  void OnEnable() override;
};

}  // namespace Kestrel

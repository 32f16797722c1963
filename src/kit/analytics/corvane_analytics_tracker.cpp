#include "kit/analytics/corvane_analytics_tracker.h"

#include "engine/io/data_directory.h"
#include "engine/io/preferences.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/binary_io.h"
#include "kit/analytics/sessions.h"
#include "kit/core/game_server.h"
#include "kit/core/remote_config.h"
#include "kit/core/storage.h"
#include "platform/device.h"

namespace Corvane {
namespace {

constexpr std::string_view kLog = "[CRVSDK][Analytics]";
constexpr std::string_view kQueueVersionKey = "CRVAnalytics_BinaryQueueVersion",
                           kBannerImpression = "Ad_Impression_Banner", kQueueLoaded = "BinaryQueueLoaded";
constexpr int kQueueVersion = 8;
constexpr double kRetrySeconds = 30, kSlowSaveMilliseconds = 100;

double RealMilliseconds() { return Time::Get().real * 1000; }

std::filesystem::path QueueFile(std::string_view name) { return Files::Child(DataDirectory::Persistent(), name); }

// In UTF-16 units, as the backend counts them: a character beyond the basic plane takes two.
std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (const unsigned char byte : text) {
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units;
}

struct Excess {
  std::string_view field, value;
  std::size_t limit;
};

std::optional<Excess> TooLong(const Tracking::Event& event) {
  if (Utf16Length(event.Name) > 255) return Excess{"Name", event.Name, 255};
  const std::tuple<std::string_view, const Tracking::Label&, std::size_t> limits[] = {
      {"GameType", event.GameType, 32},
      {"ScreenName", event.ScreenName, 32},
      {"ArgumentType", event.ArgumentType, 32},
      {"ArgumentValue", event.ArgumentValue, 255},
      {"Subgame", event.Subgame, 24}};
  for (const auto& [field, value, limit] : limits)
    if (value && Utf16Length(*value) > limit) return Excess{field, *value, limit};
  return {};
}

int NextEventNumber() { return PreferencesEx::Increment(CorvaneAnalyticsTracker::EventCounterKey); }

// Before the run's first number: the preferences that hold the counter may be older than the queue files, or damaged
// to a count at the largest int, which numbers nothing more (every record after it would take the same id): the
// numbering then goes on from the highest id that the queues hold.
void CountOnFrom(int highest) {
  const int counter = Preferences::GetInt(CorvaneAnalyticsTracker::EventCounterKey);
  Preferences::SetInt(CorvaneAnalyticsTracker::EventCounterKey,
                      std::max(counter < std::numeric_limits<int>::max() ? counter : 0, highest));
}

// Waits for the task and logs its failure, so that nobody need await it.
Task<> Logged(Task<> task) {
  try {
    co_await task;
  } catch (const std::exception& error) {
    SDK::Logger().Error("{} {}", kLog, error.what());
  }
}

}  // namespace

void CorvaneAnalyticsTracker::Init() {
  body_.reserve(524288);
  Start();
}

bool CorvaneAnalyticsTracker::QueueIsEmpty() const {
  return queue_.empty() || (queue_.size() == 1 && queue_.front().WarningEvent);
}

int CorvaneAnalyticsTracker::Records() const {
  return std::ranges::count(queue_, false, &Stat::WarningEvent) + std::ssize(beforeLoad_);
}

Task<> CorvaneAnalyticsTracker::Start() {
  co_await LoadQueue();
  loaded_ = true;
  if (!QueueIsEmpty()) {
    sending_ = true;
    SendLoop();
  }
  // The file may have been full: those logged meanwhile pass the cap only as far as there is room.
  for (Stat& stat : std::exchange(beforeLoad_, {}))
    if (HasRoom()) EnqueueStat(std::move(stat));
}

bool CorvaneAnalyticsTracker::HasRoom() {
  if (Records() < MostQueued) return true;
  if (!std::exchange(refusing_, true))
    SDK::Logger().Error("{} {} events wait to be sent; more are lost until some have gone", kLog, MostQueued);
  return false;
}

Task<> CorvaneAnalyticsTracker::LoadQueue() {
  Preferences::SetInt(kQueueVersionKey, kQueueVersion);
  int highest = co_await HighestQueuedId(QueueFile(PipelineQueueFileName), PipelineStatFromElement);
  const auto path = QueueFile(QueueFileName);
  try {
    file_.emplace(path);
    co_await file_->Initialize();
    const double started = RealMilliseconds();
    std::vector<Stat> read;
    co_await file_->ForEach([&read](std::string_view element) { read.push_back(Stat::FromElement(element)); });
    for (Stat& stat : read) {
      highest = std::max(highest, stat.Id);
      queue_.push_back(std::move(stat));
    }
    CountOnFrom(highest);
    // The one warning with a number. It lives in memory only, so a kill before its batch is answered leaves its
    // number unused while the records logged after it wait in the file.
    QueueWarning(std::string(kQueueLoaded),
                 {{"time", ToText(std::int64_t(RealMilliseconds() - started))},
                  {"count", ToText(queue_.size())},
                  {"debug_data", file_->InitialDebugData}},
                 NextEventNumber());
    SDK::Logger().Verbose("{} Loaded {} events to queue", kLog, queue_.size());
    co_return;
  } catch (const std::exception& error) {
    queue_.clear();
    CountOnFrom(highest);
    QueueWarning("Analytics_LoadQueue_Exception", ExceptionData(error));
    SDK::Logger().Error("{} The queue starts afresh: {}", kLog, error.what());
  }
  // Kept for a look, not deleted: it may hold records that a later version can read.
  co_await Logged(file_->SetAside());
  try {
    file_.emplace(path);
    co_await file_->Initialize();
  } catch (const std::exception& error) {
    SDK::Logger().Error("{} Events are kept in memory only: {}", kLog, error.what());
    file_.reset();
  }
}

void CorvaneAnalyticsTracker::LogEventImplementation(Tracking::Event event, std::optional<DateTime> customTimestamp) {
  const bool offline = !Platform::Device::IsNetworkReachable();
  if (SDK::Logger().IsEnabled(Logging::LogLevel::Info))
    SDK::Logger().Info("{} Event \"{}\" (\"{}\", \"{}\", \"{}\") offline: {}\n{} payload: {}", kLog, event.Name,
                       event.ArgumentType.value_or(""), event.ArgumentValue.value_or(""), event.ScreenName.value_or(""),
                       offline, kLog, event.Payload ? Json(*event.Payload).Dump() : "null");
  if (const auto excess = TooLong(event))
    return SDK::Logger().Error("{} Event {} \"{}\" is exceeding {} characters limit. Event will not be logged", kLog,
                               excess->field, excess->value, excess->limit);
  if (!HasRoom()) return;

  const std::shared_ptr<AnalyticsSessionHelper> sessions = SDK::Analytics().SessionHelper;
  Stat stat{.Name = std::move(event.Name),
            .GameType = std::move(event.GameType),
            .ScreenName = std::move(event.ScreenName),
            .ArgumentType = std::move(event.ArgumentType),
            .ArgumentValue = std::move(event.ArgumentValue),
            .Subgame = std::move(event.Subgame),
            .CreatedAt = customTimestamp.value_or(DateTime::UtcNow()).Format("O"),
            .AppVersion = Platform::Device::Get().appVersion,
            .Offline = offline,
            .SessionNumber = sessions ? sessions->SessionNumber() : 0};
  // A copy: the caller may go on writing into the payload that it shares.
  if (event.Payload) stat.Payload = *event.Payload;
  if (loaded_)
    EnqueueStat(std::move(stat));
  else
    beforeLoad_.push_back(std::move(stat));
}

void CorvaneAnalyticsTracker::EnqueueStat(Stat stat) {
  stat.Id = NextEventNumber();
  std::string element = stat.ToElement();
  const bool startsSending = stat.Name != kBannerImpression;
  queue_.push_back(std::move(stat));
  SaveToFile([this, element = std::move(element)] { return file_->Add(element); });
  if (startsSending && !std::exchange(sending_, true)) SendAfterDelay();
}

Task<> CorvaneAnalyticsTracker::SendAfterDelay() {
  RemoteConfig& config = SDK::RemoteConfig();
  const double delay = RealMilliseconds() < config.GetInt("analytics_batching_startup_duration", 20000)
                           ? config.GetInt("analytics_batching_delay_startup", 2000)
                           : config.GetInt("analytics_batching_delay", 15000);
  const double started = RealMilliseconds();
  co_await SDK::GameServer().InitCallTask();
  const double waited = std::floor(RealMilliseconds() - started);
  co_await RealSeconds(std::max(delay - waited, 0.0) / 1000);
  co_await SendLoop();
}

Task<> CorvaneAnalyticsTracker::SendLoop() {
  while (!QueueIsEmpty()) {
    const std::size_t count = std::min<std::size_t>(queue_.size(), BatchSize);
    SDK::Logger().Verbose("{} Sending {} events to server", kLog, count);
    bool sent = false;
    try {
      co_await Send({queue_.begin(), queue_.begin() + count});
      sent = true;
    } catch (const std::exception& error) {
      SDK::Logger().Warning("{} {}", kLog, error.what());
    }
    if (!sent) {
      co_await RealSeconds(kRetrySeconds);
      continue;
    }
    // Records logged meanwhile stay; warnings were never in the file.
    const auto sentRecords = std::ranges::count(queue_.begin(), queue_.begin() + count, false, &Stat::WarningEvent);
    queue_.erase(queue_.begin(), queue_.begin() + count);
    // The counter first: once the batch has left the file, nothing else there remembers its ids.
    Preferences::SaveAsync();
    co_await SaveToFile([this, sentRecords] { return file_->Dequeue(sentRecords); });
  }
  sending_ = false;
}

Task<> CorvaneAnalyticsTracker::Send(std::vector<Stat> batch) {
  WriteBatchBody(body_, /*wifi=*/true, SDK::GameServer().Token(), batch);  // A desktop has no carrier network.
  return PostBatchBody(SDK::GameServer().HttpClient, body_);
}

Task<> CorvaneAnalyticsTracker::SaveToFile(std::function<Task<>()> change) {
  if (!file_) co_return;
  const double started = RealMilliseconds();
  std::optional<JsonObject> failure;
  try {
    co_await change();
  } catch (const std::exception& error) {
    failure = ExceptionData(error);
  }
  if (failure) {
    QueueWarning("Analytics_SaveQueue_Exception", std::move(*failure));
    if (file_) {
      Logged(file_->Delete());
      file_.reset();
    }
  }
  const double took = RealMilliseconds() - started;
  SDK::Logger().Verbose("{} Saving {} event queue took {} ms", kLog, queue_.size(), took);
  if (took > kSlowSaveMilliseconds)
    QueueWarning("Analytics_SaveQueue_TooMuchTime",
                 {{"ms", ToText(std::int64_t(took))}, {"event_count", ToText(queue_.size())}});
}

void CorvaneAnalyticsTracker::QueueWarning(std::string name, JsonObject payload, int id) {
  if (!warnings_.insert(name).second) return;
  Stat warning{.Id = id,
               .Name = std::move(name),
               .Payload = std::move(payload),
               .CreatedAt = DateTime::UtcNow().Format("O"),
               .AppVersion = Platform::Device::Get().appVersion,
               .WarningEvent = true};
  warning.Json = warning.MakeJson();
  queue_.push_back(std::move(warning));
}

JsonObject CorvaneAnalyticsTracker::ExceptionData(const std::exception& error) const {
  return {{"exception", TypeName(typeid(error))},
          {"exception_message", error.what()},
          {"event_count", ToText(queue_.size())},
          {"stack_trace", ""},
          {"debug_data", file_ ? file_->GetDebugData() : ""},
          {"debug_data_dequeue", file_ ? file_->DequeueDebugData : ""},
          {"debug_data_init", file_ ? file_->InitialDebugData : ""},
          {"bq_version", ToText(kQueueVersion)}};
}

}  // namespace Corvane

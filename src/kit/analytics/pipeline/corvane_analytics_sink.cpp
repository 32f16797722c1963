#include "kit/analytics/pipeline/corvane_analytics_sink.h"

#include "engine/io/data_directory.h"
#include "engine/io/preferences.h"
#include "kit/analytics/corvane_analytics_tracker.h"
#include "kit/analytics/pipeline/analytics_pipeline.h"
#include "platform/device.h"

namespace Corvane {
namespace {

constexpr std::string_view kBannerImpression = "Ad_Impression_Banner";
constexpr double kRetrySeconds = 30;

double RealMilliseconds() { return Time::Get().real * 1000; }

std::filesystem::path QueueFile(std::string_view name) { return Files::Child(DataDirectory::Persistent(), name); }

// The queue files that a live sink holds, for the process.
struct OwnedQueues {
  std::set<std::filesystem::path> paths;
};

Tracking::Label DataText(const JsonObject& data, std::string_view key) {
  const Json* value = data.Find(key);
  if (!value || value->IsNull()) return std::nullopt;
  return value->ToString();
}

}  // namespace

CorvaneAnalyticsSink::CorvaneAnalyticsSink(const Logging::ILogger& logger, std::shared_ptr<IAnalyticsProxy> proxy)
    : Proxy(std::move(proxy)), logger_(logger) {
  body_.reserve(524288);
}

CorvaneAnalyticsSink::CorvaneAnalyticsSink(std::shared_ptr<IAnalyticsProxy> proxy)
    : CorvaneAnalyticsSink(LoggerFactoryExtensions::GetAnalyticsLogger(), std::move(proxy)) {}

CorvaneAnalyticsSink::~CorvaneAnalyticsSink() {
  if (!owned_.empty()) Static<OwnedQueues>().paths.erase(owned_);
}

void CorvaneAnalyticsSink::Initialize() {
  if (std::exchange(initialized_, true)) return;
  Load();
}

Task<> CorvaneAnalyticsSink::Load() {
  const auto path = QueueFile(QueueFileName);
  // Claimed before the first wait, so that of two sinks started together one gets the file.
  const bool owner = Static<OwnedQueues>().paths.insert(path).second;
  if (owner) owned_ = path;
  // The front end's records share the numbers; the preferences that hold the counter may be older than either file.
  int highest = co_await HighestQueuedId(QueueFile(CorvaneAnalyticsTracker::QueueFileName), Stat::FromElement);
  if (!owner) {
    logger_.Error("{} belongs to another sink; events are kept in memory only", path.filename().string());
  } else {
    bool failed = false;
    try {
      file_.emplace(path);
      co_await file_->Initialize();
      std::vector<PipelineStat> read;
      co_await file_->ForEach([&read](std::string_view element) { read.push_back(PipelineStatFromElement(element)); });
      for (PipelineStat& record : read) {
        highest = std::max(highest, record.Id);
        queue_.push_back(std::move(record));
      }
      logger_.Info("Loaded {} events to queue", queue_.size());
    } catch (const std::exception& error) {
      failed = true;
      queue_.clear();
      logger_.Error("The queue starts afresh: {}", error.what());
    }
    if (failed) co_await StartAfresh(path);
  }
  IAnalyticsData& data = Proxy->GetAnalyticsData();
  // Before the run's first number.
  data.SetEventCounter(std::max(data.EventCounter(), highest));
  loaded_ = true;
  if (!queue_.empty()) {
    sending_ = true;
    SendLoop();
  }
  // The file may have been full: those sent meanwhile pass the cap only as far as there is room.
  for (PipelineStat& record : std::exchange(beforeLoad_, {}))
    if (HasRoom()) Enqueue(std::move(record));
}

bool CorvaneAnalyticsSink::HasRoom() {
  if (QueueLength() < MostQueued) return true;
  if (!std::exchange(refusing_, true))
    logger_.Error("{} events wait to be sent; more are lost until some have gone", MostQueued);
  return false;
}

// The damaged file is kept for a look rather than deleted.
Task<> CorvaneAnalyticsSink::StartAfresh(std::filesystem::path path) {
  try {
    co_await file_->SetAside();
  } catch (const std::exception&) {
  }
  try {
    file_.emplace(path);
    co_await file_->Initialize();
  } catch (const std::exception& error) {
    logger_.Error("Events are kept in memory only: {}", error.what());
    file_.reset();
  }
}

PipelineStat CorvaneAnalyticsSink::Convert(const AnalyticsEvent& event) const {
  const JsonObject& data = event.Data;
  const Json* session = data.Find("session_number");
  PipelineStat record{.Name = event.Name,
                      .GameType = DataText(data, "game_type"),
                      .ScreenName = DataText(data, "screen_name"),
                      .ArgumentType = DataText(data, "argument_type"),
                      .ArgumentValue = DataText(data, "argument_value"),
                      .Subgame = DataText(data, "subgame"),
                      .CreatedAt = DataText(data, "created_at").value_or(Proxy->GetDateTimeNowUtc().Format("O")),
                      .AppVersion = Platform::Device::Get().appVersion,
                      .Offline = !Platform::Device::IsNetworkReachable(),
                      .SessionNumber = session && session->IsInteger() ? session->Or(0) : 0};
  // A copy, whose text is made at once: the sender may go on writing into the payload.
  if (event.Payload && !event.Payload->empty()) record.Payload = *event.Payload;
  return record;
}

void CorvaneAnalyticsSink::SendEvent(const AnalyticsEvent& event) {
  if (logger_.IsEnabled(Logging::LogLevel::Info)) {
    logger_.Info("Event \"{}\" offline: {}", event.Name, Platform::Device::IsNetworkReachable() ? "False" : "True");
    logger_.Info("Data: {}", Json(event.Data).Dump());
    logger_.Info("Payload: {}", event.Payload ? Json(*event.Payload).Dump() : "null");
  }
  if (!HasRoom()) return;
  PipelineStat record = Convert(event);
  if (loaded_)
    Enqueue(std::move(record));
  else
    beforeLoad_.push_back(std::move(record));
}

void CorvaneAnalyticsSink::Enqueue(PipelineStat record) {
  IAnalyticsData& data = Proxy->GetAnalyticsData();
  // A damaged preference may hold a count below zero or the largest int: numbering goes on from 1, or stays there.
  record.Id = std::clamp(data.EventCounter(), 0, std::numeric_limits<int>::max() - 1) + 1;
  data.SetEventCounter(record.Id);
  record.Json = record.MakeJson();
  std::string element = PipelineElement(record);
  const bool startsSending = record.Name != kBannerImpression;
  queue_.push_back(std::move(record));
  Save([this, element = std::move(element)] { return file_->Add(element); });
  if (startsSending && !std::exchange(sending_, true)) SendAfterDelay();
}

Task<> CorvaneAnalyticsSink::SendAfterDelay() {
  const IAnalyticsConfigData& config = Proxy->GetConfigData();
  const double delay = RealMilliseconds() < config.AnalyticsBatchingStartupDuration()
                           ? config.AnalyticsBatchingDelayStartup()
                           : config.AnalyticsBatchingDelay();
  const DateTime started = Proxy->GetDateTimeNowUtc();
  co_await Proxy->InitCallTask();
  const double waited = std::floor((Proxy->GetDateTimeNowUtc() - started).TotalMilliseconds());
  co_await RealSeconds(std::max(delay - waited, 0.0) / 1000);
  co_await SendLoop();
}

Task<> CorvaneAnalyticsSink::SendLoop() {
  while (!queue_.empty()) {
    const std::size_t count = std::min<std::size_t>(queue_.size(), BatchSize);
    logger_.Verbose("Sending {} events to server", count);
    // A desktop has no carrier network.
    WriteBatchBody(body_, /*wifi=*/true, Proxy->Token(),
                   std::vector<Stat>(queue_.begin(), queue_.begin() + std::ptrdiff_t(count)));
    bool sent = false;
    try {
      co_await Proxy->SendAnalyticsEventsAsync(body_);
      sent = true;
    } catch (const std::exception& error) {
      logger_.Warning("{}", error.what());
    }
    if (!sent) {
      co_await RealSeconds(kRetrySeconds);
      continue;
    }
    // Records logged meanwhile stay.
    queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(count));
    // The counter first: once the batch has left the file, nothing else there remembers its ids.
    Preferences::SaveAsync();
    co_await Save([this, count] { return file_->Dequeue(std::int64_t(count)); });
  }
  sending_ = false;
}

Task<> CorvaneAnalyticsSink::Save(std::function<Task<>()> change) {
  if (!file_) co_return;
  const DateTime started = Proxy->GetDateTimeNowUtc();
  try {
    co_await change();
  } catch (const std::exception& error) {
    logger_.Error("Events are kept in memory only: {}", error.what());
    if (file_) {
      file_->Delete();  // Its failure is logged by the task itself.
      file_.reset();
    }
  }
  logger_.Verbose("Saving {} event queue took {} ms", queue_.size(),
                  (Proxy->GetDateTimeNowUtc() - started).TotalMilliseconds());
}

}  // namespace Corvane

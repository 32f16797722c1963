#include "kit/analytics/pipeline/event_counter.h"

#include "engine/io/data_directory.h"
#include "kit/analytics/binary_io.h"
#include "kit/analytics/pipeline/analytics_pipeline.h"
#include "kit/core/sdk.h"

namespace Corvane {
namespace {

std::string CountBytes(std::int32_t count) {
  std::string bytes;
  AppendLittleEndian(bytes, count);
  return bytes;
}

Task<> SetAsideDamaged(RandomAccessFile file) {
  try {
    co_await file.SetAside();
    SDK::Logger().Warning("{0} is damaged and was set aside as {0}.corrupt", EventCounter::FileName);
  } catch (const FileError& error) {
    SDK::Logger().Error("{}", error.what());
  }
}

}  // namespace

std::filesystem::path EventCounter::FilePath() { return Files::Child(DataDirectory::Persistent(), FileName); }

void EventCounter::DeleteFile() {
  if (Files::Exists(FilePath())) Files::Delete(FilePath());
}

std::string EventCounter::WholeFile() {
  std::string bytes;
  AppendLittleEndian(bytes, std::uint8_t(1));
  AppendLittleEndian(bytes, std::uint8_t(enabled_));
  AppendLittleEndian(bytes, std::int32_t(names_.size()));
  for (const std::string& name : names_) AppendString(bytes, name);
  countsOffset_ = std::ssize(bytes);
  for (const std::int32_t count : counts_) AppendLittleEndian(bytes, count);
  return bytes;
}

EventCounter::EventCounter(bool enabled) : enabled_(enabled) { Load(); }

// Once for the counter, whatever its outcome. The file is opened first, made whole from the empty table where there
// is none, and then read back.
Routine EventCounter::Load() {
  const auto path = FilePath();
  bool failed = false;
  try {
    file_ = RandomAccessFile::Open(path, WholeFile());
    const std::string image = co_await file_->ReadAll(1 << 20);
    ByteReader reader(image);
    reader.Take(1);
    const bool enabled = reader.Read<std::uint8_t>() != 0;
    const auto count = reader.Read<std::int32_t>();
    // Each name takes at least one byte and its count four: a damaged count must not ask for more than is there.
    if (count < 0 || std::int64_t(count) * 5 > std::ssize(image)) throw BadData("The name count does not fit");
    for (std::int32_t i = 0; i < count; ++i) names_.emplace_back(reader.ReadString());
    countsOffset_ = std::int64_t(image.size()) - 4 * std::int64_t(count);
    for (std::int32_t i = 0; i < count; ++i) counts_.push_back(reader.Read<std::int32_t>());
    if (!reader.AtEnd()) throw BadData("Bytes follow the counts");
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (!indexes_.emplace(names_[i], i).second) throw BadData("A name is counted twice");
    // Only a whole file's flag wins over the constructor's: a damaged one must not switch counting off for good.
    enabled_ = enabled;
  } catch (const std::exception&) {
    SDK::Logger().Exception();
    failed = true;
    names_.clear();
    counts_.clear();
    indexes_.clear();
  }
  // The damaged file is kept aside for a look, and a whole one takes its place, each in its turn on the file worker:
  // what waits for the counts need not wait for them too.
  if (failed) {
    if (file_) SetAsideDamaged(*file_);
    file_ = RandomAccessFile::Open(path, WholeFile());
  }
  loadState = failed ? LoadState::FailedToLoad : LoadState::Loaded;
  // Each step runs as it would have had the file been read in time: what it calls in turn is made at once.
  while (!waiting_.empty()) {
    const auto step = std::move(waiting_.front());
    waiting_.pop_front();
    step();
  }
}

void EventCounter::AfterCounting(std::function<void()> step) {
  if (Waiting()) return waiting_.push_back(std::move(step));
  step();
}

bool EventCounter::TryGetEventCount(const std::string& eventName, int& count) {
  const auto found = indexes_.find(eventName);
  count = found == indexes_.end() ? 0 : counts_[found->second];
  return found != indexes_.end();
}

void EventCounter::SetEventCount(const std::string& eventName, int count) {
  if (Waiting()) return waiting_.push_back([this, eventName, count] { Set(eventName, count); });
  Set(eventName, count);
}

void EventCounter::Set(const std::string& eventName, int count) {
  try {
    auto [found, added] = indexes_.try_emplace(eventName, names_.size());
    if (added) {
      names_.push_back(eventName);
      counts_.push_back(count);
    } else {
      counts_[found->second] = count;
    }
    if (added || !file_)
      Rewrite();
    else
      WriteInPlace(countsOffset_ + 4 * std::int64_t(found->second), count);
  } catch (const std::exception&) {
    SDK::Logger().Exception();
  }
}

Routine EventCounter::Rewrite() {
  // Until the last rewrite has landed, the file on disk may not have the layout of the table here.
  file_.reset();
  ++rewrites_;
  std::string whole = WholeFile();
  bool written = true;
  try {
    co_await Files::WriteAsync(FilePath(), whole);
  } catch (const FileError& error) {
    SDK::Logger().Error("{}", error.what());
    written = false;
  }
  // A failed one leaves the file closed, so that the next count rewrites it whole too.
  if (--rewrites_ == 0 && written) file_ = RandomAccessFile::Open(FilePath(), std::move(whole));
}

Routine EventCounter::WriteInPlace(std::int64_t offset, std::int32_t count) {
  try {
    co_await file_->Write({{offset, CountBytes(count)}});
  } catch (const FileError& error) {
    SDK::Logger().Error("{}", error.what());
    file_.reset();
  }
}

void EventCounter::IncrementCount(const std::string& eventName) {
  if (Waiting()) return waiting_.push_back([this, eventName] { Increment(eventName); });
  Increment(eventName);
}

void EventCounter::Increment(const std::string& eventName) {
  int count = 0;
  if (TryGetEventCount(eventName, count))
    Set(eventName, count + 1);
  else if (enabled_)
    Set(eventName, 1);
}

std::optional<std::vector<int>> MilestoneHelper::GetMilestonesForEvent(const std::string& eventName) {
  if (!serverMilestones_) serverMilestones_ = proxy_.GetConfigData().AnalyticsMilestones();
  if (serverMilestones_)
    if (const auto* list = serverMilestones_->Find(eventName)) return *list;
  if (const auto* list = pipeline_.AttributeMilestones.Find(eventName)) return *list;
  return std::nullopt;
}

void MilestoneHelper::SendMilestoneEvent(AnalyticsEvent& event) {
  const auto milestones = GetMilestonesForEvent(event.Name);
  if (!milestones) return;
  int count = 0;
  if (!pipeline_.EventCounter().TryGetEventCount(event.Name, count)) return;
  if (std::ranges::find(*milestones, count) == milestones->end()) return;
  const std::string* format = pipeline_.MilestoneFormats.Find(event.Name);
  event.Name = format ? fmt::format(fmt::runtime(*format), count) : fmt::format("{}_{}", event.Name, count);
  AnalyticsPipeline::SendToSinks(event);
}

}  // namespace Corvane

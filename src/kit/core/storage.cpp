#include "kit/core/storage.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "kit/core/sdk.h"

namespace Corvane {
namespace {

struct Containers {
  StorageContainer session{"SessionStorage"}, daily{"DailyStorage"};
};

void Rename(std::string_view oldKey, std::string_view newKey, auto get, auto set) {
  if (Preferences::HasKey(oldKey) && !Preferences::HasKey(newKey)) set(newKey, get(oldKey, {}));
  Preferences::DeleteKey(oldKey);
}

Routine EmptyWhenDateChanges(StorageContainer& daily) {
  DateTime lastCheck = PreferencesEx::GetDateTime(Storage::LastTimeCheckedPrefsKey).ToLocal();
  for (;;) {
    const DateTime now = DateTime::Now();
    if (now.Date() != lastCheck.Date()) Guarded([&] { daily.DeleteAll(); });
    lastCheck = now;
    PreferencesEx::SetDateTime(Storage::LastTimeCheckedPrefsKey, now);
    co_await RealSeconds(1);
  }
}

}  // namespace

void PreferencesEx::SetDateTime(std::string_view key, DateTime value) {
  Preferences::SetString(key, value.ToUtc().Format("O"));
}

DateTime PreferencesEx::GetDateTime(std::string_view key, DateTime defaultValue) {
  const auto stored = DateTime::ParseExact(Preferences::GetString(key), "O");
  return stored ? stored->ToUtc() : defaultValue;
}

void PreferencesEx::SetDecimal(std::string_view key, double value) { Preferences::SetString(key, ToText(value)); }

double PreferencesEx::GetDecimal(std::string_view key, std::string_view defaultText) {
  if (const auto value = ParseDouble(Preferences::GetString(key, defaultText))) return *value;
  throw std::invalid_argument(fmt::format("The preference \"{}\" is no number", key));
}

int PreferencesEx::Increment(std::string_view key, int fallback) {
  const int count = std::clamp(Preferences::GetInt(key, fallback), 0, std::numeric_limits<int>::max() - 1) + 1;
  Preferences::SetInt(key, count);
  return count;
}

void PreferencesEx::RenameStringKey(std::string_view oldKey, std::string_view newKey) {
  Rename(oldKey, newKey, Preferences::GetString, Preferences::SetString);
}
void PreferencesEx::RenameIntKey(std::string_view oldKey, std::string_view newKey) {
  Rename(oldKey, newKey, Preferences::GetInt, Preferences::SetInt);
}
void PreferencesEx::RenameFloatKey(std::string_view oldKey, std::string_view newKey) {
  Rename(oldKey, newKey, Preferences::GetFloat, Preferences::SetFloat);
}

void StorageContainer::LogFailedSave(std::string_view key, const FileError& error) {
  SDK::Logger().Error("[CRVSDK] Failed to save \"{}\": {}", key, error.what());
}

void PreferencesEx::LogUnreadable(std::string_view key) {
  SDK::Logger().Error("[CRVSDK] Failed to deserialize json from preferences \"{}\"", key);
  SDK::Logger().Exception();
}

StorageContainer::StorageContainer(std::string_view folderName)
    : SavePath(Files::Child(DataDirectory::Persistent(), folderName)) {}

std::filesystem::path StorageContainer::FilePathForKey(std::string_view key) const {
  std::filesystem::path file = SavePath;
  for (const std::string& segment : Split(fmt::format("{}.json", key), "/")) file = Files::Child(file, segment);
  return file;
}

void StorageContainer::WriteInBackground(std::string key, Json value) const {
  const auto written = [](std::shared_ptr<Held> held, std::string key, Json value, Task<> write) -> Task<> {
    try {
      co_await write;
    } catch (const FileError& error) {
      LogFailedSave(key, error);
      if (const auto kept = held->find(key); kept != held->end() && kept->second == value) held->erase(kept);
    }
  };
  try {
    Task<> write = Files::WriteIntoFolderAsync(FilePathForKey(key), value.Dump());
    held_->insert_or_assign(key, value);
    written(held_, std::move(key), std::move(value), std::move(write));
  } catch (const FileError& error) {
    LogFailedSave(key, error);
  }
}

void StorageContainer::Forget(std::string_view key) const {
  if (const auto held = held_->find(key); held != held_->end()) held_->erase(held);
}

void StorageContainer::Delete(std::string_view key) const {
  Forget(key);
  Files::Delete(FilePathForKey(key));
}
// A disk that takes no change keeps the files, logged: whoever empties the folder goes on, as after a save that failed.
void StorageContainer::DeleteAll() const {
  held_->clear();
  try {
    Files::Delete(SavePath);
  } catch (const FileError& error) {
    SDK::Logger().Error("[CRVSDK] Failed to empty \"{}\": {}", SavePath.filename().string(), error.what());
  }
}

StorageContainer& Storage::Session() { return Static<Containers>().session; }
StorageContainer& Storage::Daily() { return Static<Containers>().daily; }
void Storage::Init() { EmptyWhenDateChanges(Daily()); }

std::string FileSystem::Pretty(std::int64_t size) {
  constexpr std::array units{"b", "Kb", "Mb", "Gb"};
  float number = size;
  std::size_t unit = 0;
  for (; number >= 1024 && unit + 1 < units.size(); ++unit) number /= 1024;
  return fmt::format("{} {}", FormatNumber(number, "0.00"), units[unit]);
}

}  // namespace Corvane

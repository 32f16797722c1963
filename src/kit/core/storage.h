// Where the kit keeps things between runs: small values in the preferences, under keys "CRV_<Module>_<Name>", and
// larger ones as one JSON file for each key, in a store that lasts for good, for the session or for the day.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "kit/core/json_helper.h"
#include "prelude.h"

namespace Corvane {

struct PreferencesEx {
  template <class T>
  static void SetObject(std::string_view key, const T& value) {
    Preferences::SetString(key, ToJsonText(value));
  }
  template <class T>
  static T GetObject(std::string_view key, T defaultValue = T()) {
    try {
      if (Preferences::HasKey(key)) return ParseJson<T>(Preferences::GetString(key));
    } catch (const JsonError&) {
      LogUnreadable(key);
    }
    return defaultValue;
  }

  // Stored, and read back, in UTC.
  static void SetDateTime(std::string_view key, DateTime value);
  static DateTime GetDateTime(std::string_view key, DateTime defaultValue = {});
  static void SetBool(std::string_view key, bool value) { Preferences::SetInt(key, value); }
  static bool GetBool(std::string_view key, bool defaultValue = false) {
    return Preferences::GetInt(key, defaultValue) == 1;
  }
  static void SetDecimal(std::string_view key, double value);
  // Throws std::invalid_argument for a text that is no number.
  static double GetDecimal(std::string_view key, std::string_view defaultText = "0");
  // The count kept under `key` (`fallback` when it holds none), raised by one, kept and given. A count below zero,
  // which counting never leaves, goes on from zero, and the largest int stays as it is.
  static int Increment(std::string_view key, int fallback = 0);

  // The old key goes in any case; a value under the new one is kept.
  static void RenameStringKey(std::string_view oldKey, std::string_view newKey);
  static void RenameIntKey(std::string_view oldKey, std::string_view newKey);
  static void RenameFloatKey(std::string_view oldKey, std::string_view newKey);

 private:
  static void LogUnreadable(std::string_view key);
};

// A folder of the persistent data directory. Saving throws FileError, or in the background logs it; loading and
// emptying never throw.
class StorageContainer : public Object {
 public:
  explicit StorageContainer(std::string_view folderName);

  template <class T>
  void Save(std::string_view key, const T& value) const {
    Forget(key);
    JSON::SerializeToFile(FilePathForKey(key), ToJson(value));
  }
  // For a value that a run can go on without, written by the file worker in call order, so that no frame waits for
  // the disk: Load gives this value without reading the file, until the key is saved directly, the key or the folder
  // is deleted or the write fails. A full or read-only disk is logged, and the value saved before stays.
  template <class T>
  void SaveInBackground(std::string_view key, const T& value) const {
    WriteInBackground(std::string(key), ToJson(value));
  }
  template <class T>
  T Load(std::string_view key, T defaultValue = T()) const {
    if (const auto held = held_->find(key); held != held_->end()) try {
        return FromJson<T>(held->second);
      } catch (const JsonError&) {
        return defaultValue;  // As a file of another type reads.
      }
    return JSON::DeserializeFromFile(FilePathForKey(key), std::move(defaultValue));
  }

  // A key may name subfolders with "/". One that would leave the folder throws FileError.
  std::filesystem::path FilePathForKey(std::string_view key) const;
  void Delete(std::string_view key) const;
  void DeleteAll() const;

  std::filesystem::path SavePath;

 private:
  static void LogFailedSave(std::string_view key, const FileError& error);
  void WriteInBackground(std::string key, Json value) const;
  void Forget(std::string_view key) const;

  // What SaveInBackground saved, by key; shared with the writes, which may end after the store.
  using Held = std::map<std::string, Json, std::less<>>;
  std::shared_ptr<Held> held_ = std::make_shared<Held>();
};

// Its files hold the value together with the time of the save.
class SimpleStorage : private StorageContainer {
 public:
  template <class T>
  struct Wrapper {
    T value = T();
    DateTime savedAt;

    void Members(JsonMembers& m) { JSON_FIELDS(m, value, savedAt); }
  };

  SimpleStorage() : StorageContainer("SimpleStorage") {}
  static SimpleStorage& Instance() { return Static<SimpleStorage>(); }

  template <class T>
  void Save(std::string_view key, const T& value) const {
    StorageContainer::Save(key, Wrapper<Json>{ToJson(value), DateTime::UtcNow()});
  }
  template <class T>
  T Load(std::string_view key, T defaultValue = T()) const {
    auto saved = StorageContainer::Load<std::optional<Wrapper<T>>>(key);
    return saved ? std::move(saved->value) : std::move(defaultValue);
  }

  using StorageContainer::Delete;
  using StorageContainer::DeleteAll;
  using StorageContainer::FilePathForKey;
  using StorageContainer::SavePath;
};

struct Storage {
  static constexpr std::string_view LastTimeCheckedPrefsKey = "CRV_Storage_LastTimeChecked";

  static SimpleStorage& Lifetime() { return SimpleStorage::Instance(); }
  // The analytics empty it when a new session starts.
  static StorageContainer& Session();
  // Emptied when the local date changes.
  static StorageContainer& Daily();

  static void Init();
};

struct FileSystem {
  // The app does not measure the disk.
  static std::int64_t GetTotalDiskSpace() { return 0; }
  static std::int64_t GetFreeDiskSpace() { return 0; }
  // "1.50 Kb"
  static std::string Pretty(std::int64_t size);
};

}  // namespace Corvane

#include "shared/services/saved_values.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "kit/core/remote_config.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

void LogFailure(std::string_view verb, const Files::Path& path, const std::exception& error) {
  ZentrioLogger::LogError(fmt::format("Cannot {} file {} - {}", verb, path.string(), error.what()));
}

}  // namespace

std::string PreferencesSaveService::GetString(std::string_view key) const { return Preferences::GetString(key); }

void PreferencesSaveService::SetString(std::string_view key, std::string_view value) {
  Preferences::SetString(key, value);
}

bool PreferencesSaveService::GetBool(std::string_view key, bool defaultValue) const {
  return Preferences::HasKey(key) ? Preferences::GetInt(key) == 1 : defaultValue;
}

void PreferencesSaveService::SetBool(std::string_view key, bool value) { Preferences::SetInt(key, value); }

int PreferencesSaveService::GetInt(std::string_view key, int defaultValue) const {
  return Preferences::GetInt(key, defaultValue);
}

void PreferencesSaveService::SetInt(std::string_view key, int value) { Preferences::SetInt(key, value); }

float PreferencesSaveService::GetFloat(std::string_view key, float defaultValue) const {
  return Preferences::GetFloat(key, defaultValue);
}

void PreferencesSaveService::SetFloat(std::string_view key, float value) { Preferences::SetFloat(key, value); }

SavedValueFile::SavedValueFile(std::string_view key, std::shared_ptr<Corvane::IRemoteConfig> remoteConfig)
    : path_(Files::Child(DataDirectory::Persistent() / "SimpleStorage", fmt::format("{}.json", key))),
      pathTmp_(path_.string() + ".temp"),
      remoteConfig_(std::move(remoteConfig)) {}

void SavedValueFile::Read(const std::function<void(const Json&)>& take) const {
  try {
    const std::optional<std::string> text = Files::ReadText(path_);
    if (!text) return;
    if (const Json envelope = Json::Parse(*text); !envelope["value"].IsNull()) take(envelope["value"]);
  } catch (const JsonError& error) {
    LogFailure("read", path_, error);
    Files::SetAside(path_);
  } catch (const FileError& error) {
    LogFailure("read", path_, error);
    // Damage is no passing failure: a folder in the file's place would refuse every save from now on, and the next
    // save would destroy a file too large to read.
    if (Files::IsDamaged(path_)) Files::SetAside(path_);
  }
}

void SavedValueFile::Write(Json value) const {
  const std::string text =
      Json(JsonObject{{"value", std::move(value)}, {"savedAt", DateTime::UtcNow().ToIso()}}).Dump();
  try {
    Files::CreateFolder(path_.parent_path());
    // A write already lands whole or not at all, so the bytes are written once; without the move the temporary file
    // stays beside the value with the same bytes, as it always has.
    if (remoteConfig_ && remoteConfig_->GetBool("json_move_serialized_files")) {
      Files::Write(pathTmp_, text);
      Files::Move(pathTmp_, path_);
    } else {
      Files::Write(path_, text);
      Files::Link(path_, pathTmp_);
    }
  } catch (const FileError& error) {
    LogFailure("write", path_, error);
  }
}

void SavedValueFile::Delete() const {
  try {
    Files::Delete(path_);
    Files::Delete(pathTmp_);
  } catch (const FileError& error) {
    LogFailure("delete", path_, error);
  }
}

OptimisedSavedValueFactory::OptimisedSavedValueFactory(Container& container)
    : remoteConfig_(container.TryResolve<Corvane::IRemoteConfig>()) {}

}  // namespace Kestrel

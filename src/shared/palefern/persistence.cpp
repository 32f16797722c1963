/*
 * Loads and saves one text file, turning file errors into a log line and empty text or false. Each
 * operation builds its path from the folder and the current file name, so SetFileName takes effect
 * from the next call. The async operations hand copies of both to free coroutines. The
 * resource-backed store overrides LoadData to fall back to shipped text and save it.
 */
#include "shared/palefern/persistence.h"

#include "engine/core/strings.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"

namespace Palefern {
namespace {

void LogFailure(std::string_view operation, const FileError& error) {
  Log::Error("[JQ][PersistentJsonService][{}] -> {}", operation, error.what());
}

// The parameters are taken by value because the coroutine keeps them in its own frame, so the
// store may be renamed or destroyed meanwhile. Unlike LoadData, a failure here does not set the
// file aside.
Task<std::string> LoadInBackground(Files::Path folder, std::string name) {
  try {
    co_return (co_await Files::ReadTextAsync(Files::Child(folder, name))).value_or("");
  } catch (const FileError& error) {
    LogFailure("LoadDataAsync", error);
    co_return "";
  }
}

Task<bool> SaveInBackground(Files::Path folder, std::string name, std::string data) {
  try {
    co_await Files::WriteAsync(Files::Child(folder, name), std::move(data));
    co_return true;
  } catch (const FileError& error) {
    LogFailure("SaveDataAsync", error);
    co_return false;
  }
}

// Drops the result, and owns the inner task until it is done.
Task<> Finished(Task<bool> save) { co_await save; }

}  // namespace

// Empty parts are skipped, so a//b makes two nested folders.
PersistentJsonService::PersistentJsonService(std::string_view dirName, std::string fileName)
    : PersistentJsonService(Split(dirName, "/", EmptyParts::Skip), std::move(fileName)) {}

PersistentJsonService::PersistentJsonService(const std::vector<std::string>& dirPaths, std::string fileName)
    : folder_(DataDirectory::Persistent()), fileName_(std::move(fileName)) {
  for (const std::string& name : dirPaths)
    if (!name.empty()) folder_ = Files::Child(folder_, name);
  try {
    Files::CreateFolder(folder_);
  } catch (const FileError& error) {
    LogFailure("PersistentJsonService", error);  // A full disk must not keep the game from starting.
  }
}

std::string PersistentJsonService::LoadData() {
  try {
    return Files::ReadText(Files::Child(folder_, fileName_)).value_or("");
  } catch (const FileError& error) {
    LogFailure("LoadData", error);
    SetAside();  // What cannot even be read as text must not be overwritten by the next save either.
    return "";
  }
}

std::optional<std::string> PersistentJsonService::TryLoadData() {
  const Files::Path file = folder_ / fileName_;
  // The name is checked before the disk is touched, so one that is not a plain segment gives none,
  // as a missing file does.
  if (!IsPlainSegment(fileName_) || !Files::Exists(file)) return std::nullopt;
  // A virtual call: the resource-backed store may fill an empty file here and return the shipped
  // text.
  std::string text = LoadData();
  // After a read error LoadData has already set the file aside, so the second Exists tells a file
  // that is merely empty from that case.
  if (text.empty() && Files::Exists(file)) {
    Log::Error("[JQ][PersistentJsonService][TryLoadData] -> {} is empty", fileName_);
    SetAside();
  }
  return text;
}

Task<std::string> PersistentJsonService::LoadDataAsync() { return LoadInBackground(folder_, fileName_); }

void PersistentJsonService::SaveData(std::string_view data) { TrySaveData(data); }

bool PersistentJsonService::TrySaveData(std::string_view data) {
  try {
    Files::Write(Files::Child(folder_, fileName_), data);
    return true;
  } catch (const FileError& error) {
    LogFailure("SaveData", error);
    return false;
  }
}

Task<> PersistentJsonService::SaveDataAsync(std::string data) { return Finished(TrySaveDataAsync(std::move(data))); }

Task<bool> PersistentJsonService::TrySaveDataAsync(std::string data) {
  return SaveInBackground(folder_, fileName_, std::move(data));
}

void PersistentJsonService::Clear() { Files::Delete(Files::Child(folder_, fileName_)); }

void PersistentJsonService::SetAside() {
  // LoadData calls this from its error handler, where a bad name may itself be the cause; such a
  // name has no file to move.
  if (IsPlainSegment(fileName_)) Files::SetAside(folder_ / fileName_);
}

PersistentStorageWithResourcesService::PersistentStorageWithResourcesService(std::string_view dirName,
                                                                             std::string fileName, std::string resDir,
                                                                             std::string resFile)
    : PersistentJsonService(dirName, std::move(fileName)), resDir_(std::move(resDir)), resFile_(std::move(resFile)) {}

std::string PersistentStorageWithResourcesService::LoadData() {
  // Qualified, so that it reads the file and does not call this override again.
  std::string text = PersistentJsonService::LoadData();
  std::string_view source = "From Persistent Data";
  if (text.empty()) {
    text = LoadDataFromResources();
    source = text.empty() ? "NONE!" : "From Resources";
    // Saved just when there is text, so a missing resource does not leave an empty file behind.
    // The next load then finds the saved copy.
    if (!text.empty()) SaveData(text);
  }
  Log::Info("[JQ][Services][PersistentStorageWithResourcesService][LoadData] -> {}", source);
  return text;
}

std::string PersistentStorageWithResourcesService::LoadDataFromResources() {
  return Resources::Text(resDir_ + "/" + resFile_).value_or("");
}

}  // namespace Palefern

// The store of one text file in the persistent data directory, read and written whole. It moves text only: the owner
// of a file makes and parses its JSON. A failed load or save is logged, never thrown; a save replaces the file in one
// step, and saves land in the order of the calls.
#pragma once

#include "prelude.h"

namespace Palefern {

struct IDataService {
  virtual ~IDataService() = default;
  // Empty when there is no file.
  virtual std::string LoadData() = 0;
  virtual void SaveData(std::string_view data) = 0;
  virtual Task<> SaveDataAsync(std::string data) = 0;
  // Switches to another file in the same folder.
  virtual void SetFileName(std::string fileName) = 0;
  virtual std::string GetFileName() const = 0;
  // Deletes the file, or throws FileError.
  virtual void Clear() = 0;
  // For an owner that cannot parse what it loaded: keeps the file as `*.corrupt`, out of the next save's way.
  virtual void SetAside() {}
};

class PersistentJsonService : public IDataService {
 public:
  // Creates the folder: `dirName` (which may be empty), or each of `dirPaths` inside the one before. The file name
  // must be one plain segment, or every operation fails.
  PersistentJsonService(std::string_view dirName, std::string fileName);
  PersistentJsonService(const std::vector<std::string>& dirPaths, std::string fileName);

  std::string LoadData() override;
  // As LoadData, for an owner to whom a file that is there but empty is damage: none when there is no file, and empty
  // text for one that is empty or cannot be read, which is then logged and set aside.
  std::optional<std::string> TryLoadData();
  // The tasks do not need this store to outlive them.
  virtual Task<std::string> LoadDataAsync();
  void SaveData(std::string_view data) override;
  // As SaveData, for an owner that tries again after a failure.
  bool TrySaveData(std::string_view data);
  Task<> SaveDataAsync(std::string data) final;
  // As SaveDataAsync; whether the file was written.
  Task<bool> TrySaveDataAsync(std::string data);
  void SetFileName(std::string fileName) final { fileName_ = std::move(fileName); }
  std::string GetFileName() const final { return fileName_; }
  void Clear() override;
  void SetAside() override;

 private:
  std::filesystem::path folder_;
  std::string fileName_;
};

// While the file is missing or empty, LoadData fills it from a shipped resource.
class PersistentStorageWithResourcesService : public PersistentJsonService {
 public:
  PersistentStorageWithResourcesService(std::string_view dirName, std::string fileName, std::string resDir,
                                        std::string resFile);

  std::string LoadData() override;
  virtual std::string LoadDataFromResources();

 private:
  std::string resDir_, resFile_;
};

}  // namespace Palefern

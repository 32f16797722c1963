// For injected services: one record kept in one JSON file of the persistent data directory.
//
//   items_ = container.Resolve<IDataServiceWrapperFactory>()->Create<Items>("items", "items-containers-items");
//   items_->Value().count += 1;
//   items_->Save();
#pragma once

#include "engine/json/mapping.h"
#include "prelude.h"
#include "shared/palefern/persistence.h"

namespace Kestrel {

template <class T>
struct IDataServiceWrapper {
  virtual ~IDataServiceWrapper() = default;
  virtual T& Value() = 0;
  // Both hand the file to the file worker at once: every file operation called after them finds it written.
  virtual void Save() = 0;
  virtual void Save(T value) = 0;
  // Writes the file again when the last write failed (a full disk that may have room now).
  virtual void SaveIfFailed() = 0;
};

// Records whether a write failed once it is known; the flag outlives its owner if need be.
inline Task<> NoteFailure(Task<bool> written, std::shared_ptr<bool> failed) { *failed = !co_await written; }

// Reads its file once. Where that holds no record the default is written; a damaged file is set aside first.
template <class T>
class DataServiceWrapper : public IDataServiceWrapper<T> {
 public:
  DataServiceWrapper(const std::string& folderName, const std::string& fileName, T defaultValue)
      : dataService_(folderName, fileName), value_(std::move(defaultValue)) {
    if (!Load()) DataServiceWrapper::Save();
  }

  T& Value() override { return value_; }
  void Save() override { NoteFailure(dataService_.TrySaveDataAsync(ToJsonText(value_)), failed_); }
  void Save(T value) override {
    value_ = std::move(value);
    Save();
  }
  void SaveIfFailed() override {
    if (*failed_) Save();
  }

 private:
  bool Load() {
    try {
      const std::string text = dataService_.LoadData();
      auto stored = text.empty() ? std::nullopt : ParseJson<std::optional<T>>(text);
      if (stored) value_ = std::move(*stored);
      return stored.has_value();
    } catch (const JsonError& error) {
      LogBadJson(dataService_.GetFileName(), error);
      dataService_.SetAside();
      return false;
    }
  }

  Palefern::PersistentJsonService dataService_;
  T value_;
  std::shared_ptr<bool> failed_ = std::make_shared<bool>(false);
};

struct DataServiceWrapperFactory {
  template <class T>
  std::shared_ptr<IDataServiceWrapper<T>> Create(const std::string& folderName, const std::string& fileName,
                                                 T defaultValue = T()) const {
    return std::make_shared<DataServiceWrapper<T>>(folderName, fileName, std::move(defaultValue));
  }
};
// A template cannot be virtual, so the factory is its own interface.
using IDataServiceWrapperFactory = DataServiceWrapperFactory;

}  // namespace Kestrel

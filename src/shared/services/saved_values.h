// Two small stores that the app's scope offers: typed preferences, and values that each live in a JSON file of their
// own, in the folder and the format of the kit's simple storage.
//
//   data_ = container.Resolve<ISavedValueFactory>()->Create<NagData>("leagues_nag_data");
//   data_->Value()->shown += 1;
//   data_->Save();
#pragma once

#include "prelude.h"

namespace Corvane {
class RemoteConfig;
using IRemoteConfig = RemoteConfig;
}  // namespace Corvane

namespace Kestrel {

// No call writes to disk: the preferences are flushed on a pause and on quitting.
struct ISaveService {
  virtual ~ISaveService() = default;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool GetBool(std::string_view key, bool defaultValue = false) const = 0;
  virtual void SetBool(std::string_view key, bool value) = 0;
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
};

struct PreferencesSaveService : ISaveService {
  std::string GetString(std::string_view key) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool GetBool(std::string_view key, bool defaultValue = false) const override;
  void SetBool(std::string_view key, bool value) override;
  int GetInt(std::string_view key, int defaultValue) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0) const override;
  void SetFloat(std::string_view key, float value) override;
};

struct IValueObserved {
  virtual ~IValueObserved() = default;
  Event<> OnChangeObserved;
};

struct IClearable {
  virtual ~IClearable() = default;
  // Deletes the value and its file, and from then on refuses every write that is not forced.
  virtual void ClearAndBlock() = 0;
};

template <class T>
struct ISavedValue : IValueObserved, IClearable {
  // Empty only after a clear, or when it was set so.
  virtual std::optional<T>& Value() = 0;
  // Whether it was written.
  virtual bool SetValue(std::optional<T> newValue, bool ignoreBlock = false) = 0;
  // Without a new value, writes the held one: change that in place, then save.
  void Save(std::optional<T> newValue = {}, bool ignoreBlock = false) {
    SetValue(newValue ? std::move(newValue) : Value(), ignoreBlock);
  }
};

// The file of a saved value. Its failures are logged, never thrown.
class SavedValueFile {
 public:
  SavedValueFile(std::string_view key, std::shared_ptr<Corvane::IRemoteConfig> remoteConfig);

  // Hands the stored value, if there is one, to `take`. A file that does not parse, here or there, is set aside.
  void Read(const std::function<void(const Json&)>& take) const;
  void Write(Json value) const;
  void Delete() const;

 private:
  std::filesystem::path path_, pathTmp_;
  std::shared_ptr<Corvane::IRemoteConfig> remoteConfig_;
};

template <class T>
class OptimisedSavedValue : public ISavedValue<T> {
 public:
  OptimisedSavedValue(SavedValueFile file, T initialValue) : file_(std::move(file)) {
    if (!OptimisedSavedValue::Value()) value_ = std::move(initialValue);
  }

  std::optional<T>& Value() override {
    if (!std::exchange(valueLoaded_, true)) file_.Read([this](const Json& json) { value_ = FromJson<T>(json); });
    return value_;
  }
  bool SetValue(std::optional<T> newValue, bool ignoreBlock = false) override {
    if (isSavingBlocked_ && !ignoreBlock) return false;
    value_ = std::move(newValue);
    valueLoaded_ = true;
    file_.Write(ToJson(value_));
    this->OnChangeObserved.Raise();
    return true;
  }
  void ClearAndBlock() override {
    isSavingBlocked_ = true;
    valueLoaded_ = false;
    value_.reset();
    file_.Delete();
  }

 private:
  SavedValueFile file_;
  std::optional<T> value_;
  bool valueLoaded_ = false, isSavingBlocked_ = false;
};

class OptimisedSavedValueFactory {
 public:
  OptimisedSavedValueFactory() = default;
  explicit OptimisedSavedValueFactory(Container& container);

  // Nothing is written until the first change.
  template <class T>
  std::shared_ptr<ISavedValue<T>> Create(std::string_view key, T initialValue = T()) const {
    return std::make_shared<OptimisedSavedValue<T>>(SavedValueFile(key, remoteConfig_), std::move(initialValue));
  }

 private:
  std::shared_ptr<Corvane::IRemoteConfig> remoteConfig_;
};
// A template cannot be virtual, so the factory is its own interface.
using ISavedValueFactory = OptimisedSavedValueFactory;

}  // namespace Kestrel

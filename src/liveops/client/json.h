// The client's JSON: the codecs of its wire records, its state files, and the small generic pieces that its data flow
// is built from (a file-backed cache of one value, loaders, distributors). Missing or unreadable files never stop the
// client: the caller gets the default and a log line.
#pragma once

#include "liveops/client/logger.h"

namespace Corvane::LiveOps {

// A JSON object kept as its compact text, and written back as the object itself. Anything but an object (or null,
// which is empty) fails the read.
struct RawObject {
  std::string text;

  Json ToJson() const;
  static RawObject FromJson(const Json& json);
  bool operator==(const RawObject&) const = default;
};

class JSON {
 public:
  using Path = std::filesystem::path;

  // The default when the file is missing (an ordinary line) or unreadable (an error line).
  template <class T>
  static T DeserializeFromFile(const Path& file, ILiveOpsLogger& logger, T defaultValue = T()) {
    ReadFile(file, logger, [&defaultValue](const Json& json) { defaultValue = FromJson<T>(json); });
    return defaultValue;
  }
  // Creates the folder. The file worker writes it, in call order with every other file operation, so that no frame
  // waits for the disk; a failure is logged and leaves the file as it was.
  static void SerializeToFile(const Path& file, const Json& value, std::shared_ptr<ILiveOpsLogger> logger);

 private:
  static void ReadFile(const Path& file, ILiveOpsLogger& logger, const std::function<void(const Json&)>& read);
};

// The text with the value of every member whose name ends in "_jwt" hidden, as the log shows it. It need not be valid
// JSON.
std::string MaskJwts(std::string_view text);
// What the log shows of a body: its start, masked, and its size when that is not all of it.
std::string Shown(std::string_view body);

// The persistent data folder's path for one of the client's files, such as "/LiveOps/trigger_queue.json".
std::filesystem::path PersistentPath(std::string_view relative);

template <class T>
class IDataLoader {
 public:
  virtual ~IDataLoader() = default;
  virtual Task<T> LoadDataAsync() = 0;
};

template <class T>
class IDataCache {
 public:
  virtual ~IDataCache() = default;
  virtual T LoadData() = 0;
  virtual void CacheData(T data) = 0;
};

template <class T>
class IResponseDistributor {
 public:
  virtual ~IResponseDistributor() = default;
  virtual void Distribute(const T& response) = 0;
};

template <class T>
class FileDataCache : public IDataCache<T> {
 public:
  FileDataCache(std::shared_ptr<ILiveOpsLogger> logger, std::filesystem::path file)
      : logger_(std::move(logger)), fileCachePath_(std::move(file)) {}

  T LoadData() override {
    T data = JSON::DeserializeFromFile<T>(fileCachePath_, *logger_, T());
    if (logger_->Enabled())
      logger_->Log(fmt::format("[CRVLiveOps][Files] Load data from cache {} to {}.", MaskJwts(ToJsonText(data)),
                               fileCachePath_.string()));
    return data;
  }
  void CacheData(T data) override {
    const Json json = Engine::ToJson(data);
    if (logger_->Enabled())
      logger_->Log(
          fmt::format("[CRVLiveOps][Files] Cache data {} to {}.", MaskJwts(json.Dump()), fileCachePath_.string()));
    JSON::SerializeToFile(fileCachePath_, json, logger_);
  }

 private:
  std::shared_ptr<ILiveOpsLogger> logger_;
  std::filesystem::path fileCachePath_;
};

// Asks again every second, for as long as the answer is null and the app runs.
template <class T>
class RepeatUntilNotNullDataLoader : public IDataLoader<T>, public Object {
 public:
  static constexpr int DelayBetweenRetries = 1000;

  RepeatUntilNotNullDataLoader(std::shared_ptr<IDataLoader<T>> inner, std::shared_ptr<ILiveOpsLogger> logger)
      : inner_(std::move(inner)), logger_(std::move(logger)) {}

  Task<T> LoadDataAsync() override { return Load(inner_, logger_); }

 private:
  static Task<T> Load(std::shared_ptr<IDataLoader<T>> inner, std::shared_ptr<ILiveOpsLogger> logger) {
    T result = co_await inner->LoadDataAsync();
    while (!result) {
      logger->Log(fmt::format("[CRVLiveOps][Data] Result data is null, retrying to load with delay {}ms.",
                              DelayBetweenRetries));
      co_await RealSeconds(DelayBetweenRetries / 1000.0);
      result = co_await inner->LoadDataAsync();
    }
    co_return result;
  }

  std::shared_ptr<IDataLoader<T>> inner_;
  std::shared_ptr<ILiveOpsLogger> logger_;
};

// Hands one answer to each in turn; an error stops the walk and reaches the caller.
template <class T>
class CompositeResponseDistributor : public IResponseDistributor<T> {
 public:
  explicit CompositeResponseDistributor(std::vector<std::shared_ptr<IResponseDistributor<T>>> distributors)
      : requestResponseDistributors_(std::move(distributors)) {}

  void Distribute(const T& response) override {
    for (const auto& distributor : requestResponseDistributors_) distributor->Distribute(response);
  }

 private:
  std::vector<std::shared_ptr<IResponseDistributor<T>>> requestResponseDistributors_;
};

// Whatever a request handler needs of the others, by type. Asking for what was never registered is an error.
class ServiceLocator {
 public:
  template <class T>
  void RegisterService(std::shared_ptr<T> service) {
    services_[typeid(T)] = std::move(service);
  }
  template <class T>
  std::shared_ptr<T> GetService() const {
    const auto found = services_.find(typeid(T));
    if (found == services_.end())
      throw std::logic_error(fmt::format("[CRVLiveOps] No service registered as {}", typeid(T).name()));
    return std::static_pointer_cast<T>(found->second);
  }
  // Its services hold it in turn, so its owner clears it when done with them.
  void Clear() { services_.clear(); }

 private:
  std::map<std::type_index, std::shared_ptr<void>> services_;
};
using IServiceLocator = ServiceLocator;

}  // namespace Corvane::LiveOps

namespace Engine {

// An enumeration that reads an unknown text, or anything else it cannot take, as its None (0); a number is taken as it
// is. It is written by name. Mark one with LENIENT_ENUM beside its names.
template <class E>
concept LenientEnum = NamedEnum<E> && requires(E value) { IsLenientEnum(value); };

template <LenientEnum E>
struct JsonCodec<E> {
  static void Read(const Json& json, E& value, const JsonContext& context) {
    value = E{};
    if (json.IsString()) {
      if (const auto named = ParseEnum<E>(json.ToString(), true)) value = *named;
    } else if (json.IsInteger()) {
      try {
        value = static_cast<E>(context.ReadInteger(json, std::numeric_limits<std::underlying_type_t<E>>::min(),
                                                   std::numeric_limits<std::underlying_type_t<E>>::max()));
      } catch (const JsonShapeError&) {
      }
    }
  }
  static Json Write(const E& value, const JsonContext&) { return EnumName(value); }
};

}  // namespace Engine

#define LENIENT_ENUM(Type) \
  [[maybe_unused]] constexpr void IsLenientEnum(Type) {}

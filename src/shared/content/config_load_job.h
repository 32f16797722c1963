// A configuration file that is downloaded once for each address that it is given, and read back from the kit's download
// cache. The address of the last good download is kept between runs.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct ISaveService;

// The part that does not depend on the record.
class ConfigFile : public Object {
 public:
  ConfigFile(std::string fileKey, std::shared_ptr<ISaveService> saveService);

  // Waits for a fetch in progress first. After a failure the previous file stays in force.
  Task<> FetchData(std::string url);
  std::string CachedUrl() const;
  bool HasCachedData() const { return !CachedUrl().empty(); }

 protected:
  // Hands the file's text to `take`. A file that this throws on, or answers false for, is forgotten, so that the next
  // fetch downloads it again.
  void Read(const std::function<bool(const std::string&)>& take);

 private:
  Task<> Download(std::string url);

  std::string fileKey_;
  std::shared_ptr<ISaveService> saveService_;
  Task<> fetching_;
};

template <class T>
class ConfigLoadJob : public ConfigFile {
 public:
  using ParseFileAction = std::function<std::shared_ptr<T>(const std::string& text)>;

  ConfigLoadJob(std::string fileKey, std::shared_ptr<ISaveService> saveService, ParseFileAction parse = ParseAsJson)
      : ConfigFile(std::move(fileKey), std::move(saveService)), parse_(std::move(parse)) {}

  // Null when there is no file, or it holds no record.
  std::shared_ptr<T> LoadData() {
    if (const std::string url = CachedUrl(); url != dataUrl_) {
      data_ = nullptr;
      if (!url.empty()) Read([this](const std::string& text) { return (data_ = parse_(text)) != nullptr; });
      dataUrl_ = CachedUrl();
    }
    return data_;
  }

 private:
  static std::shared_ptr<T> ParseAsJson(const std::string& text) { return ParseJson<std::shared_ptr<T>>(text); }

  ParseFileAction parse_;
  std::string dataUrl_;
  std::shared_ptr<T> data_;
};
template <class T>
using IConfigLoadJob = ConfigLoadJob<T>;

// For a file with a parser of its own.
template <class T>
struct ConfigLoadJobCustom : ConfigLoadJob<T> {
  ConfigLoadJobCustom(std::string fileKey, ConfigLoadJob<T>::ParseFileAction parse,
                      std::shared_ptr<ISaveService> saveService)
      : ConfigLoadJob<T>(std::move(fileKey), std::move(saveService), std::move(parse)) {}
};

class ConfigLoadJobFactory {
 public:
  explicit ConfigLoadJobFactory(Container& container);

  template <class T>
  std::shared_ptr<ConfigLoadJob<T>> Create(std::string fileKey) const {
    return std::make_shared<ConfigLoadJob<T>>(std::move(fileKey), saveService_);
  }

 private:
  std::shared_ptr<ISaveService> saveService_;
};
using IConfigLoadJobFactory = ConfigLoadJobFactory;

}  // namespace Kestrel

// A configuration file that is downloaded once for each address that it is given, and read back from the kit's download
// cache. The address of the last good download is kept between runs: a download that does not parse replaces nothing.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct ISaveService;

// The part that does not depend on the record.
class ConfigFile : public Object {
 public:
  ConfigFile(std::string fileKey, std::shared_ptr<ISaveService> saveService);

  // Waits for a fetch in progress first. After a failure, or a file that does not parse, the previous file stays in
  // force.
  Task<> FetchData(std::string url);
  std::string CachedUrl() const;
  bool HasCachedData() const { return !CachedUrl().empty(); }

 protected:
  // Reads the cached file of `url` and keeps its record; false when it is unreadable or holds no record.
  virtual bool Take(const std::string& url) = 0;
  // Hands the text of the cached file of `url` to `take`: false when it is unreadable, or `take` throws or says false.
  bool Read(const std::string& url, const std::function<bool(const std::string&)>& take) const;
  // Forgets the cached file, so that the next fetch downloads it again.
  void Forget();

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
      dataUrl_ = "";
      if (!url.empty() && !Take(url)) Forget();
    }
    return data_;
  }

 protected:
  bool Take(const std::string& url) override {
    std::shared_ptr<T> data;
    if (!Read(url, [&](const std::string& text) { return (data = parse_(text)) != nullptr; })) return false;
    data_ = std::move(data);
    dataUrl_ = url;
    return true;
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

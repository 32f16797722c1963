// How the kit's modules get their configuration records: from a key of the remote configuration, from a file that the
// start-up response names, from a function, or from the first of two providers that has one.
// The kit offers this to games; this game uses it in part.
#pragma once

#include "kit/core/file_downloader.h"
#include "kit/core/game_server.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "kit/core/storage.h"
#include "prelude.h"

namespace Corvane {

template <class T>
struct IConfigProvider : Object {
  // Null while there is no record.
  virtual std::shared_ptr<T> Config() = 0;

  Event<> ConfigUpdated;
};

template <class T>
class RemoteConfigConfigProvider : public IConfigProvider<T> {
 public:
  explicit RemoteConfigConfigProvider(std::string key) : key_(std::move(key)), config_(Read()) {
    SDK::RemoteConfig().Updated.Subscribe(*this, [this] {
      config_ = Read();
      this->ConfigUpdated.Raise();
    });
  }

  std::shared_ptr<T> Config() override { return config_; }

 private:
  std::shared_ptr<T> Read() const { return SDK::RemoteConfig().Get<std::shared_ptr<T>>(key_).value_or(nullptr); }

  std::string key_;
  std::shared_ptr<T> config_;
};

// It downloads only when the address changes, and remembers the address of the last file that it could read.
template <class T>
class InitSectionConfigProvider : public IConfigProvider<T> {
 public:
  InitSectionConfigProvider(const std::string& sectionName, std::string defaultUrl)
      : prefsKey_("CRV_InitSectionConfigProvider_" + sectionName), defaultUrl_(std::move(defaultUrl)) {
    SDK::GameServer().InitCallCompleted.Subscribe(
        *this, [this, sectionName](const InitCallResponse& response) { Follow(response.ConfigUrl(sectionName)); });
  }

  std::string CurrentUrl() const { return Preferences::GetString(prefsKey_, defaultUrl_); }

  std::shared_ptr<T> Config() override {
    if (const std::string url = CurrentUrl(); loadedUrl_ != url) {
      config_ = JSON::DeserializeFromFile<std::shared_ptr<T>>(FileDownloader::Instance().LocalFilenameForUrl(url));
      loadedUrl_ = url;
    }
    return config_;
  }

 private:
  Routine Follow(std::string url) {
    if (url.empty() || url == CurrentUrl()) co_return;
    const auto file = co_await FileDownloader::Instance().DownloadFile(url);
    if (file.empty()) co_return;
    const auto config = co_await JSON::DeserializeFromFileOffTheFrame<std::shared_ptr<T>>(file);
    if (!config) co_return FileDownloader::Instance().Discard(url);
    config_ = config;
    loadedUrl_ = url;
    Preferences::SetString(prefsKey_, url);
    this->ConfigUpdated.Raise();
  }

  std::string prefsKey_, defaultUrl_;
  std::optional<std::string> loadedUrl_;
  std::shared_ptr<T> config_;
};

template <class T>
class FallbackConfigProvider : public IConfigProvider<T> {
 public:
  using Provider = std::shared_ptr<IConfigProvider<T>>;

  FallbackConfigProvider(Provider primary, Provider secondary) : primary_(primary), secondary_(secondary) {
    for (const Provider& provider : {primary, secondary})
      provider->ConfigUpdated.Subscribe(*this, [this] { this->ConfigUpdated.Raise(); });
  }

  std::shared_ptr<T> Config() override {
    const auto config = primary_->Config();
    return config ? config : secondary_->Config();
  }

 private:
  Provider primary_, secondary_;
};

// It asks the function until that gives a record, and keeps that one.
template <class T>
class CustomConfigProvider : public IConfigProvider<T> {
 public:
  explicit CustomConfigProvider(std::function<std::shared_ptr<T>()> fetchConfig) : fetch_(std::move(fetchConfig)) {}

  std::shared_ptr<T> Config() override { return config_ ? config_ : config_ = fetch_(); }
  void TriggerUpdated() { this->ConfigUpdated.Raise(); }

 private:
  std::function<std::shared_ptr<T>()> fetch_;
  std::shared_ptr<T> config_;
};

}  // namespace Corvane

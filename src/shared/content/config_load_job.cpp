#include "shared/content/config_load_job.h"

#include "engine/io/files.h"
#include "kit/core/file_downloader.h"
#include "shared/services/saved_values.h"

namespace Kestrel {

using Corvane::FileDownloader;

ConfigFile::ConfigFile(std::string fileKey, std::shared_ptr<ISaveService> saveService)
    : fileKey_(std::move(fileKey)), saveService_(std::move(saveService)) {}

std::string ConfigFile::CachedUrl() const { return saveService_->GetString(fileKey_ + "_url"); }

Task<> ConfigFile::FetchData(std::string url) {
  while (fetching_ && !fetching_.IsDone()) co_await WhenAny(fetching_);
  const bool changed = CachedUrl() != url;
  Log::Info(R"(File: "{}", Cached url: "{}", Remote url: "{}", will update: {})", fileKey_, CachedUrl(), url,
            ToText(changed));
  if (!changed) co_return;
  const Task<> download = fetching_ = Download(url);
  co_await download;
}

Task<> ConfigFile::Download(std::string url) {
  const bool arrived = !(co_await FileDownloader::Instance().DownloadFile(url)).empty();
  Log::Info(R"(File: "{}" was {}downloaded from "{}")", fileKey_, arrived ? "" : "not ", url);
  if (arrived) saveService_->SetString(fileKey_ + "_url", url);
}

void ConfigFile::Read(const std::function<bool(const std::string&)>& take) {
  FileDownloader& downloader = FileDownloader::Instance();
  const std::string url = CachedUrl();
  try {
    if (take(Files::ReadText(downloader.LocalFilenameForUrl(url)).value_or(""))) return;
  } catch (const std::exception& error) {
    Log::Error(R"(File: "{}" from "{}" is unreadable: {})", fileKey_, url, error.what());
  }
  downloader.Discard(url);
  saveService_->SetString(fileKey_ + "_url", "");
}

ConfigLoadJobFactory::ConfigLoadJobFactory(Container& container) : saveService_(container.Resolve<ISaveService>()) {}

}  // namespace Kestrel

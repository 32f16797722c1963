/*
 * Keeps one configuration file up to date: downloads it when its address differs from the last
 * good one, and saves the new address once the derived class has accepted the text. A failed
 * download or a refused text therefore leaves the earlier address in force. Fetches run one after
 * another.
 */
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
  // Compared after the wait, since the fetch before may have brought this very address.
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
  if (!arrived) co_return;
  if (!Take(url)) {
    Log::Error(R"(File: "{}" from "{}" holds no record; the previous one stays)", fileKey_, url);
    // Without this a retry could be given the same bad file from the download cache.
    FileDownloader::Instance().Discard(url);
    co_return;
  }
  saveService_->SetString(fileKey_ + "_url", url);
}

bool ConfigFile::Read(const std::string& url, const std::function<bool(const std::string&)>& take) const {
  try {
    return take(Files::ReadText(FileDownloader::Instance().LocalFilenameForUrl(url)).value_or(""));
  } catch (const std::exception& error) {
    Log::Error(R"(File: "{}" from "{}" is unreadable: {})", fileKey_, url, error.what());
    return false;
  }
}

void ConfigFile::Forget() {
  // Comes before the saved address is cleared, as that address tells which file to discard.
  FileDownloader::Instance().Discard(CachedUrl());
  saveService_->SetString(fileKey_ + "_url", "");
}

ConfigLoadJobFactory::ConfigLoadJobFactory(Container& container) : saveService_(container.Resolve<ISaveService>()) {}

}  // namespace Kestrel

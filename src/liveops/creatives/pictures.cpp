/*
 * Turns a picture's address into a file name, and loads or stores the picture under it. The loader
 * and the cache both go through PictureFileName, so an address that cannot be stored is not
 * fetched either. Failed downloads, undecodable data and file errors are logged here and reach the
 * caller as a null texture, or as nothing at all when storing.
 */
#include "liveops/creatives/pictures.h"

#include "engine/io/files.h"
#include "engine/net/uri.h"

namespace Corvane::LiveOps {

std::optional<std::string> PictureFileName(std::string_view url) {
  const auto uri = Uri::Parse(url);
  if (!uri || !uri->IsHttp()) return std::nullopt;
  // The path "/a/b%20c.png" gives "b c.png". In "/a/x%2Fy.png" the last segment decodes to
  // "x/y.png", so the check below sees the slash; decoding first would have hidden it and given
  // "y.png". Without any slash, rfind returns npos, adding 1 wraps to 0, and the whole path is
  // taken.
  const std::string_view path = uri->path;
  // Decoded after the split, so that an escaped separator or dot cannot leave the folder.
  std::string name = UnescapeUriData(path.substr(path.rfind('/') + 1));
  if (!IsPlainSegment(name)) return std::nullopt;
  return name;
}

Task<HttpResponse> PictureDownloader::DownloadPictureAsync(std::string url) {
  // The limit is 16 << 20, or 16777216 bytes.
  HttpResponse response = co_await Http::Get().Send({.url = url, .sizeLimit = kSizeLimit}).Response();
  if (response.Succeeded())
    logger_->Log(fmt::format("[CRVLiveOps][Pictures] Picture data downloaded: {}", url));
  else
    logger_->LogError(fmt::format("[CRVLiveOps][Pictures] Picture data download failed: {}", url));
  co_return response;
}

Task<PictureTexture> LiveOpsPictureLoader::LoadPictureAsync(std::string url) {
  if (!PictureFileName(url)) {
    logger_->LogError(fmt::format("[CRVLiveOps][Pictures] Picture address refused: {}", url));
    co_return nullptr;
  }
  const HttpResponse response = co_await downloader_.DownloadPictureAsync(url);
  // DownloadPictureAsync has already logged the failure.
  if (!response.Succeeded()) co_return nullptr;
  auto texture = Texture::Decoding(response.body);
  if (!texture) logger_->LogError(fmt::format("[CRVLiveOps][Pictures] Picture data does not decode: {}", url));
  co_return texture;
}

PictureDataCache::PictureDataCache(std::string fileName, std::filesystem::path folder,
                                   std::shared_ptr<ILiveOpsLogger> logger)
    : path_(Files::Child(folder, fileName)), logger_(std::move(logger)) {}

PictureTexture PictureDataCache::LoadData() {
  if (const auto bytes = Files::Read(path_)) {
    if (auto texture = Texture::Decoding(*bytes)) {
      logger_->Log(fmt::format("[CRVLiveOps][Pictures] Picture data loaded: {}", path_.string()));
      return texture;
    }
    // A damaged file is a miss: the download that follows writes a good one over it.
    logger_->LogError(fmt::format("[CRVLiveOps][Pictures] Picture data does not decode: {}", path_.string()));
    return nullptr;
  }
  logger_->Log(fmt::format("[CRVLiveOps][Pictures] Picture data not found in cache: {}", path_.string()));
  return nullptr;
}

void PictureDataCache::CacheData(const PictureTexture& texture) {
  // The folder may not exist yet when the first picture is stored.
  Files::CreateFolder(path_.parent_path());
  // Encoded anew as PNG whatever format arrived, while the name stays: "x.jpg" then holds PNG
  // data. The texture must not be null, which CacheTexture checks.
  Files::Write(path_, texture->Read().EncodePng());
  logger_->Log(fmt::format("[CRVLiveOps][Pictures] Picture data cached: {}", path_.string()));
}

// Builds a fresh PictureDataCache for each call, so nothing is held in memory and a load reads the
// file every time.
std::optional<PictureDataCache> LiveOpsPictureCache::For(const std::string& url) const {
  const auto name = PictureFileName(url);
  if (!name) {
    logger_->LogError(fmt::format("[CRVLiveOps][Pictures] Picture address refused: {}", url));
    return std::nullopt;
  }
  return PictureDataCache(*name, folder_, logger_);
}

// Null covers a refused address and an absent, damaged or unreadable file alike;
// PictureCreativeModelProcessor answers each by asking the loader.
PictureTexture LiveOpsPictureCache::LoadTexture(const std::string& url) {
  try {
    if (auto cache = For(url)) return cache->LoadData();
  } catch (const FileError& error) {
    // A file that cannot be read is a miss, as a missing one is.
    logger_->LogError(fmt::format("[CRVLiveOps][Pictures] Picture data unreadable: {}", error.what()));
  }
  return nullptr;
}

void LiveOpsPictureCache::CacheTexture(const std::string& url, const PictureTexture& texture) {
  if (!texture) return;
  try {
    if (auto cache = For(url)) cache->CacheData(texture);
  } catch (const FileError& error) {
    // The picture is still shown; it is only fetched again next time.
    logger_->LogError(fmt::format("[CRVLiveOps][Pictures] Picture data not cached: {}", error.what()));
  }
}

}  // namespace Corvane::LiveOps

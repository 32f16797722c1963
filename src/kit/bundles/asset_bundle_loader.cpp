/*
 * Fetches bundles into a disk cache and opens them from it. A request joins a queue worked off by
 * a single loop, which gets the sidecar, downloads and verifies the data, and writes it under the
 * sidecar's hash. Requests for the same address share one BundleInfo, whose task completes after a
 * failure too, so waiters have to ask IsBundleFailed. Opening is a separate step that never
 * downloads. The manifest record and the files on disk together decide what counts as cached, so
 * code that drops one has to consider the other.
 */
#include "kit/bundles/asset_bundle_loader.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/off_the_frame.h"
#include "engine/net/http.h"
#include "engine/net/uri.h"
#include "kit/analytics/analytics.h"
#include "kit/bundles/bundle_log.h"
#include "kit/core/storage.h"

namespace Corvane {
namespace {

using ManifestData = AssetBundleManifestManager::ManifestData;
using Manifests = AssetBundleManifestManager;

// Such a text can hold neither a separator nor a dot, so it names exactly one folder below its
// parent. Upper-case digits are refused; ParseManifestContent lowers them first.
bool IsCanonicalHash(std::string_view hash) {
  return hash.size() == 32 && hash.find_first_not_of("0123456789abcdef") == hash.npos;
}

struct ManifestCache : StaticState<ManifestCache> {
  void Init() {
    entries = Storage::Lifetime().Load(Manifests::StorageKey, entries);
    // The hash becomes the name of a folder.
    entries.EraseIf([](const auto& entry) { return !IsCanonicalHash(entry.second.Hash); });
  }
  void Store() const { StoreBundleRecord(Manifests::StorageKey, ToJson(entries)); }

  OrderedMap<std::string, ManifestData> entries;
};

Files::Path CacheRoot() { return DataDirectory::Cache() / "AssetBundles"; }

// Only the last segment of the address counts: a/x.bundle and b/x.bundle share the folder
// x.bundle.
Files::Path VersionsFolder(const std::string& url) {
  return Files::Child(CacheRoot(), AssetBundleLoader::GetBundleNameFromUrl(url));
}

// The hash is part of the path, so a manifest with a new hash makes the bundle uncached until that
// version has been downloaded.
Files::Path CachedFile(const std::string& url, const ManifestData& manifest) {
  return Files::Child(VersionsFolder(url), manifest.Hash) / "__data";
}

// A file whose size cannot be read is left out of the sum instead of ending the count with an
// exception.
std::int64_t SizeOf(const Files::Path& folder) {
  std::int64_t total = 0;
  std::error_code failed;
  for (const Files::Path& file : Files::List(folder, Files::Depth::Recursive))
    if (const auto size = std::filesystem::file_size(file, failed); !failed) total += static_cast<std::int64_t>(size);
  return total;
}

// The bytes in the download cache. Only the loader changes it, so it is listed once a run and then follows the
// loader's own writes and deletions, rather than being listed whole for each bundle's report. A cache that has been
// cleared away since starts again from nothing.
struct CacheSize : StaticState<CacheSize> {
  std::int64_t Now() {
    if (!Files::Exists(CacheRoot()))
      bytes = 0;
    else if (!bytes)
      bytes = SizeOf(CacheRoot());
    return *bytes;
  }
  void Add(std::int64_t change) {
    // Before the first count a change is dropped, because the listing to come finds its result on
    // the disk anyway.
    if (bytes) *bytes += change;
  }

  std::optional<std::int64_t> bytes;
};

bool TryDelete(const Files::Path& folder) {
  try {
    // Measured first, since after the deletion there is nothing left to measure.
    const std::int64_t size = SizeOf(folder);
    if (Files::Delete(folder)) CacheSize::Get().Add(-size);
    return true;
  } catch (const FileError& error) {
    BundleLog::Error("{}", error.what());
    return false;
  }
}

void ReportLoad(const char* stage, const std::string& url, const std::string& time, const std::string& error = "") {
  SDK::Analytics().LogEvent("Asset_Bundle_Load", "stage", stage,
                            JsonObject{{"asset_url", url},
                                       {"cache_size", CacheSize::Get().Now()},
                                       {"error", error.empty() ? Json() : error},
                                       {"time", time}});
}

}  // namespace

void StoreBundleRecord(std::string_view key, const Json& record) {
  try {
    Storage::Lifetime().Save(key, record);
  } catch (const FileError& error) {
    BundleLog::Error("{}", error.what());
  }
}

// Gives a copy, which stays valid when ClearManifestData erases the entry.
std::optional<ManifestData> Manifests::GetManifestCached(const std::string& url) {
  const ManifestData* found = ManifestCache::Get().entries.Find(url);
  return found ? std::optional(*found) : std::nullopt;
}

Task<std::optional<ManifestData>> Manifests::GetManifest(std::string url) {
  // A known sidecar is not asked for again, so a new version behind the same address goes
  // unnoticed until ClearManifestData has dropped the entry.
  if (auto known = GetManifestCached(url)) co_return known;
  co_return co_await DownloadManifest(url);
}

Task<std::optional<ManifestData>> Manifests::DownloadManifest(std::string url) {
  const HttpResponse response = co_await Http::Get().Send({.url = url + ".manifest", .sizeLimit = 1 << 20}).Response();
  const auto manifest = response.Succeeded() ? ParseManifestContent(response.body) : std::nullopt;
  // A failed answer or an unreadable text leaves no entry, so the next call asks the server again.
  if (manifest) {
    ManifestCache::Get().entries[url] = *manifest;
    ManifestCache::Get().Store();
  }
  co_return manifest;
}

std::optional<ManifestData> Manifests::ParseManifestContent(std::string_view text) {
  const std::vector<std::string> lines = Split(text, "\n");
  const std::size_t crcLine = lines.size() > 1 && Contains(lines[1], "Version") ? 2 : 1, hashLine = crcLine + 4;
  if (hashLine >= lines.size() || !Contains(lines[crcLine], "CRC:") || !Contains(lines[hashLine], "Hash:")) return {};

  // The check for "Hash:" above guarantees a colon, so the split has a second part.
  const std::string hash = ToLower(Trim(Split(lines[hashLine], ":")[1]));
  if (!IsCanonicalHash(hash)) return {};
  // Skips the four characters of "CRC:". A value that is no number, or does not fit 32 bits, such
  // as 4294967296, becomes 0, whereas a bad hash rejects the whole sidecar.
  const std::int64_t crc = ParseInt64(lines[crcLine].substr(4)).value_or(0);
  return ManifestData{std::in_range<std::uint32_t>(crc) ? static_cast<std::uint32_t>(crc) : 0, hash};
}

void Manifests::ClearManifestData(const std::string& url) {
  if (ManifestCache::Get().entries.erase(url)) ManifestCache::Get().Store();
}

bool AssetBundleLoader::IsUsableAddress(std::string_view url) {
  const auto address = Uri::Parse(url);
  return address && address->IsHttp() && IsPlainSegment(GetBundleNameFromUrl(url));
}

bool AssetBundleLoader::IsBundleCached(const std::string& url) const {
  const auto manifest = Manifests::GetManifestCached(url);
  // The order matters: the manifest must exist before it is dereferenced, and the address must be
  // usable before a path is built from its name.
  return manifest && IsUsableAddress(url) && Files::Exists(CachedFile(url, *manifest));
}

bool AssetBundleLoader::IsBundleFailed(const std::string& url) const {
  return loadedBundles_.contains(url) && loadedBundles_.at(url)->IsFailed;
}

float AssetBundleLoader::BundleProgress(const std::string& url) const {
  return loadedBundles_.contains(url) ? loadedBundles_.at(url)->Progress : 0;
}

Task<> AssetBundleLoader::LoadAssetBundleToCache(const std::string& url) {
  if (IsBundleCached(url)) return CompletedTask();
  // A new address gets an empty pointer here, which the check below fills.
  Info& known = loadedBundles_[url];
  // An attempt that has ended either failed, or its file has been deleted since.
  if (!known || known->LoadedToCache.GetTask().IsDone()) known = std::make_shared<BundleInfo>(url);
  // The caller waits for this bundle alone. The task of Enqueue is dropped, because for the call
  // that runs the loop it ends only when the whole queue is empty.
  const Task<> done = known->LoadedToCache.GetTask();
  Enqueue(known);
  return done;
}

Task<> AssetBundleLoader::Enqueue(Info info) {
  if (std::find(queue_.begin(), queue_.end(), info) != queue_.end()) co_return;
  BundleLog::Info("Enqueuing asset bundle \"{}\" to download queue. Queue count: {}", info->Url, queue_.size());
  queue_.push_back(info);
  // Only the call that finds the queue empty runs the loop; later ones leave their entry for it to
  // reach.
  if (queue_.size() > 1) co_return;

  while (!queue_.empty()) {
    // A copy, not a reference: requests made during the download may add to the vector and move
    // its contents.
    const Info current = queue_.front();
    co_await DownloadBundleContent(current);
    // While it is still first, so that a waiter who asks for another bundle does not start a second loop.
    current->LoadedToCache.SetResult();
    // Relies on the finished entry still being the first, which is why SetHighPriority and
    // ClearQueue leave that place alone.
    queue_.erase(queue_.begin());
  }
}

Task<> AssetBundleLoader::DownloadBundleContent(Info info) {
  const std::string& url = info->Url;
  BundleLog::Info("Starting to load asset bundle content \"{}\"", url);
  ReportLoad("start", url, "");

  const auto manifest = co_await Manifests::GetManifest(url);
  if (!manifest) {
    BundleLog::Error("Failed to load manifest for asset bundle \"{}\"", url);
    ReportLoad("fail", url, "0", "Failed to load manifest");
    // A failure is recorded and not thrown, so the loop goes on to complete the waiters' task and
    // take the next bundle.
    info->IsFailed = true;
    co_return;
  }

  BundleLog::Info("Starting to load asset bundle data \"{}\" hash: {} crc: {}", url, manifest->Hash, manifest->CRC);
  const double started = Time::Get().real;
  const std::string error = co_await DownloadToCache(info, *manifest);
  // Whole milliseconds: 2.5 seconds are reported as 2500, while the log divides them back into
  // seconds.
  const auto milliseconds = static_cast<std::int64_t>((Time::Get().real - started) * 1000);
  info->IsFailed = !error.empty();
  if (!info->IsFailed)
    BundleLog::Info("Successfully loaded asset bundle data \"{}\" in {} seconds", url, milliseconds / 1000.f);
  ReportLoad(info->IsFailed ? "fail" : "complete", url, ToText(milliseconds), error);
}

Task<std::string> AssetBundleLoader::DownloadToCache(Info info, ManifestData manifest) {
  const std::string& url = info->Url;
  const auto fail = [&](std::string error, std::string_view result) {
    BundleLog::Error("Failed to load asset bundle data \"{}\" error: {} result: {}", url, error, result);
    return error;
  };

  try {
    const Files::Path file = CachedFile(url, manifest);
    // The same version may have come from another address.
    if (!Files::Exists(file)) {
      const HttpCall call = Http::Get().Send({.url = url, .sizeLimit = Files::kSizeLimit});
      // Looks at the call once a frame, which keeps BundleProgress current. The result is taken
      // only after the call is done.
      while (!call.IsDone()) {
        info->Progress = call.Progress();
        co_await NextFrame();
      }
      HttpResponse response = call.Response().Result();
      // A failed transfer says nothing against the sidecar, so the manifest is kept, unlike in the
      // handler below.
      if (!response.Succeeded()) co_return fail(response.error, EnumName(response.Result()));
      // Unpacking every file to check it, and writing them, take longer than a frame.
      const auto body = std::make_shared<std::string>(std::move(response.body));
      // Has to come before the write, since a file in its place counts as cached from then on. The
      // shared pointer keeps the body alive for the work outside the frame.
      co_await OffTheFrame([body, crc = manifest.CRC] {
        AssetBundle::Verify(*body, crc);
        return std::optional<std::string>();
      });
      CacheSize::Get().Now();  // Counted before the file is.
      Files::CreateFolder(file.parent_path());
      // Taken now because the next line moves the text out of the body.
      const auto size = static_cast<std::int64_t>(body->size());
      co_await Files::WriteAsync(file, std::move(*body));
      CacheSize::Get().Add(size);
    }
    info->Progress = 1;
    // Runs also when the file was there already, and leaves one version for each file name. A
    // folder that cannot be deleted is logged and does not fail the load.
    for (const Files::Path& version : Files::ListFolders(VersionsFolder(url)))
      if (version != file.parent_path()) TryDelete(version);
    co_return "";
  } catch (const std::runtime_error& error) {
    // Marks the end of the attempt, not its success; DownloadBundleContent derives IsFailed from
    // the text returned below.
    info->Progress = 1;
    // The sidecar may be the one that is wrong, and would otherwise fail every later attempt too.
    Manifests::ClearManifestData(url);
    co_return fail(error.what(), "DataProcessingError");
  }
}

Handle<AssetBundle> AssetBundleLoader::LoadCachedAssetBundle(const std::string& url) {
  if (loadedBundles_.contains(url) && loadedBundles_[url]->AssetBundle) return loadedBundles_[url]->AssetBundle;
  if (!IsBundleCached(url)) return nullptr;

  // An entry that exists is kept, together with the task its waiters hold; the new one is used
  // only for an address not seen before.
  const Info info = loadedBundles_.try_emplace(url, std::make_shared<BundleInfo>(url)).first->second;
  // IsBundleCached has just found this manifest, so the optional is not empty.
  const ManifestData manifest = *Manifests::GetManifestCached(url);
  const Files::Path file = CachedFile(url, manifest);
  const std::string name = GetBundleNameFromUrl(url);
  // Open bundles are looked up by file name, so one opened from another address with the same last
  // segment is closed here as well.
  if (const auto open = AssetBundle::FindOpen(name)) {
    BundleLog::Error("Asset bundle \"{}\" was previously loaded, unloading silently", name);
    open->Unload();
  }

  info->AssetBundle = AssetBundle::LoadFromFile(file, manifest.CRC);
  if (!info->AssetBundle) {
    BundleLog::Error("Failed to load asset bundle \"{}\" from file at path: \"{}\"", name, file.string());
    SDK::Analytics().LogEvent(
        "Asset_Bundle_Load_Cached_Failed",
        JsonObject{{"path", file.string()}, {"crc", manifest.CRC}, {"reason", "AssetBundle.LoadFromFile"}});
    // A damaged file that still counted as cached would never be downloaded again; and the record of its checksum
    // may be the one that is wrong, which would fail the download too.
    TryDelete(file.parent_path());
    Manifests::ClearManifestData(url);
  }
  info->Progress = 1;
  // Set even if the opening failed: LoadAssetBundleToCache replaces an entry whose task has ended,
  // so the next request starts a fresh download.
  info->LoadedToCache.SetResult();
  return info->AssetBundle;
}

void AssetBundleLoader::SetHighPriority(const std::string& url) {
  const auto found = std::find_if(queue_.begin(), queue_.end(), [&](const Info& info) { return info->Url == url; });
  // The first entry is in progress and the second is next already, so only later ones move. In A B
  // C D, raising D gives A D B C, and the others keep their order.
  if (found != queue_.end() && found - queue_.begin() >= 2) std::rotate(queue_.begin() + 1, found, found + 1);
}

void AssetBundleLoader::ClearQueue() {
  BundleLog::Info("Clear loading queue");
  // The first entry stays for the loop in Enqueue to erase. The dropped ones keep their unfinished
  // tasks, and a new request for such an address queues the same BundleInfo again, which then
  // completes the earlier waiters too.
  if (!queue_.empty()) queue_.resize(1);
}

void AssetBundleLoader::DeleteBundle(const std::string& url) {
  if (!IsBundleCached(url)) return;
  const bool deleted = TryDelete(VersionsFolder(url));
  // The manifest goes only with the files. If the deletion fails, it stays, so that what is left
  // on the disk can still be found and deleted later.
  if (deleted) Manifests::ClearManifestData(url);
  SDK::Analytics().LogEvent("Asset_Bundle_Delete", "stage", deleted ? "complete" : "fail",
                            JsonObject{{"asset_url", url}, {"cache_size", CacheSize::Get().Now()}});
}

}  // namespace Corvane

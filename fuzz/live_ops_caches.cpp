// The two caches that the live operations keep between runs, each read by the part that reads it at a start: the first
// byte picks the cache (and whether the client logs), the rest is what its file holds. Whatever that is, the part comes
// up with what the file holds or with nothing, a file that is no JSON is set aside, a manifest that it keeps names a
// bundle by a plain name and a hash and is the one that it answers, and what it writes back is read back as it was.
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "fuzz/fuzz_app.h"
#include "liveops/client/user.h"
#include "liveops/creatives/bundle_downloads.h"
#include "liveops/creatives/piggy_banks.h"

using namespace Corvane;
using namespace Corvane::LiveOps;

namespace {

using Logger = std::shared_ptr<ILiveOpsLogger>;

template <class T>
auto Cache(const Logger& logger, std::string_view file) {
  return std::make_shared<FileDataCache<T>>(logger, PersistentPath(file));
}

template <class T>
T Await(Engine::App& app, const Task<T>& task) {
  while (!task.IsDone()) app.RunFrame(0);
  return task.Result();
}

// How far the player has got in each sequential offer, read as the start reads it, then as an answer of the campaigns
// and a step of the player take it: the expired ones go, each other keeps its position and end and takes one step, and
// a next start reads back what was stored.
void ReadPositions(Engine::App&, const Logger& logger) {
  using Positions = SequentialOffersCurrentPositionsExpiration;
  const auto time = std::make_shared<LiveOpsTime>();
  const auto cache = Cache<SequentialOffersCurrentPositionsData>(logger, SequentialOffersCurrentPositionsDataFilePath);
  Positions positions(cache, logger, time);
  positions.RemoveExpiredPositions();
  std::vector<std::pair<int, SequentialOffersCurrentPositionData>> kept(positions.Positions().begin(),
                                                                        positions.Positions().end());
  for (const auto& [id, position] : kept) {
    Fuzzing::Require(positions.GetOrCreatePosition(id, position.ValidTo) == position.CurrentPosition);
    positions.IncrementPosition(id);
    const bool last = position.CurrentPosition == std::numeric_limits<std::uint32_t>::max();
    Fuzzing::Require(positions.Positions().Find(id)->CurrentPosition == position.CurrentPosition + (last ? 0 : 1));
  }
  positions.TryApplyChanges();
  const Positions restarted(cache, logger, time);
  Fuzzing::Require(Engine::ToJsonText(SequentialOffersCurrentPositionsData{restarted.Positions()}) ==
                   Engine::ToJsonText(SequentialOffersCurrentPositionsData{positions.Positions()}));
}

// The network behind the remembered manifests, which a remembered one never reaches.
struct NoManifests final : IAssetBundleDownloader {
  Task<AssetBundleInformation> LoadAssetBundleInformationAsync(std::string) override {
    asked = true;
    co_return AssetBundleInformation{};
  }
  Task<std::shared_ptr<AssetBundleWebRequest>> DownloadAssetBundleAsync(std::string, std::string,
                                                                        std::string) override {
    co_return nullptr;
  }

  bool asked = false;
};

// The bundles' manifests remembered so far, read as the start reads them, each then asked for, and written back.
void ReadManifests(Engine::App& app, const Logger& logger) {
  const auto network = std::make_shared<NoManifests>();
  const auto cache = Cache<CachedManifests>(logger, CachedManifestsFilePath);
  const auto manifests = std::make_shared<ManifestCachingAssetBundleDownloaderProxy>(network, logger, cache);
  for (const auto& [url, manifest] : manifests->Manifests().CachedManifestsDictionary) {
    Fuzzing::Require(IsSafeBundleName(manifest.AssetBundleName) && IsBundleHash(manifest.AssetBundleHash));
    const AssetBundleInformation answer = Await(app, manifests->LoadAssetBundleInformationAsync(url));
    if (answer.Name)
      Fuzzing::Require(*answer.Name == manifest.AssetBundleName && answer.Hash == manifest.AssetBundleHash);
  }
  Fuzzing::Require(!network->asked);
  cache->CacheData(manifests->Manifests());
  const ManifestCachingAssetBundleDownloaderProxy restarted(network, logger, cache);
  Fuzzing::Require(Engine::ToJsonText(restarted.Manifests()) == Engine::ToJsonText(manifests->Manifests()));
}

struct Kept {
  std::string_view file;
  void (*read)(Engine::App&, const Logger&);
};

constexpr Kept kKept[] = {{SequentialOffersCurrentPositionsDataFilePath, ReadPositions},
                          {CachedManifestsFilePath, ReadManifests}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine::App& app = Fuzzing::StartApp();
  if (size == 0) return 0;
  const Kept& kept = kKept[data[0] % std::size(kKept)];
  const Logger logger = std::make_shared<EngineLiveOpsLogger>((data[0] & 2) != 0);
  const std::string_view text = Fuzzing::TextOf(data + 1, size - 1);
  const Files::Path file = PersistentPath(kept.file);
  Files::CreateFolder(file.parent_path());
  Files::Write(file, text);
  std::optional<std::string> read;  // As the client reads it: without a byte-order mark, and as UTF-8.
  try {
    read = Files::ReadText(file);
  } catch (const FileError&) {
  }

  kept.read(app, logger);
  app.RunFrame(0);  // Lands the writes that the read made, before the next input's file is written.

  if (read && !IsBlank(*read) && !Json::TryParse(*read)) Fuzzing::Require(Files::Exists(file.string() + ".corrupt"));
  std::filesystem::remove_all(file);
  std::filesystem::remove_all(file.string() + ".corrupt");
  return 0;
}

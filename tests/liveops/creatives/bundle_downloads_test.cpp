/*
 * Tests the two layers that fetch asset bundles: a proxy that keeps manifests in a file and
 * refuses unfit ones, and a downloader that repeats failed requests and keeps archives on the
 * device. The proxy sits on a scripted downloader whose lists show which addresses got through to
 * it. The downloader talks to a loopback server that counts its requests. What one step stores
 * decides whether the next one asks again, so the order of the calls within a test matters.
 */
#include "liveops/creatives/bundle_downloads.h"

#include "engine/assets/asset_bundle.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "tests/liveops/creatives/loopback_test.h"

namespace Corvane::LiveOps {
namespace {

// Thirty-two hex digits, half of them with capital letters, so that the change to lower case can
// be seen in the result.
constexpr std::string_view kHash = "0123456789abcdef0123456789ABCDEF";

struct ScriptedManifests final : IAssetBundleDownloader {
  Task<AssetBundleInformation> LoadAssetBundleInformationAsync(std::string manifestUrl) override {
    // Noted on every call, so the size of this list is the number of manifests the proxy did not
    // answer or refuse by itself.
    manifests.push_back(manifestUrl);
    co_return answer;
  }
  Task<std::shared_ptr<AssetBundleWebRequest>> DownloadAssetBundleAsync(std::string url, std::string,
                                                                        std::string) override {
    bundles.push_back(url);
    co_return std::make_shared<AssetBundleWebRequest>();
  }

  AssetBundleInformation answer;
  std::vector<std::string> manifests, bundles;
};

struct ManifestCacheTest : Testing::AppTest {
  // Each call makes a new proxy and a new cache object on the same file, so what a second proxy
  // knows comes from the file.
  std::shared_ptr<ManifestCachingAssetBundleDownloaderProxy> Proxy() {
    return std::make_shared<ManifestCachingAssetBundleDownloaderProxy>(
        inner, logger, std::make_shared<FileDataCache<CachedManifests>>(logger, file));
  }
  template <class T>
  T Await(const Task<T>& task) {
    while (!task.IsDone()) RunFrames();
    return task.Result();
  }

  std::shared_ptr<ILiveOpsLogger> logger = std::make_shared<EngineLiveOpsLogger>(true);
  std::shared_ptr<ScriptedManifests> inner = std::make_shared<ScriptedManifests>();
  const std::filesystem::path file = PersistentPath(CachedManifestsFilePath);
};

TEST_F(ManifestCacheTest, FetchesEachManifestOncePerInstall) {
  inner->answer = {"popup-offer", std::string(kHash)};
  const auto first = Await(Proxy()->LoadAssetBundleInformationAsync("https://cdn.invalid/@1/offer.manifest"));
  EXPECT_EQ(first.Name, "popup-offer");
  EXPECT_EQ(first.Hash, ToLower(kHash));
  EXPECT_TRUE(Logged("[CRVLiveOps][AssetBundles] Manifest cached https://cdn.invalid/@1/offer.manifest"));

  Restart();
  // With an empty answer scripted, the name and hash below can only come from the file written
  // before the restart.
  inner->answer = {};
  const auto proxy = Proxy();
  const auto again = Await(proxy->LoadAssetBundleInformationAsync("https://cdn.invalid/@1/offer.manifest"));
  EXPECT_EQ(again.Name, "popup-offer");
  EXPECT_EQ(again.Hash, ToLower(kHash));
  EXPECT_EQ(inner->manifests.size(), 1u);
  EXPECT_TRUE(Logged("Manifest loaded from cache https://cdn.invalid/@1/offer.manifest"));
  // A new address is a new manifest.
  EXPECT_FALSE(Await(proxy->LoadAssetBundleInformationAsync("https://cdn.invalid/@2/offer.manifest")).Name);
  // Only the version part of the address differs, and that is enough to miss the cache: the whole
  // address is the key. The scripted downloader was asked and gave its empty answer, hence no name
  // above.
  EXPECT_EQ(inner->manifests.size(), 2u);
}

TEST_F(ManifestCacheTest, AManifestNamesABundleOnlyByAPlainNameAndAHashOf32HexDigits) {
  // Each row breaks one rule and keeps the other value good. The name becomes a file name under
  // LiveOps/Bundles, so dots alone, separators and percent escapes, which would decode to "..", or
  // "a/b", are all refused. The hashes have 31 digits, 33 digits, and a "g" at the end.
  const struct {
    std::string url, name, hash;
  } cases[] = {
      {"https://cdn.invalid/up.manifest", "..", std::string(kHash)},
      {"https://cdn.invalid/dot.manifest", ".", std::string(kHash)},
      {"https://cdn.invalid/empty.manifest", "", std::string(kHash)},
      {"https://cdn.invalid/escaped.manifest", "%2E%2E", std::string(kHash)},
      {"https://cdn.invalid/slash.manifest", "a%2Fb", std::string(kHash)},
      {"https://cdn.invalid/sep.manifest", "../../outside", std::string(kHash)},
      {"https://cdn.invalid/back.manifest", "a\\b", std::string(kHash)},
      {"https://cdn.invalid/short.manifest", "popup", std::string(kHash.substr(1))},
      {"https://cdn.invalid/long.manifest", "popup", std::string(kHash) + "0"},
      {"https://cdn.invalid/nothex.manifest", "popup", "0123456789abcdef0123456789abcdeg"},
  };
  const auto proxy = Proxy();
  for (const auto& [url, name, hash] : cases) {
    inner->answer = {name, hash};
    EXPECT_FALSE(Await(proxy->LoadAssetBundleInformationAsync(url)).Name) << name << " " << hash;
    EXPECT_TRUE(Logged("[CRVLiveOps][AssetBundles] Manifest refused " + url)) << url;
  }
  // A refused manifest leaves neither an entry nor a file, so it cannot be served from the cache
  // later.
  EXPECT_TRUE(proxy->Manifests().CachedManifestsDictionary.empty());
  EXPECT_FALSE(Files::Exists(file));

  // Only http(s) is asked for, of manifests and of bundles.
  inner->answer = {"popup", std::string(kHash)};
  for (const std::string url : {"file:///etc/passwd", "ftp://cdn.invalid/m", "popup.manifest"})
    EXPECT_FALSE(Await(proxy->LoadAssetBundleInformationAsync(url)).Name) << url;
  // Still one request for each row of the table: those were fetched and then refused, while the
  // three addresses without http(s) were refused before any request.
  EXPECT_EQ(inner->manifests.size(), std::size(cases));
  // The first three calls have one fault each, in the address, the name and the hash. Only the
  // fourth, with all three in order, reaches the scripted downloader.
  EXPECT_FALSE(Await(proxy->DownloadAssetBundleAsync("file:///tmp/popup", std::string(kHash), "popup")));
  EXPECT_FALSE(Await(proxy->DownloadAssetBundleAsync("https://cdn.invalid/popup", std::string(kHash), "..")));
  EXPECT_FALSE(Await(proxy->DownloadAssetBundleAsync("https://cdn.invalid/popup", "beef", "popup")));
  EXPECT_TRUE(Await(proxy->DownloadAssetBundleAsync("https://cdn.invalid/popup", std::string(kHash), "popup")));
  EXPECT_EQ(inner->bundles, std::vector<std::string>{"https://cdn.invalid/popup"});
}

TEST_F(ManifestCacheTest, ADamagedEntryOfTheFileIsForgottenAndFetchedAgain) {
  Files::CreateFolder(file.parent_path());
  // Doubled braces are how fmt writes a single one, and {0} puts the same good hash into both
  // entries, so the name ".." is the only fault.
  Files::Write(file, fmt::format(R"({{"cached_manifests": {{
      "https://cdn.invalid/good.manifest": {{"asset_bundle_name": "good", "asset_bundle_hash": "{0}"}},
      "https://cdn.invalid/bad.manifest": {{"asset_bundle_name": "..", "asset_bundle_hash": "{0}"}}}}}})",
                                 kHash));
  // A name that is not in the file, so the result tells a fetched manifest from a stored one.
  inner->answer = {"fresh", std::string(kHash)};
  const auto proxy = Proxy();
  EXPECT_EQ(Await(proxy->LoadAssetBundleInformationAsync("https://cdn.invalid/good.manifest")).Name, "good");
  EXPECT_EQ(Await(proxy->LoadAssetBundleInformationAsync("https://cdn.invalid/bad.manifest")).Name, "fresh");
  // Entries are judged one by one: the bad one is fetched again, and the good one beside it is
  // used without a request.
  EXPECT_EQ(inner->manifests, std::vector<std::string>{"https://cdn.invalid/bad.manifest"});
  EXPECT_TRUE(Logged("[CRVLiveOps][AssetBundles] Cached manifest refused https://cdn.invalid/bad.manifest"));
}

}  // namespace
}  // namespace Corvane::LiveOps

namespace Corvane::LiveOps {
namespace {

struct BundleRequestsTest : LoopbackTest {
  std::shared_ptr<AssetBundleWebRequest> Send(const std::string& name, const std::string& hash) {
    const auto sent = downloader.SendCachedAsync(server.Url() + "/@1/bundles/" + name, hash, name);
    while (!sent.IsDone()) RunFrames();
    return sent.Result();
  }

  std::shared_ptr<ILiveOpsLogger> logger = std::make_shared<EngineLiveOpsLogger>(true);
  AssetBundleDownloader downloader{logger};
  // A real archive, because the downloader stores only what opens as one.
  const std::string archive = AssetBundle::Pack("offer", {{"popup.json", "{}"}});
};

TEST_F(BundleRequestsTest, RepeatsAFailedRequestUntilItSucceedsAndKeepsOnlyAnArchiveThatOpens) {
  // The counter lives in the lambda, which is why it is mutable: answers 1 and 2 are 404, answer 3
  // is 503, and from the fourth on the archive is served with 200.
  server.Tamper("offer", [this, answers = 0](HttpResponse& response) mutable {
    response.status = ++answers <= 2 ? 404 : answers == 3 ? 503 : 200;
    response.body = response.status == 200 ? archive : "";
    // The body has just been replaced, so a length stated for the old one would no longer fit.
    response.headers.erase("Content-Length");
  });
  const double start = Time::Get().real;
  const auto first = Send("offer", std::string(kHash));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Archive, archive);
  EXPECT_EQ(server.Requests("offer").size(), 4u);
  // Four requests have three waits between them. It is a lower bound, since stepping frames and
  // the requests themselves add time.
  EXPECT_GE(Time::Get().real - start, 3 * AssetBundleDownloader::kRetryDelay);
  EXPECT_TRUE(Logged("[CRVLiveOps][AssetBundles] WebRequest failed with error code: 404"));
  EXPECT_TRUE(Logged("[CRVLiveOps][AssetBundles] WebRequest failed with error code: 503"));

  // The same name and hash come from the device; a new hash asks again.
  EXPECT_EQ(Send("offer", std::string(kHash))->Archive, archive);
  EXPECT_EQ(server.Requests("offer").size(), 4u);
  // Has to come before the new content is served: the tampering would go on answering with the
  // archive.
  server.Mend();
  Serve("offer", "<html>not a bundle</html>");
  const std::string newer = "ffffffffffffffffffffffffffffffff";
  // The caller gets the body as it came, even though it is no archive; opening as one decides only
  // whether it is stored.
  EXPECT_EQ(Send("offer", newer)->Archive, "<html>not a bundle</html>");  // Any answer is one.
  EXPECT_TRUE(Logged("[CRVLiveOps][AssetBundles] Bundle not cached offer"));
  // The failed replacement leaves the stored archive untouched, so the old hash below is still
  // answered from the device.
  EXPECT_EQ(Files::Read(DataDirectory::Cache() / "LiveOps/Bundles/offer"), archive);
  EXPECT_EQ(Send("offer", std::string(kHash))->Archive, archive);
  // Four requests for the first send and one for the new hash; the two repeats with the old hash
  // added none.
  EXPECT_EQ(server.Requests("offer").size(), 5u);
}

}  // namespace
}  // namespace Corvane::LiveOps

/*
 * Covers asset bundles from the archive itself up to the manager that downloads, caches and
 * reports them. The first tests pack files in memory or on disk, open them and look at the assets,
 * also after the source is gone. The later ones serve bundles by id, answer with a list that names
 * their addresses, and let frames run until the downloads are through. State on disk outlasts a
 * Restart, which several tests rely on.
 */
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/render/texture.h"
#include "tests/support/recording_tracker.h"
#include "tests/support/test_bundles.h"

namespace Corvane {
namespace {

using AssetBundles = Testing::BundleTest;
using testing::ElementsAre;

TEST_F(AssetBundles, CarryEveryKindOfAssetWhichOutlivesTheBundle) {
  ZipFiles files = Testing::AtlasFiles("Gems", "ruby");
  files.insert({{"chest.png", Testing::SmallPng()}, {"rounds.json", R"({"count": 3})"}, {"intro.webm", "film"}});
  const auto bundle = AssetBundle::Open(AssetBundle::Pack("all", files));
  const auto assets = bundle->LoadAllAssets();
  const Sprite ruby = bundle->LoadSprite("ruby");
  EXPECT_TRUE(bundle->LoadSprite("chest"));
  // The name exists in the bundle, but as a record, so asking for a sprite gives an empty one.
  EXPECT_FALSE(bundle->LoadSprite("rounds"));

  bundle->Unload();
  // Unload turns the handle itself false, while the assets taken from it before stay usable. The
  // ruby's pixels are first read below, after the unload.
  EXPECT_FALSE(bundle);
  ASSERT_EQ(assets.size(), 4u);
  EXPECT_EQ(assets[2].video->bytes, "film");
  EXPECT_EQ((*assets[3].record)["count"], 3);
  EXPECT_EQ(ruby.texture->Read().Sample({0.5f, 0.5f}), kWhite);
}

TEST_F(AssetBundles, DecodeAPictureOnlyWhenItIsDrawnOrReadAndMakeItAnewOnceNoneHoldsIt) {
  const auto bundle = AssetBundle::Open(AssetBundle::Pack("all", {{"chest.png", Bitmap({2, 3}, kBlack).EncodePng()}}));
  Sprite chest = bundle->LoadSprite("chest");
  ASSERT_TRUE(chest);
  EXPECT_TRUE(chest.texture->IsReadable());
  EXPECT_EQ(chest.texture->Size(), Vec2i(2, 3));
  EXPECT_EQ(chest.texture->Read(), Bitmap({2, 3}, kBlack));
  // As long as somebody holds the texture, every way of loading the picture gives that same
  // object.
  EXPECT_EQ(bundle->LoadAllAssets().at(0).sprite.texture, chest.texture);

  // A weak pointer watches the texture without keeping it alive. If the bundle held a strong
  // reference of its own, the texture would not expire when chest lets go.
  const std::weak_ptr<Texture> first = chest.texture;
  chest = {};
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(bundle->LoadSprite("chest").texture->Read(), Bitmap({2, 3}, kBlack));
}

TEST_F(AssetBundles, RefuseADamagedArchiveInMemoryOrOnDisk) {
  const std::string good = AssetBundle::Pack("a", {{"a.json", R"({"a": "some record"})"}});
  const Files::Path file = DataDirectory::Cache() / "a";
  // The two ways in report trouble differently: Open throws BadData, while LoadFromFile gives a
  // handle that is false.
  const auto fromFile = [&](const std::string& bytes, std::uint32_t crc = 0) {
    Files::Write(file, bytes);
    return AssetBundle::LoadFromFile(file, crc);
  };
  EXPECT_THROW(AssetBundle::Open(good, Crc32(good) + 1), BadData);
  EXPECT_FALSE(fromFile(good, Crc32(good) + 1));
  std::string damagedFile = good;
  // The flip turns the s of some into r, which is still valid JSON, so parsing the record would
  // not notice it. The search relies on Pack leaving this text readable in the archive.
  damagedFile[damagedFile.find("some record")] ^= 1;
  // After the flipped bit come an empty file, the first half of a good one, an archive with no
  // index, an index that is no object, and an index that names a path the archive lacks.
  for (const std::string& bad :
       {damagedFile, std::string(), good.substr(0, good.size() / 2), Zip({{"a.json", "{}"}}),
        Zip({{"index.json", "[1]"}}),
        Zip({{"index.json", R"({"name": "a", "assets": [{"name": "a", "type": "Record", "path": "gone"}]})"}})}) {
    EXPECT_THROW(AssetBundle::Open(bad), BadData);
    EXPECT_FALSE(fromFile(bad));
  }
  EXPECT_TRUE(fromFile(good, Crc32(good)));
  Files::Delete(file);
  EXPECT_FALSE(AssetBundle::LoadFromFile(file));
}

TEST_F(AssetBundles, ABundleOnDiskReadsItsOwnVersionWhenTheFileIsReplacedOrDeleted) {
  const Files::Path file = DataDirectory::Cache() / "disk";
  const auto pack = [](Color colour, int count) {
    return AssetBundle::Pack("disk", {{"chest.png", Bitmap({2, 3}, colour).EncodePng()},
                                      {"rounds.json", fmt::format(R"({{"count": {}}})", count)}});
  };
  Files::Write(file, pack(kBlack, 3));
  const auto bundle = AssetBundle::LoadFromFile(file);
  ASSERT_TRUE(bundle);
  Files::Write(file, pack(kWhite, 4));
  // Nothing was loaded before the file was replaced, so black shows that the bundle still reaches
  // the bytes it was opened with and not those now at the path. The record below is likewise first
  // loaded after the delete.
  EXPECT_EQ(bundle->LoadSprite("chest").texture->Read(), Bitmap({2, 3}, kBlack));
  Files::Delete(file);
  EXPECT_EQ((*bundle->LoadAllAssets().at(1).record)["count"], 3);
}

TEST_F(AssetBundles, ReadBothFormsOfSidecar) {
  const auto parse = [](std::string_view version, std::string_view crc, std::string_view hash) {
    return AssetBundleManifestManager::ParseManifestContent(fmt::format(
        "ManifestFileVersion: 0\n{}CRC: {}\nHashes:\n  File:\n    version: 2\n    Hash: {}\n", version, crc, hash));
  };
  const std::string hash(32, 'A');
  // This CRC is above 2147483647, the largest signed 32-bit number, so it has to be read as
  // unsigned.
  EXPECT_EQ(parse("", "4000000000", hash).value().CRC, 4000000000u);
  EXPECT_EQ(parse("ToolVersion: 1.2\n", "7", hash).value().Hash, ToLower(hash));
  // A CRC that is no number becomes 0 and the sidecar still counts; a hash of the wrong shape, or
  // none, refuses the whole sidecar.
  EXPECT_EQ(parse("", "many", hash).value().CRC, 0u);
  EXPECT_FALSE(parse("", "7", "../../files"));
  EXPECT_FALSE(AssetBundleManifestManager::ParseManifestContent("CRC: 1\n"));
}

TEST_F(AssetBundles, DownloadOneAtATimeInOrderAndEachOnlyOnce) {
  for (const char* id : {"a", "b", "c", "video"}) Serve(id);
  Bundles().AutoDownload = true;
  Bundles().SetAutoDownloadExcludePatterns({"^vid"});
  List({"a", "b", "c", "video"});
  // The first download is already taken by a, so c moves ahead of b only, and the order becomes a,
  // c, b.
  Bundles().SetBundleLoadHighPriority("c");
  // This bundle is already waiting in the queue; the call joins that download, which is why b is
  // requested once.
  const auto again = Bundles().LoadAssetBundle("b");
  RunFrames(30);

  std::erase_if(requests, [](const std::string& url) { return url.ends_with(".manifest"); });
  EXPECT_THAT(requests, ElementsAre(UrlOf("a"), UrlOf("c"), UrlOf("b")));
  EXPECT_EQ(again.Result()->name, "b");
  // One of the two is there and the excluded video is not, so the progress is 1 / 2.
  EXPECT_EQ(Bundles().GetAssetsLoadingProgress({"a", "video"}), 0.5f);
}

TEST_F(AssetBundles, AListDropsWhatItOmitsUnlessThatIsPersistent) {
  List({"old", "kept"});
  for (const char* id : {"old", "kept"}) {
    Serve(id);
    Download(id);
  }
  Bundles().AddPersistentBundle("kept");
  Restart();
  Connect();
  Bundles().HandleInitCall({});
  // An answer that cannot be read is not taken for an empty list, so nothing is dropped.
  AnswerWithList("nonsense");
  EXPECT_TRUE(Bundles().IsBundleCached("old"));

  List({"new"});
  EXPECT_TRUE(Bundles().IsBundleFailed("old"));
  EXPECT_FALSE(Files::Exists(DataDirectory::Cache() / "AssetBundles/old"));
  EXPECT_TRUE(Bundles().LoadCachedAssetBundle("kept"));
}

TEST_F(AssetBundles, AnAddressThatCannotNameAFolderIsRefused) {
  Serve("a");
  List({"a"});
  Download("a");
  for (const char* url : {"", "http://cdn.test/", "http://cdn.test/.", "http://cdn.test/..", "/etc/passwd"}) {
    // The known bundle keeps the entry and file it had, and the unknown one is not taken up at
    // all.
    AnswerWithList(JsonObject{{"a", JsonObject{{"url", url}}}, {"b", JsonObject{{"url", url}}}});
    EXPECT_TRUE(Bundles().IsBundleCached("a")) << url;
    EXPECT_FALSE(Bundles().IsCorrectAssetBundleId("b")) << url;
  }
}

TEST_F(AssetBundles, ANewVersionReplacesTheOldOnlyOnceItIsVerified) {
  const auto versions = [] { return Files::ListFolders(DataDirectory::Cache() / "AssetBundles/a"); };
  Serve("a");
  List({"a"});
  Download("a");
  const auto first = versions();

  Serve("2/a", {{"new.json", "{}"}});
  // One changed bit in the last byte is enough for the download to fail. The same operation
  // further down restores the byte, since flipping twice gives the first value.
  served[UrlOf("2/a")].back() ^= 1;
  AnswerWithList(JsonObject{{"a", JsonObject{{"url", UrlOf("2/a")}}}});
  Download("a");
  EXPECT_TRUE(Bundles().IsBundleFailed("a"));
  // The failed attempt leaves the same folder as before, neither removing the old one nor adding
  // another.
  EXPECT_EQ(versions(), first);

  served[UrlOf("2/a")].back() ^= 1;
  Download("a");
  EXPECT_EQ(Bundles().LoadCachedAssetBundle("a")->LoadAllAssets().at(0).name, "new");
  EXPECT_EQ(versions().size(), 1u);
}

// The cache is listed once a run; each report after that follows what the loader wrote and deleted.
TEST_F(AssetBundles, ReportTheCacheSizeFromOneListingARun) {
  Testing::RecordingTracker analytics;
  analytics.Start();
  const Files::Path root = DataDirectory::Cache() / "AssetBundles";
  // Adds up the files in all subfolders as the disk has them now, to compare with the total that
  // the loader keeps for itself.
  const auto onDisk = [&] {
    std::int64_t total = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
      if (entry.is_regular_file()) total += static_cast<std::int64_t>(entry.file_size());
    return total;
  };
  const auto reported = [&](std::string_view event) {
    return analytics.Last(event)["Payload"]["cache_size"].As<std::int64_t>();
  };
  for (const char* id : {"a", "b", "2/a"}) Serve(id);
  List({"a", "b"});
  Download("a");
  // Without this, the comparison below would also pass if both sums were zero.
  EXPECT_GT(reported("Asset_Bundle_Load"), 0);
  EXPECT_EQ(reported("Asset_Bundle_Load"), onDisk());

  // Not the loader's, so not counted until the next run lists the cache.
  Files::Write(root / "stray", std::string(1000, 'x'));
  Download("b");
  EXPECT_EQ(reported("Asset_Bundle_Load"), onDisk() - 1000);
  // The list still names b at its old address; left out, it would be dropped and change the sum.
  AnswerWithList(JsonObject{{"a", JsonObject{{"url", UrlOf("2/a")}}}, {"b", JsonObject{{"url", UrlOf("b")}}}});
  Download("a");
  EXPECT_EQ(reported("Asset_Bundle_Load"), onDisk() - 1000) << "the old version went";
  Bundles().DeleteBundle("b");
  EXPECT_EQ(reported("Asset_Bundle_Delete"), onDisk() - 1000);

  // A cache that is cleared away by other means starts again from nothing.
  Files::Delete(DataDirectory::Cache());
  List({"b"});
  Download("b");
  // The stray file went with the folder, so nothing is subtracted here.
  EXPECT_EQ(reported("Asset_Bundle_Load"), onDisk());
}

}  // namespace
}  // namespace Corvane

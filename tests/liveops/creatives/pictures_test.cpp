/*
 * Downloads small generated pictures from a server on loopback and keeps them in a folder cache.
 * Fetch joins the two: it asks the cache first, downloads on a miss, and hands whatever came back
 * to the cache. The tests judge the outcome by the returned texture, the log, the files in the
 * folder and the number of requests that reached the server.
 */
#include "liveops/creatives/pictures.h"

#include "engine/io/files.h"
#include "liveops/client/json.h"
#include "tests/liveops/creatives/loopback_test.h"

namespace Corvane::LiveOps {
namespace {

struct PicturesTest : LoopbackTest {
  // Runs frames until the task is done. A failed download also completes, with an empty texture,
  // so callers test the result before they use it.
  PictureTexture Load(const std::string& url) {
    const auto loaded = loader.LoadPictureAsync(url);
    while (!loaded.IsDone()) RunFrames();
    return loaded.Result();
  }
  // What the creative pipeline does for one picture entry.
  PictureTexture Fetch(const std::string& url) {
    if (auto cached = cache.LoadTexture(url)) return cached;
    auto texture = Load(url);
    // An empty texture is passed on as well, so it is up to the cache to store nothing for a
    // failed download.
    cache.CacheTexture(url, texture);
    return texture;
  }
  std::set<std::string> Stored() const {
    std::set<std::string> names;
    for (const auto& file : Files::List(folder)) names.insert(file.filename().string());
    return names;
  }

  // The two pictures differ in size, so a size check also tells which one was decoded.
  const std::string png = Bitmap({3, 2}, Color::Hex(0x40A060)).EncodePng();
  const std::string jpeg = Bitmap({4, 4}, Color::Hex(0x2060C0)).EncodeJpeg();
  std::shared_ptr<ILiveOpsLogger> logger = std::make_shared<EngineLiveOpsLogger>(true);
  const std::filesystem::path folder = PersistentPath(PicturesFolderPath);
  LiveOpsPictureLoader loader{logger};
  // Members are initialised in the order of declaration, so the logger and the folder must stay
  // above the loader and the cache that are built from them.
  LiveOpsPictureCache cache{folder, logger};
};

TEST_F(PicturesTest, KeepsEachPictureAsPngUnderItsLastSegmentAndServesItFromThereAfter) {
  Serve("banner.jpg", jpeg, 1);
  // The query is not part of the stored name: this address is kept as banner.jpg.
  const auto first = Fetch(server.Url() + "/offers/banner.jpg?v=1");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Size(), Vec2i(4, 4));
  EXPECT_TRUE(Logged("Picture data not found in cache: "));
  EXPECT_TRUE(Logged("Picture data downloaded: "));
  EXPECT_TRUE(Logged("Picture data cached: "));
  const auto file = Files::Read(folder / "banner.jpg");
  ASSERT_TRUE(file);
  // The download was a JPEG and the name still ends in .jpg, but the bytes on disk are PNG.
  EXPECT_TRUE(file->starts_with("\x89PNG"));

  // Another path ending in the same segment reads the same file, without a request.
  log.clear();
  const auto again = Fetch(server.Url() + "/elsewhere/banner.jpg");
  ASSERT_TRUE(again);
  // PNG is lossless, so the pixels read back equal those first decoded from the JPEG.
  EXPECT_EQ(again->Read(), first->Read());
  EXPECT_TRUE(Logged("Picture data loaded: "));
  EXPECT_FALSE(Logged("downloaded"));
  EXPECT_EQ(server.Requests("banner.jpg").size(), 1);
}

TEST_F(PicturesTest, AnythingButAGoodPictureFromAPlainNameOverHttpLeavesTheEntryEmptyAndTheCacheAsItWas) {
  Serve("keep.png", png, 1);
  const std::string base = server.Url() + "/pictures/";
  ASSERT_TRUE(Fetch(base + "keep.png"));
  const std::string good = Files::Read(folder / "keep.png").value();

  // Each case has an address, the trouble to set up on the server, and whether a request may go
  // out. Percent escapes count as what they decode to: "..%2Fescape.png" is "../escape.png" and
  // %5C is a backslash, so such names are refused before a request is made. The bare base address
  // has an empty last segment and is refused too.
  const struct {
    std::string url;
    std::function<void()> trouble;
    bool requested;
  } cases[] = {
      {base + "keep.png", [&] { Serve("keep.png", "<html>not a picture</html>"); }, false},  // From the cache.
      {base + "gone.png", [] {}, true},                                                      // The server's 404.
      {base + "broken.png", [&] { server.Fail("broken.png", 500); }, true},
      {base + "cut.png", [&] { server.Cut("cut.png"); }, true},
      {base + "html.png", [&] { Serve("html.png", "<html>not a picture</html>"); }, true},
      {base + "half.png", [&] { Serve("half.png", png.substr(0, png.size() / 2)); }, true},
      {base + "..", [] {}, false},
      {base + "%2E%2E", [] {}, false},
      {base + ".", [] {}, false},
      {base, [] {}, false},
      {base + "..%2Fescape.png", [] {}, false},
      {base + "sub%2Fkeep.png", [] {}, false},
      {base + "%5C..%5Cescape.png", [] {}, false},
      {"file://" + folder.string() + "/keep.png", [] {}, false},
      {"ftp://127.0.0.1/keep.png", [] {}, false},
      {"keep.png", [] {}, false},
  };
  for (const auto& [url, trouble, requested] : cases) {
    trouble();
    // Counted anew for each case, because the server's list of requests keeps growing through the
    // loop.
    const std::size_t before = server.Requests().size();
    const auto texture = Fetch(url);
    if (url == base + "keep.png") {
      EXPECT_TRUE(texture) << url;
    } else {
      EXPECT_FALSE(texture) << url;
    }
    EXPECT_EQ(server.Requests().size() - before, requested ? 1u : 0u) << url;
    // Ends this case's trouble, so that it cannot decide the result of the next one.
    server.Mend();
  }
  EXPECT_EQ(Stored(), std::set<std::string>{"keep.png"});
  // Compares the bytes as well as the name, since a bad download could have overwritten the file
  // in place.
  EXPECT_EQ(Files::Read(folder / "keep.png"), good);
  // Nothing was written beside the folder either.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path))
    if (entry.is_regular_file() && entry.path().filename().string().find("escape") != std::string::npos)
      ADD_FAILURE() << entry.path();
}

TEST_F(PicturesTest, ACachedFileThatDoesNotDecodeIsAMissAndTheDownloadMendsIt) {
  Files::CreateFolder(folder);
  Files::Write(folder / "icon.png", "damaged");
  EXPECT_FALSE(cache.LoadTexture(server.Url() + "/icon.png"));

  Serve("icon.png", png, 1);
  const auto texture = Fetch(server.Url() + "/icon.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Size(), Vec2i(3, 2));
  // Reads the file itself, to show that the download replaced the damaged bytes and did not just
  // return a good texture.
  EXPECT_TRUE(Bitmap::Decode(Files::Read(folder / "icon.png").value()));
  EXPECT_TRUE(cache.LoadTexture(server.Url() + "/other/icon.png"));
}

}  // namespace
}  // namespace Corvane::LiveOps

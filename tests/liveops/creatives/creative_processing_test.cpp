/*
 * Checks how a received model becomes a ready creative. A distributor hands models to the
 * mediator, which announces them and passes them to a processor; that downloads the file, loads
 * its pop-up, fetches the pictures and puts the creative into a container. Downloads and pictures
 * are answered in memory by the ending of the address, so a test picks the outcome through the
 * name it gives a model. The work is spread over frames, so these must run before a container is
 * looked at. Closing a creative undoes the chain, and a shared file is unloaded with its last
 * user.
 */
#include "liveops/creatives/creative_processing.h"

#include "engine/render/texture.h"
#include "tests/support/app_test.h"

namespace Corvane::LiveOps {
namespace {

using testing::ElementsAre;

// Packs and opens a bundle in memory with a single record named after the pop-up, so no file on
// disk is needed.
Handle<AssetBundle> OpenBundle(const std::string& popup) {
  return AssetBundle::Open(AssetBundle::Pack(popup, {{popup + ".json", "{}"}}));
}

// Keeps the names it was asked to load and counts the unloads, so tests can tell a file that was
// loaded once and shared from one loaded again.
struct RecordingFile final : BaseLiveOpsFile {
  Task<PopupTemplate> LoadInternalAsync(std::string popupName) override {
    loads.push_back(popupName);
    co_return PopupTemplate{OpenBundle(popupName), popupName};
  }
  void UnLoadInternal() override { ++unloads; }

  std::vector<std::string> loads;
  int unloads = 0;
};

// Answers each bundle address by what the test asked: a file, none, an error, or a file once released.
struct ScriptedDownloads final : ILiveOpsFileDownloader, Object {
  // The address is recorded before the outcome is chosen, so asked also shows requests that fail
  // or are still waiting.
  Task<std::shared_ptr<ILiveOpsFile>> DownloadFileAsync(DownloadFileModel model) override {
    const std::string url = model.DownloadAssetBundleModel->AssetBundleUrl;
    asked.push_back(url);
    // No file and a thrown error are two separate ways to fail, and the processor has to get past
    // both.
    if (url.ends_with("missing")) co_return nullptr;
    if (url.ends_with("broken")) throw BadData("broken bundle");
    // Suspends here until the test sets release, then goes on to answer with a file like any other
    // address.
    if (url.ends_with("slow")) co_await release.GetTask();
    co_return std::make_shared<RecordingFile>();
  }

  std::vector<std::string> asked;
  CompletionSource<bool> release;
};

// Serves as both network and cache. Only LoadPictureAsync adds to downloads, so a picture found in
// stored leaves no trace there.
struct MemoryPictures final : IPictureLoader, IPictureCache {
  Task<PictureTexture> LoadPictureAsync(std::string url) override {
    downloads.push_back(url);
    // Puts the answer off to a later frame, so the caller really has to wait as it would for a
    // network.
    co_await NextFrame();
    if (url.ends_with("gone.png")) co_return nullptr;
    co_return std::make_shared<Texture>(Bitmap({2, 2}, Color::Hex(0x40A060)));
  }
  PictureTexture LoadTexture(const std::string& url) override {
    const auto found = stored.find(url);
    // Null stands for a picture that is not stored, which sends the caller on to the download.
    return found == stored.end() ? nullptr : found->second;
  }
  void CacheTexture(const std::string& url, const PictureTexture& texture) override { stored[url] = texture; }

  std::vector<std::string> downloads;
  std::map<std::string, PictureTexture> stored;
};

// The name serves both as the internal name and as the end of the bundle address, which is what
// ScriptedDownloads decides by. The layout is inserted as raw JSON, and "null" leaves the model
// without one.
std::shared_ptr<CreativeModel> Model(const std::string& name, std::string layout = "null") {
  return std::make_shared<CreativeModel>(ParseJson<CreativeModel>(fmt::format(
      R"({{"id": 1, "internal_name": "{0}", "layout": {1},
          "file": {{"asset_bundle": {{"manifest_url": "https://cdn.invalid/{0}.manifest",
                                      "url": "https://cdn.invalid/{0}"}}}}}})",
      name, layout)));
}

struct CreativeProcessingTest : Testing::AppTest {
  CreativeProcessingTest() {
    // Members are initialised before the constructor's body runs, so Processor can already use the
    // downloads, logger and pictures that are declared further down.
    mediator = std::make_shared<CreativeModelReceivedMediator>(campaigns, piggyBanks, Processor(container),
                                                               Processor(piggyBankContainer));
    mediator->CreativeModelReceived.Subscribe(*mediator, [this](auto&, const std::shared_ptr<CreativeModel>& model) {
      announced.push_back(model->InternalName);
    });
  }
  std::shared_ptr<CreativeProcessor> Processor(std::shared_ptr<ICreativeContainer> into) {
    // The parts are given by position, so their order must match the struct. The null ones are
    // steps that these tests do without.
    return std::make_shared<CreativeProcessor>(
        CreativeProcessorParts{downloads, nullptr, logger, nullptr, std::move(into), nullptr, pictures});
  }
  std::vector<std::string> Held() const {
    std::vector<std::string> names;
    for (const auto& creative : container->List()) names.push_back(creative->Model()->InternalName);
    return names;
  }

  std::shared_ptr<ILiveOpsLogger> logger = std::make_shared<EngineLiveOpsLogger>(true);
  std::shared_ptr<ScriptedDownloads> downloads = std::make_shared<ScriptedDownloads>();
  std::shared_ptr<MemoryPictures> memory = std::make_shared<MemoryPictures>();
  // Must stay below logger and memory, since members are initialised in the order of declaration.
  // The same object is passed twice, once as the network and once as the cache.
  std::shared_ptr<PictureCreativeModelProcessor> pictures =
      std::make_shared<PictureCreativeModelProcessor>(logger, memory, memory);
  std::shared_ptr<CreativeContainer> container = std::make_shared<CreativeContainer>();
  std::shared_ptr<PiggyBankCreativeContainer> piggyBankContainer = std::make_shared<PiggyBankCreativeContainer>();
  CampaignCreativesDistributor campaigns, piggyBanks;
  // Declared after the two distributors it is built from, and so destroyed before them.
  std::shared_ptr<CreativeModelReceivedMediator> mediator;
  std::vector<std::string> announced;
};

TEST_F(CreativeProcessingTest, ModelsBecomeCreativesOneAtATimeInArrivalOrderAndAFailedOneIsSkipped) {
  // The first batch has one model that waits, one without a file and one that throws. The second
  // is handed over while the first is still held up, which shows that order is kept across batches
  // as well.
  LiveOpsCampaignsResponse first{{Model("slow"), Model("missing"), Model("broken")}}, second{{Model("next")}};
  auto noFile = Model("nofile");
  // Leaves a model with no file to download, which must fail on its own without stopping the
  // queue.
  noFile->DownloadFileModel.reset();
  second.CreativeModels.push_back(noFile);
  campaigns.Distribute(first);
  campaigns.Distribute(second);
  RunFrames(5);
  // Every model is announced at once; the second waits for the first's bundle.
  EXPECT_THAT(announced, ElementsAre("slow", "missing", "broken", "next", "nofile"));
  EXPECT_THAT(downloads->asked, ElementsAre("https://cdn.invalid/slow"));
  EXPECT_TRUE(container->List().empty());

  // Lets the first download finish. The rest follow one by one, and the three failures leave no
  // gap that would block "next".
  downloads->release.SetResult(true);
  RunFrames(10);
  EXPECT_THAT(Held(), ElementsAre("slow", "next"));
  EXPECT_TRUE(Logged("[CRVLiveOps][Creative] Failed to download creative missing"));
  EXPECT_TRUE(Logged("broken bundle"));
  EXPECT_TRUE(Logged("nofile has no \"file\""));
  // A ready creative holds its bundle open, with the pop-up named by its model.
  EXPECT_TRUE(container->List()[0]->Bundle);
  EXPECT_EQ(container->List()[0]->Bundle->name, "slow");

  // A sender that is neither source is ignored.
  mediator->Notify(&announced, Model("stranger"));
  RunFrames(3);
  EXPECT_EQ(announced.size(), 5u);
  EXPECT_EQ(Held().size(), 2u);
}

TEST_F(CreativeProcessingTest, PicturesComeFromTheCacheOrTheNetworkAndGoWhenTheCreativeCloses) {
  // Elements a and b name the same picture, and the address of c has none to give.
  const auto model =
      Model("art", R"([{"type": "picture", "internal_name": "a", "value": {"url": "https://p.invalid/x.png"}},
      {"type": "text", "internal_name": "t", "value": {"text": "hi"}},
      {"type": "picture", "internal_name": "b", "value": {"url": "https://p.invalid/x.png"}},
      {"type": "picture", "internal_name": "c", "value": {"url": "https://p.invalid/gone.png"}}])");
  campaigns.Distribute({{model}});
  RunFrames(10);
  ASSERT_EQ(Held().size(), 1u);
  // Two downloads for three pictures: by the time b is handled, the first download is in the
  // cache. The failed picture is simply left empty, and the creative is still made.
  EXPECT_THAT(memory->downloads, ElementsAre("https://p.invalid/x.png", "https://p.invalid/gone.png"));
  const auto& layout = *model->Layout;
  EXPECT_TRUE(layout[0].ValueAs<PictureLayoutValue>()->PictureTexture);
  EXPECT_EQ(layout[2].ValueAs<PictureLayoutValue>()->PictureTexture,
            layout[0].ValueAs<PictureLayoutValue>()->PictureTexture);
  EXPECT_FALSE(layout[3].ValueAs<PictureLayoutValue>()->PictureTexture);
  EXPECT_TRUE(Logged("Picture data not found in cache https://p.invalid/x.png and will be downloaded."));

  // Closing drops the pictures and the creative before the file is unloaded.
  const auto creative = container->List()[0];
  // The cast holds because ScriptedDownloads creates no other type of file.
  auto& file = static_cast<RecordingFile&>(*creative->LiveOpsFile());
  EXPECT_THAT(file.loads, ElementsAre("art"));
  // The check runs inside the event, while Close is still under way. This is what proves that the
  // unload comes after it, as a count taken afterwards could not show the order.
  creative->Closed.Subscribe(*creative, [&] { EXPECT_EQ(file.unloads, 0); });
  creative->Close();
  EXPECT_TRUE(container->List().empty());
  // The test still holds the model, so its layout can be read after the creative has gone.
  EXPECT_FALSE(layout[0].ValueAs<PictureLayoutValue>()->PictureTexture);
  EXPECT_EQ(file.unloads, 1);
}

TEST_F(CreativeProcessingTest, CreativesOfOneBundleAddressShareOneFileUntilTheLastIsReleased) {
  const auto lasting = std::make_shared<LastingCreativeContainer>();
  // A file counts as used if one of these containers holds a creative made from it, so creatives
  // of different pipelines can share it.
  const auto inUse = std::make_shared<CompositeLiveOpsFilesInUse>(
      std::vector<std::shared_ptr<ILiveOpsFilesInUse>>{container, lasting, piggyBankContainer});
  const auto shared = std::make_shared<RuntimeCacheDownloader>(downloads, logger, inUse);
  const auto processor = std::make_shared<CreativeProcessor>(
      CreativeProcessorParts{shared, nullptr, logger, nullptr, container, nullptr, nullptr});
  const auto first = Model("same"), second = Model("same");
  // Only the name changes and the address stays the same, so these are two creatives of one
  // bundle.
  second->InternalName = "Other";
  processor->ProcessCreativeModel(first);
  processor->ProcessCreativeModel(second);
  RunFrames(5);
  ASSERT_EQ(container->List().size(), 2u);
  // The second request is answered with the first one's file, so the address is asked for once.
  EXPECT_EQ(downloads->asked.size(), 1u);
  const auto a = container->List()[0], b = container->List()[1];
  EXPECT_EQ(a->LiveOpsFile(), b->LiveOpsFile());
  // The first load's template serves both.
  EXPECT_EQ(b->Bundle->name, "same");
  EXPECT_TRUE(inUse->IsFileUsed(*a->LiveOpsFile()));

  // The first release leaves the file loaded, because the container still holds b. Closing b
  // removes the last user, and then the file is unloaded and its cache entry goes.
  a->Close();
  EXPECT_TRUE(b->LiveOpsFile()->Loaded());
  EXPECT_EQ(shared->Cache().size(), 1u);
  b->Close();
  EXPECT_FALSE(b->LiveOpsFile()->Loaded());
  EXPECT_TRUE(shared->Cache().empty());
  EXPECT_TRUE(Logged("[CRVLiveOps][Files] Remove cache (https://cdn.invalid/same)"));
}

}  // namespace
}  // namespace Corvane::LiveOps

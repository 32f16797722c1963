// The creatives' road against the stand-in, over real HTTP on loopback: the campaigns, piggy-bank and lasting
// creatives, their manifests, bundles and pictures, and whatever trouble the network or the server adds.
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "liveops/client/live_ops.h"
#include "screens/start_game.h"
#include "tests/support/app_test.h"
#include "tests/support/backend_program.h"
#include "tests/support/test_server.h"

namespace Corvane::LiveOps {
namespace {

using testing::ElementsAre;

// Runs the whole client against a local server. The server and the data on disk last for the whole
// test, while Start can replace the client several times, as when a player starts the game again.
struct CreativesFlow : Testing::AppTest {
  // A new install name makes the server treat the client as a new one, while the files cached on
  // the device stay. Initialisation is only started here, and the waits further on give it time.
  void Start(const std::string& install = "install-1", const std::string& url = "") {
    Restart();
    server.Connect();
    // Must come after Connect, which has just pointed the app at the test server, so that the
    // given address wins.
    if (!url.empty()) Kestrel::UseServer(url);
    client = std::make_shared<LiveOps>();
    client->SetDebugLogsEnabled(true);
    init = client->Init(install);
  }
  bool RunUntil(const std::function<bool()>& condition, double limit = 20) {
    // The limit is measured in real time, as the HTTP calls take real time however many frames
    // run. The condition is evaluated once more at the end, so false means that time ran out.
    const double start = Time::Get().real;
    while (!condition() && Time::Get().real - start < limit) RunFrames();
    return condition();
  }
  // The creatives that the shop's trigger unlocks, once the pipeline has been through them.
  std::vector<std::string> OpenShop(std::size_t expected = 3) {
    client->Trigger("shop_open", {});
    // Both conditions are needed: the count could be reached while later models are still queued,
    // and the queue is also empty before the first model arrives. Running out of time is not
    // reported here but shows in what the caller gets.
    RunUntil([&] {
      return client->Creatives().size() >= expected && client->CreativeProcessor()->CreativeModelsQueue().empty();
    });
    // A few more frames let a creative beyond the expected number show itself.
    RunFrames(10);
    std::vector<std::string> names;
    for (const auto& creative : client->Creatives()) names.push_back(creative->Model()->InternalName);
    return names;
  }
  // Gives nullopt if the task is not done in time, so a test fails with a clear check and does not
  // hang. If the task ended with an error, reading the result throws it.
  template <class T>
  std::optional<T> Await(Task<T> task, double limit = 20) {
    if (!RunUntil([&] { return task.IsDone(); }, limit)) return std::nullopt;
    return task.Result();
  }
  std::size_t Asked(std::string_view part) { return server.Requests(part).size(); }

  // Declared before the client, so it is destroyed after it and outlives calls that are still
  // open.
  Testing::TestServer server;
  std::shared_ptr<LiveOps> client;
  Task<bool> init;
};

TEST_F(CreativesFlow, TheShopsCreativesArriveWithTheirBundlesAndPicturesAndTheNextRunAsksForNoneOfThemAgain) {
  Start();
  EXPECT_THAT(OpenShop(), ElementsAre("PriceCutOffer", "MoreValueOffer", "SequentialOffer"));
  const auto& offer = *client->Creatives()[0];
  ASSERT_TRUE(offer.Bundle);
  EXPECT_EQ(offer.Bundle->name, "PriceCutOffer");
  // The regular product comes before the one of the sale, as both belong to the same offer.
  EXPECT_THAT(offer.StoreProductIds(), ElementsAre("gems_100", "gems_100_half"));
  const auto* banner = (*offer.Model()->Layout)[2].ValueAs<PictureLayoutValue>();
  ASSERT_TRUE(banner && banner->PictureTexture);
  EXPECT_EQ(banner->PictureTexture->Size(), Vec2i(760, 240));
  EXPECT_TRUE(Files::Exists(PersistentPath(PicturesFolderPath) / "banner.jpg"));
  // Addresses carry the version of what they name.
  EXPECT_TRUE(Contains(offer.Model()->DownloadFileModel->DownloadAssetBundleModel->AssetBundleManifestUrl, "/@"));
  // One request for the manifest although the bundle was needed too: what was read the first time
  // is used again.
  EXPECT_EQ(Asked("PriceCutOffer.manifest"), 1u);

  // The lasting creative and the piggy bank come through their own pipelines.
  const auto lasting = Await(client->LastingCreativeLoader()->LoadLastingCreatives());
  ASSERT_TRUE(lasting);
  ASSERT_EQ(lasting->size(), 1u);
  const auto& sale = *(*lasting)[0];
  // The id is that of the lasting creative, which its parts take over, and not that of the inner
  // record.
  EXPECT_EQ(sale.Creative()->Id(), 301);
  EXPECT_EQ(sale.ShopCreative()->Model()->InternalName, "LastingSaleShop");
  EXPECT_TRUE(sale.Icon()->Bundle);
  const auto piggy = Await(client->LoadPiggyBankCreativesAsync());
  ASSERT_TRUE(piggy);
  ASSERT_EQ(piggy->size(), 2u);
  EXPECT_EQ((*piggy)[0]->Model()->InternalName, "PiggyBankIcon");
  EXPECT_EQ((*piggy)[1]->Id(), 401);
  // Matching this type shows that the opt-in state was merged into the pop-up on the way through
  // the piggy-bank pipeline.
  const auto* bank = (*(*piggy)[1]->Model()->Layout)[1].ValueAs<OptInPiggyBankContainerLayoutValue>();
  ASSERT_TRUE(bank);
  EXPECT_TRUE(bank->PiggyBankOptIn.Required);
  EXPECT_EQ(bank->PiggyBankContainerLayoutValue.AccumulatedAmount, 120u);
  // The sequential offer starts at its first step, and the catalogue, chests and consuming answer.
  EXPECT_EQ((*client->Creatives()[2]->Model()->Layout)[1].ValueAs<SequentialOffersLayoutValue>()->CurrentOfferPosition,
            0u);
  EXPECT_TRUE(Await(client->LoadShopAsync()));
  EXPECT_TRUE(Await(client->OpenChestAsync({}, false)));

  // Closing a creative takes it out. On this device, nothing of them is asked for again.
  client->Creatives()[0]->Close();
  EXPECT_EQ(client->Creatives().size(), 2u);
  // Counted before the second start. An equal count at the end means that every bundle and
  // manifest came from the disk, although the server saw a new install.
  const std::size_t files = Asked("/liveops/");
  Start("install-2");
  EXPECT_EQ(OpenShop().size(), 3u);
  EXPECT_EQ(Asked("/liveops/"), files);
  EXPECT_TRUE(Logged("Manifest loaded from cache"));
}

}  // namespace
}  // namespace Corvane::LiveOps

namespace Corvane::LiveOps {
namespace {

// The result is a sound bundle with a readable manifest record, so a refusal can come only from
// the name or hash put into it.
std::string ManifestNaming(const std::string& name, const std::string& hash) {
  const Json record = JsonObject{{"bundles", JsonArray{JsonObject{{"name", name}, {"hash", hash}}}}};
  return AssetBundle::Pack("m", {{std::string(AssetBundle::kManifestRecord) + ".json", record.Dump()}});
}

std::string Garbage() { return "<html>not a bundle</html>"; }

void Serve(Testing::TestServer& server, std::string part, std::string body, int times = Testing::TestServer::kAlways) {
  // Answers are changed after the server has made them. The length header is dropped because it
  // described the old body, and the new body is copied each time because the same handler may
  // serve many requests.
  server.Tamper(
      std::move(part),
      [body = std::move(body)](HttpResponse& response) {
        response.status = 200;
        response.body = body;
        response.headers.erase("Content-Length");
      },
      times);
}

// Well formed, so that in the cases that use it the bundle's name is the one thing wrong.
const std::string kHash = "0123456789abcdef0123456789abcdef";

// One case of the parameterised test: make sets up the fault on the server, and creatives says how
// many of the shop's offers must still arrive.
struct Trouble {
  std::string name;
  std::function<void(Testing::TestServer&)> make;
  std::size_t creatives = 3;  // Of the shop's three, those that still arrive.
};

// GoogleTest finds this by its name and argument and prints the case's name in failures, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const Trouble& trouble, std::ostream* out) { *out << trouble.name; }

struct CreativesTrouble : CreativesFlow, testing::WithParamInterface<Trouble> {};

TEST_P(CreativesTrouble, EndsWithTheCreativesThatCanBeMadeAndNoFaultNorFileOutsideTheData) {
  // The fault is in place before the client starts, so even the first request can meet it.
  GetParam().make(server);
  Start();
  // Taken after Start, so the data directory is already in it. A name such as ".." that escaped
  // the cache would add an entry beside it and make the sets differ.
  const std::set<std::filesystem::path> before(std::filesystem::directory_iterator(temp.path), {});
  const auto names = OpenShop(GetParam().creatives);
  // When no creative is expected, OpenShop can return as soon as the queue is empty. These seconds
  // give a late creative the time to appear and fail the test.
  RunSeconds(3);
  EXPECT_EQ(client->Creatives().size(), GetParam().creatives);
  EXPECT_TRUE(client->CreativeProcessor()->CreativeModelsQueue().empty());
  // Only the data directory is written to.
  EXPECT_EQ(std::set<std::filesystem::path>(std::filesystem::directory_iterator(temp.path), {}), before);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path))
    EXPECT_FALSE(Contains(entry.path().filename().string(), "..")) << entry.path();
}

// The expected number follows from the reach of the fault. One that passes after a few tries, or
// that concerns only pictures, leaves all three; a PriceCutOffer that is damaged every time costs
// that one and leaves two; a damaged campaigns answer leaves none, since it names the creatives.
INSTANTIATE_TEST_SUITE_P(
    Network, CreativesTrouble,
    testing::Values(
        Trouble{"DelayedManifests", [](auto& server) { server.Delay(".manifest", 1.0); }},
        Trouble{"BundleFailsTwice", [](auto& server) { server.Fail("PriceCutOffer", 500, 2); }},
        Trouble{"BundleNotFoundThrice", [](auto& server) { server.Fail("SequentialOffer", 404, 3); }},
        Trouble{"BundleCut", [](auto& server) { server.Cut("MoreValueOffer", 1); }},
        Trouble{"PictureFails", [](auto& server) { server.Fail("/pictures/", 500); }},
        // Refused before the stand-in saw it, the call is sent again and answered.
        Trouble{"CampaignsRefused", [](auto& server) { server.Refuse("/api/v3/campaigns", 500, 1); }},
        // Damaged after the stand-in answered it, which it does once for each install: the answer is dropped.
        Trouble{"CampaignsCut", [](auto& server) { server.Cut("/api/v3/campaigns", 1); }, 0},
        Trouble{"CampaignsNotJson", [](auto& server) { Serve(server, "/api/v3/campaigns", "<html>", 1); }, 0},
        Trouble{"CampaignsOfWrongTypes",
                [](auto& server) { Serve(server, "/api/v3/campaigns", R"({"creatives": {"id": "x"}})", 1); }, 0},
        Trouble{"CampaignsDeeplyNested",
                [](auto& server) {
                  // The brackets are balanced, 5000 opened and 5000 closed, so depth is the main
                  // strain on the parser. The answer must be dropped without exhausting the stack.
                  Serve(server, "/api/v3/campaigns",
                        R"({"creatives": )" + std::string(5000, '[') + std::string(5000, ']') + "}", 1);
                },
                0},
        Trouble{"ManifestNamesParent",
                [](auto& server) { Serve(server, "PriceCutOffer", ManifestNaming("..", kHash)); }, 2},
        Trouble{"ManifestNamesEscapedSlash",
                [](auto& server) { Serve(server, "PriceCutOffer", ManifestNaming("a%2Fb", kHash)); }, 2},
        Trouble{"ManifestWithBadHash",
                [](auto& server) { Serve(server, "PriceCutOffer", ManifestNaming("PriceCutOffer", "beef")); }, 2},
        Trouble{"ManifestNoBundle", [](auto& server) { Serve(server, "PriceCutOffer", Garbage()); }, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(CreativesFlow, TheStandInProgramServesTheShopsCreatives) {
  // Started before the client, which needs its address. Here the server runs as a program of its
  // own and not inside the test.
  Testing::BackendProgram backend;
  Start("install-1", backend.url);
  EXPECT_THAT(OpenShop(), ElementsAre("PriceCutOffer", "MoreValueOffer", "SequentialOffer"));
  for (const auto& creative : client->Creatives()) EXPECT_TRUE(creative->Bundle);
  const auto piggy = Await(client->LoadPiggyBankCreativesAsync());
  ASSERT_TRUE(piggy);
  EXPECT_EQ(piggy->size(), 2u);
  // An exit code of 0 shows that the program ended normally after serving the run.
  EXPECT_EQ(backend.Stop(), 0);
}

TEST_F(CreativesFlow, AGoodCacheIsNeverReplacedByWhatComesLater) {
  Start();
  EXPECT_EQ(OpenShop().size(), 3u);
  const auto bundles = Files::List(DataDirectory::Cache() / "LiveOps" / "Bundles");
  // Reading gives an optional, so a bundle that has vanished by the second run differs from its
  // kept bytes just as a changed one does.
  std::map<std::filesystem::path, std::optional<std::string>> kept;
  for (const auto& file : bundles) kept[file] = Files::Read(file);
  const auto picture = Files::Read(PersistentPath(PicturesFolderPath) / "banner.jpg");

  // Everything the server would now send is damaged; nothing of it is asked for, and nothing kept changes.
  Serve(server, "/liveops/", Garbage());
  Start("install-2");
  EXPECT_EQ(OpenShop().size(), 3u);
  for (const auto& [file, bytes] : kept) EXPECT_EQ(Files::Read(file), bytes) << file;
  EXPECT_EQ(Files::Read(PersistentPath(PicturesFolderPath) / "banner.jpg"), picture);
  // The bundles must not only be unchanged on disk but still open, which shows that the second run
  // really used them.
  for (const auto& creative : client->Creatives()) EXPECT_TRUE(creative->Bundle);
}

}  // namespace
}  // namespace Corvane::LiveOps

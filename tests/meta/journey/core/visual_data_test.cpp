/*
 * Checks how visual data from asset bundles is shared between users and released, how downloads
 * are retried, how database entries are looked up, and how a chest's pictures are packed. The
 * bundle tests send requests through one helper that collects the answers in order, and they run
 * frames before reading them. The chest test needs no bundle and hands its sprites over directly.
 */
#include "gameplay/presentation/visual_databases.h"
#include "meta/journey/core/visual_data_assets.h"
#include "meta/puzzles/images/puzzle_textures.h"
#include "meta/puzzles/images/puzzle_visual_data_assets.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/content/game_server_state.h"
#include "shared/content/network_state.h"
#include "shared/content/visual_data_bundles.h"
#include "tests/support/test_bundles.h"

namespace Kestrel {
namespace {

using State = VisualDataAssetBundleState;
using Pages = std::shared_ptr<JourneyVisualDataRuntimeAssets>;
using testing::ElementsAre;

struct VisualData : Testing::BundleTest {
  VisualData() {
    // All three bundles are listed but only "art" is served and downloaded, which leaves "more"
    // and "late" unavailable until a test supplies them.
    List({"art", "more", "late"});
    Serve("art");
    Download("art");
  }
  // The answer is recorded before `then` runs, so whatever `then` asks for lands after it in the
  // list.
  void Ask(const Object& user, const std::string& id = "art", std::function<void()> then = {}) {
    State::GetRuntimeAssets<JourneyVisualDataRuntimeAssets>(user, id, [this, then](Pages pages) {
      answers.push_back(pages);
      if (then) then();
    });
  }
  // False for a null set and also for one that has lost its sprites, which is how tests see a
  // release through a pointer they still hold.
  static bool HasPage(const Pages& pages) { return pages && pages->GetSpriteFromPageName("page-1"); }

  Object first, second;
  std::vector<Pages> answers;
};

TEST_F(VisualData, UsersShareOneSetUntilTheLastLetsGo) {
  Ask(first);
  Ask(second);
  // This user is a temporary that dies at the end of the statement, before a frame runs, so its
  // request gets no answer.
  Ask(Object());
  RunFrames(2);
  // Requires exactly two answers holding the same pointer; at() throws if there are none.
  ASSERT_THAT(answers, ElementsAre(answers.at(0), answers.at(0)));
  State::DeregisterRuntimeAssetUsage(first, "art");
  EXPECT_TRUE(HasPage(answers[0]));
  State::DeregisterRuntimeAssetUsage(second, "art");
  EXPECT_FALSE(HasPage(answers[0]));
}

TEST_F(VisualData, ACallbackMayLetGoAndAskAgain) {
  Ask(first, "art", [this] {
    // Runs inside the first user's answer and also drops the second user, whose own answer is
    // still due. The two answers expected below are therefore the first user's original one and
    // its renewed one.
    for (const Object* user : {&first, &second}) State::DeregisterRuntimeAssetUsage(*user, "art");
    Ask(first);
  });
  Ask(second);
  RunFrames(4);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(HasPage(answers[1]));
}

TEST_F(VisualData, NobodyWaitsForEverOnAnUnloadedOrDamagedBundle) {
  Ask(first);
  RunFrames(2);
  AssetBundleState::UnloadBundles();
  // The first user has not let go, and a request made after the unloading must still yield a set
  // with its page.
  Ask(second);
  RunFrames(2);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(HasPage(answers[1]));

  Ask(first, "more");
  // The request is already waiting when a bundle arrives whose picture cannot be decoded. It must
  // be answered with null, not left open.
  State::AddBundle("more", AssetBundle::Open(AssetBundle::Pack("more", {{"picture.png", "not one"}})));
  RunFrames(2);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_FALSE(answers[2]);
}

// The subscription hooks are empty, so the test triggers the retry itself through
// TryInvokeActionResponse.
struct ThreeBundles : VisualDataAssetBundleDownloadCtrl {
  void SubscribeActions() override {}
  void UnsubscribeActions() override {}
  std::vector<std::string> GatherAssetBundleIds() override { return {"art", "more", "late"}; }
  void OnAssetsFinishedDownloading() override { ++finished; }

  int finished = 0;
};

TEST_F(VisualData, DownloadsFinishOnlyWithTheLastAndAFailedOneIsRetried) {
  std::vector<std::string> loaded;
  VisualDataModuleEvents::Get().OnAssetBundleLoaded.Subscribe(
      first, [&](const std::string& id, bool didDownload) { loaded.push_back(id + (didDownload ? "" : " (cached)")); });
  GameServerState::Get().GameServerInitialised = true;
  Serve("more");
  auto& downloads = Root().Add<ThreeBundles>();
  RunSeconds(2);
  // The fixture had already downloaded "art", so it counts as cached, while "more" is fetched now.
  // With "late" not served, two loaded bundles out of three must not count as finished.
  EXPECT_THAT(loaded, ElementsAre("art (cached)", "more"));
  EXPECT_EQ(downloads.finished, 0);

  Serve("late");
  downloads.TryInvokeActionResponse();
  RunSeconds(2);
  EXPECT_TRUE(State::IsBundleConfigured("late"));
  EXPECT_EQ(downloads.finished, 1);
}

TEST_F(VisualData, AnEntryIsFoundOnlyAsItsOwnType) {
  const auto hard = std::make_shared<JourneyDifficultyTagVisualData>();
  hard->VisualID = "Hard";
  VisualDatabaseAssetManager::Instance().visualDatabase.emplace_back(new VisualDatabaseDataModel{"tags", {hard}});
  EXPECT_EQ(GetVisualDataQry::Execute<JourneyDifficultyTagVisualData>("tags", "Hard"), hard);
  EXPECT_FALSE(GetVisualDataQry::Execute<JourneyDifficultyTagVisualData>("tags", "hard"));
  // The id matches here, but the stored entry is of another type, so nothing is found.
  EXPECT_FALSE(GetVisualDataQry::Execute<IQPuzzleRarityVisualDataModel>("tags", "Hard"));
}

// The parts of a chest share one page and keep their own pixels and sizes; without all four, each keeps its texture.
TEST(ChestVisuals, AChestsPicturesShareOnePage) {
  using Keys = GachaVisualDataRuntimeAssets;
  // Widths of 30, 40, 50 and 60 pixels and four distinct colours make any mix-up between the parts
  // visible. The sprite size of 300 by 400 differs from the pixel size, so each is checked
  // separately.
  const std::array colors{Color::Hex(0xC0392B), Color::Hex(0x27AE60), Color::Hex(0x2980B9), Color::Hex(0xF1C40F)};
  std::vector<BundleAsset> assets;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    Sprite sprite = Sprite::Of(std::make_shared<Texture>(Bitmap(Vec2i(30 + 10 * static_cast<int>(i), 40), colors[i])));
    sprite.size = {300, 400};
    const std::string_view key = std::array{Keys::ChestBaseImageKey, Keys::ChestBaseBackImageKey,
                                            Keys::ChestLidClosedImageKey, Keys::ChestLidOpenImageKey}[i];
    assets.push_back({.name = std::string(key), .sprite = sprite});
  }

  GachaVisualDataRuntimeAssets chest;
  chest.AssignAssets("gold", assets);
  // Same order as the keys above, because the loop compares parts and assets by index.
  const std::array parts{chest.CrateBase, chest.CrateBaseBack, chest.CrateClosedLid, chest.CrateOpenedLid};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(assets[i].name);
    EXPECT_EQ(parts[i].texture, parts[0].texture);
    EXPECT_EQ(parts[i].size, Vec2(300, 400));
    const Bitmap pixels = ReadSpritePixels(parts[i]);
    EXPECT_EQ(pixels.Size(), Vec2i(30 + 10 * static_cast<int>(i), 40));
    EXPECT_EQ(pixels.At({0, 0}), colors[i]);
    // Opposite corners show that a part's area on the page holds none of a neighbour's pixels.
    EXPECT_EQ(pixels.At(pixels.Size() - 1), colors[i]);
  }

  // Drops the open lid, the last asset added, so the set is incomplete and the base must keep its
  // original sprite.
  assets.pop_back();
  GachaVisualDataRuntimeAssets lidless;
  lidless.AssignAssets("gold", assets);
  EXPECT_EQ(lidless.CrateBase, assets[0].sprite);
  EXPECT_NE(lidless.CrateBaseBack.texture, lidless.CrateBase.texture);
  EXPECT_FALSE(lidless.CrateOpenedLid);
}

}  // namespace
}  // namespace Kestrel

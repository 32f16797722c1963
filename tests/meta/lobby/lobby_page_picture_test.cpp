/*
 * The fixture wires a picture control and a mask control to one image, and gives them a page model
 * and an art store holding two single-sprite atlases. Setting the page's picture name and calling
 * Configure makes the picture control look up a sprite, while the mask control writes an alpha map
 * and UV bounds into the image's material. The tests then read back the sprite, the colour, the
 * reported exceptions and the alpha of single cells. Page and art are shared pointers, so a name
 * changed in the page list is seen at the next Configure.
 */
#include "engine/render/atlas.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "meta/lobby/pages/lobby_journey_page_modules.h"
#include "platform/crash_reports.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

// A page whose path is the top row's first cell and the bottom row, over art that holds the pictures of the stem
// "Harbour_" numbered 3 and 4, each in an atlas of its own.
struct LobbyPagePicture : Testing::AppTest {
  LobbyPagePicture() {
    auto texture = std::make_shared<Texture>(Bitmap({4, 4}, kWhite));
    std::vector<BundleAsset> atlases;
    // Number 4 goes in ahead of number 3, so a fallback that merely took the first atlas would
    // give Harbour_4 and fail the Harbour_9 case.
    for (const char* name : {"Harbour_4", "Harbour_3"}) {
      auto atlas = std::make_shared<Atlas>();
      atlas->sprites[name] = Sprite{texture, Rect{{0.25f, 0.5f}, {0.75f, 1}}, {4, 4}};
      atlases.push_back({name, atlas});
    }
    art->AssignAssets("art", atlases);
    page->paginationDataModels = pages;
    (*pages)[0].grid.assign(100, 0);
    (*pages)[0].grid[0] = 1;
    for (int i = 90; i < 100; ++i) (*pages)[0].grid[i] = 1;
    // The node stays inactive until both controls have their image, so nothing that runs on
    // activation meets an unset reference.
    Node& node = Root().AddChild("Picture").SetActive(false);
    Image& image = node.Add<Image>();
    picture = node.Add<LobbyJourneyPageImageCtrl>();
    picture->image = image;
    mask = node.Add<LobbyJourneyPageGridAlphaMapCtrl>();
    mask->gridImage = image;
    node.SetActive(true);
  }
  // Grid rows count from the top but y counts from the bottom: grid index 0 is read at (0, 9) and
  // indices 90 to 99 at y 0.
  float Alpha(int x, int y) const {
    return mask->gridImage->material->Get<std::shared_ptr<Texture>>("_AlphaMap")->Read().At({x, y}).a;
  }

  std::shared_ptr<JourneyVisualDataRuntimeAssets> art = std::make_shared<JourneyVisualDataRuntimeAssets>();
  std::shared_ptr<JourneyPages> pages = std::make_shared<JourneyPages>(1);
  LobbyPagePtr page = std::make_shared<LobbyJourneyPageDataModel>();
  Handle<LobbyJourneyPageImageCtrl> picture;
  Handle<LobbyJourneyPageGridAlphaMapCtrl> mask;
};

TEST_F(LobbyPagePicture, AMissingPictureFallsBackOnTheFirstOfItsStemAndIsReported) {
  const std::vector<std::tuple<std::string, std::string, bool>> cases{
      {"Harbour_4", "Harbour_4", false},  // Its own.
      {"Harbour_9", "Harbour_3", true},   // The first found of 1 to 8, whatever the atlases' order.
      {"Cove_2", "", true},               // No picture of that stem.
      {"", "", true},
  };
  for (const auto& [name, shown, reported] : cases) {
    SCOPED_TRACE(name);
    Platform::CrashReports::Get().exceptions.clear();
    (*pages)[0].journeyImageName = name;
    picture->Configure(art, page);
    EXPECT_EQ(picture->image->sprite, art->GetSpriteFromPageName(shown));
    // Guards the check above, which would also pass if both sides were null for a picture that
    // should exist.
    EXPECT_EQ(static_cast<bool>(picture->image->sprite), !shown.empty());
    EXPECT_EQ(picture->image->color, shown.empty() ? kClear : kWhite) << "no plain box in its place";
    EXPECT_EQ(Platform::CrashReports::Get().exceptions.empty(), !reported);
  }
  picture->Clear();
  EXPECT_FALSE(picture->image->sprite);
  picture->Configure(nullptr, page);  // Logged and ignored.
  EXPECT_FALSE(picture->image->sprite);
}

TEST_F(LobbyPagePicture, TheMaskShowsThePathAndDimsTheRestUntilThePageIsRevealed) {
  (*pages)[0].journeyImageName = "Harbour_3";
  mask->Configure(art, page);
  // The reference is kept through the calls below, so the later reads also require that the reveal
  // changes this material in place.
  const Material& material = *mask->gridImage->material;
  EXPECT_EQ(material.Get<Vec4>("_UvBounds"), (Vec4{0.25f, 0.5f, 0.75f, 1}));
  EXPECT_FLOAT_EQ(material.Get<float>("_ClippedAlpha"), mask->minOpacity);
  // Row 0 of the mask is the picture's bottom row.
  for (int x = 0; x < 10; ++x) EXPECT_EQ(Alpha(x, 0), 1) << x;
  EXPECT_EQ(Alpha(0, 9), 1);
  EXPECT_NEAR(Alpha(1, 9), mask->minOpacity, 0.01f);
  // Cell (0, 1) is grid index 80, which is 0 and so off the path.
  EXPECT_NEAR(Alpha(0, 1), mask->minOpacity, 0.01f);

  mask->SetFullyRevealed();
  EXPECT_EQ(Alpha(1, 9), 1);
  EXPECT_FLOAT_EQ(material.Get<float>("_ClippedAlpha"), 1);
  mask->SetUnrevealed();
  // Cell (0, 0) is grid index 90, on the path, yet an unrevealed page dims it too.
  EXPECT_NEAR(Alpha(0, 0), mask->minOpacity, 0.01f);

  Node& node = Root().AddChild("Other").SetActive(false);
  Image& other = node.Add<Image>();
  // Both images start with the same material, so the check below passes only if the second control
  // gives its image one of its own.
  other.material = mask->gridImage->material;
  node.Add<LobbyJourneyPageGridAlphaMapCtrl>().gridImage = other;
  node.SetActive(true);
  EXPECT_NE(other.material, mask->gridImage->material) << "pages do not share their masks";
}

}  // namespace
}  // namespace Kestrel

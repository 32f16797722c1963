/*
 * Checks how a league colour name becomes a tint: SetColor finds the name's slot in the profile
 * and puts that slot's material on the controller's images. The fixture gives the shipped profile
 * to two images, and Shown turns their materials back into slot numbers for comparison. Failures
 * are read from the log.
 */
#include "meta/leagues/views/gradient_mapping.h"

#include "engine/render/material.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

struct GradientMappingTest : Testing::AppTest {
  GradientMappingTest() {
    LoadScene([this](Node& root) {
      controller = root.Add<GradientMappingController>();
      for (const char* name : {"Tile", "Counter"}) controller->images.push_back(root.AddChild(name).Add<Image>());
    });
    controller->materialData = profile;
  }
  // What each image shows, by slot of the profile; -1 for no material of it.
  std::vector<int> Shown() const {
    std::vector<int> slots;
    for (const Handle<Image>& image : controller->images) {
      const auto found = std::ranges::find(profile->materials, image->material);
      // Without the null check, an empty slot in the profile would match an image that has no
      // material. The search compares pointers, so an equal copy of a material gives -1 too.
      slots.push_back(image->material && found != profile->materials.end()
                          ? static_cast<int>(found - profile->materials.begin())
                          : -1);
    }
    return slots;
  }

  std::shared_ptr<TintableTileProfileSet> profile = LoadLeagueTileProfile();
  Handle<GradientMappingController> controller;
};

TEST_F(GradientMappingTest, TheShippedProfileMapsEveryLeagueColourAndNamesItsTextColour) {
  // Ends the test on failure, because slot 4 is indexed below.
  ASSERT_EQ(profile->materials.size(), 7u);
  for (const auto& material : profile->materials) EXPECT_TRUE(material);
  EXPECT_EQ(profile->colorMappings.size(), 7u);
  EXPECT_NE(profile->materials[4]->Get<Color>("_Face"), profile->materials[0]->Get<Color>("_Face"));
  EXPECT_EQ(profile->materials[4]->Get<Color>("_Face"), Color::Parse("#3D9BFF"));
}

TEST_F(GradientMappingTest, AColourNameTintsEveryImageWithItsSlot) {
  controller->SetColor("Blue");
  EXPECT_EQ(Shown(), (std::vector{4, 4}));
  controller->SetColor("Pink");
  EXPECT_EQ(Shown(), (std::vector{6, 6}));
}

TEST_F(GradientMappingTest, WhatIsNoLeagueColourLogsAndChangesNothing) {
  // Puts slot 0 on both images first, so that a wrong name that cleared them would show as -1.
  // "blue" is wrong by its case alone.
  controller->SetColor("Red");
  for (const char* wrong : {"blue", "", "Cyan"}) {
    controller->SetColor(wrong);
    EXPECT_EQ(Shown(), (std::vector{0, 0})) << wrong;
    EXPECT_TRUE(Logged(fmt::format("Unknown color: {}", wrong))) << wrong;
  }
  std::shared_ptr<Material> material = profile->materials[0];
  EXPECT_FALSE(controller->TryGetMaterial("Cyan", material));
  EXPECT_FALSE(material) << "emptied first";
}

TEST_F(GradientMappingTest, AShortProfileSaysHowShortAndAnEmptySlotIsStillAMaterial) {
  controller->SetColor("Red");
  // A copy, so the loaded set keeps its 7 slots. The copied pointers lead to the same materials,
  // which lets Shown still find them. Pink needs slot 6, and the copy ends at slot 4.
  auto shortSet = std::make_shared<TintableTileProfileSet>(*profile);
  shortSet->materials.resize(5);
  controller->materialData = shortSet;
  controller->SetColor("Pink");
  EXPECT_EQ(Shown(), (std::vector{0, 0}));
  EXPECT_TRUE(Logged("Material list is too short (count: 5) for color index 6"));

  controller->materialData = nullptr;
  controller->SetColor("Red");
  EXPECT_TRUE(Logged("Material list is too short (count: 0) for color index 0"));

  auto empty = std::make_shared<TintableTileProfileSet>();
  controller->materialData = empty;
  std::shared_ptr<Material> material;
  // True means that the name has a slot, not that the slot holds a material, so a caller has to
  // check the pointer too.
  EXPECT_TRUE(controller->TryGetMaterial("Green", material));
  EXPECT_FALSE(material);
}

TEST_F(GradientMappingTest, NoImagesIsNoWorkAndNoError) {
  controller->images.clear();
  // Drops what was logged while the scene loaded, leaving SetColor's own lines to search.
  log.clear();
  controller->SetColor("Green");
  EXPECT_FALSE(Logged("[JQ]"));
}

}  // namespace
}  // namespace Kestrel

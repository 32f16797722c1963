/*
 * Turns a list of grid cells into the alpha mask of an image's material and checks single pixels
 * of it.
 */
#include "meta/lobby/pages/grid_alpha_map.h"

#include "engine/render/texture.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;
using GridAlphaMapTest = AppTest;

TEST_F(GridAlphaMapTest, TheMaskFlipsRowsAndRefusesAGridOfTheWrongSize) {
  LoadScene([](Node& root) { root.Add<GridAlphaMapCtrl>().gridImage = root.Add<Image>(); });
  auto& mask = *Root().Get<GridAlphaMapCtrl>();
  // Ten rows of ten: cell 90 opens the last row and lands at y 0, while cell 0 lands at y 9.
  mask.gridDataOverride.emplace(100)[90] = 1;
  mask.UpdateMask();
  // Drawn, these cells would make pixel (0, 9) read 1; 0.33 shows the first mask was kept.
  mask.gridDataOverride.emplace(130, 1);
  mask.UpdateMask();
  const Bitmap pixels = mask.gridImage->material->Get<std::shared_ptr<Texture>>("_AlphaMap")->Read();
  EXPECT_EQ(pixels.At({0, 0}).a, 1);
  EXPECT_NEAR(pixels.At({0, 9}).a, 0.33, 0.01);
  EXPECT_TRUE(Logged("130 cells"));
}

}  // namespace
}  // namespace Testing

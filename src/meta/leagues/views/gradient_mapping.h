// Every league screen draws its block tiles grey and turns them into the league's colour with a gradient map: one
// material for each colour, which the tile profile holds.
//
//   controller.images = {tile, counter};
//   controller.materialData = profile;
//   controller.SetColor(league.Color);  // "Blue": both images take the profile's fifth material.
#pragma once

#include "prelude.h"
#include "shared/data/league_colors.h"

namespace Kestrel {

// The shipped profile: the seven gradient maps and the colours of the texts that name them.
std::shared_ptr<TintableTileProfileSet> LoadLeagueTileProfile();

class GradientMappingController : public Component {
 public:
  // Material is emptied first. False, with an error logged, for a name that is no league colour or a profile that
  // has no slot for it; an empty slot is still a material, and true.
  bool TryGetMaterial(std::string_view color, std::shared_ptr<Material>& material) const;
  // Leaves the images as they were when the colour has no material.
  void SetColor(std::string_view color);
  // A developer's buttons, one for each colour.
  void SetMaterialToRed() { SetColor("Red"); }
  void SetMaterialToOrange() { SetColor("Orange"); }
  void SetMaterialToYellow() { SetColor("Yellow"); }
  void SetMaterialToGreen() { SetColor("Green"); }
  void SetMaterialToBlue() { SetColor("Blue"); }
  void SetMaterialToPurple() { SetColor("Purple"); }
  void SetMaterialToPink() { SetColor("Pink"); }

  std::vector<Handle<Image>> images;
  std::shared_ptr<const TintableTileProfileSet> materialData;
};

}  // namespace Kestrel

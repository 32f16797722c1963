// Small pieces that several screens share.
#pragma once

#include "engine/ui/scroll_view.h"
#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/data/league_colors.h"
#include "shared/debug/debug_menu_label.h"

namespace Kestrel {

// What players call the colour; empty for gold and the balloons.
std::string ConvertToName(ShapeColor color);

// The leaderboard title colours the colour named in its text with this.
struct AddColorRichText : Component {
  // Colours a text that is the name of a colour.
  std::string AddTag(const std::string& text) const;

  std::shared_ptr<const TintableTileProfileSet> colorProfileSet;
};

// The engine's scroll view already tells when it is being dragged.
using ObservableScrollRect = ScrollView;

// The developer panel's readout of the player's ids, as they stand when it is first shown. A missing label is skipped.
class DebugIdsCtrl : public Component {
 public:
  Handle<DebugMenuLabelCtrl> externalId, installId, publicId, onesignalPushToken, idfa, idfv;

 protected:
  void OnStart() override;
};

// One block's move within the bank.
struct ShapeBlockCellPositionChangedDataModel {
  int originalShapeBankIndex = 0;
  Vec2i originalPosition{};
  int currentShapeBankIndex = 0;
  Vec2i currentPosition{};
};

}  // namespace Kestrel

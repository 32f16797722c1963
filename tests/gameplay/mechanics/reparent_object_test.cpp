/*
 * Moves one node between two parents in a single scene and calls Reparent three times in a row, so
 * each call starts from the parent the previous one left.
 */
#include "gameplay/mechanics/reparent_object.h"

#include "tests/support/app_test.h"

namespace Testing {
namespace {

using namespace Kestrel;

using ReparentObject = AppTest;

TEST_F(ReparentObject, MovesTheObjectUnderItsNewParentKeepingItsLocalPlaceAndNeedsBoth) {
  Handle<ReparentObjectCtrl> ctrl;
  Handle<Node> panel, layer, picture;
  LoadScene([&](Node& root) {
    panel = root.AddChild("Panel").Place({300, 200}, {10, 10});
    layer = root.AddChild("Layer").Place({-100, 0}, {10, 10});
    picture = panel->AddChild("Picture").Place({20, 30}, {10, 10});
    ctrl = root.Add<ReparentObjectCtrl>();
  });

  ctrl->objectToReparent = picture;
  ctrl->Reparent();  // No new parent yet.
  EXPECT_EQ(picture->Parent(), panel.Get());

  ctrl->newParentObject = layer;
  ctrl->Reparent();
  EXPECT_EQ(picture->Parent(), layer.Get());
  // Panel and layer stand at different places, so an object that kept its world place instead
  // would show other numbers here.
  EXPECT_EQ(picture->position, Vec2(20, 30));

  ctrl->objectToReparent = {};
  ctrl->newParentObject = panel;
  ctrl->Reparent();  // No object: it stays where it is.
  EXPECT_EQ(picture->Parent(), layer.Get());
}

}  // namespace
}  // namespace Testing

#include "screens/bank_tornado_view.h"

#include "gameplay/powerups/board/bank_tornado.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "screens/board_view.h"
#include "screens/theme/widgets.h"

namespace Kestrel {
namespace {

constexpr Vec2 kTopSize{154, 196};

// The top leans about its tip; the band around its body sweeps to and fro, which reads as spinning.
Node& BuildSpinningTop(Node& parent) {
  Node& node = parent.AddChild("SpinningTop").Place({}, kTopSize);
  auto& top = node.Add<BankTornadoPowerupSpinningTopCtrl>();
  Node& tilt = node.AddChild("Tilt").Place(Anchor::Bottom, {}, kTopSize);
  tilt.pivot = Anchor::Bottom;
  top.tiltParent = tilt;
  Ui::Sized(Ui::Picture(tilt, "Body", "powerups/spinning_top"), kTopSize).GetNode().Stretch();
  Node& band = Ui::Sized(Ui::Picture(tilt, "Band", "powerups/spinning_top_band"), {74, 26}).GetNode();
  band.position = {-21, -12};
  Tweens::MoveX(band, 21, 0.12f).SetEase(Ease::InOutSine).SetLoops(kLoopForever, LoopType::Yoyo);
  return node;
}

}  // namespace

Handle<PowerupFunctionalityCtrl> BuildBankTornado(Node& powerups) {
  Node& node = powerups.AddChild("BankTornado").Stretch();
  auto& visuals = node.Add<BankTornadoPowerupVisualsCtrl>();
  // As wide as the screen, so that the top starts and ends beyond its edges; it stands midway between the badges of the
  // buttons below and the board's lip above, clear of both.
  Node& strip =
      node.AddChild("BankStrip").Place(Anchor::BottomLeft, kBankAboveBarCenter + Vec2{0, 8}, {1080, kTopSize.y});
  visuals.shapeBankContainer = visuals.spinningTopContainer = strip;
  visuals.spinningTopTemplate = BuildSpinningTop;
  visuals.blockMovementContainer = node.AddChild("FlyingBlocks").Stretch();
  // The blocks sweep around the whole bank, just clear of its outer shapes, in a ring flat enough to keep off the board
  // and the buttons' badges.
  visuals.path = {.radius = {420, 56}, .positionOffsetAmplitude = 20, .positionNoiseAmplitude = 12};

  auto& functionality = node.Add<BankTornadoPowerupFunctionalityCtrl>();
  functionality.powerupID = PowerupsConstants::PowerupBankTornado;
  functionality.powerupVisualsCtrl = visuals;
  return functionality;
}

}  // namespace Kestrel

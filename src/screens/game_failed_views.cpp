#include "gameplay/presentation/sound_cues.h"
#include "gameplay/session/game_failed.h"
#include "gameplay/session/game_over.h"
#include "screens/board_view.h"
#include "screens/game_end_views.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"

namespace Kestrel {

using Palefern::CanvasLayer;

GameReviveCtrl& BuildReviveOffer(Node& parent) {
  Node& node = parent.AddChild("Revive").Stretch();
  auto& revive = node.Add<GameReviveCtrl>();
  const Ui::DialogParts offer = Ui::Dialog(node, "ReviveOffer", Term("Revive/Title"), Ui::Hue::Blue);
  revive.reviveCanvas = Palefern::SetCanvasLayer(offer.root, CanvasLayer::GameRevived).SetActive(false);

  // The board behind is dimmed: the offer says why the game stopped.
  Ui::Label(offer.content, "Reason", Term("GameOver/NoSpaceLeft"), Theme::kTitle.Sized(64));
  const Ui::TimerParts timer = Ui::RadialTimer(offer.content);
  revive.imgCountdownCircle = timer.ring;
  revive.txtCountdown = timer.number;
  revive.gradientPivot = timer.root.AddChild("Pivot");
  Ui::At(Ui::Icon(*revive.gradientPivot, "Spark", "fx/sparkle", 84), Anchor::Center, {0, timer.root.size.y * 0.41f});

  Ui::Paragraph(offer.content, "Text", Term("Revive/Text"));
  revive.txtRevives = Ui::Label(offer.content, "Remaining", {}, Theme::kQuiet);
  revive.btnRevive = Ui::PrimaryButton(offer.content, "Revive", Term("Revive/Continue"), "icons/video");
  Ui::OnBackKey(Ui::TextButton(offer.content, "NoThanks", Term("Revive/Decline")))
      .OnClick(revive, &GameReviveCtrl::HandleReviveTimeout);

  revive.onCountdownValueUpdated.Subscribe(revive, [] { WithAudio(&AudioManager::ReviveCountdownTick); });
  revive.onRevived.Subscribe(revive, [] { WithAudio(&AudioManager::PlayReviveStingerDelayed, 0); });
  return revive;
}

NoSpaceLeftCtrl& BuildNoSpaceBanner(Node& parent) {
  Node& node = Palefern::AddCanvas(parent, "NoSpaceLeft", CanvasLayer::GameNoSpaceLeft);
  auto& banner = node.Add<NoSpaceLeftCtrl>();
  Node& dim = node.AddChild("Dim").Stretch();
  dim.Add<Image>(Theme::kDim.WithAlpha(0.45f)).raycastTarget = true;
  banner.backGround = dim.Add<Group>();
  banner.noSpaceLeftText =
      Ui::At(Ui::Banner(node, "Banner", Term("GameOver/NoSpaceLeft")), Anchor::BottomLeft, kBoardCenter).Add<Group>();
  banner.onShown.Subscribe(banner, [] { WithAudio(&AudioManager::NoSpaceLeftStinger, 0); });
  return banner;
}

}  // namespace Kestrel

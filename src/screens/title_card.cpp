#include "screens/title_card.h"

#include "engine/render/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group.h"
#include "screens/theme/widgets.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

constexpr float kLeavingSeconds = 0.3f;

// While the title shows, the driver makes every kind of drawing that the screens after it use, so that their first
// uses cost what later ones do; from the second frame on, so that the first shows as soon as it can.
class KindsPreparation : public Graphic {
 public:
  void Draw(DrawList& list, const Rect&) override {
    if (!std::exchange(first_, false)) list.PrepareEveryKind();
  }

 private:
  bool first_ = true;
};

// The logo in its glow, with the motto below. The glow fades out by the screen's sides, where a wider window stops it.
Node& AddTitle(Node& root, bool arriving) {
  Node& title = root.AddChild("Title").Place({0, 200}, {});
  Image& glow = Ui::Sized(Ui::Picture(title, "Glow", "fx/glow"), {kScreenSize.x, 760});
  glow.color = Color{0.6f, 0.3f, 1, 0.45f};
  glow.additive = true;
  Ui::Logo(title, arriving);
  Text& motto = Ui::At(Ui::Label(title, "Motto", Term("Splash/Motto"), Theme::kQuiet), Anchor::Center, {0, -150});
  if (arriving) {
    Ui::FadeIn(glow.GetNode(), 0.1f, 0.7f);
    Ui::FadeIn(motto.GetNode(), 0.35f, 0.3f);
  }
  return title;
}

}  // namespace

Node& BuildTitleCard(Node& root, std::string name, bool arriving) {
  Ui::Background(root);
  root.AddChild("KindsPreparation").Stretch().Add<KindsPreparation>();
  AddTitle(root, arriving);
  return root.AddChild(std::move(name)).Stretch();
}

void FadeOutTitleCard(Node& root) {
  // While a scene is built, the one that it replaces is still the current one.
  if (SceneState::Get().CurrentSceneName != SceneNames::AssetsLoading) return;
  Node& title = AddTitle(root, false);
  const Handle group = title.Add<Group>();
  Ui::Animate(title, [group](Node&, float seconds) { group->alpha = 1 - Clamp01(seconds / kLeavingSeconds); });
  After(title, kLeavingSeconds, [&title] { title.Destroy(); });
}

}  // namespace Kestrel

#include "screens/title_card.h"

#include "engine/render/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/group.h"
#include "gameplay/presentation/material_effects.h"
#include "meta/leagues/views/gradient_mapping.h"
#include "meta/lobby/tutorial/game_tutorial.h"
#include "screens/theme/widgets.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

constexpr float kLeavingSeconds = 0.3f;

// While the title shows, the driver makes every kind of drawing that the screens after it use, so that their first
// uses cost what later ones do; from the second frame on, so that the first shows as soon as it can. A start past the
// tutorial goes on to the lobby, whose first list draws two programs besides the standard ones: they are made with the
// kinds. A software driver's compiler takes some 7 MB for a moment in each list that compiles, and in the lobby's
// first list that moment would stand on the lobby's scene, just built, and on the title card that fades out over it.
class KindsPreparation : public Graphic {
 public:
  std::vector<std::shared_ptr<Material>> materials;

  void Draw(DrawList& list, const Rect&) override {
    if (std::exchange(first_, false)) return;
    list.PrepareEveryKind();
    for (const auto& material : materials) list.Prepare(material, {});
  }

 private:
  bool first_ = true;
};

// The journey pages' alpha map and the league tile's gradient mapping.
std::vector<std::shared_ptr<Material>> LobbyMaterials() {
  std::vector<std::shared_ptr<Material>> materials{AlphaMapMaterial()};
  const auto tints = LoadLeagueTileProfile();
  if (const auto tint = std::ranges::find(tints->materials, true, &std::shared_ptr<Material>::operator bool);
      tint != tints->materials.end())
    materials.push_back(*tint);
  return materials;
}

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
  auto& preparation = root.AddChild("KindsPreparation").Stretch().Add<KindsPreparation>();
  if (DidCompleteTutorialQry::Execute()) preparation.materials = LobbyMaterials();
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

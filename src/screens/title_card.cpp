#include "screens/title_card.h"

#include "screens/theme/widgets.h"

namespace Kestrel {

Node& BuildTitleCard(Node& root, std::string name, bool arriving) {
  Ui::Background(root);
  Node& title = root.AddChild("Title").Place({0, 200}, {});
  Image& glow = Ui::Sized(Ui::Picture(title, "Glow", "fx/glow"), {1500, 760});
  glow.color = Color{0.6f, 0.3f, 1, 0.45f};
  glow.additive = true;
  Ui::Logo(title, arriving);
  Text& motto = Ui::At(Ui::Label(title, "Motto", Term("Splash/Motto"), Theme::kQuiet), Anchor::Center, {0, -150});
  if (arriving) {
    Ui::FadeIn(glow.GetNode(), 0.1f, 0.7f);
    Ui::FadeIn(motto.GetNode(), 0.35f, 0.3f);
  }
  return root.AddChild(std::move(name)).Stretch();
}

}  // namespace Kestrel

// A pop-up's definition, as a creative's bundle carries it: it is refused whole with BadData, or it builds a pop-up,
// as often as its creative is shown, whose layout reads and which goes again as it is closed.
#include "liveops/popups/popup_template.h"
#include "engine/render/texture.h"
#include "engine/scene/scenes.h"
#include "fuzz/fuzz_app.h"

using namespace Corvane::LiveOps;
using namespace Engine;

namespace {

// The bundle's atlases hold every sprite that the shipped pop-ups name, in lower case, and none whose name begins
// with a capital, so that a definition may name one that is missing.
Sprite FindSprite(std::string_view name) {
  static const Sprite sprite = Sprite::Of(std::make_shared<Texture>(Bitmap({4, 4}, kWhite)));
  return name.empty() || std::isupper(static_cast<unsigned char>(name[0])) ? Sprite() : sprite;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  App& app = Fuzzing::StartApp();
  const std::optional<Json> record = Json::TryParse(Fuzzing::TextOf(data, size));
  if (!record) return 0;
  Template popup;
  try {
    popup = PopupTemplateOf(*record, FindSprite);
  } catch (const BadData&) {
    return 0;
  }
  for (int shown = 0; shown < 2; ++shown) {  // A template builds as often as its creative is shown.
    auto& component = Instantiate<LiveOpsPopupComponent>(Scenes::Get().Persistent(), popup);
    component.GetLayout();
    app.RunFrame(1.0 / 60);
    component.GetNode().Destroy();
    app.RunFrame(1.0 / 60);
  }
  return 0;
}

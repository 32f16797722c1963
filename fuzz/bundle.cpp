// An asset bundle as it arrives from the content server: it opens, or is refused with a reason, and its assets load or
// throw, as every caller expects of a damaged asset.
#include "engine/assets/asset_bundle.h"
#include "fuzz/fuzz_app.h"

using namespace Engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  Handle<AssetBundle> bundle;
  try {
    bundle = AssetBundle::Open(Fuzzing::TextOf(data, size));
  } catch (const BadData&) {
    return 0;
  }
  try {
    bundle->LoadAllAssets();
  } catch (const std::exception&) {
  }
  bundle->LoadSprite("page-1");
  bundle->Unload();
  return 0;
}

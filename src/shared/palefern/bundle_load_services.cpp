/*
 * Both loaders are coroutines that end in the callback: one opens a shipped file a frame later,
 * the other downloads a bundle and opens it from memory.
 */
#include "shared/palefern/bundle_load_services.h"

#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/net/http.h"

namespace Palefern {

Routine LocalAssetBundleLoadService::LoadBundle(std::string name, Callback callback) {
  co_await NextFrame();
  callback(AssetBundle::LoadFromFile(Resources::Path(name)));
}

Routine RemoteAssetBundleLoadService::LoadBundle(std::string name, Callback callback) {
  const HttpResponse response = co_await Http::Get().Send({.url = name, .sizeLimit = Files::kSizeLimit}).Response();
  Handle<AssetBundle> bundle;
  try {
    if (response.Succeeded()) bundle = AssetBundle::Open(response.body);
  } catch (const BadData& error) {
    Log::Error("Cannot open the bundle {}: {}", name, error.what());
  }
  // Outside the try, so that a BadData thrown by the callback is not logged as a broken bundle.
  callback(bundle);
}

}  // namespace Palefern

// Two plain ways to open an asset bundle, with no cache and no queue.
// The library offers these to games; this game does not call them.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "prelude.h"

namespace Palefern {

struct IAssetBundleLoadService {
  using Callback = std::function<void(Handle<AssetBundle>)>;

  virtual ~IAssetBundleLoadService() = default;
  // Calls back once, with no bundle after any failure, unless the component goes first.
  virtual Routine LoadBundle(std::string name, Callback callback) = 0;
};

// The name is that of a shipped file.
class LocalAssetBundleLoadService : public Component, public IAssetBundleLoadService {
 public:
  Routine LoadBundle(std::string name, Callback callback) override;
};

// The name is an address.
class RemoteAssetBundleLoadService : public Component, public IAssetBundleLoadService {
 public:
  Routine LoadBundle(std::string name, Callback callback) override;
};

}  // namespace Palefern

// The bundles that come with the game: "blocks" and "tutorial", which are opened at the start, and those that let a
// journey be played without a network, which are opened when asked for and then shared.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "engine/render/late_atlases.h"
#include "prelude.h"

namespace Kestrel {

// Of a journey's bundle. Throws FileError for a name that is not one plain segment.
struct GetShippedBundlePathQry {
  static std::filesystem::path Execute(std::string_view name);
};

struct HasShippedBundleQry {
  static bool Execute(std::string_view name);
};

// Under the id's versioned name.
struct HasShippedBundleLoadedQry {
  static bool Execute(const std::string& bundleId);
};

struct LoadShippedBundleQry {
  // Answers at once when the bundle is open, and otherwise on the next frame. The file is read only once.
  static Task<> Execute(std::string name, std::function<void(Handle<AssetBundle>)> onSuccess,
                        std::function<void(const std::string&)> onFailure);
  // No bundle unless it is open.
  static Handle<AssetBundle> GetShippedBundle(const std::string& name);
};

// Binds the atlases of "blocks" and, once that is downloaded, of "shared", and hands the tutorial its rounds. Every
// bundle is closed when it goes, so it must outlive the scenes.
class SpriteAtlasCtrl : public Component {
 public:
  // The first record of the shipped "tutorial" bundle, once it is read: the tutorial takes its rounds from it. What
  // a listener throws is logged.
  Event<const Json&> onTutorialRecord;

  void OnAtlasRequested(const std::string& tag, const LateAtlases::Answer& answer);

 private:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override { AssetBundle::UnloadAll(); }

  Routine LoadAtlas(std::string tag, LateAtlases::Answer answer);
  Routine LoadTutorialBundle();
};

}  // namespace Kestrel

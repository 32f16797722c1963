// The first journey level with a goal of a board mechanic introduces that mechanic with a short looping video in a
// pop-up over the game, once per installation. Each mechanic's video is a bundle of its own, fetched at start-up. The
// built-in settings have the feature off: then nothing is fetched and no video shows.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "engine/ui/text.h"
#include "prelude.h"
#include "shared/data/configs.h"

namespace Kestrel {

class VideoPlayerCtrl;
class VideoPlayerCanvasCtrl;

struct FtueVideoConstants {
  static constexpr const char *FtueVideoUIContext = "ftue-video", *FtueVideoUIStateShow = "show",
                              *FtueVideoUIStateHide = "hide", *FtueVideoUIStateNone = "none";
};

// The mechanics' video bundles of this run, and which videos this installation has shown.
class FtueVideoState : public StaticState<FtueVideoState> {
 public:
  static constexpr const char* didShowKey = "did-show-ftue-video";

  // The first bundle of a mechanic stays.
  static void AddBundle(const std::string& mechanic, Handle<AssetBundle> bundle);
  static bool HasVideoForMechanic(const std::string& mechanic);
  static Handle<AssetBundle> GetAssetBundleForMechanic(const std::string& mechanic);
  static bool DidShowVideoForMechanic(const std::string& mechanic);
  // Into the preferences, saved with them.
  static void SetDidShowVideoForMechanic(const std::string& mechanic, int value);

 private:
  std::optional<std::map<std::string, Handle<AssetBundle>, std::less<>>> m_mechanicAssetBundles;
};

// Of the start-up flow: fetches, or takes from the cache, the bundle of each mechanic that the settings list.
class DownloadAndCacheFtueVideoCtrl : public Component {
 public:
  void FtueVideoConfigOnValueChanged();
  static void HandleCachedBundle(const std::string& bundleId, const std::string& mechanic);

 private:
  void OnCreate() override { FtueVideoConfigOnValueChanged(); }
  static Task<> DownLoadConfigs(std::shared_ptr<FtueVideoConfig> config);
  static void LoadAssetBundleWithDownloadOrchestrator(const FtueConfig& entry);
};

// Of the game scene: on a journey game's first bank, the first of the level's goals whose mechanic has a video not yet
// shown gets it, in the "ftue-video" pop-up, which closes itself after a few loops.
class GameplayMechanicFtueVideoCtrl : public Component {
 public:
  float _delayBeforeShowingVideo = 2;
  Handle<VideoPlayerCtrl> _videoPlayerCtrl;
  Handle<VideoPlayerCanvasCtrl> _videoPlayerCanvasCtrl;
  Handle<Text> _titleText, _descriptionText;

  void HandleTargetMechanics();
  Routine GetVideoForMechanic(std::string mechanic);
  void UpdateConfigValuesForMechanic(const std::string& mechanic);
  void SetMechanicText(const FtueConfig& entry);
  void PlayVideoClip(std::shared_ptr<const VideoClip> clip);
  // When the pop-up has come in, and when it has gone.
  void OnShowComplete();
  void OnHideComplete();
  void ClosedClicked() { CloseFtueVideoPopup(); }
  void CloseFtueVideoPopup();
  void DisableBlocker();
  const std::string& CurrentMechanic() const { return currentMechanic; }

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnShapesGenerated();
  void SetBlocker(bool enabled);

  std::string currentMechanic;
  int loopsBeforeAutoClose = 0, currentLoops = 0;
  Handle<AssetBundle> currentAssetBundle;
};

}  // namespace Kestrel

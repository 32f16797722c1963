// The loading scene waits for the downloads that the next screen needs, but never for long, and then leads on to the
// tutorial, the lobby or straight into a game.
#pragma once

#include "prelude.h"

namespace Kestrel {

class LoadSceneCtrl;

class AssetBundleProgressCtrl : public Component {
 public:
  static constexpr float MAX_PROGRESS_BAR_MOVEMENT = 0.2f;  // In one frame.
  static constexpr float MAX_LOAD_TIME = 7.5f;              // Seconds.

  Handle<Text> txtLoadingProgress;  // Lists every download.
  Handle<Image> progressSlider;     // The bar's fill.
  Handle<LoadSceneCtrl> loadSceneCtrl;
  std::string tutorialSceneName, mainMenu, gameplaySceneName;

 private:
  void OnStart() override;

  Routine ShowProgress();
  Routine CheckAppStartupProgress();
  Routine CheckUpdateProgress();
  Routine OfflineCheckTutorialCompleted();
  Routine WaitForDownloads();
  void CheckProgress();
  void ContinueToTutorial();
  void ContinueToNextScene();

  bool processDownloads_ = true;
  float loadTime_ = 0;
};

}  // namespace Kestrel

// The app is five scenes, loaded one at a time. Screens move between them through a LoadSceneCtrl, which blocks input
// meanwhile; the app-wide scope holds one that survives loads.
// The shell offers all of these to screens; this game's screens use only some of them.
#pragma once

#include "prelude.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {

namespace SceneNames {
inline constexpr const char* Splash = "0-SplashScreen";
inline constexpr const char* Loading = "1-LoadingScreen";
// What callers ask for; the loader opens the lobby's actual scene in its place.
inline constexpr const char* MainMenu = "2-MainMenu";
inline constexpr const char* Lobby = "2-MainMenu-1";
inline constexpr const char* Game = "3-Game";
inline constexpr const char* AssetsLoading = "9-AssetsLoading";
}  // namespace SceneNames

struct SceneState : StaticState<SceneState> {
  std::string CurrentSceneName;
  // The last of the splash, the lobby and the game to be left; the two loading scenes do not count.
  std::string PreviousSceneName = SceneNames::Splash;
};

// Keeps SceneState up to date, from before the first scene.
struct SceneChangeHandlerCtrl {
  static void Install();
};

struct SceneManagementEvents : StaticState<SceneManagementEvents> {
  Event<> OnAdditiveSceneCompleted;
};

struct GetActiveSceneNameQry {
  static std::string Execute() { return Scenes::Get().ActiveName(); }
};
struct IsInGameQry {
  static bool Execute();
};
struct IsInMainMenuQry {
  static bool Execute();
};
struct IsInSplashScreenQry {
  static bool Execute();
};
struct IsInAssetsLoadingScreenQry {
  static bool Execute();
};
struct ReloadCurrentSceneCmd {
  static void Execute();
};

class LoadSceneCtrl : public Component {
 public:
  std::string sceneNameToLoad;
  bool loadStart = false;  // Load by itself, `startDelay` after starting and without blocking input.
  bool loadSceneViaLoadingScene = false;
  float startDelay = 1;
  float loadDelay = 0;
  LoadMode loadSceneMode = LoadMode::Single;
  std::string loadingTextFormat = "Loading {0} %";

  // A single load destroys a loader in the old scene before it can raise `loadCompleted`.
  Event<> loadStarted, loadCompleted;
  Event<float> loadProgressFloatUpdated;
  Event<const std::string&> loadProgressStringUpdated;

  void LoadScene() { LoadSceneWithInputBlock(); }
  void LoadScene(std::string sceneName);
  Routine LoadSceneWithInputBlock();

 private:
  void OnStart() override { LoadOnStart(); }
  void OnDestroy() override { ReleaseInputBlock(); }
  Routine LoadOnStart();
  Routine Load();
  void ReportProgress(float fraction) const;
  void ReleaseInputBlock();

  std::optional<InputBlock> sceneLoadInputBlock_;
};

// In the loading scene: points its loader at the real target of the load that came this way.
class LoadingSceneCtrl : public Component {
 public:
  static std::string& sceneToLoad();

  Handle<LoadSceneCtrl> loadSceneCtrl;

 private:
  void OnCreate() override { loadSceneCtrl->sceneNameToLoad = sceneToLoad(); }
};

class LoadSceneConditionallyCtrl : public Component {
 public:
  Handle<LoadSceneCtrl> loadSceneCtrl;
  bool loadOnStart = false;

  void TryLoadScene();

 protected:
  void OnStart() override;
  virtual bool MeetsCondition() = 0;
};

class LoadAdditiveScenesCtrl : public Component {
 public:
  std::vector<std::string> scenesToLoad;
  bool triggerOnComplete = false;  // Also raise SceneManagementEvents::OnAdditiveSceneCompleted.
  Event<> loadStarted, loadCompleted;

 private:
  void OnCreate() override { loadStarted.Raise(); }
  void OnStart() override { LoadAll(); }
  Routine LoadAll();
  Routine CountWhenLoaded(Task<> load);
  void Complete();

  std::size_t scenesLoaded_ = 0;
};

// Shows its target only while its scene stands alone, and hides it when that was loaded into another.
class EnableObjectIfAdditiveSceneCtrl : public Component {
 public:
  Handle<Node> targetObject;

 private:
  void OnStart() override;
};

}  // namespace Kestrel

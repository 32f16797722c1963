/*
 * Moves the app between scenes with coroutines and records which scene is current and which was
 * last left. A LoadSceneCtrl load runs through its delay, the choice of target, the start event, a
 * frame-by-frame wait and the completion event; the input-blocking entry point wraps that same
 * path. When a load goes by way of the loading scene, the real target waits in a static string
 * until the loader there picks it up.
 */
#include "shared/shell/scene_loading.h"

#include "engine/core/strings.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

constexpr float kLongestLoad = 10;

// A substring match, so that asking for `2-MainMenu` is also true in the lobby, `2-MainMenu-1`.
bool ActiveSceneIs(std::string_view name) { return Contains(Scenes::Get().ActiveName(), name); }

struct LoadingSceneTarget {
  std::string name;
};

}  // namespace

void SceneChangeHandlerCtrl::Install() {
  Scenes::Get().OnLoaded.Subscribe(WholeRun(), [](const std::string& name, LoadMode mode) {
    // An additive scene joins the current one, so only a single load changes the current name.
    if (mode == LoadMode::Single) SceneState::Get().CurrentSceneName = name;
  });
  Scenes::Get().OnUnloaded.Subscribe(WholeRun(), [](const std::string& name) {
    if (name == SceneNames::Splash || name == SceneNames::Game || Contains(name, SceneNames::MainMenu))
      SceneState::Get().PreviousSceneName = name;
  });
}

bool IsInGameQry::Execute() { return ActiveSceneIs(SceneNames::Game); }
bool IsInMainMenuQry::Execute() { return ActiveSceneIs(SceneNames::MainMenu); }
bool IsInSplashScreenQry::Execute() { return ActiveSceneIs(SceneNames::Splash); }
bool IsInAssetsLoadingScreenQry::Execute() { return ActiveSceneIs(SceneNames::AssetsLoading); }
void ReloadCurrentSceneCmd::Execute() { Scenes::Get().Load(Scenes::Get().ActiveName()); }

void LoadSceneCtrl::LoadScene(std::string sceneName) {
  sceneNameToLoad = std::move(sceneName);
  LoadScene();
}

Routine LoadSceneCtrl::LoadSceneWithInputBlock() {
  // Drops the block of an earlier call first. Load also returns normally on an empty name or a
  // null task, so the release below runs then too; if this component is destroyed midway,
  // OnDestroy does it.
  ReleaseInputBlock();
  sceneLoadInputBlock_.emplace(sceneNameToLoad, kLongestLoad);
  co_await Load();
  ReleaseInputBlock();
}

Routine LoadSceneCtrl::LoadOnStart() {
  co_await NextFrame();
  if (!loadStart || Scenes::Get().IsLoaded(sceneNameToLoad)) co_return;
  co_await Seconds(startDelay);
  co_await Load();
}

Routine LoadSceneCtrl::Load() {
  co_await Seconds(loadDelay);
  std::string target = sceneNameToLoad == SceneNames::MainMenu ? SceneNames::Lobby : sceneNameToLoad;
  if (target.empty()) co_return;
  // By now the main menu has become the lobby, so the stored name is that of a real scene. It must
  // be stored before the load starts, as LoadingSceneCtrl reads it in OnCreate.
  if (loadSceneViaLoadingScene) LoadingSceneCtrl::sceneToLoad() = std::exchange(target, SceneNames::Loading);

  loadStarted.Raise();
  const Task<> load = Scenes::Get().Load(target, loadSceneMode);
  if (!load) {
    ZentrioLogger::LogError(" - load operation is null", LogContext::LoadSceneCtrl);
    co_return;
  }
  while (!load.IsDone()) {
    // A scene is built in one step, so once it has been asked for there is nothing left to wait for but that.
    ReportProgress(1);
    co_await NextFrame();
  }
  loadCompleted.Raise();
}

void LoadSceneCtrl::ReportProgress(float fraction) const {
  loadProgressFloatUpdated.Raise(fraction);
  loadProgressStringUpdated.Raise(FormatText(loadingTextFormat, RoundToInt(fraction * 100)));
}

void LoadSceneCtrl::ReleaseInputBlock() {
  // Empties the member before disposing, so a second release finds nothing to do.
  if (const auto block = std::exchange(sceneLoadInputBlock_, std::nullopt)) block->Dispose();
}

std::string& LoadingSceneCtrl::sceneToLoad() { return Static<LoadingSceneTarget>().name; }

void LoadSceneConditionallyCtrl::TryLoadScene() {
  if (MeetsCondition()) loadSceneCtrl->LoadSceneWithInputBlock();
}

void LoadSceneConditionallyCtrl::OnStart() {
  if (loadOnStart) TryLoadScene();
}

Routine LoadAdditiveScenesCtrl::LoadAll() {
  co_await NextFrame();
  Scenes& scenes = Scenes::Get();
  for (const std::string& name : scenesToLoad) {
    // A load that gives no task counts as loaded, so the other scenes can still complete the set.
    if (const Task<> load = scenes.IsLoaded(name) ? CompletedTask() : scenes.Load(name, LoadMode::Additive))
      CountWhenLoaded(load);
    else
      ++scenesLoaded_;
  }
  // Nothing was left to wait for.
  if (scenesLoaded_ == scenesToLoad.size()) Complete();
}

Routine LoadAdditiveScenesCtrl::CountWhenLoaded(Task<> load) {
  co_await load;
  if (++scenesLoaded_ == scenesToLoad.size()) Complete();
}

void LoadAdditiveScenesCtrl::Complete() {
  loadCompleted.Raise();
  if (triggerOnComplete) SceneManagementEvents::Get().OnAdditiveSceneCompleted.Raise();
}

void EnableObjectIfAdditiveSceneCtrl::OnStart() {
  if (targetObject) targetObject->SetActive(Scenes::Get().Loaded().size() == 1);
}

}  // namespace Kestrel

/*
 * Queues scene loads and carries them out later in one pass. Load only records a request and
 * returns its task. RunRequestedLoads then unloads the old scenes if asked, builds, raises
 * OnLoaded, completes the task and starts the new components, in that order.
 */
#include "engine/scene/scenes.h"

#include "engine/scene/lifecycle.h"

namespace Engine {

Scene::Scene(std::string sceneName) : name(std::move(sceneName)), root_(std::make_shared<Node>(name)) {
  root_->scene_ = this;
  // With the pivot at its centre, half the screen as position puts the bottom-left corner at the
  // origin.
  root_->Place(kScreenSize * 0.5f, kScreenSize);
}

void Scenes::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

Task<> Scenes::Load(const std::string& name, LoadMode mode) {
  if (!builders_.contains(name)) {
    Log::Error("There is no scene named \"{}\"", name);
    return {};
  }
  return requests_.emplace_back(name, mode).done.GetTask();
}

Scene* Scenes::Active() const { return loaded_.empty() ? nullptr : loaded_.front().get(); }

std::string Scenes::ActiveName() const { return loaded_.empty() ? "" : Active()->name; }

bool Scenes::IsLoaded(std::string_view name) const {
  return std::ranges::any_of(loaded_, [&](const auto& scene) { return scene->name == name; });
}

void Scenes::RunRequestedLoads() {
  Lifecycle& lifecycle = Lifecycle::Get();
  // The queue is emptied first, so a Load asked for by a builder or listener waits for the next
  // run.
  for (const Request& request : std::exchange(requests_, {})) {
    if (request.mode == LoadMode::Single) UnloadAll();
    Node& root = loaded_.emplace_back(std::make_unique<Scene>(request.name))->Root();
    Guarded([&] { lifecycle.Build([&] { builders_.at(request.name)(root); }); });
    OnLoaded.RaiseGuarded(request.name, request.mode);
    request.done.SetResult();
    lifecycle.StartNewComponents();
  }
}

void Scenes::UnloadAll() {
  Lifecycle& lifecycle = Lifecycle::Get();
  while (!loaded_.empty()) {
    // Copied, since the scene is gone when OnUnloaded needs it.
    const std::string name = loaded_.back()->name;
    lifecycle.DestroyNow(loaded_.back()->Root());
    loaded_.pop_back();
    lifecycle.DestroyDoomed();
    OnUnloaded.RaiseGuarded(name);
  }
}

}  // namespace Engine

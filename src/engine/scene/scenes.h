// Scenes are named functions that build nodes. A load never happens inside the call that asks for it: at the start of
// the next frame the old scenes are torn down completely, then the new one is built, then all of it is created, and
// only then does any of it start.
#pragma once

#include "engine/core/static_state.h"
#include "engine/scene/node.h"

namespace Engine {

class Scene : public Object {
 public:
  explicit Scene(std::string name);

  const std::string name;
  // Covers the screen. Its children are the scene's top-level nodes.
  Node& Root() const { return *root_; }

 private:
  std::shared_ptr<Node> root_;
};

enum class LoadMode { Single, Additive };

class Scenes : public StaticState<Scenes> {
 public:
  using Builder = std::function<void(Node& root)>;

  void Register(std::string name, Builder builder);
  // Finishes once the scene has been created. No task (it tests false) for a name that is not registered.
  Task<> Load(const std::string& name, LoadMode mode = LoadMode::Single);

  // The one last loaded singly; null before the first.
  Scene* Active() const;
  // Empty before the first.
  std::string ActiveName() const;
  bool IsLoaded(std::string_view name) const;
  // The active scene and then the additive ones.
  const std::vector<std::unique_ptr<Scene>>& Loaded() const { return loaded_; }
  // The root of the nodes that survive loads. It is drawn after the loaded scenes.
  Node& Persistent() const { return persistent_.Root(); }

  // In any scene, the persistent one last.
  template <class T>
  T* Find(Search search = Search::ActiveOnly) const {
    for (const auto& scene : loaded_)
      if (T* found = scene->Root().template Find<T>(search)) return found;
    return Persistent().Find<T>(search);
  }
  template <class T>
  std::vector<Handle<T>> FindAll(Search search = Search::ActiveOnly) const {
    std::vector<Handle<T>> all;
    ForEachRoot([&](Node& root) {
      for (Handle<T>& found : root.FindAll<T>(search)) all.push_back(std::move(found));
    });
    return all;
  }
  // In drawing order.
  void ForEachRoot(auto&& visit) const {
    for (const auto& scene : loaded_) visit(scene->Root());
    visit(Persistent());
  }

  // After the scene is created and before it starts.
  Event<const std::string&, LoadMode> OnLoaded;
  Event<const std::string&> OnUnloaded;

 private:
  friend class App;
  struct Request {
    std::string name;
    LoadMode mode;
    CompletionSource<> done;
  };

  void RunRequestedLoads();
  void UnloadAll();

  std::map<std::string, Builder, std::less<>> builders_;
  std::vector<Request> requests_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  Scene persistent_{"Persistent"};
};

}  // namespace Engine

// A scope is a component that carries a container. The one in the persistent scene is the app's; one in a loaded scene
// is its child, and injects that scene's components.
#pragma once

#include "engine/di/container.h"
#include "engine/scene/component.h"

namespace Engine {

class Scene;

class LifetimeScope : public Component {
 public:
  // The container that serves a scene: its own scope's, else the active scene's, else the app's. Null without any.
  static Container* Serving(const Scene& scene);
  // The innermost live container, which also sees all that the app's holds: for static code, which cannot be injected.
  // Throws when there is no scope.
  static Container& Current();
  // The app-wide container. Throws when there is none.
  static Container& Root();
  static bool HasRoot();

  // For a scope that is made with its registrations rather than derived.
  std::function<void(Container&)> configure;

  Container& GetContainer() const;

 protected:
  virtual void Configure(Container& builder);

  int ExecutionOrder() const override { return -5000; }
  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<Container> container_;
};

}  // namespace Engine

// Ways to reach the single instance of a component. In each, a newcomer that finds another instance alive destroys its
// own node. A class that overrides OnCreate calls the base's first.
#pragma once

#include "prelude.h"

namespace Palefern {

template <class T>
class SingleComponent : public Component {
 public:
  // Whether an instance is registered and alive. Unlike Instance, this neither searches nor creates.
  static bool Exists() { return static_cast<bool>(Registered()); }

 protected:
  static Handle<T>& Registered() { return Static<Slot>().instance; }
  // False for a newcomer that has lost.
  bool IsTheInstance() const { return Registered().Get() == this; }

  void OnCreate() override {
    if (!Exists()) Registered() = static_cast<T*>(this);
    if (!IsTheInstance()) GetNode().Destroy();
  }

 private:
  struct Slot {
    Handle<T> instance;
  };
};

// Made on first request unless a scene has one, and kept across scenes.
template <class T>
class GenericSingleton : public SingleComponent<T> {
 public:
  static T& Instance() {
    Handle<T>& instance = GenericSingleton::Registered();
    if (!instance) instance = Scenes::Get().Find<T>();
    if (!instance) instance = Scenes::Get().Persistent().AddChild(NodeName()).template Add<T>();
    return *instance;
  }

 protected:
  void OnCreate() override {
    SingleComponent<T>::OnCreate();
    Node& node = this->GetNode();
    if (this->IsTheInstance() && !node.IsWithin(Scenes::Get().Persistent())) node.KeepAcrossScenes();
  }

 private:
  static std::string NodeName() {
    const std::string name = TypeName(typeid(T));
    return name.substr(name.rfind(':') + 1);
  }
};

// The one of the active scene, with which it dies. It is never created here.
template <class T>
class SceneComponentInstance : public SingleComponent<T> {
 public:
  // Null when the scene has none. One that has to be searched for has its node activated.
  static T* Instance() {
    Handle<T>& instance = SceneComponentInstance::Registered();
    if (const Scene* scene = Scenes::Get().Active(); !instance && scene) {
      instance = scene->Root().Find<T>(Search::IncludeInactive);
      if (instance) instance->GetNode().SetActive(true);
    }
    return instance.Get();
  }
};

// The frame's steps, for code that is no component.
struct FrameEvents : StaticState<FrameEvents> {
  Event<> OnUpdate, OnFixedStep, OnLateFrame;
};

// Raises the frame events. They are silent until somebody has asked for its Instance.
class FrameEventManager : public GenericSingleton<FrameEventManager> {
 public:
  static Event<>& OnUpdate() { return FrameEvents::Get().OnUpdate; }
  static Event<>& OnFixedStep() { return FrameEvents::Get().OnFixedStep; }
  static Event<>& OnLateFrame() { return FrameEvents::Get().OnLateFrame; }

 private:
  void Update() override { OnUpdate().Raise(); }
  void FixedUpdate() override { OnFixedStep().Raise(); }
  void LateUpdate() override { OnLateFrame().Raise(); }
};

// The owner, for the whole run, of routines that belong to no component: pass it as their first parameter.
class RoutineHelper : public GenericSingleton<RoutineHelper> {};

class PersistAcrossScenesCtrl : public Component {
  void OnCreate() override { GetNode().KeepAcrossScenes(); }
};

// The same, before anything else in the scene is created.
class PersistAcrossScenesInjectCtrl : public PersistAcrossScenesCtrl {
  int ExecutionOrder() const override { return -6000; }
};

}  // namespace Palefern

// Components that fit a scene to the game mode.
#pragma once

#include "gameplay/core/game_states.h"
#include "prelude.h"

namespace Kestrel {

// Outside the listed modes the target keeps the state it already had; it isn't given the opposite
// one.
class SetObjectActiveInModes : public Component {
 public:
  SetObjectActiveInModes(Node& target, GameModes modes, bool state) : target(target), modes(modes), state(state) {}

  Handle<Node> target;
  GameModes modes;
  bool state;

 private:
  void OnCreate() override {
    if (target && HasFlag(modes, GameStates::Get().GameMode())) target->SetActive(state);
  }
};

// Checks the mode in OnStart rather than OnCreate, and without a template does nothing.
class SpawnObjectInModes : public Component {
 public:
  Template objectTemplate;
  GameModes modes = GameModes::None;

 private:
  void OnStart() override {
    if (objectTemplate && HasFlag(modes, GameStates::Get().GameMode())) Instantiate(GetNode(), objectTemplate);
  }
};

// It can only hide: in later games the object stays as the scene left it.
class HideObjectDuringFirstGame : public Component {
 public:
  Handle<Node> object;

 private:
  void OnCreate() override {
    if (object && GameStates::Get().IsFirstGame()) object->SetActive(false);
  }
};

}  // namespace Kestrel

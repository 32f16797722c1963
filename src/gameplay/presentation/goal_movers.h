// The two movements of a picture that flies to a goal or a display: along an arc, and to another size. Each is one
// command of the sequencer, and without its settings it completes at once. A disabled mover puts its target back.
#pragma once

#include "prelude.h"
#include "shared/shell/sequencer_commands.h"

namespace Kestrel {

class LevelGoalArcMoveCtrl : public Component {
 public:
  Handle<Node> moveTarget;  // Its own node unless set.
  std::optional<ArcAnchorSequencerCommandData> arcMoveData;
  Event<> onMoveStarted, onMoveCompleted;

  void Execute(Vec2 from, Vec2 to, std::function<void()> onComplete = {});

 private:
  void OnCreate() override;
  void OnDisable() override;

  std::optional<ArcAnchorSequencerCommand> command_;
};

class LevelGoalScaleCtrl : public Component {
 public:
  Handle<Node> scaleTarget;  // Its own node unless set.
  std::optional<ScaleSequencerCommandData> scaleData;
  Event<> onScaleStarted, onScaleCompleted;

  void Execute(Vec2 to, std::function<void()> onComplete = {});
  void Execute(Vec2 from, Vec2 to, std::function<void()> onComplete = {});

 private:
  void OnCreate() override;
  void OnDisable() override;

  std::optional<ScaleSequencerCommand> command_;
};

}  // namespace Kestrel

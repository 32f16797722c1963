// What a scoring placement shows where the shape was dropped, one after another: the streak's number, the points,
// which fly into the score, and a word of praise for several lines at once.
#pragma once

#include "prelude.h"
#include "shared/data/presentation.h"

namespace Engine {
class ParticleSystem;
}

namespace Kestrel {

class LevelGoalArcMoveCtrl;
class PoolCtrl;
struct ColorPaletteLut;
struct IData;
struct PointsScoredDto;

// Positions in this file are measured from the centre of the pop-ups' container.
class ComboTextCtrl : public Component {
 public:
  Handle<Text> text;  // The one that is kept inside the container.
  Handle<Node> numberRoot;
  std::vector<Handle<Text>> countTexts;  // Their sprites are the ten digits.
  float containerMargin = 72;
  Event<> onTextSpawned, onNumberSpawned;

  void Spawn(Vec2 position, int streakCount);
  // Where it is.
  void Spawn(int streakCount);
};

class ComboPointsCtrl : public Component {
 public:
  static constexpr const char* kHudTargetId = "classic-score";

  Handle<Node> pointsRoot, plusPointsRoot;
  std::vector<Handle<Text>> pointsTexts, plusPointsTexts;
  Handle<LevelGoalArcMoveCtrl> arcMover;
  Event<> onPointsSpawned, onPlusPointsSpawned;

  void Spawn(Vec2 position, int streakCount, int points);

 private:
  void ShowRoots(bool plain, bool plus);
};

class FeedbackTextCtrl : public Component {
 public:
  std::vector<Handle<Text>> texts;
  std::vector<Handle<ParticleSystem>> particleSystems;
  float containerMargin = 64;
  Event<> onTextSpawned;

  void Spawn(Vec2 position, const std::string& text, Color colour);
  // Where it is.
  void Spawn(const std::string& text, Color colour);

 private:
  void Dress(const std::string& text, Color colour);
};

class StreakComboSpawnCtrl : public Component {
 public:
  Handle<Node> popupContainer;
  Handle<PoolCtrl> comboTextPool, pointsPool, feedbackTextPool;
  Vec2 offsetFromDroppedShape{};
  float heightBetweenPointsTextAndMultilineText = -80;
  float delayAfterComboText = 1, delayAfterPointsText = 0.15f;
  std::optional<ComboConfigDataModel> comboConfig;  // Its texts are keys of the text table.
  std::shared_ptr<const ColorPaletteLut> colorPalette;

  // The board, and how far a drop's pop-ups reach below and above where they stand: they stand where they stay on it.
  Handle<Node> board;
  Vec2 reachDown{}, reachUp{};

  // The classic grid reports where a shape was dropped before it scores it: the world position that its pop-ups
  // stand at.
  void OnShapeDropped(Vec2 worldPosition);
  // Where the pop-ups of a move dropped at that world position stand, in the pop-up container.
  Vec2 PopupPosition(Vec2 worldPosition) const { return StandingPoint(worldPosition) + offsetFromDroppedShape; }
  void HandleScoreChanged(int newScore, int scoredPoints, int streak, bool wasBoardCleared, Vec2 dropPosition,
                          ShapeColor shapeColor, int displayPoints, int lineClearsLastMove);

 private:
  struct SpawnableItem {
    Handle<PoolCtrl> pool;
    float length;  // The pause after it.
    bool yieldsToNextMove;
    std::function<void(Node& pooled)> spawn;
  };

  // After the game scene has restored its score.
  int ExecutionOrder() const override { return 100; }
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override { StopRoutines(); }

  void OnPointsScored(const IData* shape, const PointsScoredDto& points);
  Vec2 StandingPoint(Vec2 worldPosition) const;
  const ComboItemConfigDataModel* ChooseWord(int scoredPoints);
  void PlayVoiceOver(const std::string& sfxName);
  Routine RunQueue(std::vector<SpawnableItem> queue);

  Vec2 lastDropPosition_{};
  int previousScore_ = 0, previousStreakCount_ = 0, previousWord_ = -1;
  std::vector<Handle<Node>> inProgress_;
  Random random_;  // Its own, so that what is shown never changes the game.
};

}  // namespace Kestrel

// How a curtain is shown: a cloth over its cells with a rolled bar and a frame, and a numbered sign that hangs on a
// short rope. Blocks fly to the sign, and each landing counts the sign down and pushes the rope. The rise is led by the
// rope: once it breaks, the sign drops, and the cloth rolls up exactly as far as the sign has fallen, uncovering the
// rows from the bottom up. Only then does the sign bounce, fall off the screen and let the frame break.
#pragma once

#include "gameplay/presentation/goal_indicators.h"
#include "prelude.h"
#include "shared/data/block_looks.h"

namespace Engine {
class ParticleSystem;
}

namespace Kestrel {

class CurtainCtrl;

struct CurtainAnimationConfigDataModel {
  float maxFallSpeed = 3000;  // Units a second.
  float acceleration = 980;   // Units a second, each second.
  float bounceAmount = 64, bounceDuration = 0.35f;
  Ease bounceEase = Ease::OutQuad;
  float frameBreakDelayAfterFinalFall = 0.5f;
  int curtainRollParticlesPerCell = 6, curtainFrameParticlesPerCell = 6;
};

struct CurtainChainConfigDataModel {
  float nodeDistance = 32;
  Vec2 gravity{0, -150};
  int solverIterations = 25;
  float forcePower = 100;
  Template linkTemplate;
  Sprite chainFixedEnd, chainMainLink, chainAlternateLink;
  float chainAttachPositionNudge = 4;  // The anchor's height above the curtain's top edge.
  float chainLengthNudge = 32;         // Shortens the rope, and lowers the sign's drop target.
  float goalRotationalDamping = 4;
  float goalMaxRotation = 70;  // Degrees.
};

enum class CurtainChainNodeType { FixedLink = 0, MainLink = 1, AlternateLink = 2, GoalLink = 3 };

class CurtainChainNode : public Component {
 public:
  Handle<Image> image;
  Vec2 PreviousPosition{};
  CurtainChainNodeType nodeType = CurtainChainNodeType::MainLink;
};

// The number of cells of wall that a frame of that many cells has.
int CurtainFrameBorderCells(int width, int height);

class CurtainViewCtrl : public Component {
 public:
  Handle<Image> image;

  // Over the curtain's cells, in its container.
  void Init(const CurtainCtrl& curtain);
};

// The sign. Until a block lands on it, it shows what its colour still needs in this curtain and those before it, and
// counts down as blocks land in those.
class CurtainGoalCtrl : public Component {
 public:
  Handle<Node> goalRect;
  Handle<Text> goalText;
  Handle<ParticleSystem> goalParticles;
  Handle<Image> blockImage;
  std::shared_ptr<const ShapeImageLutDataModel> blockSprites;

  void Init(int blockType, int cumulativeGoal);
  void UpdateGoal(int value);

 private:
  void OnEnable() override;
  void OnGoalTextUpdated(int blockType);
  void Show(int value);

  int _blockType = 0, _cumulativeGoal = 0;
  bool _goalTextWasUpdated = false, ownGoalShown_ = false;
};

// The rope: links a fixed distance apart under gravity, the first held at the anchor until the rope breaks, the last
// one the sign. Stepped in the fixed step, as a chain of points that remember where they were.
class CurtainChainCtrl : public Component {
 public:
  static constexpr int MinNodeCount = 3;

  Handle<Node> ropeRoot;
  Handle<Node> goalNode;  // The sign, which becomes the last link.
  std::shared_ptr<const CurtainChainConfigDataModel> config;

  static int LinkCount(float curtainHeight, const CurtainChainConfigDataModel& config);

  // Hangs the rope above a curtain at that place and of that size in the container.
  void Init(Node& container, Vec2 curtainPosition, Vec2 curtainSize);
  void ApplyForce(Vec2 direction);
  void BreakChain() { _isBroken = true; }
  // The sign goes its own way from here on; the rest of the rope falls on.
  void ReleaseGoal() { goalReleased_ = true; }
  void CleanUp();
  void Step(float seconds);

  bool IsBroken() const { return _isBroken; }
  bool IsReady() const { return _isReady; }
  const std::vector<Handle<CurtainChainNode>>& Links() const { return links_; }
  Vec2 PendingForce() const { return pendingForce_; }

 private:
  void FixedUpdate() override;
  // The rope lies in the curtains' container, not under its curtain.
  void OnDestroy() override;
  void Integrate(float seconds);
  void Constrain();
  void Turn(float seconds);

  std::vector<Handle<CurtainChainNode>> links_;
  Vec2 pendingForce_{};
  bool _willApplyForceThisFrame = false, _isBroken = false, _isReady = false, goalReleased_ = false;
};

// The dust that follows the cloth's hem up.
class CurtainRaisingVfxCtrl : public Component {
 public:
  Handle<ParticleSystem> particles;
  float emissionRateOverDistancePerCell = 0.02f;

  void Init(float width, float height);
  void Animate(float t);

 private:
  Routine HideWhenDone();

  Vec2 start_{}, end_{};
};

// The opening. It starts once, when the last block has landed, and reports twice: when the cloth is up (the board may
// be evaluated again) and when the sign has fallen away.
class CurtainAnimationCtrl : public Component {
 public:
  Handle<Node> goalRect, body, roll, frame;
  Template raisingParticlesTemplate;
  Handle<ParticleSystem> topParticles, frameParticles, clothParticles, pieceParticles, moteParticles;
  std::shared_ptr<const CurtainAnimationConfigDataModel> animationConfig;
  std::shared_ptr<const CurtainChainConfigDataModel> chainConfig;
  bool autoStart = false;

  // For a curtain of the classic board, whose rows it uncovers; or for a tile of the layered engine, of that size. A
  // curtain that opened before, as a pooled tile's did, hangs closed again and opens once more.
  void Init(CurtainCtrl& curtain, Node& container);
  void Init(Vec2 size, Node& container);
  void Play(std::function<void()> onFinished, std::function<void()> onCascade);

  bool HasAnimated() const { return _hasAnimated; }
  bool IsRising() const { return phase_ == Phase::Rising; }

 private:
  enum class Phase { Waiting, Rising, Bouncing, Falling, Done };

  void OnStart() override;
  void Update() override;
  void OnDestroy() override;
  void Close();
  Vec2 SignPosition() const;
  void Rise();
  void FirstDropEnded();
  void FinalFall();
  Routine BreakFrame();
  void RevealNextRow();
  void Burst(ParticleSystem* particles, int count, Vec2 shapeScale, float x);

  Handle<CurtainCtrl> curtain_;
  Handle<Node> container_;
  Handle<CurtainRaisingVfxCtrl> raisingParticles_;
  Vec2 size_{};
  Vec2i cells_{};
  std::function<void()> onFinished_, onCascade_;
  Routine breakFrame_;
  std::vector<int> rows_;  // The bottom row last, since it goes first.
  float startHeight_ = 0, targetHeight_ = 0, _currentSpeed = 0;
  int revealedStep_ = -1;
  bool _hasAnimated = false;
  Phase phase_ = Phase::Waiting;
};

// A block on its way from a cleared cell to a curtain's sign. It shrinks on the way, and its landing counts.
class CurtainBlockProgressIndicatorCtrl : public ArcMoveProgressIndicatorCtrl {
 public:
  float goalCounterScale = 0.5f;
  std::shared_ptr<const ShapeImageLutDataModel> blockSprites;

  using ArcMoveProgressIndicatorCtrl::Spawn;
  void Spawn(Vec2 origin, int blockValue, Handle<Node> goalRect, Handle<CurtainCtrl> curtain, const Node& container,
             IndicatorCallback onComplete);
  void MoveCompleted() override;

 private:
  Handle<CurtainCtrl> curtain_;
  IndicatorCallback onComplete_;
};

class CurtainBlockIndicatorSpawnableItem : public IndicatorSpawnableItem {
 public:
  CurtainBlockIndicatorSpawnableItem() { SetType(IndicatorType::CurtainBlock); }

  Vec2 origin{};  // In the board's space.
  int blockValue = 0;
  Handle<Node> goalRect;
  Handle<CurtainCtrl> curtain;
  Handle<Node> board;

  BaseIndicatorCtrl* Spawn(IndicatorCallback callback) override;
};

// What a block's landing does to its curtain, also for one that never flew.
void LandCurtainBlock(const Handle<CurtainCtrl>& curtain, Vec2 impactVelocity);

}  // namespace Kestrel

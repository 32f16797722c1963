// What the hints ask before they act, and the three small states those questions read: the game's context (idle,
// revive offer, over), the cooldown counted in placed shapes, and the suppression that pauses hints for a few games
// after too many went unused. No condition throws in play: a missing collaborator is logged and read safely.
#pragma once

#include "gameplay/powerups/hints/hint_config.h"
#include "gameplay/powerups/hints/hint_triggers.h"

namespace Kestrel {
struct IPowerupsConfigState;
enum class GameModes;
}  // namespace Kestrel

namespace Kestrel::PowerupsHints {

struct ICondition {
  virtual ~ICondition() = default;
  virtual bool IsMet() = 0;
};
using Conditions = std::vector<std::unique_ptr<ICondition>>;

enum class GameState { Running = 0, OnRevive = 1, GameOver = 2 };

struct IPowerupContextHandler {
  virtual ~IPowerupContextHandler() = default;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  bool IsGameFinished() const { return State == GameState::GameOver; }

  bool IsPlayerIdle = false;  // Written only by the idle trigger.
  GameState State = GameState::Running;
};

// Follows the game's end and its revive offer; there is no way back from GameOver.
class PowerupContextHandler : public Object, public IPowerupContextHandler {
 public:
  PowerupContextHandler();
  ~PowerupContextHandler() override { Stop(); }
  void Start() override;
  void Stop() override;

 private:
  std::unique_ptr<ITrigger> gameFinished_, reviveShown_, reviveHidden_;
};

class ShapeCooldown {
 public:
  explicit ShapeCooldown(int maxCooldown) : maxCooldown_(maxCooldown) {}
  int CurrentCooldown() const { return currentCooldown_; }
  void Tick() { currentCooldown_ = std::max(0, currentCooldown_ - 1); }
  void Reset() { currentCooldown_ = maxCooldown_; }

 private:
  int maxCooldown_;
  int currentCooldown_ = 0;  // So the first hint of a game is not held back.
};

struct ISuppression {
  virtual ~ISuppression() = default;
  virtual bool IsSuppressed() = 0;
  // Once per game: a game that starts with suppressed games left is suppressed, and counts one off.
  virtual void OnSessionStarted() = 0;
  // A hint completed unused.
  virtual void OnFailedAttempt() = 0;
};

class Suppression : public ISuppression {
 public:
  Suppression(SupressionConfig config, std::shared_ptr<ISuppressionStateProvider> stateProvider)
      : supressionConfig_(config), stateProvider_(std::move(stateProvider)) {}

  bool IsSuppressed() override;
  void OnSessionStarted() override;
  void OnFailedAttempt() override;

 private:
  SupressionConfig supressionConfig_;
  std::shared_ptr<ISuppressionStateProvider> stateProvider_;
  bool isSuppressedOnSessionStart_ = false;
};

struct IGoalsProgressionProvider {
  virtual ~IGoalsProgressionProvider() = default;
  virtual float Get() = 0;
};

// The mean completion of the journey level's enabled goals (1 when complete), 0 for a level without any.
struct StaticGoalsProgressionProvider : IGoalsProgressionProvider {
  float Get() override;
};

// Every member met, asked in order until one is not; met when empty.
std::unique_ptr<ICondition> ConjunctionCondition(Conditions members);
// Some member met, asked in order until one is; not met when empty.
std::unique_ptr<ICondition> DisjunctionCondition(Conditions members);
std::unique_ptr<ICondition> IsHintsEnabledCondition(const PowerupHintManagerConfig& config);
std::unique_ptr<ICondition> IsPowerupsEnabledCondition(std::shared_ptr<IPowerupsConfigState> powerups);
std::unique_ptr<ICondition> GameModeCondition(GameModes expected);
// Whether some shape of the scene's bank fits nowhere, placed ones counting with their last check; a missing bank
// is logged and has none. The bank is looked up when asked, since the hints are built before the scene's bank.
std::unique_ptr<ICondition> HasUnplaceableShapeCondition(bool inverse);
std::unique_ptr<ICondition> LevelObjectiveProgressionCondition(std::unique_ptr<IGoalsProgressionProvider> provider,
                                                               int requiredThresholdPercentage);
std::unique_ptr<ICondition> ShapePlacedCooldownCondition(const ShapeCooldown& cooldown);
std::unique_ptr<ICondition> IsSuppressedCondition(ISuppression& suppression, bool inverse);
std::unique_ptr<ICondition> IsGameFinishedCondition(const IPowerupContextHandler& context, bool inverse);
std::unique_ptr<ICondition> IsInReviveStateCondition(const IPowerupContextHandler& context, bool inverse = false);
std::unique_ptr<ICondition> PlayerIdleCondition(const IPowerupContextHandler& context);

}  // namespace Kestrel::PowerupsHints

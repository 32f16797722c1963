// The league counter of a game: a tile in the league's colour with the points of this game, to which small tiles fly
// from each clear that scored, each carrying a share of the points.
//
//   widget.AddScore(16, clearPoint);  // 15 tiles: the first carries 2, the others 1, 60 ms apart.
#pragma once

#include "meta/leagues/views/gradient_mapping.h"
#include "prelude.h"

namespace Kestrel {

class LevelGoalArcMoveCtrl;
class VozazozodeSequencesWrapper;

namespace LeaderboardsModule {

// One tile of a batch: what it carries, and when it sets off.
struct TileFlight {
  int amount = 0;
  int delayMs = 0;
  bool operator==(const TileFlight&) const = default;
};
// At most fifteen tiles, the larger shares first, adding up to the score; none below 1.
std::vector<TileFlight> SplitIntoTiles(int score);
// Three digits at most: "999+" from a thousand on.
std::string CounterText(int amount);

struct IHideable {
  virtual ~IHideable() = default;
  virtual void Hide() = 0;
};

struct GameplayLiveOpsWidgetViewInitializationArgs {
  std::string Color;
  int CurrentScore = 0;
};

struct IGameplayLiveOpsWidgetView : IHideable {
  virtual void Initialize(const GameplayLiveOpsWidgetViewInitializationArgs& args) = 0;
  // From that screen point, or the screen's centre.
  virtual void AddScore(int score, std::optional<Vec2> position) = 0;
  virtual void SetScore(int score) = 0;
};

struct IGameplayLiveOpsPresenter {
  virtual ~IGameplayLiveOpsPresenter() = default;
  virtual void SetWidgetView(IGameplayLiveOpsWidgetView& view) = 0;
  // The placed figure's origin cell on the screen, after a placement that cleared a line.
  virtual void TryAddScore(std::optional<Vec2> position) = 0;
};

class TintableBlockGoalView : public Component {
 public:
  void Init(std::string_view color, int amount);
  void SetAmount(int amount);
  void Add(int value) { SetAmount(currentAmount_ + value); }
  void Collect();
  int CurrentAmount() const { return currentAmount_; }

  Handle<Text> amountText;
  Handle<GradientMappingController> gradientMappingController;
  Handle<VozazozodeSequencesWrapper> vozazozodeSequencesWrapper;  // Optional: "Collect".

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  int currentAmount_ = 0;
};

class TintableBlockFlyingParticleView : public TintableBlockGoalView {
 public:
  // Ends with the flight, when the tile hides itself.
  void MoveTo(Vec2 from, Vec2 to);

  Handle<LevelGoalArcMoveCtrl> arcMoveCtrl;
  Event<> OnMoveComplete;
};

class GameplayLiveOpsWidgetView : public Component, public IGameplayLiveOpsWidgetView {
 public:
  static constexpr int MaxScoringParticles = 15, DelayBetweenTiles = 60, FirstTileDelayMs = 100;  // Delays in ms.

  void Initialize(const GameplayLiveOpsWidgetViewInitializationArgs& args) override;
  void AddScore(int score, std::optional<Vec2> position) override;
  void SetScore(int score) override { leaderboardGoalView->SetAmount(score); }
  void Hide() override;
  // No path of the game shows a hidden counter again.
  void Show();
  // A developer's button: one tile flies from `startRect` to the counter, which plays its collect; the count stays.
  Task<> DebugSpawn();

  Handle<Node> targetRect, startRect, particleContainer;
  Handle<TintableBlockGoalView> leaderboardGoalView;
  // Builds one flying tile under the container; finished tiles are used again.
  std::function<TintableBlockFlyingParticleView&(Node& container)> particle;
  Handle<Group> fadeGroup;
  // The developers' buttons, which hide and show with the counter.
  Handle<Node> developerButtons;
  // Plays as each tile lands.
  std::function<void()> onTileLanded;

 protected:
  void Inject(Container& container) override;
  void OnStart() override;

 private:
  TintableBlockFlyingParticleView& TakeParticle();
  // A tile that is used again meanwhile has a new amount, so the amount travels with the flight.
  Task<> FlyParticle(Handle<TintableBlockFlyingParticleView> tile, Vec2 start, int delayMs, int amount);
  // True once the tile has landed on the counter; false when the tile or the counter went first.
  Task<bool> Land(Handle<TintableBlockFlyingParticleView> tile, Vec2 start);

  std::shared_ptr<IGameplayLiveOpsPresenter> presenter_;
  GameplayLiveOpsWidgetViewInitializationArgs args_;
  std::vector<Handle<TintableBlockFlyingParticleView>> pool_;
};

}  // namespace LeaderboardsModule
}  // namespace Kestrel

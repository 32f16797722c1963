// The game end screen's excerpt of the standings, in which the player's entry climbs from its place before the game to
// its new one. SetAsync lists the places around both and leaves the list at the old place; from then on the screen's
// own animation drives `value` from 0 to 1, and each change moves the list, grows the player's entry and opens the
// row at the new place. Nothing runs in a frame in which `value` did not change.
#pragma once

#include "meta/leagues/players/active_league_data_provider.h"
#include "meta/leagues/players/player_data.h"
#include "meta/leagues/views/entry_views.h"
#include "shared/data/view_sources.h"

namespace Engine {
class LayoutElement;
class ScrollView;
}  // namespace Engine

namespace Kestrel {

class TextIntValueLerp;
struct ILeaderboardGameScoreCalculator;

namespace LeaderboardsModule {

// The rows of a climb from one place to another: at most MaxOffset above the new place and below the old one.
struct ClimbRows {
  static constexpr int MaxOffset = 3;

  int steps = 0, above = 0, below = 0, rows = 0;
  int startIndex = 0, targetIndex = 0;

  static ClimbRows Plan(int start, int target, int players);
  bool operator==(const ClimbRows&) const = default;
};

class ElementLeaguesScrollAnimation : public Component {
 public:
  static constexpr float ScrollSoundTime = 0.35f, ScoreIncreaseTime = 0.1f;

  Handle<ScrollView> scrollRect;
  Handle<LeaderboardPlayerEntryView> player;
  Handle<Node> dummyTransform;  // Only for a climb of one place.
  Handle<Text> userInitialScore, plusScoreText;
  Handle<TextIntValueLerp> playerPositionLerp, playerScoreTextLerp;
  float value = 0;
  Curve playerCurve = Curve::Constant(1), targetElementCurve = Curve::Linear(0, 1), scrollCurve = Curve::Linear(0, 1);
  Handle<GradientMappingController> flyingTileColour, userTileColour;
  Handle<Graphic> flyingTileRenderer;

  Task<> SetAsync();
  // For the screen's animation.
  void PlayPlayerMovementTicks();
  void PlayScoreIncreaseTicks();

  int StartIndex() const { return plan_.startIndex; }
  int TargetIndex() const { return plan_.targetIndex; }

 protected:
  void Inject(Container& container) override;
  void Update() override;

 private:
  Task<> SetupPlayerEntriesAsync(std::string colour);
  Task<> InstantiateAndSetupPlayerListAsync(std::string colour, int start, int target);
  // Centres that child of the content.
  float GetPositionAtIndex(int index) const;
  void OnValueChanged();

  std::shared_ptr<IAppViewSources> appViewSources_;
  std::shared_ptr<IActiveLeagueDataProvider> activeLeagueDataProvider_;
  std::shared_ptr<ILeaguesPlayerDataSaveManager> leaguesPlayerDataSaveManager_;
  std::shared_ptr<ILeaderboardGameScoreCalculator> leaderboardGameScoreCalculator_;

  Handle<Node> content_;
  float viewHeight_ = 0;
  ClimbRows plan_;
  Handle<LayoutElement> targetElement_, dummyLayoutElement_;
  float height_ = 0;
  int plusPoints_ = 0;
  float previousValue_ = 0;
  bool set_ = false;
};

}  // namespace LeaderboardsModule
}  // namespace Kestrel

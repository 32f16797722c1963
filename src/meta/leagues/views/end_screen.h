// The league's end screen: the player's final place among three standings rows, a headline by place and reward, and
// a claim button. Showing it stores the place's chest, for the chest pop-up to open, and completes the league, before
// any button is pressed; the buttons only go back. A league that is already completed gives nothing more, so a second
// showing grants no second chest.
#pragma once

#include "meta/leagues/core/league_data.h"
#include "prelude.h"

namespace Kestrel {

struct IAppStateMachine;
struct IItemContainersFactory;
struct IItemContainersStorage;
struct IQuendrixAnalytics;
class GradientMappingController;
class VozazozodeSequencesWrapper;

namespace LeaderboardsModule {

struct IActiveLeagueDataProvider;
struct ILeagueCompletionFlow;
class LeaderboardPlayerEntryView;

struct LeagueEndModel {
  std::vector<ParticipantViewData> playersData;  // Best place first.
  std::string tileColour;
  std::function<void()> OnClickAction;
};

// How many rows above and below the player's place the screen shows, so that there are three where the league has
// them.
struct RowsAround {
  int above = 1, below = 1;
  bool operator==(const RowsAround&) const = default;
};
RowsAround EndScreenRowsAround(int position, int playersCount);
// "1st" to "3rd" for a rewarded podium place, "Regular" for a rewarded other place, else "NoReward".
std::string_view EndScreenHeadline(const ParticipantViewData& user);

class LeagueEndView : public Component {
 public:
  Handle<VozazozodeSequencesWrapper> screenAnimations;
  Handle<GradientMappingController> tileColour;
  std::vector<Handle<LeaderboardPlayerEntryView>> playerEntryViews;  // At least three.
  Handle<Button> tapToContinueButton, claimRewardsButton;
  Handle<Text> positionText;
  // Its term has the colour parameter.
  Handle<Text> descriptionLocalizationParamsManager;

  void InitializeScreen();
  void Show(const LeagueEndModel& model);

 protected:
  void Update() override;

 private:
  void SetupPlayerEntries(const LeagueEndModel& model);

  bool screenInitialized_ = false;
};

class LeagueEndPresenter : public Component {
 public:
  static constexpr std::string_view ScreenName = "Leaderboard_End", PopupName = "leaguesend";

  Handle<LeagueEndView> leagueEndView;

  void Construct(std::shared_ptr<IActiveLeagueDataProvider> leaguesDataProvider,
                 std::shared_ptr<IItemContainersStorage> itemContainersStorage,
                 std::shared_ptr<ILeagueCompletionFlow> leagueCompletionFlow,
                 std::shared_ptr<IItemContainersFactory> itemContainersFactory,
                 std::shared_ptr<IAppStateMachine> appStateMachine, std::shared_ptr<IQuendrixAnalytics> analytics);
  // When the screen opens.
  void Show();

 protected:
  void Inject(Container& container) override;

 private:
  void GetPlayerList(std::vector<ParticipantViewData>& list);
  void GiveCompletionReward(int eventId);
  void OnClickAction();

  std::shared_ptr<IActiveLeagueDataProvider> leaguesDataProvider_;
  std::shared_ptr<IItemContainersStorage> itemContainersStorage_;
  std::shared_ptr<ILeagueCompletionFlow> leagueCompletionFlow_;
  std::shared_ptr<IItemContainersFactory> itemContainersFactory_;
  std::shared_ptr<IAppStateMachine> appStateMachine_;
  std::shared_ptr<IQuendrixAnalytics> analytics_;
};

}  // namespace LeaderboardsModule
}  // namespace Kestrel

/*
 * Shows a finished league's result and settles it in the same call. The presenter picks the
 * standings rows around the player, packs them with the colour and the button action into a model,
 * and hands that to the view, which fills its entries and plays the headline. Only then does the
 * presenter store the chest and complete the league, in that order. The services must be injected
 * before the presenter's Show, which uses them unchecked.
 */
#include "meta/leagues/views/end_screen.h"

#include "meta/journey/inventory/item_containers.h"
#include "meta/leagues/players/active_league_data_provider.h"
#include "meta/leagues/players/unlock_and_completion.h"
#include "meta/leagues/views/entry_views.h"
#include "shared/services/analytics_services.h"
#include "shared/shell/app_state.h"
#include "shared/shell/named_sequences.h"

namespace Kestrel::LeaderboardsModule {
namespace {

// The pointer leads into rows, so it holds only while that vector lives unchanged. Null when no
// row is the user's.
const ParticipantViewData* FindUser(const std::vector<ParticipantViewData>& rows) {
  const auto user = std::ranges::find_if(rows, &ParticipantViewData::IsUser);
  return user == rows.end() ? nullptr : &*user;
}

}  // namespace

// Last place is tested first, because nobody stands below it: place 30 of 30 gives {2, 0}, so
// places 28 to 30, while place 7 gives {1, 1}, so 6 to 8. In a league of one or two the counts ask
// for more rows than exist.
RowsAround EndScreenRowsAround(int position, int playersCount) {
  if (position == playersCount) return {2, 0};
  switch (position) {
    case 1: return {0, 2};
    case 2: return {1, 1};
    case 3: return {2, 0};
    default: return {1, 1};
  }
}

// The reward is tested before the place, so a second place without one gets "NoReward", not "2nd".
// The result is the name of a sequence that the view plays.
std::string_view EndScreenHeadline(const ParticipantViewData& user) {
  if (!user.Reward) return "NoReward";
  switch (user.LeaguePosition) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return "Regular";
  }
}

void LeagueEndView::InitializeScreen() {
  // Runs on every showing, ahead of the early return, because Show subscribes again each time;
  // handlers left from an earlier showing could run the action more than once per tap.
  for (const Handle<Button>& button : {tapToContinueButton, claimRewardsButton})
    if (button) button->OnClicked.Clear();
  if (screenInitialized_) return;
  if (screenAnimations) screenAnimations->Initialize();
  screenInitialized_ = true;
}

// Nothing ticks until the first Show has initialised the animations.
void LeagueEndView::Update() {
  if (screenInitialized_ && screenAnimations) screenAnimations->Tick(Time::Get().delta);
}

void LeagueEndView::Show(const LeagueEndModel& model) {
  InitializeScreen();
  // Each handler keeps its own copy of the action, since the model is a local of the presenter's
  // Show and is gone by the time of a tap.
  for (const Handle<Button>& button : {tapToContinueButton, claimRewardsButton})
    if (button) button->OnClicked.Subscribe(*this, [action = model.OnClickAction] { action(); });
  if (screenAnimations) screenAnimations->PlayCloseInstantly();
  if (tileColour) tileColour->SetColor(model.tileColour);
  SetupPlayerEntries(model);
  // With no tagger the colour's name goes into the description as plain text.
  if (descriptionLocalizationParamsManager)
    SetColourParameters(*descriptionLocalizationParamsManager, ColourParameter(model.tileColour, nullptr));
  // Without a user row a default row stands in, so the place and the headline below need no null
  // check.
  const ParticipantViewData* found = FindUser(model.playersData);
  const ParticipantViewData user = found ? *found : ParticipantViewData();
  if (positionText) positionText->text = std::to_string(user.LeaguePosition);
  if (screenAnimations) screenAnimations->PlayInstantly(EndScreenHeadline(user));
}

void LeagueEndView::SetupPlayerEntries(const LeagueEndModel& model) {
  // A league of fewer than three leaves the other entries as they were.
  const std::size_t rows = std::min(model.playersData.size(), playerEntryViews.size());
  for (std::size_t i = 0; i < rows; ++i) {
    // The entry is dereferenced unchecked, so the handles in the list must be set.
    LeaderboardPlayerEntryView& entry = *playerEntryViews[i];
    auto* look = entry.VisualComponent().GetNode().Get<Corvane::Ui::VisualObject>();
    // An earlier showing left this object disabled; it is switched on again before the new looks
    // are played.
    if (look) look->SetEnabled(true);
    entry.VisualComponent().Initialize();
    entry.Initialize({model.tileColour, model.playersData[i]});
    entry.Show();
    // A tick of zero time lets the looks just played by entry.Show take effect before the object
    // is disabled.
    entry.VisualComponent().Tick(0);
    // The rows keep the applied looks and do not animate.
    if (look) look->SetEnabled(false);
  }
}

void LeagueEndPresenter::Construct(std::shared_ptr<IActiveLeagueDataProvider> leaguesDataProvider,
                                   std::shared_ptr<IItemContainersStorage> itemContainersStorage,
                                   std::shared_ptr<ILeagueCompletionFlow> leagueCompletionFlow,
                                   std::shared_ptr<IItemContainersFactory> itemContainersFactory,
                                   std::shared_ptr<IAppStateMachine> appStateMachine,
                                   std::shared_ptr<IQuendrixAnalytics> analytics) {
  leaguesDataProvider_ = std::move(leaguesDataProvider);
  itemContainersStorage_ = std::move(itemContainersStorage);
  leagueCompletionFlow_ = std::move(leagueCompletionFlow);
  itemContainersFactory_ = std::move(itemContainersFactory);
  appStateMachine_ = std::move(appStateMachine);
  analytics_ = std::move(analytics);
}

void LeagueEndPresenter::Inject(Container& container) {
  Construct(container.Resolve<IActiveLeagueDataProvider>(), container.Resolve<IItemContainersStorage>(),
            container.Resolve<ILeagueCompletionFlow>(), container.Resolve<IItemContainersFactory>(),
            container.Resolve<IAppStateMachine>(), container.Resolve<IQuendrixAnalytics>());
}

void LeagueEndPresenter::Show() {
  std::vector<ParticipantViewData> list;
  GetPlayerList(list);
  // The action holds a bare this, so the presenter must outlive any tap on the view's buttons. The
  // list is moved from here on; the rows are read from the model.
  LeagueEndModel model{.playersData = std::move(list),
                       .tileColour = leaguesDataProvider_->ActiveLeagueColour(),
                       .OnClickAction = [this] { OnClickAction(); }};
  const ParticipantViewData* user = FindUser(model.playersData);
  // Logged on each showing, also for a completed league, with place 0 when the user is not among
  // the rows.
  analytics_->LogScreenShown({.ScreenName = std::string(ScreenName),
                              .ArgumentValue = std::to_string(user ? user->LeaguePosition : 0),
                              .Subgame = analytics_->SubGame()});
  leagueEndView->Show(model);
  // Once per league, however often the screen shows.
  const std::optional<ActiveLeagueData> league = leaguesDataProvider_->ActiveLeagueData();
  // Completion needs an active league, so a missing one stops here just as a completed one does.
  if (!league || league->IsCompleted) return;
  GiveCompletionReward(league->EventId);
  leagueCompletionFlow_->CompleteActiveLeague();
}

void LeagueEndPresenter::GetPlayerList(std::vector<ParticipantViewData>& list) {
  const int position = leaguesDataProvider_->GetPlayerEntry().LeaguePosition;
  const RowsAround rows = EndScreenRowsAround(position, leaguesDataProvider_->GetPlayersCount());
  leaguesDataProvider_->GetPlayerList(list, position, rows.above, rows.below);
}

// The chest is saved with its league's mark, before the completion: a kill between the two shows the screen again at
// the next start, and the mark keeps it from giving the chest twice.
void LeagueEndPresenter::GiveCompletionReward(int eventId) {
  const ParticipantViewData user = leaguesDataProvider_->GetPlayerEntry();
  // Returning here skips only the chest: Show still completes the league for a player with no
  // reward, with another kind of reward, or with this event's chest already recorded.
  if (!user.Reward || user.Reward->RewardType != "chest" || itemContainersStorage_->GetLastLeagueReward() == eventId)
    return;
  // The factory gets a pointer into the local user row, which lives only until this method
  // returns.
  itemContainersStorage_->RecordLeagueReward(
      eventId, itemContainersFactory_->Create(&*user.Reward, ItemSourceType::Leaderboard));
}

// Both buttons arrive here, so a tap to continue is logged as "claim" too.
void LeagueEndPresenter::OnClickAction() {
  analytics_->LogScreenInteraction(std::string(ScreenName), "claim");
  appStateMachine_->ChangeState(AppState::BackStateName);
}

}  // namespace Kestrel::LeaderboardsModule

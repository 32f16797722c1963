/*
 * Decides from saved data, the league's state and the configuration what the lobby button should
 * show or open. The mark is worked out on each save and kept for its listeners, while the two
 * pop-up rules are worked out afresh when they are asked.
 */
#include "meta/leagues/views/nag_flow.h"

namespace Kestrel::LeaderboardsModule {

LeaguesExclamationMarkStateProvider::LeaguesExclamationMarkStateProvider(Container& container)
    : leagueManager_(container.Resolve<ILeagueManager>()),
      positions_(container.Resolve<ILeaguePlayerPositionProvider>()),
      playerData_(container.Resolve<ILeaguesPlayerDataSaveManager>()),
      savedPlayer_(container.Resolve<ISavedValue<LeaguePlayerData>>()),
      state_(container.Resolve<ILeagueStateProvider>()) {
  // Nothing is evaluated here: the mark stays off until the first save or the first explicit call.
  savedPlayer_->OnChangeObserved.Subscribe(*this, [this] { EvaluateExclamationMark(); });
}

void LeaguesExclamationMarkStateProvider::EvaluateExclamationMark() {
  const std::optional<ActiveLeagueData> league = leagueManager_->LoadActiveLeague();
  if (!league) return;
  // Last seen at place 5 and now at 7, the mark is on; at 5 again it goes off, unless the league
  // has ended.
  enabled_ = positions_->GetPlayerPosition(*league) != playerData_->LastSeenPositionInLeaderboardScreen() ||
             state_->HasEnded();
  OnExclamationMarkEnabledChanged.Raise(enabled_);
}

void LeaguesExclamationMarkStateProvider::Dispose() { savedPlayer_->OnChangeObserved.Unsubscribe(*this); }

LeaderboardsNagFlowProvider::LeaderboardsNagFlowProvider(Container& container)
    : config_(container.Resolve<ILeaguesConfig>()), ftue_(container.Resolve<ISavedValue<ProfileCreationFtueData>>()) {}

// A player who closed the pop-up without saving gets it again under the "until filled" setting;
// without that setting, having seen it is enough. No saved record counts as neither shown nor
// saved.
bool LeaderboardsNagFlowProvider::ShouldOpenProfileCreationPopup() {
  if (config_->GetNagFtueFlowType() != LeaguesNagFtueFlowType::ProfileCreationPopup) return false;
  const ProfileCreationFtueData ftue = ftue_->Value().value_or(ProfileCreationFtueData());
  return config_->ShouldShowFtueProfileCreationPopupUntilFilled() ? !ftue.WasSpecificProfileCreated
                                                                  : !ftue.WasProfileCreationScreenShown;
}

LeaderboardNagFtuePopupFactory::LeaderboardNagFtuePopupFactory(Container& container)
    : nagData_(container.Resolve<ISavedValue<LeaderboardNagData>>()),
      unlock_(container.Resolve<IUnlockConditionEvaluator>()),
      leagueManager_(container.Resolve<ILeagueManager>()),
      visibleTypes_(container.Resolve<IVisibleLiveOpsEventTypesProvider>()) {}

PopupInASequence LeaderboardNagFtuePopupFactory::Create() const {
  // The condition captures the shared pointers themselves, so it can outlive the factory, and it
  // reads the saved flag and the league when it is called, not when Create runs.
  return {std::string(PopupName),
          [nagData = nagData_, unlock = unlock_, manager = leagueManager_, visibleTypes = visibleTypes_] {
            if (nagData->Value().value_or(LeaderboardNagData()).WasNagUnlockingShown) return false;
            const std::optional<ActiveLeagueData> league = manager->LoadActiveLeague();
            if (!league || !unlock->IsUnlocked(*league)) return false;
            std::vector<LiveOpsEventType> visible;
            visibleTypes->FillWithEvents(visible);
            return std::ranges::find(visible, LiveOpsEventType::LeaderBoards) != visible.end();
          }};
}

}  // namespace Kestrel::LeaderboardsModule

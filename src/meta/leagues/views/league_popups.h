// The league's two pop-ups that other league screens open: the profile, where the player picks a name and an avatar,
// and the rules. Each screen that opens one asks the app's scope for it, and goes on without it when there is none.
#pragma once

#include "prelude.h"

namespace Kestrel::LeaderboardsModule {

// TODO(leagues): the profile pop-up records here that it was shown, and that the player once saved a profile in it.
struct ProfileCreationFtueData {
  static constexpr std::string_view Key = "leagues_profile_creation_ftue_data";

  bool WasProfileCreationScreenShown = false, WasSpecificProfileCreated = false;

  void Members(JsonMembers& m) {
    m("was_profile_creation_screen_shown", WasProfileCreationScreenShown);
    m("was_specific_profile_created", WasSpecificProfileCreated);
  }
};

// TODO(leagues): the profile pop-up implements it.
struct IProfileCreationPopupPresenter {
  virtual ~IProfileCreationPopupPresenter() = default;
  // False when the player closed it without saving.
  virtual Task<bool> TryEditProfile() = 0;
};

// TODO(leagues): the rules pop-up implements it.
struct ILeaderboardsInfoPopupPresenter {
  virtual ~ILeaderboardsInfoPopupPresenter() = default;
  virtual Task<> Show() = 0;
};

}  // namespace Kestrel::LeaderboardsModule

#include "meta/leagues/core/league_avatars.h"

namespace Kestrel::LeaderboardsModule {

LeagueAvatarProvider::LeagueAvatarProvider(std::vector<std::string> avatars) : avatars_(std::move(avatars)) {
  if (avatars_.empty()) throw std::invalid_argument("A league needs at least one avatar");
}

const std::string& LeagueAvatarProvider::GetAvatar(int index) const {
  const int count = std::ssize(avatars_);
  return avatars_[((index % count) + count) % count];
}

}  // namespace Kestrel::LeaderboardsModule

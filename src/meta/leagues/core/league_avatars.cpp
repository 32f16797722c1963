/*
 * Hands out avatars from a list that is checked once, on construction, so that lookups need no
 * check.
 */
#include "meta/leagues/core/league_avatars.h"

#include "engine/io/resources.h"

namespace Kestrel::LeaderboardsModule {

LeagueAvatarProvider::LeagueAvatarProvider(std::vector<std::string> avatars) : avatars_(std::move(avatars)) {
  if (avatars_.empty()) throw std::invalid_argument("A league needs at least one avatar");
}

namespace {

// The shipped asset: {"avatars": [sprite, ...]}.
struct AvatarDatabase {
  std::vector<std::string> avatars;

  void Members(JsonMembers& m) { JSON_FIELDS(m, avatars); }
};

}  // namespace

std::shared_ptr<LeagueAvatarProvider> LeagueAvatarProvider::LoadShipped() {
  const auto shipped = ParseJsonOr<AvatarDatabase>(Resources::Text(Resource).value_or(""), Resource);
  return std::make_shared<LeagueAvatarProvider>(shipped.avatars);
}

const std::string& LeagueAvatarProvider::GetAvatar(int index) const {
  const int count = std::ssize(avatars_);
  // A remainder can be negative, hence the second step: with 5 avatars, index 7 gives 2, and -1
  // gives -1, then 4, the last one.
  return avatars_[((index % count) + count) % count];
}

}  // namespace Kestrel::LeaderboardsModule

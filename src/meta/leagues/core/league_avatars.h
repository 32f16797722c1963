// The league's avatars: every participant's picture is taken by index from one list of sprites.
#pragma once

#include "prelude.h"

namespace Kestrel::LeaderboardsModule {

struct ILeagueAvatarProvider {
  virtual ~ILeagueAvatarProvider() = default;
  virtual const std::vector<std::string>& GetAllAvatars() const = 0;
  // Any index: it wraps around the list, which must not be empty.
  virtual const std::string& GetAvatar(int index) const = 0;
};

class LeagueAvatarProvider final : public ILeagueAvatarProvider {
 public:
  static constexpr std::string_view Resource = "LeagueAvatarDatabase";

  // Throws std::invalid_argument for an empty list.
  explicit LeagueAvatarProvider(std::vector<std::string> avatars);
  // The set the game ships; throws std::invalid_argument when it is missing or empty.
  static std::shared_ptr<LeagueAvatarProvider> LoadShipped();

  const std::vector<std::string>& GetAllAvatars() const override { return avatars_; }
  const std::string& GetAvatar(int index) const override;

 private:
  std::vector<std::string> avatars_;
};

}  // namespace Kestrel::LeaderboardsModule

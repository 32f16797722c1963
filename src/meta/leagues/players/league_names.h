// The tier names of the leagues, and what the league title on the popups shows: the colour and the countdown.
#pragma once

#include "meta/leagues/core/league_manager.h"

namespace Kestrel::LeaderboardsModule {

struct ILeagueNameProvider {
  virtual ~ILeagueNameProvider() = default;
  // Tiers outside the names take the nearest one.
  virtual std::string_view GetLeagueId(LeagueTierId tierId) const = 0;
  virtual std::string_view GetBaseId() const = 0;
};

struct LeagueNameProvider final : ILeagueNameProvider {
  // The order is the tier order, since a tier's index picks its name directly. A new tier has to
  // go in at its own index, and the array size must grow with it.
  static constexpr std::array<std::string_view, 6> AnimationIds = {"Wooden", "Bronze",   "Silver",
                                                                   "Gold",   "Platinum", "Diamond"};

  std::string_view GetLeagueId(LeagueTierId tierId) const override {
    // An index of -1 gives "Wooden" and 9 gives "Diamond". The returned view points into static
    // text, so it stays valid after the provider is gone.
    return AnimationIds[std::clamp(tierId.Index(), 0, static_cast<int>(AnimationIds.size()) - 1)];
  }
  std::string_view GetBaseId() const override { return AnimationIds.front(); }
};

// What a title view needs to run its own countdown: the end time, and the clock to measure it
// against.
struct LeaderboardTitleViewInitializeArgs {
  std::string Color;
  std::optional<DateTime> EndTime;  // Local.
  std::shared_ptr<IDateTimeProvider> DateTimeProvider;
};

struct ILeaderboardTitleArgsProvider {
  virtual ~ILeaderboardTitleArgsProvider() = default;
  // All empty without an active league.
  virtual LeaderboardTitleViewInitializeArgs GetTitleArgsForActiveEvent() = 0;
};

// Reads the league afresh from the manager at each call, so a title made after a league change
// gets the new colour and end.
class LeaderboardTitleArgsProvider final : public ILeaderboardTitleArgsProvider {
 public:
  LeaderboardTitleArgsProvider(std::shared_ptr<ILeagueManager> manager, std::shared_ptr<IDateTimeProvider> clock)
      : manager_(std::move(manager)), clock_(std::move(clock)) {}
  explicit LeaderboardTitleArgsProvider(Container& container)
      : LeaderboardTitleArgsProvider(container.Resolve<ILeagueManager>(), container.Resolve<IDateTimeProvider>()) {}

  LeaderboardTitleViewInitializeArgs GetTitleArgsForActiveEvent() override {
    const std::optional<ActiveLeagueData> league = manager_->LoadActiveLeague();
    if (!league) return {};
    // Going through UTC gives a local time whichever kind the saved date has.
    return {league->Color, league->EndDate.ToUtc().ToLocal(), clock_};
  }

 private:
  std::shared_ptr<ILeagueManager> manager_;
  std::shared_ptr<IDateTimeProvider> clock_;
};

}  // namespace Kestrel::LeaderboardsModule

// Catalogues of the views that features build on demand. The app's scope fills and registers them, and nothing changes
// them afterwards. They are plain data, so each is its own interface.
#pragma once

#include "prelude.h"
#include "shared/data/reward_types.h"

namespace Corvane::Ui {
template <class T>
class AssetSource;
}

namespace Kestrel {

class DebugScreenView;
class RewardTooltipView;
class RewardView;
namespace LeaderboardsModule {
class LeaderboardPlayerEntryView;
class LeaderboardView;
class LeaderboardsInfoPopupView;
class ProfileCreationPopupView;
}  // namespace LeaderboardsModule

template <class View>
using ViewSource = std::shared_ptr<Corvane::Ui::AssetSource<View>>;

struct AppViewSources {
  ViewSource<LeaderboardsModule::LeaderboardView> LeaderboardView;
  ViewSource<LeaderboardsModule::ProfileCreationPopupView> LeaderboardProfileCreationPopupView;
  ViewSource<LeaderboardsModule::LeaderboardsInfoPopupView> LeaderboardsInfoPopupView;
  ViewSource<LeaderboardsModule::LeaderboardPlayerEntryView> LeaderboardPlayerEntryView;
  ViewSource<Kestrel::RewardTooltipView> RewardTooltipView;
  ViewSource<DebugScreenView> DebugScreen;
};
using IAppViewSources = AppViewSources;

struct RewardAndType {
  ViewSource<RewardView> Template;
  RewardType Type = RewardType::Unknown;
};

struct RewardViewSources {
  std::vector<RewardAndType> Rewards;

  // The first of that type; null when there is none.
  ViewSource<RewardView> GetRewardByType(RewardType type) const {
    const auto found = std::ranges::find(Rewards, type, &RewardAndType::Type);
    return found == Rewards.end() ? nullptr : found->Template;
  }
  ViewSource<RewardView> GetRewardByType(std::string_view rewardType) const {
    return GetRewardByType(RewardTypesMapper::GetEnum(rewardType));
  }
};
using IRewardViewSources = RewardViewSources;

}  // namespace Kestrel

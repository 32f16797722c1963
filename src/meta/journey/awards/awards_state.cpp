/*
 * Keeps the award sets in one JSON file and works out which set belongs to the current journey.
 * The service reads its file on first use and the state selects its set on first use; both mark
 * themselves ready before that work, because the work calls them again. The state changes sets in
 * place through pointers shared with the service's model, and the changes last only once SaveData
 * has written it. A won level enters through the command at the end, which updates the journey,
 * has the state unlock the award and sets the reveal flags.
 */
#include "meta/journey/awards/awards_state.h"

#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/content/asset_bundle_state.h"
#include "shared/data/config_providers.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

constexpr LogContext kContext = LogContext::AwardsService;

// The activation journey's times, once both are known.
std::optional<std::pair<std::int64_t, std::int64_t>> ActivationTimes() {
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  const auto start = ActivationJourneyState::GetStartTime(), end = ActivationJourneyState::GetEndTime();
  if (!journey || journey->JourneyType != JourneyTypes::Activation || !start || !end) return std::nullopt;
  return std::pair(start->ticks, end->ticks);
}

}  // namespace

// Whoever hears that the file is ready may come back here at once.
AwardsService& AwardsService::Loaded() {
  AwardsService& service = Get();
  if (!service.loaded_) {
    // Marked before the read: blank or unreadable text leads to SaveData, which calls Loaded
    // again, and with the mark still off that would read the file again without end.
    service.loaded_ = true;
    service.LoadData();
    AwardsEvents::Get().AwardsServiceReady.Raise();
  }
  return service;
}

AwardsDataModel& AwardsService::Model() {
  AwardsService& service = Loaded();
  if (!service.model_) CreateNewInstanceAndSave();
  return *service.model_;
}

void AwardsService::LoadData() {
  const std::string text = dataService_.LoadData();
  if (IsBlank(text)) return CreateNewInstanceAndSave();
  try {
    model_ = ParseJson<AwardsDataModel>(text, JsonFlags::Fields);
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[LoadData] -> {}", error.what()), kContext);
    // The collected awards are worth more than the empty list that would overwrite them.
    dataService_.SetAside();
    CreateNewInstanceAndSave();
  }
}

std::vector<AwardSetPtr>* AwardsService::GetAwardsSet() {
  auto& model = Loaded().model_;
  return model ? &model->awardSets : nullptr;
}

void AwardsService::AddAwardSet(AwardSetPtr awardSet) { Model().awardSets.push_back(std::move(awardSet)); }

// Drops the first set with this id from the model only. The state goes on holding its current set
// until SetCurrentAwardSet runs again.
void AwardsService::RemoveAwardSet(int journeyId) {
  try {
    auto& sets = Model().awardSets;
    const auto found = std::ranges::find_if(
        sets, [&](const AwardSetPtr& set) { return set->gameServerJourneyVariantId == journeyId; });
    if (found == sets.end()) return ZentrioLogger::Log("[RemoveAwardSet] -> cant find ", kContext);
    sets.erase(found);
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[RemoveAwardSet] -> {}", error.what()), kContext);
  }
}

void AwardsService::SaveData() {
  AwardsService& service = Loaded();
  if (!service.model_) return;
  const std::string text = ToJsonText(*service.model_, JsonFlags::Fields);
  if (!text.empty()) service.dataService_.SaveData(text);
}

void AwardsService::CreateNewInstanceAndSave() {
  Get().model_ = AwardsDataModel();
  SaveData();
}

// The first use selects the current set, which comes back here.
AwardsState& AwardsState::Built() {
  AwardsState& state = Get();
  if (!state.built_) {
    // Marked first, since SetCurrentAwardSet and the lookup inside it both call Built again.
    state.built_ = true;
    SetCurrentAwardSet();
  }
  return state;
}

AwardSetPtr AwardsState::GetAwardSetForJourneyId(int journeyId) {
  // The comma makes the state select its set before the list is fetched; inside that first
  // selection Built returns at once, so the lookup does not loop.
  const auto* sets = (Built(), AwardsService::GetAwardsSet());
  if (!sets) return nullptr;
  const auto found =
      std::ranges::find_if(*sets, [&](const AwardSetPtr& set) { return set->gameServerJourneyVariantId == journeyId; });
  return found == sets->end() ? nullptr : *found;
}

void AwardsState::SetCurrentAwardSet() {
  AwardsState& state = Built();
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  const auto journeyData = JourneyState::GetJourneyDataModel();
  // Without a journey or its levels the former set stays current and no event is raised.
  if (!journey || !journeyData) return;
  if (auto set = GetAwardSetForJourneyId(journey->ID)) {
    state.current_ = set;
    // Refreshed from the levels file in force; the changes reach the file with the next save.
    if (const auto record = JourneyState::GetGameServerJourneyDataModel()) {
      if (const auto& colors = record->journeyBannerColors) {
        if (!colors->mainColor.empty()) set->bannerMainColor = colors->mainColor;
        if (!colors->highlightColor.empty()) set->bannerHighlightColor = colors->highlightColor;
      }
      SetAwardSetDataFromPaginationDataCmd::Execute(set.get(), &record->lobbyPaginationGridData);
      ValidateAndFixAwardsCmd::Execute(set.get());
    }
  } else {
    state.current_ = CreateNewAwardSetCmd::Execute(*journeyData);
    if (state.current_) {
      // A new set is written at once, while a refreshed one waits for a later save.
      AwardsService::AddAwardSet(state.current_);
      AwardsService::SaveData();
    }
  }
  const auto& set = state.current_;
  const auto times = ActivationTimes();
  // Fills the times only while both are still zero; UnlockCurrentAward overwrites them whenever
  // the times are known.
  if (set && times && set->journeyStart == 0 && set->journeyEnd == 0) {
    std::tie(set->journeyStart, set->journeyEnd) = *times;
    AwardsService::SaveData();
  }
  AwardsEvents::Get().CurrentAwardsSetChanged.Raise();
}

void AwardsState::UnlockCurrentAward() {
  AwardsState& state = Built();
  state.needToCollectAward_ = true;
  const auto& set = state.current_;
  if (!set) return;
  // One more than the level index. With pages of 5, 10 and 8 levels and index 15, this is 16: the
  // running sums 5 and 15 fit, 23 does not, so the last collected index becomes 1. If not even the
  // first page fits, that index keeps its value.
  const int reached = JourneyState::CurrentLevelIndex() + 1;
  int levels = 0;
  for (std::size_t i = 0; i < set->pages.size(); ++i)
    if ((levels += set->pages[i]) <= reached) set->lastCollectedIndex = static_cast<int>(i);
  if (const auto times = ActivationTimes()) std::tie(set->journeyStart, set->journeyEnd) = *times;
  AwardsEvents::Get().CurrentAwardUnlocked.Raise();
  AwardsService::SaveData();
}

void AwardsState::RemoveAwardSetIfPOnlineReplacedOffline() {
  const auto journey = JourneyGameServerState::GetCurrentJourney();
  if (!journey) return;
  Built();
  AwardsService::RemoveAwardSet(journey->ID);
  AwardsService::SaveData();
}

Sprite AwardsState::GetLastCollectedSpriteForCurrentAwardSet() {
  const auto set = CurrentAwardSet();
  // The index counts pages, so it is held against the length of the name list before it is used
  // there.
  if (!set || set->lastCollectedIndex < 0 || set->lastCollectedIndex >= static_cast<int>(set->awardNames.size()))
    return {};
  const std::string& name = set->awardNames[set->lastCollectedIndex];
  return name.empty() ? Sprite() : AssetBundleState::GetSpriteByName(set->assetBundleRewards, name);
}

void HandleJourneyLevelWonCmd::Execute() {
  AwardsState::SetAwardRevealType(AwardRevealType::None);
  const bool completed = !JourneyState::HasMoreLevels();
  if (completed) JourneyState::SetJourneyCompleted(true);
  SagaState::SetCurrentJourneyCompleted(completed);
  JourneyState::SaveWonLevel();
  const bool awardLevel = JourneyState::IsAwardLevel();
  // Where the config does not leave the journey on a reward, the award is unlocked without a
  // RevealAward flag, and completion is the one thing flagged.
  if (!CurrentConfig<JourneyConfig>()->exitJourneyWhenGainingReward) {
    if (awardLevel) AwardsState::UnlockCurrentAward();
    if (completed) AwardsState::SetAwardRevealType(AwardRevealType::JourneyComplete);
    return;
  }
  // The flags add up: a last level that is both an award and a milestone level gives 1 | 2 | 4 =
  // 7.
  AwardRevealType reveal = AwardRevealType::None;
  if (awardLevel) {
    reveal |= AwardRevealType::RevealAward;
    AwardsState::UnlockCurrentAward();
  }
  if (JourneyState::IsMilestoneLevel()) reveal |= AwardRevealType::RevealJourneyImage;
  if (completed) reveal |= AwardRevealType::JourneyComplete;
  AwardsState::SetAwardRevealType(reveal);
  AwardsService::SaveData();
}

}  // namespace Kestrel

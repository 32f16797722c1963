/*
 * Answers questions about the current journey from the journey states, and keeps no state of its
 * own. Most queries pass on a single value, with null carried through when the journey or its
 * config is absent. The real decisions are whether the journey is new to the player, which
 * compares the stored guid and falls back on the progress file, and which saga journey comes next,
 * which searches the offered list in two passes.
 */
#include "meta/journey/saga/current_journey_queries.h"

#include "engine/io/preferences.h"
#include "gameplay/core/game_persistence_state.h"
#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/services/logger.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

// Hides the stored time unless the current journey is an activation journey; an unknown kind
// counts as no.
std::optional<DateTime> ActivationTime(std::optional<DateTime> time) {
  return JourneyGameServerState::IsCurrentActivationJourney().value_or(false) ? time : std::nullopt;
}

// Whether `text` has the form of `guid` ("Activation-12") with any journey's number: what the game writes as the last
// journey's guid. Anything else was never written by the game.
bool IsFormOfGuid(std::string_view text, std::string_view guid) {
  // The length of the part up to and including the last dash: 11 for "Activation-12". Without a
  // dash, npos + 1 wraps to 0, which the check on kind below refuses.
  const std::size_t kind = guid.rfind('-') + 1;
  // The min keeps the start within the text, as substr throws beyond its end. A text shorter than
  // the prefix leaves an empty number and fails.
  const std::string_view number = text.substr(std::min(kind, text.size()));
  constexpr std::size_t kLongestNumber = 10;
  return kind > 0 && text.substr(0, kind) == guid.substr(0, kind) && !number.empty() &&
         number.size() <= kLongestNumber && std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::shared_ptr<GameServerBaseEventDataModel> GetCurrentJourneyQry::Execute() {
  return JourneyGameServerState::GetCurrentJourney();
}

bool JourneyHasBeenLoadedQry::Execute() { return GetCurrentJourneyQry::Execute() != nullptr; }

std::optional<int> GetCurrentEventIdQry::Execute() { return JourneyLevel::Get().EventId(); }

std::optional<std::string> GetCurrentEventGuidQry::Execute() { return JourneyLevel::Get().EventGuid(); }

std::optional<int> GetCurrentLevelBankIdQry::Execute() {
  const auto journey = GetCurrentJourneyQry::Execute();
  return journey && journey->Config ? std::optional(journey->Config->LevelsFileID) : std::nullopt;
}

// Looks the id up among the activation journeys, so it need not be the current one.
std::optional<std::string> GetJourneyTitleTranslationKeyQry::Execute(int journeyId) {
  const auto journey = JourneyGameServerState::GetActivationJourneyFromId(journeyId);
  return journey ? std::optional(journey->TitleTranslationKey) : std::nullopt;
}

std::optional<DateTime> GetCurrentStartDateQry::Execute() {
  return ActivationTime(ActivationJourneyState::GetStartTime());
}

std::optional<DateTime> GetCurrentEndDateQry::Execute() { return ActivationTime(ActivationJourneyState::GetEndTime()); }

bool IsNewJourneyQry::Execute() {
  const auto guid = GetCurrentEventGuidQry::Execute();
  // Without a guid there is nothing to compare, and the answer is yes.
  if (!guid) return true;
  const std::string last = Preferences::GetString(JourneyState::GetLastJourneyGuidKey());
  // Preferences can be lost on their own (a damaged file is set aside, or its value spoilt past any guid): the progress
  // file then names its journey.
  if (!IsFormOfGuid(last, *guid) && !guid->empty())
    return JourneyState::SavedJourneyId() != GetCurrentEventIdQry::Execute();
  // Reached when the stored guid is well formed or the current one is empty. "Activation-6" stored
  // against "Activation-7" means a new journey; an equal guid means a known one.
  return last != *guid;
}

AppStateForJourney GetCurrentAppStateForJourneyQry::Execute() {
  AppStateForJourney app{.IsInMainMenu = IsInMainMenuQry::Execute(),
                         .IsInGame = IsInGameQry::Execute(),
                         .IsInSplashScreen = IsInSplashScreenQry::Execute(),
                         .IsInAssetsLoading = IsInAssetsLoadingScreenQry::Execute(),
                         .CurrentSagaJourneyId = SagaState::GetCurrentJourneyId(),
                         .CurrentSagaSeqIdx = SagaState::GetSeqIdx(),
                         .JourneysCompletedCount = static_cast<int>(
                             SagaState::GetCompletedJourneys().value_or(std::vector<SagaJourneyPtr>()).size()),
                         .AppStartCount = Corvane::SDK::Stats().AppStartCount(),
                         .FirstStartup = Corvane::SDK::Stats().FirstStartup(),
                         .HasJourneyProgression = GamePersistenceState::HasJourneySessionData(),
                         .GameMode = GameStates::Get().GameMode()};
  // Set after the initializer because it needs the saga place read there: place 3 asks with 2.
  app.SagaJourneys = JourneyGameServerState::GetSagaJourneys(app.CurrentSagaSeqIdx - 1);
  // Having no list and having an empty one both count as 0; only SagaJourneys tells them apart.
  app.SagaJourneysCount = app.SagaJourneys ? app.SagaJourneys->size() : 0;
  return app;
}

ActivationEventPtr GetNextSagaJourneyQry::Execute() {
  const int place = SagaState::GetSeqIdx();
  if (place < 0) {
    ZentrioLogger::LogError(fmt::format(" sagaSeqIdx: {}", place), LogContext::GetNextSagaJourney);
    return nullptr;
  }
  // A missing list is treated as an empty one, and both end in null without an error in the log.
  const auto journeys = JourneyGameServerState::GetSagaJourneys(place).value_or(ActivationEventList());
  if (journeys.empty()) return nullptr;
  // The first pass takes the earliest entry that is exactly one past the place or has no sequence
  // at all. At place 3, sequences 6 and 4 give the 4.
  for (const auto& journey : journeys)
    if (!journey->SagaSequence || *journey->SagaSequence == place + 1) return journey;
  // Every entry has a sequence here, since the first pass returns at one without, so the
  // dereference is valid. List order decides, not nearness: at place 3, sequences 2, 6 and 5 give
  // the 6.
  for (const auto& journey : journeys)
    if (*journey->SagaSequence >= place) return journey;
  ZentrioLogger::LogError(fmt::format("[JQ][GetNextSagaJourney] cant find next Saga Journey! sagaSeqIdx: {}", place));
  return nullptr;
}

std::string GetCurrentJourneyAssetBundleIDQry::Execute() {
  const auto journey = SagaState::GetSagaJourneyFromCurrentJourney();
  return journey ? journey->assetBundleMain : "";
}

}  // namespace Kestrel

#include "meta/journey/saga/current_journey_queries.h"

#include "engine/io/preferences.h"
#include "gameplay/session/game_persistence_state.h"
#include "gameplay/session/game_states.h"
#include "gameplay/session/journey_level.h"
#include "kit/core/lifecycle.h"
#include "kit/core/sdk.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "meta/journey/saga/saga_state.h"
#include "shared/services/logger.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

std::optional<DateTime> ActivationTime(std::optional<DateTime> time) {
  return JourneyGameServerState::IsCurrentActivationJourney().value_or(false) ? time : std::nullopt;
}

std::string TimeLeft(bool showMinLeft, bool showSecLeft, TimeSpan span) {
  std::string builder;
  return GetTimeLeftOfCurrentJourneyQry::Execute(builder, span, showMinLeft, showSecLeft);
}

}  // namespace

std::shared_ptr<GameServerBaseEventDataModel> GetCurrentJourneyQry::Execute() {
  return JourneyGameServerState::GetCurrentJourney();
}

bool JourneyHasBeenLoadedQry::Execute() { return GetCurrentJourneyQry::Execute() != nullptr; }

std::shared_ptr<GameServerActivationEventsDataModel> GetCurrentActivationJourneysQry::Execute() {
  return JourneyGameServerState::GetJourneyEvents();
}

std::optional<int> GetCurrentEventIdQry::Execute() { return JourneyLevel::Get().EventId(); }

std::optional<std::string> GetCurrentEventGuidQry::Execute() { return JourneyLevel::Get().EventGuid(); }

std::optional<int> GetCurrentLevelBankIdQry::Execute() {
  const auto journey = GetCurrentJourneyQry::Execute();
  return journey && journey->Config ? std::optional(journey->Config->LevelsFileID) : std::nullopt;
}

std::optional<std::string> GetCurrentTitleTranslationKeyQry::Execute() {
  const auto journey = GetCurrentJourneyQry::Execute();
  return journey ? std::optional(journey->TitleTranslationKey) : std::nullopt;
}

std::optional<std::string> GetJourneyTitleTranslationKeyQry::Execute(int journeyId) {
  const auto journey = JourneyGameServerState::GetActivationJourneyFromId(journeyId);
  return journey ? std::optional(journey->TitleTranslationKey) : std::nullopt;
}

std::optional<DateTime> GetCurrentStartDateQry::Execute() {
  return ActivationTime(ActivationJourneyState::GetStartTime());
}

std::optional<DateTime> GetCurrentEndDateQry::Execute() { return ActivationTime(ActivationJourneyState::GetEndTime()); }

std::string GetTimeLeftOfCurrentJourneyQry::Execute(std::string& builder, TimeSpan span, bool showMinLeft,
                                                    bool showSecLeft) {
  builder.clear();
  const int days = span.Days(), hours = span.Hours(), minutes = span.Minutes(), seconds = span.Seconds();
  if (days > 0) builder += fmt::format("{:02} Days", days);
  builder += ' ';
  if (hours > 0) builder += fmt::format("{:02} Hours", hours);
  const bool underAnHour = days == 0 && hours == 0 && !showMinLeft && !showSecLeft;
  if (showMinLeft || underAnHour) {
    builder += ' ';
    if (minutes > 0) builder += fmt::format("{:02} Min", minutes);
  }
  if (showSecLeft || underAnHour) {
    builder += ' ';
    if (seconds >= 0) builder += fmt::format("{:02} Sec", seconds);
  }
  std::string text(Trim(builder));
  if (text.empty()) ZentrioLogger::LogError("!!!! DT IsNullOrEmpty");
  return text;
}

std::string GetTimespanStringToEndQry::Execute(bool showMinLeft, bool showSecLeft, std::optional<DateTime> endDate) {
  return endDate ? TimeLeft(showMinLeft, showSecLeft, *endDate - DateTime::Now()) : "";
}

std::string GetTimespanStringToStartQry::Execute(bool showMinLeft, bool showSecLeft) {
  const auto start = GetCurrentStartDateQry::Execute();
  if (!start) return "";
  const DateTime now = DateTime::Now();
  return now > *start ? "started" : TimeLeft(showMinLeft, showSecLeft, *start - now);
}

bool IsNewJourneyQry::Execute() {
  const auto guid = GetCurrentEventGuidQry::Execute();
  return !guid || Preferences::GetString(JourneyState::GetLastJourneyGuidKey()) != *guid;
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
  app.SagaJourneys = JourneyGameServerState::GetSagaJourneys(app.CurrentSagaSeqIdx - 1);
  app.SagaJourneysCount = app.SagaJourneys ? app.SagaJourneys->size() : 0;
  return app;
}

ActivationEventPtr GetNextSagaJourneyQry::Execute() {
  const int place = SagaState::GetSeqIdx();
  if (place < 0) {
    ZentrioLogger::LogError(fmt::format(" sagaSeqIdx: {}", place), LogContext::GetNextSagaJourney);
    return nullptr;
  }
  const auto journeys = JourneyGameServerState::GetSagaJourneys(place).value_or(ActivationEventList());
  if (journeys.empty()) return nullptr;
  for (const auto& journey : journeys)
    if (!journey->SagaSequence || *journey->SagaSequence == place + 1) return journey;
  for (const auto& journey : journeys)
    if (*journey->SagaSequence >= place) return journey;
  ZentrioLogger::LogError(fmt::format("[JQ][GetNextSagaJourney] cant find next Saga Journey! sagaSeqIdx: {}", place));
  return nullptr;
}

Sprite GetJourneyImageQry::Execute(const LobbyPaginationGridDataModel* page, const AssetBundle* bundle) {
  const auto fail = [](std::string_view reason) {
    ZentrioLogger::LogError(reason, LogContext::GetJourneyImageQry);
    return Sprite();
  };
  if (!page) return fail(" page is null");
  if (!bundle) return fail(" bundle is null");
  if (page->journeyImageName.empty()) return fail(" page's journey image name is empty");
  // Each picture may have a texture, and so an atlas, of its own: all of them are searched.
  bool anyAtlas = false;
  for (const BundleAsset& asset : bundle->LoadAllAssets()) {
    if (!asset.atlas) continue;
    anyAtlas = true;
    if (const Sprite sprite = asset.atlas->Find(page->journeyImageName)) return sprite;
  }
  if (!anyAtlas) return fail("spriteAtlases is empty");
  return fail("Can't find sprite with name (" + page->journeyImageName + ") in any atlas");
}

std::string GetCurrentJourneyAssetBundleIDQry::Execute() {
  const auto journey = SagaState::GetSagaJourneyFromCurrentJourney();
  return journey ? journey->assetBundleMain : "";
}

}  // namespace Kestrel

/*
 * Holds the saga record in memory and carries each change of it to the games and to disk. Loading
 * reads the text, parses it, clamps the numbers and mends the current journey; blank or unreadable
 * text leads to a new record, saved at once. The functions that change the record end in Save,
 * which first copies the numbers to JourneyLevel and then passes the JSON text to SagaService,
 * which drops a text equal to the last one it read or wrote. Lists of journeys given to callers
 * share their journey objects with the record.
 */
#include "meta/journey/saga/saga_state.h"

#include "gameplay/core/journey_level.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "shared/content/game_server_state.h"
#include "shared/services/crash_reporting.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

constexpr LogContext kContext = LogContext::SagaState;

// An event without a saga place is filed under place 0 and so sorts with the earliest. Completion
// is looked up once, when the record is made; synchronising later does not look it up again.
PlayerSagaJourney NewSagaJourney(const GameServerActivationEventDataModel& event) {
  return {.journeyId = event.ID,
          .sequenceIdx = event.SagaSequence.value_or(0),
          .priority = event.Priority,
          .assetBundleMain = event.AssetBundleMain,
          .assetBundleRewards = event.AssetBundleRewards,
          .assetBundleVideo = event.AssetBundleVideos,
          .isCompleted = ActivationJourneyState::HasCompletedActivationJourney(event)};
}

// Empty when there are no journeys at all, but an empty list when there are some and none passes
// the test.
template <class Keep>
std::optional<std::vector<SagaJourneyPtr>> Journeys(Keep keep) {
  const auto all = SagaState::GetAllJourneys();
  if (!all) return std::nullopt;
  std::vector<SagaJourneyPtr> kept;
  std::ranges::copy_if(*all, std::back_inserter(kept), keep);
  return kept;
}

// Every current journey and saga place that the game saves comes from the list of journeys in force, which is kept
// with it: one that no journey of that list has is damage. The journey that the journey's own progress file names
// stands in when the list has it and its place agrees with a sound saved one; otherwise the record stays as it is, and
// the journey's choice falls back on the saga's place as for a journey the list has dropped.
void MendCurrentJourney(PlayerSagaProgressionDataModel& record) {
  const auto events = JourneyGameServerState::GetJourneyEvents();
  // Without a list nothing can be judged as damage, so the record stays untouched.
  if (!events) return;
  const auto journey = JourneyGameServerState::GetActivationJourneyFromId;
  // -1 stands for no journey, and below for no place; neither counts as damage.
  const bool knownId = record.currentJourneyId == -1 || journey(record.currentJourneyId);
  const bool knownPlace =
      record.sagaSequenceIdx == -1 || std::ranges::any_of(events->events, [&](const ActivationEventPtr& event) {
        return event->SagaSequence == record.sagaSequenceIdx;
      });
  if (knownId && knownPlace) return;
  ZentrioLogger::LogError(fmt::format("[Load] -> journey {} at saga place {} is not among the journeys",
                                      record.currentJourneyId, record.sagaSequenceIdx),
                          kContext);
  // With a sound id only the place is damaged, and the journey's own place repairs it below. With
  // an unknown id the journey's progress file proposes another.
  const int id = knownId ? record.currentJourneyId : JourneyState::SavedJourneyId().value_or(-1);
  ActivationEventPtr current = journey(id);
  // A sound saved place outranks the proposed journey. With place 4 in the list, a proposed
  // journey at place 6 is refused; were 4 unknown to the list, the journey would be taken and its
  // 6 written into the record.
  if (!knownId && current && knownPlace && current->SagaSequence && *current->SagaSequence != record.sagaSequenceIdx)
    current = nullptr;
  if (!current) return;
  record.currentJourneyId = current->ID;
  if (current->SagaSequence) record.sagaSequenceIdx = *current->SagaSequence;
}

}  // namespace

void SagaState::Init() { Load(); }

void SagaState::Load() {
  const std::string text = SagaService::LoadData();
  // A record already in memory wins over the file, so a second load does not replace it.
  if (!IsBlank(text) && !record_) {
    try {
      record_ = ParseJson<PlayerSagaProgressionDataModel>(text);
    } catch (const JsonError& error) {
      ZentrioLogger::LogError(fmt::format("[Load] -> {}", error.what()), kContext);
      // The parse threw before the assignment, so the record is still empty and a new one is saved
      // below. Setting the file aside comes first, since that save writes to the saga's file.
      SagaService::SetAside();
    }
  }
  if (record_) {
    // The nearest sound numbers for damaged ones, so that the level they add up to stays a level.
    record_->sagaLevelOffset = std::clamp(record_->sagaLevelOffset, 0, kMostSagaLevels);
    // The lower bound is -1, not 0, because -1 is the index of a journey with no current level
    // yet: -7 becomes -1.
    record_->journeyLevelIdx = std::clamp(record_->journeyLevelIdx, -1, kMostSagaLevels);
    MendCurrentJourney(*record_);
    // Publishes without saving; clamped or mended numbers reach the disk with the next save.
    return Publish();
  }
  record_.emplace();
  Save();
}

void SagaState::Publish() {
  JourneyLevel& level = JourneyLevel::Get();
  level.sagaLevel = GetLevelIdx();
  level.sagaSequence = GetSeqIdx();
}

// Every change of the record is saved, so the games' copy of its numbers is refreshed here.
void SagaState::Save() {
  // Nothing to publish or write before the first load.
  if (!record_) return;
  Publish();
  const std::string text = ToJsonText(*record_);
  // An empty text is not written, so the file keeps its last content. The games have their new
  // numbers by then.
  if (text.empty()) return;
  SagaService::Save(text);
  SetCrashMetadataSagaLevelIdxCmd::Execute(GetLevelIdx());
}

SagaConfigDataModel SagaState::SagaConfig() { return GameServerState::Get().GameServerConfig.SagaConfig.GetValue(); }

bool SagaState::IsSagaEnabled() { return SagaConfig().enabled; }

int SagaState::GetLevelIdx() {
  const auto& record = Get().record_;
  // With an offset of 20, index 4 gives 24. Index -1 counts as 0 and gives 20, so a new journey
  // already stands on its first level.
  return record ? record->sagaLevelOffset + std::max(0, record->journeyLevelIdx) : -1;
}

void SagaState::SetLevelIdx(int levelIdx) {
  SagaState& state = Get();
  if (state.IsBusyClearing || !state.record_) return;
  state.record_->journeyLevelIdx = levelIdx;
  // Saved before the event is raised, so a listener that asks for the general level gets the new
  // one. The event itself carries the index within the journey.
  state.Save();
  SagaEvents::Get().OnSagaJourneyLevelIdxChanged.Raise(levelIdx);
}

int SagaState::GetSagaOffset() { return Get().record_ ? Get().record_->sagaLevelOffset : -1; }
int SagaState::GetSeqIdx() { return Get().record_ ? Get().record_->sagaSequenceIdx : -1; }
int SagaState::GetCurrentJourneyId() { return Get().record_ ? Get().record_->currentJourneyId : -1; }
int SagaState::GetJourneysCompletedAmount() { return Get().record_ ? Get().record_->journeysCompleted : -1; }

// The one form that can set the saga back to its start; the other three are handled alike.
void SagaState::HandleNewJourneyFirstTimeOnline(const GameServerActivationEventDataModel& event) {
  HandleNewJourney(event, NewJourney::FirstTimeOnline);
}
void SagaState::HandleNewJourneyFirstTimeOffline(const GameServerActivationEventDataModel& event) {
  HandleNewJourney(event, NewJourney::Other);
}
void SagaState::HandleNewJourneyConsecutiveOnline(const GameServerActivationEventDataModel& event) {
  HandleNewJourney(event, NewJourney::Other);
}
void SagaState::HandleNewJourneyConsecutiveOffline(const GameServerActivationEventDataModel& event) {
  HandleNewJourney(event, NewJourney::Other);
}

// The levels of the journey left behind roll into the offset, so the new journey's first level follows its last.
void SagaState::HandleNewJourney(const GameServerActivationEventDataModel& event, NewJourney kind) {
  SagaState& state = Get();
  if (!state.record_)
    return ZentrioLogger::LogError("[JQ][QAV-2614][SagaState][HandleNewJourney] -> _sagaProgressionDataModel is null");
  PlayerSagaProgressionDataModel& record = *state.record_;
  // Choosing the same journey again must not roll its levels into the offset a second time.
  if (record.currentJourneyId == event.ID) {
    ZentrioLogger::Log("[QAV-2614][SagaState][HandleNewJourney] -> SAME JOURNEY");
  } else {
    record.currentJourneyId = event.ID;
    // An event without a saga place leaves the previous place standing.
    if (event.SagaSequence) record.sagaSequenceIdx = *event.SagaSequence;
    // The index counts from 0, hence the + 1: offset 20 and index 9 give 30, right after the old
    // journey's last level, 29. This must come before the index is reset; at -1 there is nothing
    // to add.
    if (record.journeyLevelIdx >= 0) record.sagaLevelOffset += record.journeyLevelIdx + 1;
    record.journeyLevelIdx = -1;
  }
  // With no journey completed, a first start online counts from level 0, dropping also what was
  // rolled into the offset just above.
  if (kind == NewJourney::FirstTimeOnline && record.journeysCompleted == 0) {
    record.sagaLevelOffset = 0;
    record.journeyLevelIdx = -1;
  }
  state.Save();
}

void SagaState::SyncWithGameServerState() {
  ZentrioLogger::Log("[QAV-2531][SagaState][SyncWithGameServerState]");
  const auto events = JourneyGameServerState::GetJourneyEvents();
  if (!events || events->events.empty()) return;
  SagaState& state = Get();
  if (!state.record_) return ZentrioLogger::LogError("_sagaProgressionDataModel == null");
  auto& journeys = state.record_->journeys;
  if (!journeys) journeys.emplace();
  // Every journey that the list names and the saga lacks gets its record, whatever the counts, so that a journey
  // replacing another one is recorded too; the records of known journeys keep all but their video bundle.
  for (const auto& event : events->events) {
    // Searching by id, also among records added in this loop, keeps one record for each id even if
    // the list repeats it.
    const auto known = std::ranges::find(*journeys, event->ID, &PlayerSagaJourney::journeyId);
    if (known == journeys->end())
      journeys->push_back(std::make_shared<PlayerSagaJourney>(NewSagaJourney(*event)));
    else
      (*known)->assetBundleVideo = event->AssetBundleVideos;
  }
  // Journeys that share a place keep their previous order.
  std::ranges::stable_sort(*journeys, {}, &PlayerSagaJourney::sequenceIdx);
  // The list's current journey overrides the saved id, and the place too if it has one. The level
  // numbers are not touched here.
  if (const auto current = JourneyGameServerState::GetCurrentActivationJourney()) {
    if (current->SagaSequence) state.record_->sagaSequenceIdx = *current->SagaSequence;
    state.record_->currentJourneyId = current->ID;
  }
  state.Save();
}

bool SagaState::HasJourneys() {
  const auto& record = Get().record_;
  return record && record->journeys && !record->journeys->empty();
}

// Null for an unknown id as well as for no journeys. The result is the record's own object, so a
// change to it lands in the record, but reaches the disk only through Save.
SagaJourneyPtr SagaState::GetSagaJourneyFromJourneyId(int journeyId) {
  ZentrioLogger::Log(fmt::format("[GetSagaJourneyFromJourneyId] -> journeyID: {}", journeyId), kContext);
  if (!HasJourneys()) return nullptr;
  const auto& journeys = *Get().record_->journeys;
  const auto found = std::ranges::find(journeys, journeyId, &PlayerSagaJourney::journeyId);
  if (found != journeys.end()) return *found;
  ZentrioLogger::Log(fmt::format(
      "[JQ][QAV-2464][SagaState][GetSagaJourneyFromJourneyId] -> Cant find Saga journey with Id: {}", journeyId));
  return nullptr;
}

SagaJourneyPtr SagaState::GetSagaJourneyFromCurrentJourney() {
  const auto current = JourneyGameServerState::GetCurrentJourney();
  if (current) return GetSagaJourneyFromJourneyId(current->ID);
  ZentrioLogger::Log(
      "[JQ][SagaState][GetSagaJourneyFromCurrentJourney] -> currentGsJourney is null. All journeys completed?");
  return nullptr;
}

void SagaState::SetCurrentJourneyCompleted(bool isCompleted) {
  const auto journey = GetSagaJourneyFromCurrentJourney();
  if (!journey)
    return ZentrioLogger::LogError("[JQ][SagaState][SetCurrentJourneyCompleted] -> selectedJourney is null");
  journey->isCompleted = isCompleted;
  // A journey was found, so the record exists and needs no check. Each call with true adds one to
  // the count; false takes none away.
  if (isCompleted) ++Get().record_->journeysCompleted;
  Get().Save();
}

// An unknown id also counts as not completed.
bool SagaState::IsJourneyCompleted(int journeyId) {
  if (!HasJourneys()) return false;
  const auto& journeys = *Get().record_->journeys;
  const auto found = std::ranges::find(journeys, journeyId, &PlayerSagaJourney::journeyId);
  return found != journeys.end() && (*found)->isCompleted;
}

std::optional<std::vector<SagaJourneyPtr>> SagaState::GetAllJourneys() {
  if (!HasJourneys()) return std::nullopt;
  // Copies the list but not the journeys: reordering the copy leaves the record's order alone,
  // while editing a journey changes the record.
  return *Get().record_->journeys;
}

std::optional<std::vector<SagaJourneyPtr>> SagaState::GetCompletedJourneys() {
  auto completed = Journeys([](const SagaJourneyPtr& journey) { return journey->isCompleted; });
  // Leaves one journey for each place, so the result can be shorter than the number of completed
  // journeys.
  if (completed) completed = OrderPlayerSagaJourneysQry::Execute(*completed);
  return completed;
}

// Empty means that no journeys are known, which differs from false, where all are completed.
std::optional<bool> SagaState::HasMoreJourneys() {
  const auto all = GetAllJourneys();
  if (!all) return std::nullopt;
  return std::ranges::any_of(*all, [](const SagaJourneyPtr& journey) { return !journey->isCompleted; });
}

std::string SagaService::LoadData() {
  std::string text = Get().dataService_.LoadData();
  Get().onDisk_ = text;
  return text;
}
void SagaService::Save(const std::string& text) {
  SagaService& service = Get();
  // After SetAside nothing is remembered, which differs from every text, so the next save is sure
  // to write.
  if (service.onDisk_ == text) return;
  service.dataService_.SaveData(text);
  // Remembered only after the write: if that throws, the same text is tried again at the next
  // save.
  service.onDisk_ = text;
}
void SagaService::SetAside() {
  Get().onDisk_.reset();
  Get().dataService_.SetAside();
}

std::vector<SagaJourneyPtr> OrderPlayerSagaJourneysQry::Execute(const std::vector<SagaJourneyPtr>& journeys) {
  std::vector<SagaJourneyPtr> ordered = journeys;
  std::ranges::stable_sort(ordered, [](const SagaJourneyPtr& a, const SagaJourneyPtr& b) {
    return a->sequenceIdx != b->sequenceIdx ? a->sequenceIdx < b->sequenceIdx : a->priority > b->priority;
  });
  // Only equal neighbours are removed and the first is kept, so the sort must come before. Place 2
  // with priority 1, place 1 with priority 5 and place 2 with priority 8 become place 1 with 5 and
  // place 2 with 8.
  const auto [first, last] = std::ranges::unique(ordered, {}, &PlayerSagaJourney::sequenceIdx);
  ordered.erase(first, last);
  return ordered;
}

}  // namespace Kestrel

/*
 * Maps journey ids and download addresses to file names in one cache folder, and reads and writes
 * levels files there. A journey's file is named by its id; a manifest or level bank is named by
 * the file id inside its address, and an address without a usable id leads to an empty name, for
 * which nothing is read or written. Parsed journeys are also held in memory, and that copy must be
 * dropped whenever the file behind it is rewritten or set aside. JourneyConfigState, at the end,
 * is a separate map in memory that touches no file.
 */
#include "meta/journey/core/journey_caching_state.h"

#include "engine/io/files.h"
#include "meta/journey/core/journey_files.h"
#include "shared/content/download_orchestrator.h"
#include "shared/palefern/persistence.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

constexpr LogContext kContext = LogContext::JourneyCachingState;

Palefern::PersistentJsonService File(std::string name) { return {JourneyCachingState::kFolder, std::move(name)}; }

std::string PlainFileId(const std::string& address) {
  const std::string id = address.empty() ? "" : GetIdFromUrlQry::Execute(address);
  return IsPlainSegment(id) ? id : "";
}

// The names of a journey's own copy and of a manifest: a level bank must never take them.
bool IsTakenName(std::string_view id) {
  // The search starts at 8, just past "journey-". So "journey-12" is taken, while "journey-" alone
  // and "journey-12a" are not. The minus sign counts as a digit here because the id in a journey's
  // file name is a plain int, which may be negative.
  const bool journeyFile =
      id.starts_with("journey-") && id.size() > 8 && id.find_first_not_of("-0123456789", 8) == std::string_view::npos;
  return journeyFile || id.starts_with("manifest-");
}

// Each journey's copy as read in this run: the lobby's pages and the levels' install read the same file at a start.
struct ReadCopies : StaticState<ReadCopies> {
  std::map<int, std::shared_ptr<GameServerJourneyDataModel>> byJourney;
};

// Both strings are taken by value so that they live in the coroutine while the save is awaited. An
// empty name means the address gave no usable file id, and the write is skipped without an error.
Task<> Write(std::string name, std::string text) {
  if (name.empty()) co_return;
  co_await File(std::move(name)).SaveDataAsync(std::move(text));
}

}  // namespace

Task<> JourneyCachingState::CacheJourney(int journeyId, std::string text, std::string address) {
  // Dropped even when the text is empty, so that the next load reads the file again. An empty text
  // leaves the levels file alone but still gets a manifest.
  ReadCopies::Get().byJourney.erase(journeyId);
  if (!text.empty()) co_await Write(GetJourneyFileName(journeyId), std::move(text));
  const JourneyLevelsJsonManifestDataModel manifest{.journeyId = journeyId,
                                                    .downLoadedDatetime = DateTime::Now().Format("yyyy-MM-dd-hh-mm")};
  co_await Write(GetManifestFileName(address), ToJsonText(manifest, JsonFlags::Fields));
}

Task<> JourneyCachingState::CacheJourneyLevelBank(std::string text, std::string address) {
  if (text.empty()) co_return;
  co_await Write(GetLevelBankFilename(address), std::move(text));
}

std::string JourneyCachingState::GetJsonCachedDataByJourneyId(int journeyId) {
  return File(GetJourneyFileName(journeyId)).LoadData();
}

std::shared_ptr<GameServerJourneyDataModel> JourneyCachingState::LoadModelFromJsonData(std::string_view text) {
  try {
    return JourneyFiles::ReadLevels(text);
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[JQ][JourneyCachingState][LoadModelFromJsonData] -> {}", error.what()));
    return nullptr;
  }
}

std::shared_ptr<GameServerJourneyDataModel> JourneyCachingState::LoadModelFromCachedJsonById(int journeyId) {
  ZentrioLogger::Log(fmt::format("[JQ][JourneyCachingState][LoadModelFromCachedJsonById] -> journeyId: {}", journeyId));
  auto& copies = ReadCopies::Get().byJourney;
  // Callers share one record, so a change made through one pointer is seen by all holders of that
  // journey's copy.
  if (const auto found = copies.find(journeyId); found != copies.end()) return found->second;
  const std::string text = GetJsonCachedDataByJourneyId(journeyId);
  if (text.empty()) return nullptr;
  try {
    auto record = JourneyFiles::ReadLevels(text);
    // Only a record with levels is remembered; a missing or empty journey is looked up on disk
    // again at each call.
    if (record) copies[journeyId] = record;
    return record;
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[JQ][JourneyCachingState][LoadModelFromJsonData] -> {}", error.what()));
    // Only a parse error moves the file away. Any other exception is logged and leaves it in
    // place, to be tried again by the next call.
    SetAsideCachedFileForJourney(journeyId);
  } catch (const std::exception& error) {
    ZentrioLogger::LogError(fmt::format("[LoadModelFromJsonData] -> {}{}", error.what(), text), kContext);
  }
  return nullptr;
}

std::string JourneyCachingState::GetCustomManifestForJourney(const std::string& address) {
  const std::string name = GetManifestFileName(address);
  ZentrioLogger::Log(" fileId: " + PlainFileId(address), LogContext::GetCustomManifestForJourney);
  return name.empty() ? "" : File(name).LoadData();
}

void JourneyCachingState::SetAsideCachedFileForJourney(int journeyId) {
  ReadCopies::Get().byJourney.erase(journeyId);
  File(GetJourneyFileName(journeyId)).SetAside();
}

std::string JourneyCachingState::GetJourneyFileName(int journeyId) {
  return fmt::format("{}-{}.{}", "journey", journeyId, "json");
}

std::string JourneyCachingState::GetManifestFileName(const std::string& address) {
  const std::string id = PlainFileId(address);
  return id.empty() ? "" : "manifest-" + id + ".json";
}

std::string JourneyCachingState::GetLevelBankFilename(const std::string& address) {
  const std::string id = PlainFileId(address);
  // An id of "journey-7" would give "journey-7.json", the very name of journey 7's own copy, so it
  // is refused.
  return id.empty() || IsTakenName(id) ? "" : id + ".json";
}

void JourneyConfigState::AddConfig(int journeyId, std::shared_ptr<GameServerJourneyDataModel> record) {
  // The 0 serves the log line only. A null record is stored like any other and replaces the one
  // before.
  const int fileId = record && record->journeyConfig ? record->journeyConfig->LevelsFileID : 0;
  ZentrioLogger::Log(fmt::format("[QAV-2524] Add Journey Config Key: {} -> {}", journeyId, fileId));
  Get().configs_[journeyId] = std::move(record);
}

std::shared_ptr<GameServerJourneyDataModel> JourneyConfigState::GetConfig(int journeyId) {
  const auto& configs = Get().configs_;
  // Looked up with find, since operator[] would add an empty entry for each journey asked about.
  const auto found = configs.find(journeyId);
  return found == configs.end() ? nullptr : found->second;
}

}  // namespace Kestrel

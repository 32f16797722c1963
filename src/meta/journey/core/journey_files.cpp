/*
 * Converts the journey list and the levels files between JSON text and records, and checks what
 * was read. Reading levels has three outcomes that callers must tell apart: an exception for
 * broken JSON, null for a file without levels, and otherwise a record whose pages may have been
 * emptied.
 */
#include "meta/journey/core/journey_files.h"

#include "shared/data/journey.h"
#include "shared/services/crash_reporting.h"
#include "shared/services/logger.h"

namespace Kestrel {

std::shared_ptr<GameServerJourneyDataModel> JourneyFiles::ReadLevels(std::string_view text) {
  auto record = std::make_shared<GameServerJourneyDataModel>(ParseJson<GameServerJourneyDataModel>(text));
  if (record->levels.empty()) return nullptr;
  // A page of more levels than any saga holds is damage, whose counts would overflow as they are added up: the lobby
  // lays out pages of its own.
  auto& pages = record->lobbyPaginationGridData;
  // One oversized page discards the whole layout, not just that page, because the remaining pages
  // could no longer share out all the levels.
  if (std::ranges::any_of(pages, [](const auto& page) { return page.levelCount > kMostSagaLevels; })) {
    ZentrioLogger::LogError(
        "[JQ][JourneyFiles][ReadLevels] -> a page holds more levels than any saga: the pages are "
        "laid out afresh");
    pages.clear();
  }
  return record;
}

std::string JourneyFiles::WriteLevels(const GameServerJourneyDataModel& record) { return ToJsonText(record); }

std::shared_ptr<GameServerActivationEventsDataModel> JourneyFiles::ReadActivationEvents(std::string_view text) {
  return std::make_shared<GameServerActivationEventsDataModel>(ParseJson<GameServerActivationEventsDataModel>(text));
}

std::string JourneyFiles::WriteActivationEvents(const GameServerActivationEventsDataModel& events) {
  return ToJsonText(events);
}

void JourneyFiles::ValidateData(const GameServerJourneyDataModel& record, int journeyId) {
  const auto& pages = record.lobbyPaginationGridData;
  const int levelCount = record.levels.size();
  int pageLevels = 0;
  for (const auto& page : pages) pageLevels += page.levelCount;
  ZentrioLogger::Log(
      fmt::format("[JQ][JourneyState][ValidateData] -> journeyId: {}, levelCount: {}, lobbyPaginationCount: {}, "
                  "paginationLevelCount: {}, assetLoadType: {}",
                  journeyId, levelCount, pages.size(), pageLevels, record.assetLoadType));
  // Without levels or without pages there is nothing to compare. Pages of 20, 20 and 10 match a
  // journey of 50 levels and pass; against 48 levels the same pages are reported.
  if (levelCount == 0 || pages.empty() || pageLevels == levelCount) return;
  const std::string mismatch = fmt::format(
      "[JQ][JourneyState][ValidateData] -> journeyId: {} loaded from {} has {} levels but the pagination "
      "levels are {}",
      journeyId, record.assetLoadType, levelCount, pageLevels);
  ZentrioLogger::LogError(mismatch);
  // The exception is built only to carry the message to the crash report. It is not thrown, so the
  // caller goes on.
  CrashlyticsLogExceptionCmd::Execute(std::runtime_error(mismatch));
}

}  // namespace Kestrel

// A fresh app whose stored journey files a test writes before the journey's states first read them.
#pragma once

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "engine/io/resources.h"
#include "meta/journey/core/journey_files.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/core/journey_state.h"
#include "platform/application.h"
#include "tests/support/app_test.h"

namespace Testing {

struct JourneyTest : AppTest {
  // Starts again with no data at all.
  void Fresh() {
    Restart();
    std::filesystem::remove_all(DataDirectory::Persistent());
    Preferences::DeleteAll();
    Resources::Override("OfflineData/activation_events", std::nullopt);
    Resources::Override("OfflineData/offline-journey-levels", std::nullopt);
  }

  static std::filesystem::path File(std::string_view relative) { return DataDirectory::Persistent() / relative; }
  static void Write(std::string_view relative, std::string_view text) {
    Files::CreateFolder(File(relative).parent_path());
    Files::Write(File(relative), text);
  }
  static std::string Read(std::string_view relative) { return Files::Read(File(relative)).value_or(""); }

  // `sequence` is the member's JSON, or empty to leave it out.
  static std::string Event(int id, std::string_view sequence, int priority = 0, std::string_view config = "") {
    std::string event = fmt::format(R"({{"id":{},"priority":{})", id, priority);
    if (!sequence.empty()) event += fmt::format(R"(,"sequence_number":{})", sequence);
    if (!config.empty()) event += fmt::format(R"(,"config":{})", config);
    return event + "}";
  }
  static std::string Events(const std::vector<std::string>& events) {
    return fmt::format(R"({{"events":[{}]}})", Join(events, ","));
  }
  static void StoreEvents(const std::vector<std::string>& events) { Write("activation-journeys.json", Events(events)); }

  static void MarkCompleted(int journeyId) {
    Preferences::SetInt(fmt::format("{}-aj-{}-completed", Platform::kAppIdentifier, journeyId), 1);
  }

  // A saga record; `journeys` is its list's JSON.
  static void StoreSaga(int sequence, int currentJourney, int levelIdx = -1, int offset = 0,
                        std::string_view journeys = "null", int completed = 0) {
    Write("player-saga/player-saga-progress.json",
          fmt::format(R"({{"sagaLevelOffset":{},"journeyLevelIdx":{},"journeysCompleted":{},"currentJourneyId":{},)"
                      R"("sagaSequenceIdx":{},"journeys":{}}})",
                      offset, levelIdx, completed, currentJourney, sequence, journeys));
  }
  static std::string SagaJourney(int id, int sequence, bool completed = false, int pages = 0, int priority = 0) {
    return fmt::format(R"({{"journeyId":{},"sequenceIdx":{},"priority":{},"pageCount":{},"isCompleted":{}}})", id,
                       sequence, priority, pages, completed);
  }

  // Starts again with journey 1 current, at its first level, with this levels file.
  void PlayJourney(const std::string& levels) {
    Fresh();
    StoreEvents({Event(1, "1", 0, R"({"levels_file_id":1})")});
    Kestrel::JourneyGameServerState::CheckAndSetNextJourneyOffline();
    Kestrel::JourneyState::SetGameServerJourneyDataModelFromResources(Kestrel::JourneyFiles::ReadLevels(levels), 1,
                                                                      true);
  }
  // A journey of one level, whose goals block is this JSON, or none when it is empty.
  void PlayLevel(std::string_view goals) {
    const std::string level = goals.empty() ? R"({"id":"L0"})" : fmt::format(R"({{"id":"L0","goals":{}}})", goals);
    PlayJourney(fmt::format(R"({{"levels":[{}]}})", level));
  }
  static std::string Goal(std::string_view type, int target, bool enabled = true) {
    return fmt::format(R"({{"enabled":{},"targetType":"{}","targetValue":{}}})", enabled, type, target);
  }
  static std::string Targets(const std::vector<std::string>& goals) {
    return fmt::format(R"({{"targets":[{}]}})", Join(goals, ","));
  }

  // A levels file of `levels` score levels, on pages of the given level counts.
  static std::string Levels(int levels, const std::vector<int>& pages = {}, int levelsFileId = 1) {
    std::vector<std::string> levelTexts, pageTexts;
    for (int i = 0; i < levels; ++i)
      levelTexts.push_back(fmt::format(
          R"({{"id":"L{}","goals":{{"targets":[{{"enabled":true,"targetType":"score","targetValue":{}}}]}}}})", i,
          100 * (i + 1)));
    const std::string grid = fmt::format("[{}]", Join(std::vector<int>(100, 1), ","));
    for (const int count : pages) pageTexts.push_back(fmt::format(R"({{"levelCount":{},"grid":{}}})", count, grid));
    return fmt::format(R"({{"id":"journey","levels":[{}],"lobbyPaginationGridData":[{}],)"
                       R"("journeyConfig":{{"levels_file_id":{}}}}})",
                       Join(levelTexts, ","), Join(pageTexts, ","), levelsFileId);
  }
};

}  // namespace Testing

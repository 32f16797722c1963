// The lobby's picture pages of each journey, by journey id, with the ids of the lobby's current and next journeys.
// The pages come from the cached levels files and from the levels file in force; at first use the map already holds
// those of every saga journey with a cached file. Entries are replaced, never removed.
#pragma once

#include "prelude.h"
#include "shared/data/journey_file.h"
#include "shared/data/presentation.h"

namespace Kestrel {

using JourneyPages = std::vector<LobbyPaginationGridDataModel>;
using JourneyPagesPtr = std::shared_ptr<const JourneyPages>;

class JourneyPaginationState : public StaticState<JourneyPaginationState> {
 public:
  static constexpr int PageCellRows = 10, PageCellColumns = 10;

  // Null when the journey has none.
  static JourneyPagesPtr CurrentJourneyPagination();
  static JourneyPagesPtr NextJourneyPagination();
  static JourneyPagesPtr GetJourneyPagination(int journeyId);
  static int CurrentJourneyId() { return Get().currentJourneyId_; }
  static int NextJourneyId() { return Get().nextJourneyId_; }
  // Each also takes the journey's pages from its cached levels file.
  static void SetCurrentJourneyById(int id);
  // -1 when the saga names no next journey: the finished journey must not read as next.
  static void SetNextJourneyById(int id);
  // A completed saga journey without a cached file is fetched.
  static void LoadCachedJourneyPaginationData(int journeyId);
  static void AddPaginationDataFromJourney(const GameServerJourneyDataModel* record, int journeyId);
  // Copies; empty without a record or pages.
  static std::optional<JourneyPages> GetPaginationDataForJourney(const GameServerJourneyDataModel* record);
  // The levels file in force's own pages, or the built-in ones for its level count.
  static void SetCurrentJourneyPagination();
  // The page before the one that holds the level; -1 on the first page or beyond the last.
  static int GetPagination(int levelIdx);

  bool CouldShowReviewUs = false;  // A review prompt waits for a page reveal.

 private:
  static JourneyPaginationState& Built();
  void CreateCachedJourneyPaginationData();
  static void Store(int journeyId, JourneyPagesPtr pages) { Built().pages_[journeyId] = std::move(pages); }

  int currentJourneyId_ = -1, nextJourneyId_ = -1;
  std::map<int, JourneyPagesPtr> pages_;
  bool built_ = false;
};

}  // namespace Kestrel

// The lobby's picture pages of each journey, by journey id, with the ids of the lobby's current and next journeys.
#pragma once

#include "prelude.h"
#include "shared/data/journey_file.h"

namespace Kestrel {

using JourneyPages = std::vector<LobbyPaginationGridDataModel>;

class JourneyPaginationState : public StaticState<JourneyPaginationState> {
 public:
  static constexpr int PageCellRows = 10, PageCellColumns = 10;

  // Null when the journey has none.
  static std::shared_ptr<const JourneyPages> CurrentJourneyPagination();
  static int CurrentJourneyId() { return Get().currentJourneyId_; }
  static int NextJourneyId() { return Get().nextJourneyId_; }
  static void SetCurrentJourneyById(int id);
  // -1 when the saga names no next journey.
  static void SetNextJourneyById(int id);
  // From the levels file in force.
  static void SetCurrentJourneyPagination();
  // The page before the one that holds the level; -1 on the first page or beyond the last.
  static int GetPagination(int levelIdx);

 private:
  int currentJourneyId_ = -1, nextJourneyId_ = -1;
};

}  // namespace Kestrel

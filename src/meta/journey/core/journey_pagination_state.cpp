#include "meta/journey/core/journey_pagination_state.h"

namespace Kestrel {

// TODO(journey): no journey's pages are kept yet, so the lobby knows of none.

std::shared_ptr<const JourneyPages> JourneyPaginationState::CurrentJourneyPagination() { return nullptr; }

void JourneyPaginationState::SetCurrentJourneyById(int id) { Get().currentJourneyId_ = id; }

void JourneyPaginationState::SetNextJourneyById(int id) { Get().nextJourneyId_ = id; }

void JourneyPaginationState::SetCurrentJourneyPagination() {}

int JourneyPaginationState::GetPagination(int /*levelIdx*/) { return -1; }

}  // namespace Kestrel

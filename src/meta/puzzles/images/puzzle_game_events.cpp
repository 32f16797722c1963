/*
 * Looks up a puzzle's listeners with find rather than operator[], so a notice or an unsubscribe
 * for a puzzle without an entry does nothing and adds none.
 */
#include "meta/puzzles/images/puzzle_game_events.h"

namespace Kestrel {

void PuzzleEvents::UnsubscribeToProgressImageUpserted(const std::string& puzzleId, const Object& owner) {
  auto& handlers = Get().progressImgUpserted_;
  if (const auto found = handlers.find(puzzleId); found != handlers.end()) found->second.Unsubscribe(owner);
}

void PuzzleEvents::NotifyProgressImageUpserted(const std::string& puzzleId) {
  auto& handlers = Get().progressImgUpserted_;
  if (const auto found = handlers.find(puzzleId); found != handlers.end()) found->second.Raise();
}

}  // namespace Kestrel

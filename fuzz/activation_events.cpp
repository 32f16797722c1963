// The list of journeys, as it comes from the game server and as it is read back at the next start: whatever it holds,
// a journey is chosen from it or none, and the saga takes it in.
#include "fuzz/fuzz_app.h"
#include "meta/journey/core/journey_game_server_state.h"
#include "meta/journey/saga/current_journey_queries.h"
#include "meta/journey/saga/saga_state.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  std::shared_ptr<GameServerActivationEventsDataModel> events;
  try {
    events = JourneyFiles::ReadActivationEvents(Fuzzing::TextOf(data, size));
  } catch (const JsonError&) {
    return 0;
  }
  JourneyGameServerState::SetGameServerActivationEventsDataModelFromDownload(events);
  JourneyGameServerState::CheckAndSetNextJourneyOffline();
  if (const auto journey = GetCurrentJourneyQry::Execute()) {
    // The saga takes in a journey chosen from a list it has not seen, the stored or the shipped one, when the journey's
    // levels are installed and its state starts; so must it here, whatever the earlier inputs left in force.
    SagaState::SyncWithGameServerState();
    Fuzzing::Require(SagaState::GetSagaJourneyFromCurrentJourney() != nullptr);
  }
  GetNextSagaJourneyQry::Execute();
  GetCurrentAppStateForJourneyQry::Execute();
  ActivationJourneyState::Clear();
  return 0;
}

/*
 * Each decorator writes its fields straight into the event it is given: the tracker's into `Data`,
 * the round id and the memory figures into `Payload`, which must exist when they write. The values
 * come from the device and the proxy at the moment of the call. Of these only the round id is
 * written back, through the proxy's analytics data, so that later events find it.
 */
#include "kit/analytics/pipeline/decorators.h"

#include "platform/device.h"

namespace Corvane {
namespace {

template <class Map>
void AddKey(Map& map, std::string key, Json value) {
  // `try_emplace` leaves an existing value as it was, but keys added before the clash stay in the
  // event.
  if (!map.try_emplace(std::move(key), std::move(value)).second)
    throw std::invalid_argument("An event already holds a key that its decorator adds");
}

JsonObject& PayloadOf(AnalyticsEvent& event) {
  if (!event.Payload) throw std::invalid_argument("The event has no payload");
  return *event.Payload;
}

}  // namespace

void AnalyticsTrackerDecorator::DecorateEvent(AnalyticsEvent& event) {
  AddKey(event.Data, "app_version", Platform::Device::Get().appVersion);
  AddKey(event.Data, "created_at", proxy_->GetDateTimeNowUtc().Format("O"));
  AddKey(event.Data, "offline", !Platform::Device::IsNetworkReachable());
  AddKey(event.Data, "session_number", proxy_->GetSessionInfo().SessionNumber());
}

void GameRoundIdDecorator::SetGameRoundId(const std::string& id) {
  IAnalyticsData& data = proxy_->GetAnalyticsData();
  data.SetGameRoundId(id);
  proxy_->SetAnalyticsData(data);
}

void GameRoundIdDecorator::DecorateEvent(AnalyticsEvent& event) {
  if (event.Name == "Game_Start") SetGameRoundId(NewGuid());
  // Stamped after the start sets the id and before the end clears it, so both events carry it.
  // Outside a round the payload is not touched and may be missing.
  if (const std::string id = GameRoundId(); !id.empty()) PayloadOf(event).insert_or_assign("game_round_id", id);
  if (event.Name == "Game_End") SetGameRoundId("");
}

void MemoryInfoDecorator::DecorateEvent(AnalyticsEvent& event) {
  JsonObject& payload = PayloadOf(event);
  const MemoryInfo memory = proxy_->GetMemoryInfo();
  AddKey(payload, "memory_total", ConvertToMb(memory.TotalMemory));
  AddKey(payload, "memory_available", ConvertToMb(memory.AvailableMemory));
  AddKey(payload, "memory_is_low", memory.IsLowMemory);
}

}  // namespace Corvane

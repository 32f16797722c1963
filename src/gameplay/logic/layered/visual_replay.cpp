/*
 * Records messages against a running clock, queues a record for playback, and turns records into
 * text and back. Playback copies the record into a queue that Tick empties, so the same record can
 * be started again.
 */
#include "gameplay/logic/layered/visual_replay.h"

#include "engine/core/bytes.h"

namespace Kestrel::Layered {

void VisualReplayData::Members(JsonMembers& m) { JSON_FIELDS(m, Timings, Messages); }

void VisualReplaySystem::ProcessMessage(const Message& message) {
  activeReplayData_.Timings.push_back(time_);
  activeReplayData_.Messages.emplace_back(message);
}

void VisualReplaySystem::StartReplay() {
  time_ = 0;
  playbackQueue_.clear();
  const auto& [timings, messages] = activeReplayData_;
  // Lists of unequal length, as a text may hold them, are paired up to the end of the shorter:
  // three timings and two messages queue two at most.
  for (std::size_t i = 0; i < std::min(timings.size(), messages.size()); ++i)
    if (messages[i]) playbackQueue_.emplace_back(timings[i], *messages[i]);
}

namespace ReplaySerializer {

std::string Serialize(const VisualReplayData& record) { return MessageSerializer::SerializeObjectWithMessages(record); }
std::string SerializeAndCompress(const VisualReplayData& record) { return ToBase64(Gzip(Serialize(record))); }
VisualReplayData Deserialize(std::string_view json) {
  return MessageSerializer::DeserializeObjectWithMessages<VisualReplayData>(json);
}
VisualReplayData DeserializeCompressed(std::string_view text) { return Deserialize(Gunzip(FromBase64(text))); }

}  // namespace ReplaySerializer

}  // namespace Kestrel::Layered

// A layered game's replay, as the game-end report carries it when the two engines disagreed: its JSON, or that JSON
// gzipped as Base64. It is refused, or it plays back every message it holds once, and written again it reads back as
// the same record.
#include "engine/core/bytes.h"
#include "fuzz/fuzz_app.h"
#include "gameplay/logic/layered/visual_replay.h"

using namespace Kestrel::Layered;

namespace {

struct Funnel {
  void Enqueue(Message) { ++played; }
  std::size_t played = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  const std::string_view text = Fuzzing::TextOf(data, size);
  VisualReplayData record;
  try {
    record =
        text.starts_with('{') ? ReplaySerializer::Deserialize(text) : ReplaySerializer::DeserializeCompressed(text);
  } catch (const Engine::BadData&) {
    return 0;
  } catch (const Engine::JsonError&) {
    return 0;
  }
  const std::string written = ReplaySerializer::Serialize(record);
  Fuzzing::Require(ReplaySerializer::Serialize(ReplaySerializer::DeserializeCompressed(
                       ReplaySerializer::SerializeAndCompress(record))) == written);

  std::size_t known = 0;
  bool timeless = false;  // A moment that is not a number is never due, and holds back what follows it.
  for (std::size_t i = 0; i < std::min(record.Timings.size(), record.Messages.size()); ++i)
    if (record.Messages[i]) {
      ++known;
      timeless |= std::isnan(record.Timings[i]);
    }
  VisualReplaySystem player;
  player.LoadReplay(std::move(record));
  player.StartReplay();
  Funnel funnel;
  // Timings need not be in order: whatever is due plays, in the record's order, and an endless step plays the rest.
  for (const float step : {0.f, 0.5f, std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity()})
    player.Tick(step, funnel);
  Fuzzing::Require(timeless ? funnel.played <= known : funnel.played == known && player.IsPlaybackDone());
  return 0;
}

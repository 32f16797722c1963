// A layered game shown again without its logic: the logic reports everything it does as messages, so playing the same
// messages at the same moments through a visual layer shows the same game. A replay system records a game's messages
// with the clock of each, or plays such a record back; the serialiser turns a record into a compact text that the
// game-end report carries when the two engines disagreed, and back. Recorded messages keep their rented arrays, so the
// arena that rented them is not cleared while a record grows.
#pragma once

#include "gameplay/logic/layered/messages.h"

namespace Kestrel::Layered {

// A game's messages in the order they were sent, each with the replay clock in seconds when it was recorded: entry i
// of `Timings` belongs to entry i of `Messages`. A message of a kind this game does not know reads back as none.
struct VisualReplayData {
  std::vector<float> Timings;
  std::vector<std::optional<Message>> Messages;

  void Members(JsonMembers& m);
};

class VisualReplaySystem {
 public:
  // Records the message at the clock as it stands.
  void ProcessMessage(const Message& message);
  // Advances the clock, then hands the funnel (anything with `Enqueue(Message)`) every message of the playback that
  // is due, earliest first.
  void Tick(float deltaTime, auto& funnel) {
    time_ += deltaTime;
    for (; !playbackQueue_.empty() && playbackQueue_.front().first <= time_; playbackQueue_.pop_front())
      funnel.Enqueue(std::move(playbackQueue_.front().second));
  }
  bool IsPlaybackDone() const { return playbackQueue_.empty(); }
  // Plays the record from its start; its unknown messages are left out.
  void StartReplay();
  const VisualReplayData& GetCurrentReplay() const { return activeReplayData_; }
  void LoadReplay(VisualReplayData record) { activeReplayData_ = std::move(record); }

 private:
  float time_ = 0;
  VisualReplayData activeReplayData_;
  std::deque<std::pair<float, Message>> playbackQueue_;
};

// A record's JSON text, and its replay text: that JSON gzipped at the best compression and written as padded Base64 on
// one line. Reading takes a text of either kind as it comes and throws for a malformed one; callers decide.
namespace ReplaySerializer {

std::string Serialize(const VisualReplayData& record);
std::string SerializeAndCompress(const VisualReplayData& record);
VisualReplayData Deserialize(std::string_view json);
VisualReplayData DeserializeCompressed(std::string_view text);

}  // namespace ReplaySerializer

// The generators that butterfly flights draw from, a pair made with one seed: the layered logic draws from `New`,
// nothing from `Old`. A game owns its pair, made anew at the start of every game before the saved game is restored.
// The runtime keeps the pair and the flights draw from it; the game scene's runtime makes it anew as it is created.
struct TempRngConsistency {
  struct Pair {
    Random Old, New;
  };
  Pair ButterflyFlightRng{Random(0), Random(0)};

  // A new pair whose generators share one seed drawn from `source`.
  void Regenerate(Random& source) {
    const auto seed = static_cast<std::uint64_t>(source.Next());
    ButterflyFlightRng = {Random(seed), Random(seed)};
  }
};

}  // namespace Kestrel::Layered

// The flat record of one analytics event as the own backend takes it, its form in the queue file, and the body of a
// batch and its sending. A record's JSON text is made once, when its id is known, and is what is stored and sent from
// then on.
#pragma once

#include "kit/analytics/event.h"
#include "prelude.h"

namespace Corvane {

namespace Network {
class WebHttpClient;
}

struct Stat {
  using Label = Tracking::Label;
  static constexpr std::uint8_t Version = 7;

  // The record that a queue element holds: the JSON text from version 7 on, the fields of versions 0 to 6. Throws
  // BadData for bytes that are none of these, and for a text that is not a JSON object.
  static Stat FromElement(std::string_view bytes);
  // Version 7. Makes the JSON text if it is not there yet.
  std::string ToElement();
  // Compact, every key present in its place.
  std::string MakeJson() const;

  int Id = 0;
  Label Name, GameType, ScreenName, ArgumentType, ArgumentValue, Subgame;
  std::optional<JsonObject> Payload;
  Label CreatedAt, AppVersion;
  bool Offline = false;
  int SessionNumber = 0;
  std::uint8_t Type = 0;      // Of the oldest forms; never sent.
  bool WarningEvent = false;  // Lives in memory only.
  std::string Json;           // Once made, or as read from the file.
};

// The pipeline's form of a queue element: one byte, which readers skip whatever it holds, and the JSON text. Throws
// BadData for a text that is not a JSON object.
std::string PipelineElement(const Stat& record);
Stat PipelineStatFromElement(std::string_view bytes);
// The highest id among the records of a queue file, 0 when there is none. Reads the file and never changes it; a file
// that cannot be read is logged and counts as empty.
Task<int> HighestQueuedId(std::filesystem::path file, Stat (*fromElement)(std::string_view));

// `{ "wifi" : true, "token" : "…", "events" : [{…}, {…}] }`, spaced just so. The records' texts must have been made.
void WriteBatchBody(std::string& body, bool wifi, std::string_view token, std::span<const Stat> records);
// To the events endpoint of the game server's API. Fails unless the server answers 200.
Task<> PostBatchBody(std::shared_ptr<Network::WebHttpClient> client, std::string body);

}  // namespace Corvane

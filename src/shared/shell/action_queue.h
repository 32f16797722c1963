// Actions that must happen even if the app is killed first. Each is written to "queue.json" when it is queued, and a
// ProcessQueueCtrl carries out what it finds there at the next start.
// It offers the clearing of the whole queue (QueueState::Clear); nothing in this game does it.
#pragma once

#include "engine/json/json.h"
#include "prelude.h"
#include "shared/palefern/persistence.h"

namespace Engine {
class JsonMembers;
}

namespace Kestrel {

// The report of a game that was abandoned in the background.
inline constexpr const char* kGameEndedAction = "TriggerGameEndedEventCmd";

struct QueueItem {
  std::string action;
  std::optional<JsonObject> parameters;

  void Members(JsonMembers& m);
};

class QueueState : public StaticState<QueueState> {
 public:
  static const std::vector<QueueItem>& GetActionQueue() { return Get().queue_; }
  static void AddToQueue(QueueItem item);
  static void RemoveIdxFromActionQueue(int index);
  // Removes only the last item with that action.
  static void RemoveActionWithIdFromQueue(std::string_view action, bool save);
  static void Save();
  static void Clear();

  void Init();

 private:
  Palefern::PersistentJsonService dataService_{"", "queue.json"};
  std::vector<QueueItem> queue_;
};

struct AddToPersistentQueueCmd {
  static void Execute(QueueItem item) { QueueState::AddToQueue(std::move(item)); }
};

// The parameters of a kGameEndedAction item.
struct AbandonedGame {
  using Counts = std::optional<OrderedMap<std::string, int>>;  // Never empty.

  std::string screenName, reason;
  int gameMode = 0, totalSeconds = 0, score = 0;
  Counts collectedTilesByColor, remainingShapes;

  // A parameter of the wrong type is logged and counts as absent.
  static AbandonedGame From(const JsonObject& parameters);
};

class ProcessQueueCtrl : public Component {
 public:
  bool processOnStart = true;
  bool destroyObjectOnProcessingComplete = false;
  float startDelay = 1;
  std::vector<std::string> commandFilter;  // Items of other actions stay queued.
  // Each item that it carries out, once it is off the queue: whoever knows the action acts on it.
  Event<const QueueItem&> onItemProcessed;

 private:
  void OnStart() override;
  Routine Replay();
};

}  // namespace Kestrel

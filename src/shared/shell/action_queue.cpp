/*
 * Keeps named actions in memory and mirrors them to a JSON file, so that one queued in this run
 * can be carried out in a later one. Init() fills the list from the file; adding or removing an
 * item then rewrites the file whole, unless the caller puts the save off. Replay() does so: it
 * walks a copy of the list, takes each matching item off, raises it to the listeners and saves
 * after the loop. AbandonedGame::From() turns the loose parameters of one item into typed fields,
 * with defaults for absent ones.
 */
#include "shared/shell/action_queue.h"

#include "engine/json/mapping.h"
#include "shared/services/logger.h"

namespace Kestrel {
namespace {

struct QueueDto {
  // The entries are optional so that a null in the stored array can be skipped by Init().
  std::vector<std::optional<QueueItem>> queue;

  void Members(JsonMembers& m) { m("queue", queue); }
};

const char* KindOf(const Json& value) {
  // Must keep the order of the Json type enumeration, whose number is the index here; at() throws
  // for a number past the end.
  constexpr std::array kNames{"Null", "Bool", "Integer", "Float", "String", "Array", "Object"};
  return kNames.at(static_cast<int>(value.GetType()));
}

// Null when the parameter is absent or of another kind than the example.
const Json* GetValueFromDic(const Json& parameters, std::string_view key, const Json& example) {
  const Json* value = parameters.Find(key);
  if (!value || value->GetType() == example.GetType()) return value;
  std::string dump;
  for (const auto& [name, entry] : parameters.Entries())
    dump += fmt::format("Key: {}\nType: {}\nValue: {}\n", name, KindOf(entry), entry.ToString());
  ZentrioLogger::LogError(
      fmt::format("[JQ][QueueModule][ProcessQueueCtrl] -> GetValueFromDic() -> key: {}, e: {} is not {}. KVPs: {}", key,
                  KindOf(*value), KindOf(example), dump));
  return nullptr;
}

}  // namespace

void QueueItem::Members(JsonMembers& m) { JSON_FIELDS(m, action, parameters); }

void QueueState::Init() {
  const std::string text = dataService_.LoadData();
  if (text.empty()) return;
  try {
    if (auto stored = ParseJson<std::optional<QueueDto>>(text))
      for (auto& item : stored->queue)
        if (item) queue_.push_back(std::move(*item));
  } catch (const JsonSyntaxError& error) {
    ZentrioLogger::LogError(fmt::format("[JQ][QueueState][Load] -> {}. Might be corrupt file?", error.what()));
    dataService_.SetAside();
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("[Load] -> {}", error.what()), LogContext::QueueState);
    // Kept aside, since the next save would write over what it holds.
    dataService_.SetAside();
  }
}

void QueueState::AddToQueue(QueueItem item) {
  Get().queue_.push_back(std::move(item));
  Save();
}

void QueueState::RemoveIdxFromActionQueue(int index) {
  auto& queue = Get().queue_;
  if (index < 0 || index >= std::ssize(queue)) return;
  queue.erase(queue.begin() + index);
  Save();
}

void QueueState::RemoveActionWithIdFromQueue(std::string_view action, bool save) {
  auto& queue = Get().queue_;
  const auto last = std::ranges::find(queue.rbegin(), queue.rend(), action, &QueueItem::action);
  if (last == queue.rend()) return;
  // base() of a reverse iterator is one past its element, so it is stepped on first: in A, B, A
  // the match is index 2, where base() alone would give 3.
  queue.erase(std::next(last).base());
  if (save) Save();
}

void QueueState::Save() {
  QueueState& state = Get();
  // Not deferred: items are queued on going to the background, after which no frame may ever run again.
  state.dataService_.SaveData(ToJsonText(QueueDto{{state.queue_.begin(), state.queue_.end()}}));
}

void QueueState::Clear() {
  Get().queue_.clear();
  Get().dataService_.Clear();
}

AbandonedGame AbandonedGame::From(const JsonObject& members) {
  const Json parameters = members;
  const auto text = [&](std::string_view key) {
    const Json* value = GetValueFromDic(parameters, key, "");
    return value ? value->ToString() : "";
  };
  const auto number = [&](std::string_view key) {
    // The example 0 accepts only an Integer, so a score stored as 7.5 is logged and becomes 0.
    const Json* value = GetValueFromDic(parameters, key, 0);
    return value ? static_cast<int>(value->Or<std::int64_t>(0)) : 0;
  };
  const auto counts = [&](std::string_view key) {
    OrderedMap<std::string, int> map;
    for (const auto& [name, count] : parameters[key].Entries()) map[name] = count.Or(0);
    // An empty map becomes no value, which keeps the rule that Counts is never empty.
    return map.empty() ? Counts() : Counts(std::move(map));
  };
  return {text("screenName"),       text("reason"),  number("gameMode"),
          number("totalSeconds"),   number("score"), counts("collectedTilesByColor"),
          counts("remainingShapes")};
}

void ProcessQueueCtrl::OnStart() {
  if (processOnStart) Replay();
}

Routine ProcessQueueCtrl::Replay() {
  co_await Seconds(startDelay);
  // A copy, because the removals below change the live queue, and other code may do so while this
  // routine waits for a frame.
  const std::vector<QueueItem> items = QueueState::GetActionQueue();
  for (const QueueItem& item : items) {
    if (std::ranges::count(commandFilter, item.action) == 0) continue;
    // Not saved here: the file keeps the item until something saves, so an app killed midway can
    // meet it again at the next start.
    QueueState::RemoveActionWithIdFromQueue(item.action, false);
    onItemProcessed.Raise(item);
    co_await NextFrame();
  }
  if (!items.empty()) QueueState::Save();
  if (destroyObjectOnProcessingComplete) GetNode().Destroy();
}

}  // namespace Kestrel

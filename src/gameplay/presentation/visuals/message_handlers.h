// The view's reading of the logic's messages. Most become one or two clips on a track of the sequence being built;
// a few act on the board view at once (figure shapes, the placement preview, the starting score and streak); three
// control the sequences (begin, end, and the movement power-up, which builds two of its own).
//
// The handlers decide a move's timing: which slots block their track, which pass at once, the waits in front of
// slots (entrance, spawn, drop and movement delays) and how many completions a slot needs. Every handler that
// appends gives a new track its first slot before it takes another new track id.
#pragma once

#include "gameplay/logic/layered/messages.h"
#include "gameplay/presentation/visuals/message_handler_context.h"

namespace Kestrel {
class BaseStreakHudCtrl;
}  // namespace Kestrel

namespace Kestrel::Visuals {

// A line that would clear, as the preview outlines it: its two corners on the canvas.
struct LinePreviewInfo {
  Vec2 Start{}, End{};
  bool Vertical = false;
};

struct MessageHandlerDependencies {
  std::shared_ptr<const VisualLayerConfig> Config;
  std::vector<Handle<BaseStreakHudCtrl>> StreakHuds;
  Random* random = nullptr;  // where flying tiles come from
  // Outlines these lines in the clear colour; an empty list hides the outlines.
  std::function<void(std::span<const LinePreviewInfo>, ShapeColor)> previewLineClears;
};

// Hands each message to the handler of its kind.
class MessageHandlers {
 public:
  explicit MessageHandlers(MessageHandlerDependencies dependencies);
  ~MessageHandlers();

  void Execute(MessageHandlerContext& context, const Layered::Message& message) const;

  // A streak count's share of [min, max]: the minimum up to a streak of 1, the maximum from the shake's cap on.
  static int GetStrengthForStreakCount(int streakCount, float minValue, float maxValue);

 private:
  struct Handlers;
  struct Lists;
  MessageHandlerDependencies dependencies;
  std::unique_ptr<Lists> lists;  // kept from message to message, so that a step allocates no new ones
};

}  // namespace Kestrel::Visuals

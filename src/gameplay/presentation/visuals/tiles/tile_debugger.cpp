/*
 * Keeps a list of label elements under one parent node and rewrites a label's text when its tile's
 * state changes. The constructor and the config's update event both run OnDebugConfigUpdated,
 * which sets the show flag that Tick obeys. AddTile writes the first text itself, and from then on
 * Tick brings labels up to date through Refresh. RemoveTile must get the same tile object that
 * AddTile got, since elements are matched by address.
 */
#include "gameplay/presentation/visuals/tiles/tile_debugger.h"

#include "gameplay/logic/layered/tile_kind.h"
#include "gameplay/presentation/visuals/tiles/tile_view_table.h"
#include "gameplay/presentation/visuals/tiles/tile_views.h"
#include "shared/content/game_server_state.h"
#include "shared/debug/debug_options.h"

namespace Kestrel::Visuals {

namespace {

// The order here is the order of the names in a label. Idle has no entry, as it is the value
// without flags and no bit test could match it.
constexpr std::array<std::pair<Layered::TileStateFlags, std::string_view>, 10> kFlagNames{{
    {Layered::TileStateFlags::Entering, "Entering"},
    {Layered::TileStateFlags::Exiting, "Exiting"},
    {Layered::TileStateFlags::SpawningFromOtherTile, "SpawningFromOtherTile"},
    {Layered::TileStateFlags::Flying, "Flying"},
    {Layered::TileStateFlags::Dropping, "Dropping"},
    {Layered::TileStateFlags::Wandering, "Wandering"},
    {Layered::TileStateFlags::AboutToFly, "AboutToFly"},
    {Layered::TileStateFlags::Gliding, "Gliding"},
    {Layered::TileStateFlags::FinishedSpawningFromOtherTile, "FinishedSpawningFromOtherTile"},
    {Layered::TileStateFlags::LaunchingIntoAir, "LaunchingIntoAir"},
}};

// "Flying, Gliding".
void AppendFlagNames(std::string& text, Layered::TileStateFlags flags) {
  // Empty for the first name: std::exchange hands out the old value and leaves ", " for the names
  // after it.
  std::string_view separator;
  for (const auto& [flag, name] : kFlagNames)
    if ((flags & flag) != Layered::TileStateFlags::Idle) text.append(std::exchange(separator, ", ")).append(name);
}

}  // namespace

VisualTileDebugger::VisualTileDebugger(Template elementTemplate, Node& parentT,
                                       std::shared_ptr<IDebugConfig> debugConfig)
    : elementTemplate_(std::move(elementTemplate)), parentT_(parentT), debugConfig_(std::move(debugConfig)) {
  // The callback holds `this`, so the subscription must end before the debugger does; Dispose sees
  // to that. A null config is allowed and means no subscription.
  if (debugConfig_) subscription_ = debugConfig_->OnUpdated.Subscribe(parentT, [this] { OnDebugConfigUpdated(); });
  // Sets the visibility once by hand, without waiting for an update event.
  OnDebugConfigUpdated();
}

void VisualTileDebugger::OnDebugConfigUpdated() {
  // A null config ends the test here, so the labels stay hidden without one.
  show_ = debugConfig_ && debugConfig_->GetValue(GameplayDebugCategory::ShowTileDebug) &&
          GameServerState::Get().GameServerConfig.IsDebugModeEnabled();
  if (parentT_) parentT_->SetActive(show_);
}

void VisualTileDebugger::AddTile(Tile& tile, std::shared_ptr<const TileContext> context) {
  // None is turned away before its kind is looked up. A tile refused here has no element, and
  // RemoveTile then finds nothing and returns.
  if (!parentT_ || tile.Type == MechanicBlockTypes::None || !TileKindOf(tile.Type).views->debugLabel) return;
  auto& element = Instantiate<TileDebugElement>(*parentT_, elementTemplate_);
  element.Tile = tile;
  element.TileContext = std::move(context);
  elements_.emplace_back(element);
  // Forced, because a new element's LastState may already equal the tile's state, which would
  // leave the label without text.
  Refresh(element, true);
}

void VisualTileDebugger::RemoveTile(const Tile& tile) {
  const auto found = std::ranges::find_if(
      elements_, [&tile](const Handle<TileDebugElement>& element) { return element && element->Tile.Get() == &tile; });
  if (found == elements_.end()) return;
  (*found)->GetNode().Destroy();
  elements_.erase(found);
}

void VisualTileDebugger::Tick() {
  if (!show_) return;
  for (const auto& element : elements_)
    if (element) Refresh(*element, false);
}

void VisualTileDebugger::Dispose() {
  // None marks "not subscribed". Resetting it makes a second call do nothing, so the destructor
  // can follow an explicit Dispose.
  if (debugConfig_ && subscription_ != SubscriptionId::None) debugConfig_->OnUpdated.Unsubscribe(subscription_);
  subscription_ = SubscriptionId::None;
}

std::string_view VisualTileDebugger::GetStateName(TileStateType type) {
  switch (type) {
    case TileStateType::None: return "NONE";
    case TileStateType::Flying: return "FLY";
    case TileStateType::Dropping: return "DROP";
    case TileStateType::Spawning: return "SPAWN";
  }
  // A new state type needs its case above, or the first label that meets it throws.
  throw std::out_of_range(fmt::format("No name for the tile state {}", static_cast<int>(type)));
}

// Moves the label on each call, but rebuilds the text only on a change. LastState holds just the
// state type, so a change of flags alone is noticed through the context's StateDirty, which is
// read here and not cleared.
void VisualTileDebugger::Refresh(TileDebugElement& element, bool forced) {
  if (!element.Tile || !element.TileContext) return;
  const Tile& tile = *element.Tile;
  const TileContext& context = *element.TileContext;
  element.GetNode().position = tile.GetCanvasPosition() + Vec2(0, YOffset);
  if (forced || context.StateDirty || element.LastState != context.ActiveStateType) {
    std::string text = fmt::format("<color=#cccccc>[{}] {} x{}</color>\n", tile.TileId.value,
                                   Layered::TileUtils::GetLayerShort(context.TileArchetype.Type), tile.InitCounter);
    if (context.ActiveState) text += fmt::format("<{}>\n", GetStateName(context.ActiveStateType));
    if (context.StateFlags != Layered::TileStateFlags::Idle) {
      AppendFlagNames(text, context.StateFlags);
      text += '\n';
    }
    if (element.Text) {
      Text& label = *element.Text;
      label.text = std::move(text);
      // Stops a fade still running from the previous change, which would otherwise go on writing
      // the colour against the new one.
      Tweens::Kill(label);
      label.color = Color{1, 0, 0, 1};
      Tweens::Tint(label, kWhite, 0.5f);
    }
  }
  element.LastState = context.ActiveStateType;
}

}  // namespace Kestrel::Visuals

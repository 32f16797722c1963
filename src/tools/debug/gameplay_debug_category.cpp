/*
 * Builds the rows of three developer-menu pages afresh at each GetCategoryItems call, pairing a
 * title and a starting text with a callback that acts when the row is used. Power-up and score
 * rows change the game's state directly, through commands and ScoreState, while the switches and
 * the shape provider go through debugConfig. The game page holds the other pages as shared
 * objects, resolved in its constructor, and passes them to openNewScreenAction. Starting texts are
 * taken at the build, so a change made elsewhere shows after the next build.
 */
#include "tools/debug/gameplay_debug_category.h"

#include "gameplay/powerups/core/powerups_rewards.h"
#include "gameplay/scoring/score_state.h"
#include "shared/shell/scene_loading.h"
#include "tools/debug/debug_widgets.h"
#include "tools/debug/invisible_hand_debug_category.h"

namespace Kestrel::DebugMenu {

PowerupsDebugCategory::PowerupsDebugCategory(Container& container)
    : BaseDebugCategory(container.Resolve<IDebugConfig>()) {}

std::vector<DebugItem> PowerupsDebugCategory::GetCategoryItems() {
  std::vector<DebugItem> items;
  if (!PowerupsConfigStateSingleton::AnyEnabled()) return items;
  for (const auto& config : GetAllPowerupsQry::Execute()) {
    // Null entries are passed over as well as disabled ones, so config can be dereferenced below.
    if (!config || !config->enabled) continue;
    // A copy, because both callbacks outlive this loop and carry the id with them.
    const std::string id = config->powerupID;
    // By its id when pressed: the configuration may have been replaced since.
    items.push_back(
        DebugItem::Action("Unlock_" + id, [id] { UnlockPowerupCmd::Execute(GetPowerupFromIdQry::Execute(id)); }));
    // The text starts at "0" because the number is an amount to award, not the stock held:
    // entering 5 awards five.
    items.push_back(DebugItem::Integer(id, "0", [id](int amount) { AwardPowerup(id, amount); }, 0));
  }
  return items;
}

void PowerupsDebugCategory::AwardPowerup(const std::string& powerupID, int amount) {
  // Rewards first and raises the event after, so whoever refreshes on it reads the new stock.
  RewardPowerupCmd::Execute(powerupID, amount, PowerUpSourceType::InGame, true);
  PowerupsEvents::Get().ForceRefreshProgressionValues.Raise();
}

ScoresDebugCategory::ScoresDebugCategory(Container& container) : BaseDebugCategory(container.Resolve<IDebugConfig>()) {}

std::vector<DebugItem> ScoresDebugCategory::GetCategoryItems() {
  std::vector<DebugItem> items{
      DebugItem::Integer("Last Score", ToText(ScoreState::LastScore()), ScoreState::SetLastScore, 0)};
  // Only the first entry spells out the pair; the others take its type. The callback copies type,
  // as the list lives no longer than the loop.
  for (const auto& [title, type] : {std::pair{"Daily Score", ScoreTypes::Daily},
                                    {"Weekly Score", ScoreTypes::Weekly},
                                    {"Monthly Score", ScoreTypes::Monthly},
                                    {"Yearly Score", ScoreTypes::Yearly},
                                    {"Best Ever Score", ScoreTypes::BestEver}})
    items.push_back(DebugItem::Integer(
        title, ToText(ScoreState::GetScoreForType(type)),
        [type](int amount) { ScoreState::SetScoreForType(type, amount); }, 0));
  return items;
}

GameplayDebugCategory::GameplayDebugCategory(Container& container)
    : BaseDebugCategory(container.Resolve<IDebugConfig>()),
      powerupsDebugCategory(container.Resolve<PowerupsDebugCategory>()),
      scoresDebugCategory(container.Resolve<ScoresDebugCategory>()),
      invisibleHandDebugCategory(container.Resolve<InvisibleHandDebugCategory>()) {}

std::vector<DebugItem> GameplayDebugCategory::GetCategoryItems() {
  std::vector<DebugItem> items;
  // The pair type is written out so that it holds a reference to each option; a deduced pair would
  // copy the option.
  for (const auto& [title, option] :
       {std::pair<const char*, const DebugOption<bool>&>{"Verify New Logic With Old Logic", VerifyNewLogicWithOldLogic},
        {"Use Refactor In Classic", UseRefactorInClassic},
        {"Use Refactor In Journey", UseRefactorInJourney},
        {"Show Game Board Debug Overlay", ShowGameBoardDebugOverlay},
        {"Show Shape Debug Overlay", ShowShapeDebugOverlay},
        {"Show Tile Debug Overlay", ShowTileDebug},
        {"Show Game Length", ShowGameLength},
        {"Show Game State Logs", ShowGameStateLogs},
        {"Prevent Game Screen Win", PreventGameScreenWin}})
    items.push_back(DebugConfigExtensions::Toggle(debugConfig, title, option));

  // The bank hears the store's update and changes its provider at once.
  using Provider = Kestrel::ShapesProviderType;
  const std::vector<Provider> providers = EnumValues<Provider>();
  // The drop-down works with positions in this list, not with the enum's own values: a stored
  // provider found third is shown as index 2. One that is not in the list shows as index 0, and
  // the stored value stays as it is.
  const auto shown = std::ranges::find(providers, debugConfig->GetValue(ShapesProviderType));
  items.push_back(EnumDropDown<Provider>("Shape Generation",
                                         shown == providers.end() ? 0 : static_cast<int>(shown - providers.begin()),
                                         [config = debugConfig, providers](int index) {
                                           // The callback carries its own copy of the list, so an
                                           // index means the same provider as at the build. With
                                           // three providers 0 to 2 are stored, while -1 and 3 are
                                           // ignored.
                                           if (index >= 0 && index < std::ssize(providers))
                                             config->SetValue(ShapesProviderType, providers[index]);
                                         }));

  // These callbacks hold this page by its bare pointer, so the page has to outlive its rows.
  // openNewScreenAction is read at the press, not at the build.
  items.push_back(DebugItem::Action("Powerups", [this] { openNewScreenAction(powerupsDebugCategory); }));
  items.push_back(DebugItem::Action("Scores", [this] { openNewScreenAction(scoresDebugCategory); }));
  // Asked once per build: a page built outside a game has no such button, even if a game starts
  // while it is shown.
  if (IsInGameQry::Execute())
    items.push_back(DebugItem::Action("Invisible Hand", [this] { openNewScreenAction(invisibleHandDebugCategory); }));
  return items;
}

}  // namespace Kestrel::DebugMenu

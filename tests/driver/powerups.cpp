/*
 * Reports the power-ups as JSON and presses one of their buttons the way a player would. The
 * description combines the stored progression with what the bar's buttons show, so the two can be
 * compared. A press goes through the driver as a tap; the code then polls the game until it is
 * quiet and works out the result from the state before and after, from what was seen on the way
 * and from the log. Scene objects are looked up afresh and may be absent, so the helpers answer
 * null or false then.
 */
#include "tests/driver/powerups.h"

#include "engine/di/lifetime_scope.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/powerups/core/powerups_buttons.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/powerups/hints/hint_manager.h"
#include "platform/mediation.h"
#include "shared/shell/input_blockers.h"

namespace Kestrel {
namespace {

PowerupsButtonCtrl* FindButton(std::string_view powerupID) {
  const auto* bar = Scenes::Get().Find<PowerupsButtonContainerCtrl>();
  return bar ? bar->FindButton(powerupID) : nullptr;
}

// The hint manager is resolved from the container that serves the active scene. Without a scene, a
// container or a manager the answer is plainly false.
bool Hinting(std::string_view powerupID) {
  const Scene* scene = Scenes::Get().Active();
  Container* container = scene ? LifetimeScope::Serving(*scene) : nullptr;
  const auto hints = container ? container->TryResolve<PowerupsHints::IPowerupHintsManager>() : nullptr;
  return hints && hints->Hints().IsHintActive(powerupID);
}

// The lock is tested first, so a locked button reads "lock" even when some of that power-up are in
// stock.
std::string Badge(const PowerupsButtonCtrl& button) {
  if (!button.Unlocked()) return "lock";
  return button.HasPowerup() ? "count" : "video";
}

bool NoVideoShown() {
  const Node* popup = Scenes::Get().Active() ? Scenes::Get().Active()->Root().FindNode("NoVideo") : nullptr;
  return popup && popup->IsActive();
}

}  // namespace

Json DescribePowerups() {
  const auto all = GetAllPowerupsQry::Execute();
  if (all.empty()) return nullptr;
  Json powerups = JsonObject();
  for (const auto& config : all) {
    // Without a record the power-up counts as locked, with none stored.
    const auto record = GetPowerupProgressionFromIdQry::Execute(config->powerupID);
    const PowerupsButtonCtrl* button = FindButton(config->powerupID);
    const bool onScreen = button && button->GetNode().IsActive();
    powerups.Set(config->powerupID, JsonObject{{"locked", !record || !record->unlocked},
                                               {"unlockLevel", config->journeyUnlockLevel},
                                               {"stored", record ? record->amountOwned : 0},
                                               {"shown", onScreen ? Json(button->ShownAmount()) : Json()},
                                               {"badge", onScreen ? Json(Badge(*button)) : Json()},
                                               {"pressable", onScreen && button->Pressable()},
                                               {"hinting", Hinting(config->powerupID)}});
  }
  return powerups;
}

Json UsePowerup(Driver& driver, const std::string& powerupID) {
  const PowerupsButtonCtrl* button = FindButton(powerupID);
  if (!button || !button->GetNode().IsActive() || !button->button)
    throw std::runtime_error(fmt::format("there is no button of {} on the screen", powerupID));
  if (!button->Pressable()) throw std::runtime_error(fmt::format("the button of {} cannot be pressed now", powerupID));
  // Lock and stock are read before the tap, because the press itself may change them and the
  // verdict compares against them.
  const bool locked = !button->Unlocked();
  const auto record = GetPowerupProgressionFromIdQry::Execute(powerupID);
  const int ownedBefore = record ? record->amountOwned : 0;

  std::vector<std::string> lines;
  // Listening starts before the tap, so that lines logged during the press itself are caught too.
  const SubscriptionId listening = Log::OnLine().SubscribeDuring(
      WholeRun(), lines, [&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
  const auto said = [&lines](std::string_view text) {
    return std::ranges::any_of(lines, [&](const std::string& line) { return Contains(line, text); });
  };
  // A pop-up over the bar takes the tap, and then nothing at all happens: that is no use.
  bool pressed = false;
  // Held by handle because the press may destroy the button; the handle is tested again before
  // unsubscribing.
  const Handle<Button> target = button->button;
  const SubscriptionId clicking =
      target->OnClicked.SubscribeDuring(WholeRun(), pressed, [&pressed] { pressed = true; });
  driver.TapAt(button->GetNode().WorldPosition());
  if (target) target->OnClicked.Unsubscribe(clicking);

  // Done once nothing of it is left going: no power-up, no video, no icon on its way, for a few frames running. What
  // shows that something happened is seen on the way.
  bool ran = false, video = false;
  // Counts quiet polls in a row. After eleven quiet ones, a video that starts sets it back to 0,
  // and twelve more are needed.
  int settled = 0;
  const bool done = driver.WaitUntil(
      [&] {
        const PowerupsButtonCtrl* now = FindButton(powerupID);
        const auto record = GetPowerupProgressionFromIdQry::Execute(powerupID);
        ran = ran || PowerupsGameplayState::Get().ActivePowerup;
        video = video || Platform::Mediation::Get().playing;
        // The shown amount must have caught up with the stored one: a button still showing 2 while
        // 3 are stored is not quiet. The no-video pop-up stands in for that check, so it need not
        // be closed first.
        const bool quiet =
            !PowerupsGameplayState::Get().ActivePowerup && !Platform::Mediation::Get().playing &&
            !std::ranges::count(InputBlockerState::GetAllActiveInputBlockerKeys(true, true),
                                InputBlockers::InputBlocker_Gameplay_Powerup_Rewarded_Video.InputBlockerKey) &&
            (NoVideoShown() || (now && record && now->ShownAmount() == record->amountOwned));
        settled = quiet ? settled + 1 : 0;
        return settled >= 12;
      },
      30);
  Log::OnLine().Unsubscribe(listening);
  // A tap that missed can leave everything quiet and the wait successful, so only this flag tells
  // it from a real press.
  if (!pressed) throw std::runtime_error(fmt::format("the press did not reach the button of {}", powerupID));
  if (!done) throw std::runtime_error(fmt::format("{} did not finish", powerupID));
  const auto after = GetPowerupProgressionFromIdQry::Execute(powerupID);
  const bool spent = after && after->amountOwned < ownedBefore;
  // A stock that fell, say from 3 to 2, also counts as an effect, which covers a power-up that
  // came and went between two polls. A locked button is exempt, as its press need not start
  // anything.
  if (!locked && !ran && !video && !spent && !NoVideoShown())
    throw std::runtime_error(fmt::format("pressing {} did nothing", powerupID));

  // The first match wins, and "used" is what remains. The last two results hang on the wording of
  // the game's log lines, so a changed message there changes the answer here.
  std::string result = "used";
  if (locked)
    result = "locked";
  else if (NoVideoShown())
    result = "no-video";
  else if (said("success: False"))
    result = "no-reward";
  else if (said("No functionality for powerup") || said("[PowerupFailed]"))
    result = "failed";
  return JsonObject{{"result", result}};
}

}  // namespace Kestrel

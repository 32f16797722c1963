/*
 * Turns power-up events into analytics events and keeps the used and rewarded counts in
 * PowerupsGameplayState. The two handlers subscribe on Start; for a use or a grant they update the
 * count first, then run the command that builds the event and logs it through Send. Commands that
 * report a balance, round or level read it at the moment of the call, so when they run decides the
 * figures. The three count queries share CountMap and differ in the key's suffix and in where the
 * number comes from.
 */
#include "gameplay/powerups/core/powerups_analytics.h"

#include "gameplay/core/game_states.h"
#include "gameplay/core/journey_level.h"
#include "gameplay/core/powerups_gameplay_state.h"
#include "gameplay/powerups/core/powerups_config.h"
#include "gameplay/powerups/core/powerups_progression.h"
#include "gameplay/powerups/hints/hint_manager.h"
#include "kit/analytics/analytics.h"
#include "kit/analytics/names.h"
#include "kit/core/sdk.h"

namespace Kestrel {
namespace {

using Constants = PowerupsConstantsAnalytics;
using Corvane::Tracking::Event;

constexpr const char* kGameScreen = "Game_Screen";

void Send(Event event) { Corvane::SDK::Analytics().LogEvent(std::move(event)); }

// The level is stored from zero and reported from one: a sagaLevel of 4 is sent as 5.
JsonObject RoundAndLevel() {
  return {{"game_round_id", GameStates::Get().Rounds}, {"current_level", JourneyLevel::Get().sagaLevel + 1}};
}

// Strips the prefix at the front only; an ID without it comes back whole.
std::string WithoutPrefix(std::string_view powerupID) {
  const std::string_view prefix = Constants::PowerupPrefix;
  return std::string(powerupID.starts_with(prefix) ? powerupID.substr(prefix.size()) : powerupID);
}

// Keeps the "powerup-" prefix, unlike the event names: "powerup-bank-tornado" with "_used" gives
// "powerup_bank_tornado_used".
std::string Key(std::string_view powerupID, std::string_view suffix) {
  return Replace(fmt::format("{}{}", powerupID, suffix), "-", "_");
}

// One entry an enabled power-up.
std::optional<OrderedMap<std::string, int>> CountMap(std::string_view suffix,
                                                     const std::function<int(const std::string&)>& count) {
  // No map at all, rather than an empty one, tells the caller that there is nothing to report.
  const auto all = GetAllPowerupsQry::Execute();
  if (!PowerupsConfigStateSingleton::AnyEnabled() || all.empty()) return std::nullopt;
  OrderedMap<std::string, int> map;
  for (const auto& config : all) map[Key(config->powerupID, suffix)] = count(config->powerupID);
  return map;
}

// An ID that has not been counted yet reads as 0; the check also keeps at() from being asked for a
// missing key.
int CountOf(const OrderedMap<std::string, int>& counts, const std::string& powerupID) {
  return counts.contains(powerupID) ? counts.at(powerupID) : 0;
}

}  // namespace

std::string PowerUpSourceTypesMapper::GetString(PowerUpSourceType source) {
  switch (source) {
    case PowerUpSourceType::Ad: return Constants::AdSourceKey;
    case PowerUpSourceType::InGame: return Constants::InGameSourceKey;
    case PowerUpSourceType::SagaChest: return Constants::SagaChestSourceKey;
    case PowerUpSourceType::LeaderboardChest: return Constants::LeaderboardChestSourceKey;
    // Unknown leaves the switch and shares the empty text below with any value outside the enum.
    case PowerUpSourceType::Unknown: break;
  }
  return "";
}

// The prefix goes first, then dashes become underscores, so "powerup-bank-tornado" passes through
// "First_bank_tornado_used" before each part is capitalised.
std::string TriggerPowerupUsedAnalyticsCmd::FirstUseEventName(std::string_view powerupID) {
  const std::string name =
      Replace(fmt::format("{}{}{}", Constants::FirstPrefix, WithoutPrefix(powerupID), Constants::UsedSuffix), "-", "_");
  std::vector<std::string> parts;
  for (std::string part : Split(name, "_", EmptyParts::Skip)) {
    // A part of nothing but spaces would otherwise leave a stray piece between two underscores.
    if (IsBlank(part)) continue;
    part = ToLower(part);
    // The cast to unsigned char is needed because std::toupper is undefined for negative values
    // other than EOF.
    part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
    parts.push_back(std::move(part));
  }
  return Join(parts, "_");
}

void TriggerPowerupUsedAnalyticsCmd::Execute(const std::string& powerupID, bool fromHint) {
  const auto record = GetPowerupProgressionFromIdQry::Execute(powerupID);
  // One is taken off because the record still holds the item being used: 3 owned is reported as
  // "2". Without a record the balance is "0".
  JsonObject payload{{"Type", Constants::InGameSourceKey},
                     {Constants::PowerupNameKey, powerupID},
                     {"balance", ToText(record ? record->amountOwned - 1 : 0)},
                     {"source", fromHint ? "Powerup_Hint" : kGameScreen}};
  for (auto& [key, value] : RoundAndLevel()) payload[key] = value;
  const Event use{.Name = Corvane::AnalyticEvents::ItemTransaction,
                  .ScreenName = kGameScreen,
                  .ArgumentType = "amount",
                  .ArgumentValue = "-1",
                  .Payload = payload};
  Send(use);
  // The first-use event follows while the total is still 0, so this must run before the use is
  // added to totalAmountUsed. A missing record also counts as a first use.
  if (record && record->totalAmountUsed != 0) return;
  // Copied from the ordinary event, so both carry the same amount, screen and payload and differ
  // in name.
  Event first = use;
  first.Name = FirstUseEventName(powerupID);
  first.Payload = payload;
  Send(std::move(first));
}

void TriggerPowerupRewardedAnalyticsCmd::Execute(const std::string& powerupID, int amount, PowerUpSourceType source) {
  const auto record = GetPowerupProgressionFromIdQry::Execute(powerupID);
  // The balance is the owned amount as it stands, with the granted amount not added here. "Type"
  // names the exact source, while "source" merely separates the leaderboard from the game screen.
  JsonObject payload{{"Type", PowerUpSourceTypesMapper::GetString(source)},
                     {Constants::PowerupNameKey, powerupID},
                     {"balance", ToText(record ? record->amountOwned : 0)},
                     {"source", source == PowerUpSourceType::LeaderboardChest ? "Leaderboard" : kGameScreen}};
  for (auto& [key, value] : RoundAndLevel()) payload[key] = value;
  Send({.Name = Corvane::AnalyticEvents::ItemTransaction,
        .ScreenName = kGameScreen,
        .ArgumentType = "amount",
        .ArgumentValue = ToText(amount),
        .Payload = std::move(payload)});
}

// The prefix is dropped but inner dashes stay: "powerup-bank-tornado" is reported as
// "locked_bank-tornado".
void TriggerPowerupPressedLockedAnalyticsCmd::Execute(const std::string& powerupID) {
  Send({.Name = Corvane::AnalyticEvents::ScreenInteraction,
        .ScreenName = kGameScreen,
        .ArgumentType = "screen_element",
        .ArgumentValue = "click",
        .Payload = JsonObject{
            {Constants::DetailKey, fmt::format("{}{}", Constants::LockedPrefix, WithoutPrefix(powerupID))}}});
}

// Shares its event name and argument type with the locked press; "reward_video" as the value tells
// them apart, and the ID is sent whole.
void TriggerPowerupPressedRewardedVideoAnalyticsCmd::Execute(const std::string& powerupID) {
  Send({.Name = Corvane::AnalyticEvents::ScreenInteraction,
        .ScreenName = kGameScreen,
        .ArgumentType = "screen_element",
        .ArgumentValue = "reward_video",
        .Payload = JsonObject{{Constants::PowerupNameKey, powerupID}}});
}

// The ID travels as the argument value, so this event needs no payload.
void TriggerPowerupUnlockedShownAnalyticsCmd::Execute(const std::string& powerupID) {
  Send({.Name = Corvane::AnalyticEvents::ScreenShown,
        .GameType = EnumName(GameStates::Get().GameMode()),
        .ScreenName = Constants::PowerupUnlockKey,
        .ArgumentType = Constants::PowerupKey,
        .ArgumentValue = powerupID});
}

// The popup is the screen here, and the game screen beneath it is given as the source.
void TriggerPowerupUnlockedScreenClosedAnalyticsCmd::Execute(const std::string& powerupID) {
  Send({.Name = Corvane::AnalyticEvents::ScreenInteraction,
        .ScreenName = Constants::PowerupUnlockKey,
        .ArgumentType = "screen_element",
        .ArgumentValue = "close",
        .Payload = JsonObject{{Constants::PowerupNameKey, powerupID}, {"source", kGameScreen}}});
}

void TriggerPowerupHintShownAnalyticsCmd::Execute(const std::string& powerupID) {
  Send({.Name = Corvane::AnalyticEvents::ScreenShown,
        .GameType = EnumName(GameStates::Get().GameMode()),
        .ScreenName = "Powerup_Hint",
        .ArgumentType = "powerup_type",
        .ArgumentValue = powerupID,
        .Payload = RoundAndLevel()});
}

// Read from the stored progression, so it shows what is owned now; a power-up without a record is
// listed with 0.
std::optional<OrderedMap<std::string, int>> GetPowerupsInventoryAnalyticsQry::Execute() {
  return CountMap(Constants::InventorySuffix, [](const std::string& id) {
    const auto record = GetPowerupProgressionFromIdQry::Execute(id);
    return record ? record->amountOwned : 0;
  });
}

// Comes from the tally that ProjectPowerUpsAnalyticsHandler adds to on each grant, not from the
// inventory.
std::optional<OrderedMap<std::string, int>> GetPowerupsRewardedAnalyticsQry::Execute() {
  return CountMap(Constants::RewardedSuffix, [](const std::string& id) {
    return CountOf(PowerupsGameplayState::Get().PowerupsGameplayData.PowerupsRewarded, id);
  });
}

// Comes from the tally that GamePowerUpsAnalyticsHandler adds to on each use.
std::optional<OrderedMap<std::string, int>> GetPowerupsUsedAnalyticsQry::Execute() {
  return CountMap(Constants::UsedSuffix, [](const std::string& id) {
    return CountOf(PowerupsGameplayState::Get().PowerupsGameplayData.PowerupsUsed, id);
  });
}

// TryResolve lets the handler exist without a hints manager; IsHintInAction then logs an error and
// answers false, so uses are still reported, with the game screen as their source.
GamePowerUpsAnalyticsHandler::GamePowerUpsAnalyticsHandler(Container& container)
    : powerupHintsManager_(container.TryResolve<PowerupsHints::IPowerupHintsManager>()) {}

void GamePowerUpsAnalyticsHandler::Start() {
  PowerupsEvents& events = PowerupsEvents::Get();
  // The hint is looked up while the trigger is being handled, since the answer depends on which
  // hint is active at that moment.
  events.TriggerPowerup.Subscribe(*this, [this](const std::string& id) {
    PowerupsGameplayState::Get().PowerupsGameplayData.AddPowerupUsed(id);
    TriggerPowerupUsedAnalyticsCmd::Execute(id, IsHintInAction(id));
  });
  events.OnHintSeen.Subscribe(*this, &TriggerPowerupHintShownAnalyticsCmd::Execute);
}

// Both subscriptions are keyed by this object and the first callback captures it, so they must end
// before it goes away.
void GamePowerUpsAnalyticsHandler::Dispose() {
  PowerupsEvents::Get().TriggerPowerup.Unsubscribe(*this);
  PowerupsEvents::Get().OnHintSeen.Unsubscribe(*this);
}

bool GamePowerUpsAnalyticsHandler::IsHintInAction(std::string_view powerupID) const {
  if (powerupHintsManager_) return powerupHintsManager_->Hints().IsHintActive(powerupID);
  Log::Error("[GamePowerUpsAnalyticsHandler] Powerup hints manager is null!");
  return false;
}

void ProjectPowerUpsAnalyticsHandler::Start() {
  // The callback uses no member; the object passed along serves as the key by which Dispose
  // removes it.
  PowerupsEvents::Get().RewardPowerupAdded.Subscribe(
      *this, [](const std::string& id, int amount, PowerUpSourceType source) {
        PowerupsGameplayState::Get().PowerupsGameplayData.AddPowerupRewarded(id, amount);
        TriggerPowerupRewardedAnalyticsCmd::Execute(id, amount, source);
      });
}

void ProjectPowerUpsAnalyticsHandler::Dispose() { PowerupsEvents::Get().RewardPowerupAdded.Unsubscribe(*this); }

}  // namespace Kestrel

// How the power-ups talk to the rest of the game: one hub of events, and the source that every grant names.
#pragma once

#include "prelude.h"

namespace Kestrel {

enum class PowerUpSourceType { Unknown = 0, Ad = 1, InGame = 2, SagaChest = 3, LeaderboardChest = 4 };
ENUM_NAMES(PowerUpSourceType, Unknown, Ad, InGame, SagaChest, LeaderboardChest)

struct PowerupsEvents : StaticState<PowerupsEvents> {
  // After its unlock popup has closed.
  Event<std::string> PowerupUnlocked;
  // A power-up starts: the game is saved and it is the active one.
  Event<std::string> TriggerPowerup;
  // It has ended and one is taken from the stock.
  Event<std::string> PowerupCompleted;
  // A flying icon reached the id's button; true when a rewarded video sent it.
  Event<std::string, bool> PowerupIndicatorLandedAtHud;
  // The amount as applied, which the cap may have lowered.
  Event<std::string, int, PowerUpSourceType> RewardPowerupAdded;
  Event<std::string> OnHintSeen, OnHintUsed;
  // Makes the buttons pressable or not, whatever else holds them.
  Event<bool> ForcePowerupButtonsInteractive;
  // The stored amounts changed behind the buttons' backs.
  Event<> ForceRefreshProgressionValues;
};

}  // namespace Kestrel

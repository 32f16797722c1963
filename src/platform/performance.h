// What a phone tells an app about its own health: the battery, the heat, and how long the app took to come back from
// the background. The desktop stand-in reads the battery from the system's power report, and its resume timer runs
// from the window's return to the end of its first frame. A desktop reports no heat, so only tests change it.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };
ENUM_NAMES(BatteryStatus, Unknown, Charging, Discharging, NotCharging, Full)

struct Battery {
  static constexpr float kUnknownLevel = -1;

  BatteryStatus status = BatteryStatus::Unknown;
  float level = kUnknownLevel;  // A fraction of a full charge.
};

struct Performance : StaticState<Performance> {
  // What `battery` holds, or else the system's first battery.
  static Battery ReadBattery();

  // Milliseconds from the latest return from the background to the end of its first frame, or -1 while the timer is
  // off or before any return.
  int MillisecondsSinceResume() const;
  void SetResumeTimerEnabled(bool enabled);

  // Phones report their heat from Android 10 on.
  static bool IsThermalStatusSupported();
  void SetThermalListening(bool listening);
  // For tests: the device's heat changes. Listeners hear of it only while listening.
  void ChangeThermalStatus(int status);

  std::optional<Battery> battery;
  Event<int> OnThermalStatusChanged;
  int thermalStatus = 0;
  bool thermalListening = false;

 private:
  std::optional<double> resumedAt_;  // The real time of the latest return.
  bool resumeTimerEnabled_ = false;
};

}  // namespace Engine::Platform

/*
 * Gathers readings of the battery, the return from the background and the heat. ReadBattery
 * prefers a battery set in the shared state to the system's files. The resume timer depends on the
 * pause event, which SetResumeTimerEnabled subscribes to and leaves again.
 */
#include "platform/performance.h"

#include <charconv>
#include <fstream>

#include "engine/scene/app.h"
#include "platform/device.h"

namespace Engine::Platform {
namespace {

std::string ReadLine(const std::filesystem::path& path) {
  std::string line;
  std::ifstream file(path);
  std::getline(file, line);
  return line;
}

Battery ReadSystemBattery() {
  std::error_code error;
  // With the error code, a system without this directory gives an empty loop instead of an
  // exception, and so an unknown battery.
  for (const auto& supply : std::filesystem::directory_iterator("/sys/class/power_supply", error)) {
    if (ReadLine(supply.path() / "type") != "Battery") continue;
    const std::string status = ReadLine(supply.path() / "status"), capacity = ReadLine(supply.path() / "capacity");
    Battery battery;
    battery.status = status == "Charging"       ? BatteryStatus::Charging
                     : status == "Discharging"  ? BatteryStatus::Discharging
                     : status == "Not charging" ? BatteryStatus::NotCharging
                     : status == "Full"         ? BatteryStatus::Full
                                                : BatteryStatus::Unknown;
    // Stays -1 if the text is no number, which leaves the level unknown; "87" gives 0.87.
    int percent = -1;
    if (std::from_chars(capacity.data(), capacity.data() + capacity.size(), percent).ec == std::errc() &&
        percent >= 0 && percent <= 100)
      battery.level = percent / 100.f;
    return battery;
  }
  return {};
}

}  // namespace

Battery Performance::ReadBattery() {
  const auto& battery = Get().battery;
  return battery ? *battery : ReadSystemBattery();
}

int Performance::MillisecondsSinceResume() const {
  if (!resumeTimerEnabled_ || !resumedAt_) return -1;
  // Seconds to milliseconds: a return at 12.0 read at 12.35 gives 350.
  return static_cast<int>(std::lround((Time::Get().real - *resumedAt_) * 1000));
}

void Performance::SetResumeTimerEnabled(bool enabled) {
  // Enabling twice must neither subscribe again nor forget the return already noted.
  if (enabled == resumeTimerEnabled_) return;
  resumeTimerEnabled_ = enabled;
  resumedAt_.reset();
  if (!enabled) {
    AppEvents::Get().OnPause.Unsubscribe(*this);
    return;
  }
  AppEvents::Get().OnPause.Subscribe(*this, [this](bool paused) {
    if (!paused) resumedAt_ = Time::Get().real;
  });
}

// API level 29 is Android 10, the first that passes.
bool Performance::IsThermalStatusSupported() { return Device::Get().apiLevel > 28; }

void Performance::SetThermalListening(bool listening) { thermalListening = listening && IsThermalStatusSupported(); }

void Performance::ChangeThermalStatus(int status) {
  // Stored even when nobody is listening, so the field holds the latest status.
  thermalStatus = status;
  if (thermalListening) OnThermalStatusChanged.Raise(status);
}

}  // namespace Engine::Platform

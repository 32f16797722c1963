/*
 * Describes the device once, in Init, and answers questions about memory, network and time zone
 * afresh at each call. The identifiers come from KeptId, so they stay the same for as long as the
 * preferences do. What a phone would deliver late is set here as tasks that have already finished.
 */
#include "platform/device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "engine/io/preferences.h"
#include "engine/net/http.h"
#include "platform/application.h"

namespace Engine::Platform {
namespace {

std::string KeptId(std::string_view key) {
  // A kept value that is not a GUID is replaced too, not only a missing one.
  if (!IsGuid(Preferences::GetString(key))) Preferences::SetString(key, NewGuid());
  return Preferences::GetString(key);
}

// "pt_BR.UTF-8" gives "pt-BR"; "C" and "POSIX" name no language.
std::string SystemLocale() {
  // The first variable that is set and not empty decides: LC_ALL=C gives no language even if LANG
  // names one.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string locale(value, std::strcspn(value, ".@"));
    return locale == "C" || locale == "POSIX" ? "" : Replace(locale, "_", "-");
  }
  return "";
}

}  // namespace

void Device::Init() {
  utsname system{};
  uname(&system);
  uniqueId = Replace(KeptId("Device_UniqueId"), "-", "");
  name = "Desktop";
  model = fmt::format("Desktop {}", system.machine);
  operatingSystem = fmt::format("Android OS 14 / API-{} ({} {})", apiLevel, system.sysname, system.release);
  locale = SystemLocale();
  processorCount = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));

  appVersion = QUENDRIX_VERSION;
  // Two decimal digits for each part: "1.4.12" goes 1, 104, 10412. Parts above 99 would run into
  // their neighbours, and one that is no number counts as 0.
  for (const std::string& part : Split(appVersion, ".")) versionCode = versionCode * 100 + ParseInt(part).value_or(0);

  carrierData = "{}";
  deviceData = Json(JsonObject{{"model", model}, {"cores", processorCount}}).Dump();
  installData = Json(JsonObject{{"package", std::string(kAppIdentifier)}, {"version_code", versionCode}}).Dump();
  playStoreData = R"({"available":false})";
  installSourceData = "{}";

  advertisingId = CompletedTask(AdvertisingId{KeptId("Device_AdvertisingId")});
  appSetId = CompletedTask(KeptId("Device_AppSetId"));
  installReferrer = CompletedTask(std::string());
  pushToken = CompletedTask(KeptId("Device_PushToken"));
}

Memory Device::ReadMemory() {
  Memory memory;
  std::ifstream file("/proc/meminfo");
  std::string label, unit;
  // Reading the rest of the line swallows the unit, so the next label starts cleanly. The loop
  // ends once the available memory is known or the file runs out.
  for (std::int64_t kilobytes; !memory.availableBytes && file >> label >> kilobytes && std::getline(file, unit);) {
    if (label == "MemTotal:") memory.totalBytes = kilobytes * 1024;
    if (label == "MemAvailable:") memory.availableBytes = kilobytes * 1024;
  }
  // Low means under a twentieth: below 400 MB of 8000 MB. If nothing could be read, both are 0 and
  // this is false.
  memory.isLow = memory.availableBytes < memory.totalBytes / 20;
  return memory;
}

std::int64_t Device::ReadAppMemory() {
  std::int64_t mappedPages = 0, residentPages = 0;
  std::ifstream("/proc/self/statm") >> mappedPages >> residentPages;
  // The file counts pages, not bytes: 2000 pages of 4096 bytes give 8192000.
  return residentPages * sysconf(_SC_PAGESIZE);
}

bool Device::IsNetworkReachable() { return !Http::Get().offline; }

std::string Device::TimeZone() { return fmt::format("(UTC{})", DateTime::Now().Format("zzz")); }

}  // namespace Engine::Platform

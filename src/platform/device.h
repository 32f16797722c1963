// What the device says about itself and about this installation. The desktop stand-in passes for an Android phone,
// since the servers and the kit know no other kind: it reads what it can from the system, makes up its identifiers once
// for each data directory, and answers everything at once. Tests describe another device by setting the fields.
#pragma once

#include "engine/json/json.h"
#include "prelude.h"

namespace Engine::Platform {

struct AdvertisingId {
  std::string id;
  bool limitsTracking = false;
};

enum class TrackingStatus { NotDetermined, Restricted, Denied, Authorized };
ENUM_NAMES(TrackingStatus, NotDetermined, Restricted, Denied, Authorized)

struct Memory {
  std::int64_t totalBytes = 0, availableBytes = 0;
  bool isLow = false;
};

// A phone warns its apps before it ends them for want of memory. A desktop does not, so only tests raise these.
struct MemoryWarnings : StaticState<MemoryWarnings> {
  Event<> OnLowMemory;
  Event<const std::string&> OnUsageChanged;  // With the name of the new level.
};

struct Device : StaticState<Device> {
  void Init();

  static Memory ReadMemory();
  // The bytes that this process holds in memory.
  static std::int64_t ReadAppMemory();
  // Whether there is a connection at all, not whether any server answers.
  static bool IsNetworkReachable();
  // "(UTC+02:00)"
  static std::string TimeZone();

  std::string uniqueId, name, model, operatingSystem;
  std::string locale;  // A language tag such as "en-US".
  int apiLevel = 34;
  int processorCount = 1;
  float dpi = 420;  // Of a phone whose screen is as large as the virtual one.

  std::string appVersion;
  int versionCode = 0;
  Json manifestMetadata = JsonObject();
  std::set<std::string> installedApps;

  // JSON objects, which are passed on as they are.
  std::string carrierData, deviceData, installData, playStoreData, installSourceData;

  // A phone takes its time over these, and may never answer.
  Task<AdvertisingId> advertisingId;
  Task<std::string> appSetId, installReferrer, pushToken;

  // Android has no tracking prompt, so it is always authorised.
  TrackingStatus trackingStatus = TrackingStatus::Authorized;
};

}  // namespace Engine::Platform

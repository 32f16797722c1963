/*
 * Reads what the platform layer knows about the device and hands it on in the kit's form, with a
 * fallback where an answer is absent or late. The advertising id passes from IDFAPlugin into a
 * cache that IDFAHelper reads, so callers share one answer until ForceRefresh clears it. Screen
 * density is looked up by model, in overrides that are read again at each remote configuration
 * update and then in a built-in table.
 */
#include "kit/core/device_data.h"

#include "engine/io/resources.h"
#include "kit/core/remote_config.h"
#include "kit/core/sdk.h"
#include "platform/system.h"

namespace Corvane {
namespace {

using Platform::Device;

constexpr double kIdTimeLimit = 10;

// An empty id means that no answer has come yet. The zero id is not empty, so a refusal by the
// device is cached like a real answer and is not asked for again before ForceRefresh.
struct IdfaCache {
  std::string id;
  Event<> forceRefreshed;
};

// An answer that comes after the time limit still fills the cache.
Task<> FillIdfaCache() {
  std::string id = co_await IDFAPlugin::RequestIDFA();
  Static<IdfaCache>().id = std::move(id);
}

// The result is read only once the request is done, and an empty text counts as no answer.
std::optional<std::string> AnswerOf(const Task<std::string>& request) {
  if (!request.IsDone() || request.Result().empty()) return std::nullopt;
  return request.Result();
}

using DpiByModel = std::map<std::string, float>;

// Reads the overrides once at the start as well as on each update, so values that arrived before
// the first use are not missed.
struct DpiOverrides : StaticState<DpiOverrides> {
  void Init() {
    SDK::RemoteConfig().Updated.Subscribe(*this, CRVScreen::UpdateOverrides);
    CRVScreen::UpdateOverrides();
  }

  DpiByModel byModel;
};

// The models "<family>,<first>" to "<family>,<last>".
struct ModelRange {
  std::string_view family;
  int first, last;
  float dpi;
};

// clang-format off
constexpr ModelRange kKnownModels[] = {
    {"iPad1", 1, 2, 132}, {"iPad2", 1, 4, 132}, {"iPad2", 5, 7, 163}, {"iPad3", 1, 6, 264}, {"iPad4", 1, 3, 264},
    {"iPad4", 4, 6, 326}, {"iPad4", 7, 9, 264}, {"iPad5", 1, 4, 326}, {"iPad6", 3, 4, 264}, {"iPad6", 7, 8, 264},
    {"iPad6", 11, 12, 264}, {"iPad7", 1, 6, 264}, {"iPad7", 11, 12, 264}, {"iPad8", 1, 12, 264}, {"iPad11", 1, 2, 326},
    {"iPad11", 3, 4, 264}, {"iPad11", 6, 7, 264}, {"iPad12", 1, 2, 264}, {"iPad13", 1, 2, 264}, {"iPad13", 4, 11, 264},
    {"iPad13", 16, 19, 264}, {"iPad14", 1, 2, 326}, {"iPad14", 3, 6, 264},

    {"iPhone1", 1, 2, 163}, {"iPhone2", 1, 1, 163}, {"iPhone3", 1, 3, 326}, {"iPhone4", 1, 1, 326},
    {"iPhone5", 1, 4, 326}, {"iPhone6", 1, 2, 326}, {"iPhone7", 1, 1, 401}, {"iPhone7", 2, 2, 326},
    {"iPhone8", 1, 1, 326}, {"iPhone8", 2, 2, 401}, {"iPhone8", 4, 4, 326}, {"iPhone9", 1, 1, 326},
    {"iPhone9", 2, 2, 401}, {"iPhone9", 3, 3, 326}, {"iPhone9", 4, 4, 401}, {"iPhone10", 1, 1, 326},
    {"iPhone10", 2, 2, 401}, {"iPhone10", 3, 3, 458}, {"iPhone10", 4, 4, 326}, {"iPhone10", 5, 5, 401},
    {"iPhone10", 6, 6, 458}, {"iPhone11", 2, 2, 458}, {"iPhone11", 4, 4, 458}, {"iPhone11", 6, 6, 458},
    {"iPhone11", 8, 8, 326}, {"iPhone12", 1, 1, 326}, {"iPhone12", 3, 3, 458}, {"iPhone12", 5, 5, 458},
    {"iPhone12", 8, 8, 326}, {"iPhone13", 1, 1, 476}, {"iPhone13", 2, 3, 460}, {"iPhone13", 4, 4, 458},
    {"iPhone14", 2, 2, 460}, {"iPhone14", 3, 3, 458}, {"iPhone14", 4, 4, 476}, {"iPhone14", 5, 5, 460},
    {"iPhone14", 6, 6, 326}, {"iPhone14", 7, 7, 460}, {"iPhone14", 8, 8, 458}, {"iPhone15", 2, 5, 460},
    {"iPhone16", 1, 2, 460}, {"iPhone17", 1, 4, 460},

    {"iPod1", 1, 1, 163}, {"iPod2", 1, 1, 163}, {"iPod3", 1, 1, 163}, {"iPod4", 1, 1, 326}, {"iPod5", 1, 1, 326},
    {"iPod7", 1, 1, 326}, {"iPod9", 1, 1, 326}};
// clang-format on

std::optional<float> KnownDpi(const std::string& model) {
  // The prefix test only narrows the search, since "iPhone1" also begins "iPhone12,8". The full
  // comparison decides: that model fails against "iPhone1,1" and "iPhone1,2", and matches the
  // range of "iPhone12" from 8 to 8, which gives 326.
  for (const ModelRange& range : kKnownModels)
    if (model.starts_with(range.family))
      for (int number = range.first; number <= range.last; ++number)
        if (model == fmt::format("{},{}", range.family, number)) return range.dpi;
  return std::nullopt;
}

}  // namespace

std::string NativeAndroidData::GetInstallSourceData() {
  if (GetSdkVersion() >= 30) return Device::Get().installSourceData;
  SDK::Logger().Warning("[CRVSDK][InstallData] Failed to get InstallSourceInfo. Build.VERSION < 30");
  return "";
}

MemoryInfo MemoryPlugin::GetMemoryInfo() {
  const Platform::Memory memory = Device::ReadMemory();
  // The values must follow the order of MemoryInfo's fields: total, available, low. Both amounts
  // are in bytes.
  return {memory.totalBytes, memory.availableBytes, memory.isLow};
}

Task<std::string> IDFAPlugin::RequestIDFA() {
  try {
    const Task<Platform::AdvertisingId> request = Device::Get().advertisingId;
    const Platform::AdvertisingId answer = co_await request;
    if (!answer.limitsTracking) co_return answer.id;
  } catch (const std::exception&) {
    // A device without an advertising service has no id to give.
  }
  co_return ZeroIDFA;
}

std::string IDFAHelper::Get() {
  const std::string& id = Static<IdfaCache>().id;
  return id.empty() ? ZeroIDFA : id;
}

Task<std::string> IDFAHelper::GetAsync() {
  // After a timeout the cache is still empty, so this call returns the zero id without storing it,
  // and the next call asks the device again.
  if (Static<IdfaCache>().id.empty()) co_await FinishesWithin(FillIdfaCache(), kIdTimeLimit);
  co_return Get();
}

Task<std::string> IDFAHelper::ForceRefresh() {
  // An empty cache is what makes GetAsync ask again. Until the answer comes, Get returns the zero
  // id. The event is raised after the wait, even one that timed out, so listeners that call Get
  // see the outcome.
  Static<IdfaCache>().id.clear();
  const std::string id = co_await GetAsync();
  ForceRefreshed().Raise();
  co_return id;
}

Event<>& IDFAHelper::ForceRefreshed() { return Static<IdfaCache>().forceRefreshed; }

Task<std::optional<std::string>> SetAppIdPlugin::RequestSetAppId() {
  const Task<std::string> request = Device::Get().appSetId;
  // The outcome of the wait is not needed, because AnswerOf checks for itself whether the request
  // is done.
  co_await FinishesWithin(request, kIdTimeLimit);
  co_return AnswerOf(request);
}

Task<std::optional<std::string>> PushTokenUtils::GetAndroidPushToken(int attemptsCount) {
  // The device's token is read afresh on each pass. With 3 attempts it looks at about 0, 1 and 2 s
  // and gives up at 3 s; with zero or fewer it gives up at once.
  for (; attemptsCount > 0; --attemptsCount) {
    if (const auto token = AnswerOf(Device::Get().pushToken)) co_return token;
    co_await RealSeconds(1);
  }
  co_return std::nullopt;
}

std::string LanguageCode::Get() {
  const std::string& code = Device::Get().locale;
  if (code.empty()) return EnglishDefaultCode;
  const std::vector<std::string> parts = Split(code, "-");
  // Three or more parts already carry a script, as in "zh-Hans-CN", which becomes "zh-Hans". The
  // two-part Chinese codes below have only a region, from which the script is derived; other
  // codes, such as "en-GB", pass unchanged.
  if (parts.size() > 2) return parts[0] + "-" + parts[1];
  if (code == "zh-CN" || code == "zh-SG") return "zh-Hans";
  if (code == "zh-TW" || code == "zh-HK" || code == "zh-MO") return "zh-Hant";
  return code;
}

std::int64_t StartupTime::GetTimeFromStartup() {
  // The seconds are added and scaled before the cast, so fractions count: 1.5 and 2.25 give 3750.
  return static_cast<std::int64_t>((Platform::System::Get().launchSeconds + Time::Get().real) * 1000);
}

std::optional<std::string> AndroidManifest::GetString(std::string_view key) {
  return Metadata()[key].Or(std::optional<std::string>());
}

void CrossPromoHelper::App::Members(JsonMembers& m) {
  m("bundle_id", BundleId);
  m("url_scheme", UrlScheme);
}

std::vector<CrossPromoHelper::App> CrossPromoHelper::Apps() {
  // A missing resource is read as an empty list.
  return ParseJson<std::vector<App>>(Resources::Text("CrossPromoApps").value_or("[]"));
}

std::vector<std::string> CrossPromoHelper::InstalledApps() {
  std::vector<std::string> installed;
  for (const App& app : Apps()) {
    // The bundle id alone decides; the URL scheme is only logged.
    const bool isInstalled = Device::Get().installedApps.contains(app.BundleId);
    SDK::Logger().Info("[CRVSDK][CrossPromo] Checking if app installed (\"{}\", \"{}\") -> {}", app.BundleId,
                       app.UrlScheme, ToText(isInstalled));
    if (isInstalled) installed.push_back(app.BundleId);
  }
  return installed;
}

float CRVScreen::dpi() {
  const Device& device = Device::Get();
  const auto& overrides = DpiOverrides::Get().byModel;
  if (const auto found = overrides.find(device.model); found != overrides.end()) return found->second;
  return KnownDpi(device.model).value_or(device.dpi);
}

void CRVScreen::UpdateOverrides() {
  // The whole map is replaced, so a model that is gone from the new record loses its override, and
  // without a record all overrides go.
  DpiOverrides::Get().byModel = SDK::RemoteConfig().Get<DpiByModel>("ios_screen_dpi_overrides").value_or(DpiByModel());
}

}  // namespace Corvane

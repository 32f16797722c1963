// The preferences file, as a start reads it: a file that is no JSON object is set aside and the values start afresh;
// otherwise every value is there, the device's kept ids are GUIDs whatever the file held, and the next start reads the
// values that this one saved as they were.
#include <fstream>

#include "engine/core/random.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/preferences.h"
#include "fuzz/fuzz_app.h"
#include "platform/device.h"

using namespace Engine;

namespace {

// Each input is read by a start of its own, since the preferences are read once, as the first of them is asked for.
struct Starts {
  // Ends the last start, whose values reach the file as it ends, and begins the next on the same data directory.
  void Next() {
    app.reset();
    app.emplace();
    DataDirectory::Open(temp.path);
  }
  void End() { app.reset(); }

  Testing::TempFolder temp;
  std::optional<App> app;
};

constexpr std::string_view kChanged = "fuzz-changed";

struct Value {
  int whole;
  float fraction;
  std::string text;
  bool operator==(const Value&) const = default;
};

// The values of the file's keys, as the typed reads give them. Only those that a save writes as they are: whole
// numbers, finite fractions and texts in UTF-8.
std::vector<std::pair<std::string, Value>> Values(const Json& file) {
  std::vector<std::pair<std::string, Value>> values;
  for (const auto& [key, value] : file.Entries()) {
    Fuzzing::Require(Preferences::HasKey(key));
    if (key.starts_with("Device_") || key == kChanged || !IsUtf8(key) ||
        (value.IsString() && !IsUtf8(value.ToString())))
      continue;
    if (value.GetType() == Json::Type::Float && !std::isfinite(Preferences::GetFloat(key))) continue;
    values.emplace_back(key, Value{Preferences::GetInt(key), Preferences::GetFloat(key), Preferences::GetString(key)});
  }
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Starts starts;
  const Files::Path file = starts.temp.path / "preferences.json", setAside = file.string() + ".corrupt";
  starts.End();
  std::filesystem::remove_all(file);
  std::filesystem::remove_all(setAside);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  starts.Next();
  std::optional<Json> kept;  // As the game reads it: without a byte-order mark, and as UTF-8.
  try {
    kept = Json::TryParse(Files::ReadText(file).value_or(""));
  } catch (const FileError&) {
  }
  const bool sound = kept && kept->IsObject();
  const bool hasId = Preferences::HasKey("Device_UniqueId");  // The first read takes the file in.
  Fuzzing::Require(Files::Exists(setAside) != sound && (sound || !hasId));
  const auto values = sound ? Values(*kept) : std::vector<std::pair<std::string, Value>>();
  // The device's ids, which the support form and the servers are given, are kept in the preferences.
  Fuzzing::Require(!Platform::Device::Get().uniqueId.empty() && IsGuid(Preferences::GetString("Device_UniqueId")));
  const std::string device = Preferences::GetString("Device_UniqueId");
  Preferences::SetInt(kChanged, 1);

  std::filesystem::remove_all(setAside);
  starts.Next();
  Fuzzing::Require(Preferences::GetInt(kChanged) == 1 && !Files::Exists(setAside));
  Fuzzing::Require(Preferences::GetString("Device_UniqueId") == device);
  for (const auto& [key, value] : values)
    Fuzzing::Require(Value{Preferences::GetInt(key), Preferences::GetFloat(key), Preferences::GetString(key)} == value);
  return 0;
}

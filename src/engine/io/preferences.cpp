/*
 * Holds all preferences as one JSON object in memory and writes it out whole when it has changed.
 * The public functions go through a single Store: getters look a value up by key and type, setters
 * replace it and raise the `changed` flag. Both kinds of save take the text from Fitting, which
 * trims it to the size that can be read back, and a failed write leaves the flag raised.
 */
#include "engine/io/preferences.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/json/mapping.h"
#include "engine/scene/app.h"

namespace Engine {
namespace {

struct Store : StaticState<Store> {
  Store() { AppEvents::Get().OnFlush.Subscribe(*this, &Store::Save); }
  // Other statics may still set values while they are torn down.
  ~Store() override { Save(); }

  void Init() {
    try {
      // A throw comes before the assignment, so `values` is still the empty object. The bad file
      // is then moved away rather than overwritten by the next save.
      if (const auto text = Files::ReadText(file)) values = Json::Parse(*text).EditEntries();
    } catch (const std::runtime_error& error) {
      Log::Warning("The preferences start afresh: {}", error.what());
      Files::SetAside(file);
    }
  }

  void Set(std::string_view key, Json value) {
    // The type counts as well as the value: an integer 1 replaced by a float 1 must be stored, or
    // GetFloat would go on giving its fallback.
    if (const Json& old = values[key]; old.GetType() == value.GetType() && old == value) return;
    values.Set(key, std::move(value));
    changed = true;
  }

  void Save() {
    try {
      // The flag falls only after Write returns, so a throw leaves it raised for the next save.
      if (changed) Files::Write(file, Fitting());
      changed = false;
    } catch (const FileError& error) {
      Log::Error("{}", error.what());
    }
  }

  Task<> SaveAsync() {
    // Lowered before the wait, not after: a Set during the write raises it again, and that change
    // is not lost.
    if (!std::exchange(changed, false)) co_return;
    try {
      co_await Files::WriteAsync(file, Fitting());
    } catch (const FileError& error) {
      Log::Error("{}", error.what());
      Get().changed = true;
    }
  }

  // The text to write, within what reading takes. Were it larger, refusing it would leave every later change of the
  // run unsaved, so the largest values go, each with a line in the log.
  std::string Fitting() {
    std::string text = values.Dump(true);
    if (text.size() <= Files::kSizeLimit) return text;
    std::vector<std::pair<std::size_t, std::string>> sizes;
    for (const auto& [key, value] : values.Entries()) sizes.emplace_back(value.Dump().size(), key);
    // Largest first. With an excess of 100 and sizes 70, 50 and 10, the first leaves 30, the
    // second brings it to 0, and the third stays. The dropped values leave `values` too, so
    // getters no longer find them.
    std::ranges::sort(sizes, std::greater());
    for (std::size_t excess = text.size() - Files::kSizeLimit, at = 0; at < sizes.size() && excess > 0; ++at) {
      const auto& [size, key] = sizes[at];
      Log::Error("The preference \"{}\" of {} bytes is dropped: with it the preferences would be too large to read",
                 key, size);
      values.Remove(key);
      // The excess is unsigned, so the subtraction must stop at zero.
      excess -= std::min(excess, size);
    }
    return values.Dump(true);
  }

  const std::filesystem::path file = DataDirectory::Root() / "preferences.json";
  Json values = JsonObject();
  bool changed = false;
};

template <class T>
T Stored(std::string_view key, Json::Type type, T fallback) {
  const Json& value = Store::Get().values[key];
  return value.GetType() == type ? value.Or(fallback) : fallback;
}

}  // namespace

bool Preferences::HasKey(std::string_view key) { return Store::Get().values.Contains(key); }

int Preferences::GetInt(std::string_view key, int fallback) { return Stored(key, Json::Type::Integer, fallback); }
float Preferences::GetFloat(std::string_view key, float fallback) { return Stored(key, Json::Type::Float, fallback); }
std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  return Stored(key, Json::Type::String, std::string(fallback));
}

void Preferences::SetInt(std::string_view key, int value) { Store::Get().Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Store::Get().Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Store::Get().Set(key, value); }

void Preferences::DeleteKey(std::string_view key) {
  // Removing an absent key changes nothing, so it causes no write.
  if (Store::Get().values.Remove(key)) Store::Get().changed = true;
}

void Preferences::DeleteAll() {
  Store::Get().values = JsonObject();
  Store::Get().changed = true;
}

void Preferences::Save() { Store::Get().Save(); }
Task<> Preferences::SaveAsync() { return Store::Get().SaveAsync(); }

}  // namespace Engine

/*
 * Finds shipped files beside the running executable and reads texts by name, asking a table of
 * overrides before the disk.
 */
#include "engine/io/resources.h"

#include "engine/core/static_state.h"
#include "engine/core/strings.h"
#include "engine/io/files.h"

namespace Engine {
namespace {

struct Overrides : std::map<std::string, std::optional<std::string>, std::less<>> {};

}  // namespace

std::filesystem::path Resources::Path(std::string_view relative) {
  static const auto root = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "assets";
  return root / relative;
}

std::optional<std::string> Resources::Text(std::string_view name) {
  const Overrides& overrides = Static<Overrides>();
  // An override without a text also ends the search, which is how a shipped resource is made to
  // look missing.
  if (const auto found = overrides.find(name); found != overrides.end()) return found->second;
  if (!std::ranges::all_of(Split(name, "/"), IsPlainSegment)) return {};
  // The order matters: with both files there, `.json` wins.
  for (const char* extension : {".json", ".txt"})
    if (const auto file = Path(fmt::format("data/{}{}", name, extension)); Files::Exists(file))
      return Files::ReadText(file);
  return {};
}

void Resources::Override(std::string name, std::optional<std::string> text) {
  Static<Overrides>()[std::move(name)] = std::move(text);
}

}  // namespace Engine

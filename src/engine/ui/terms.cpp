/*
 * Looks up the texts shown to the player by key and fills in their parameters. Init reads the JSON
 * files into one table, DefineTerm adds to it or replaces entries, and Term reads it through Fill.
 * A missing key is no failure: the key itself is returned.
 */
#include "engine/ui/terms.h"

#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "engine/json/json.h"

namespace Engine {
namespace {

struct TextTable : StaticState<TextTable> {
  void Init() {
    for (const auto& file : Files::List(Resources::Path("text/en"))) {
      if (file.extension() != ".json") continue;
      // Inside the loop, so that a file that fails to parse does not stop the others.
      try {
        Add(Json::Parse(Files::ReadText(file).value_or("")), file.filename().string());
      } catch (const std::runtime_error& error) {
        Log::Error("The texts of {} are left out: {}", file.string(), error.what());
      }
    }
  }

  void Add(const Json& file, std::string_view name) {
    if (!file.IsObject()) throw JsonShapeError("not an object");
    for (const auto& [key, text] : file.Entries()) {
      if (!text.IsString())
        Log::Error("\"{}\" in {} is not a text", key, name);
      else if (!texts.emplace(key, text.ToString()).second)
        Log::Error("\"{}\" in {} is already defined by another file", key, name);
    }
  }

  // std::less<> lets a string_view be looked up without building a string.
  std::map<std::string, std::string, std::less<>> texts;
  std::set<std::string> reportedMissing;
};

// In one pass, so that braces within a value stay as they are.
std::string Fill(std::string_view text, const std::vector<TermParameter>& parameters) {
  std::string filled;
  while (!text.empty()) {
    // With n = 3, "{n} of {max}" has its first close at 2, so the name is 1 character long and 3
    // characters give way to "3". The unknown "{max}" is copied one character at a time, braces
    // included.
    const std::size_t close = text[0] == '{' ? text.find('}') : text.npos;
    const auto parameter = std::find_if(parameters.begin(), parameters.end(), [&](const TermParameter& candidate) {
      return close != text.npos && candidate.name == text.substr(1, close - 1);
    });
    const bool known = parameter != parameters.end();
    filled += known ? parameter->value : text.substr(0, 1);
    text.remove_prefix(known ? close + 1 : 1);
  }
  return filled;
}

}  // namespace

std::string Term(std::string_view key, const std::vector<TermParameter>& parameters) {
  TextTable& table = TextTable::Get();
  if (const auto found = table.texts.find(key); found != table.texts.end()) return Fill(found->second, parameters);
  // The set makes each missing key warn once, however often it is asked for.
  if (table.reportedMissing.emplace(key).second) Log::Warning("The text table has no \"{}\"", key);
  return std::string(key);
}

bool HasTerm(std::string_view key) { return TextTable::Get().texts.contains(key); }

void DefineTerm(std::string key, std::string text) { TextTable::Get().texts[std::move(key)] = std::move(text); }

}  // namespace Engine

// The text table. Every text that a player reads has a key in one of the files `assets/text/en/*.json`, each a flat
// object of keys and texts. A text names its parameters in braces: "Lobby/Level": "Level {NUM}".
#pragma once

#include "engine/core/std.h"

namespace Engine {

struct TermParameter {
  TermParameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
  TermParameter(std::string name, std::integral auto value) : name(std::move(name)), value(std::to_string(value)) {}

  std::string name, value;
};

// `Term("Lobby/Level", {{"NUM", 12}})`. An unknown key gives the key itself, and one warning in the log.
std::string Term(std::string_view key, const std::vector<TermParameter>& parameters = {});

bool HasTerm(std::string_view key);
// Adds or replaces one text for the rest of the run.
void DefineTerm(std::string key, std::string text);

}  // namespace Engine

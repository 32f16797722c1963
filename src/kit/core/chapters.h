// The records of a game that is made of chapters, with its levels in downloadable packs. T is what the game keeps for
// each chapter.
// The kit offers this to games; this game does not use it.
#pragma once

#include "kit/core/game_server_models.h"
#include "prelude.h"

namespace Corvane {

template <class T>
struct Chapter {
  bool HasRewards() const { return !Rewards.empty(); }
  void Members(JsonMembers& m) {
    m("id", Id);
    m("levels_number", LevelsCount);
    m("name", Name);
    m("name_translation_key", NameTranslationKey);
    m("ui_theme", UITheme);
    m("rewards", Rewards);
    m("config", Config);
  }

  int Id = 0, LevelsCount = 0;
  std::string Name, NameTranslationKey, UITheme;
  std::vector<Reward> Rewards;
  T Config{};
};

struct LevelPack {
  void Members(JsonMembers& m) {
    m("from", From);
    m("to", To);
    m("sha256", Hash);
    m("file", FileUrl);
  }

  int From = 0, To = 0;
  std::string Hash, FileUrl;
};

template <class T>
struct ChaptersConfig {
  void Members(JsonMembers& m) {
    m("chapters", Chapters);
    m("levels", LevelPacks);
  }

  std::vector<Chapter<T>> Chapters;
  std::vector<LevelPack> LevelPacks;
};

}  // namespace Corvane

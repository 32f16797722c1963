/*
 * Turns two JSON tables into databases of rarity looks. Load parses a table and passes each row
 * through a converter, which copies the colours and, for puzzle rarities, resolves sprite and
 * sound names into assets. The sound query reads no table itself: it looks its rarity up by
 * database id and takes the sound from the model found.
 */
#include "meta/puzzles/puzzle_visuals.h"

#include "engine/io/resources.h"

namespace Kestrel {
namespace {

struct PuzzleRarityEntry {
  std::string VisualID, raritySprite, puzzlePieceLandedSfx;
  Color baseColor, highlightColor, shadowColor;

  void Members(JsonMembers& m) {
    JSON_FIELDS(m, VisualID, baseColor, highlightColor, shadowColor, raritySprite, puzzlePieceLandedSfx);
  }
};

struct GachaRarityEntry {
  std::string VisualID;
  Color highlightColor, baseColor, shadowColor;
  float chestEdgeOffsetFromBase = 0;

  void Members(JsonMembers& m) {
    JSON_FIELDS(m, VisualID, highlightColor, baseColor, shadowColor, chestEdgeOffsetFromBase);
  }
};

template <class Entry>
struct Table {
  std::string visualDatabaseID;
  std::vector<Entry> visualDataModels;

  void Members(JsonMembers& m) { JSON_FIELDS(m, visualDatabaseID, visualDataModels); }
};

// The database is named by the id passed in, not by the visualDatabaseID read from the file.
template <class Entry>
std::shared_ptr<VisualDatabaseDataModel> Load(const char* id, const std::string& file, auto toModel) {
  auto database = std::make_shared<VisualDatabaseDataModel>(VisualDatabaseDataModel{id, {}});
  // A missing file is parsed as empty text, so it ends like a broken one: no rows, and a database
  // that is empty but not null.
  const auto table = ParseJsonOr<Table<Entry>>(Resources::Text(file).value_or(""), file);
  for (const Entry& entry : table.visualDataModels) database->visualDataModels.push_back(toModel(entry));
  return database;
}

std::shared_ptr<IQPuzzleRarityVisualDataModel> PuzzleRarityVisual(std::string_view rarity) {
  return GetVisualDataQry::Execute<IQPuzzleRarityVisualDataModel>(IQPuzzleVisualDatabases::PuzzleRarity, rarity);
}

}  // namespace

std::shared_ptr<VisualDatabaseDataModel> IQPuzzleVisualDatabases::LoadPuzzleRarities() {
  return Load<PuzzleRarityEntry>(PuzzleRarity, "IQPuzzleRarityVisualDatabase", [](const PuzzleRarityEntry& entry) {
    auto look = std::make_shared<IQPuzzleRarityVisualDataModel>();
    look->VisualID = entry.VisualID;
    look->baseColor = entry.baseColor;
    look->highlightColor = entry.highlightColor;
    look->shadowColor = entry.shadowColor;
    // A row may leave out its sprite or sound; the empty name is then not looked up and the field
    // keeps its default.
    if (!entry.raritySprite.empty()) look->raritySprite = Sprite::Find(entry.raritySprite);
    if (!entry.puzzlePieceLandedSfx.empty()) look->puzzlePieceLandedSfx = AudioClip::Load(entry.puzzlePieceLandedSfx);
    return look;
  });
}

std::shared_ptr<VisualDatabaseDataModel> IQPuzzleVisualDatabases::LoadGachaRarities() {
  return Load<GachaRarityEntry>(GachaRarity, "IQPuzzleGachaRarityVisualDatabase", [](const GachaRarityEntry& entry) {
    auto look = std::make_shared<IQPuzzleGachaRarityVisualDataModel>();
    look->VisualID = entry.VisualID;
    look->highlightColor = entry.highlightColor;
    look->baseColor = entry.baseColor;
    look->shadowColor = entry.shadowColor;
    look->chestEdgeOffsetFromBase = entry.chestEdgeOffsetFromBase;
    return look;
  });
}

// An entry that names no sound still counts as found, and gives the field's default.
std::optional<AudioClip> GetSoundForRarityQry::Execute(std::string_view rarity) {
  if (const auto look = PuzzleRarityVisual(rarity)) return look->puzzlePieceLandedSfx;
  return std::nullopt;
}

}  // namespace Kestrel

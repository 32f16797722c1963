// The saved game, as the game reads it when it starts: whatever the file holds, it gives a game that can be continued
// or none, and a file that it could not read is set aside.
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "fuzz/fuzz_app.h"
#include "gameplay/core/game_persistence_state.h"
#include "shared/data/board.h"

using namespace Kestrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  const Files::Path folder = DataDirectory::Persistent() / "game-session-data";
  Files::CreateFolder(folder);
  const Files::Path file = folder / "classic-game-session-data.json";
  Files::Write(file, Fuzzing::TextOf(data, size));
  std::optional<std::string> text;  // As the game reads it: without a byte-order mark, and as UTF-8.
  try {
    text = Files::ReadText(file);
  } catch (const FileError&) {
  }
  GamePersistenceState::Load();
  if (const auto record = GamePersistenceState::GetClassicGamePersistenceDataModel())
    Fuzzing::Require(record->gameState && record->gridData.size() == kBoardCells);
  else if (!text || (!text->empty() && !Json::TryParse(*text)))
    Fuzzing::Require(Files::Exists(file.string() + ".corrupt"));
  std::filesystem::remove_all(folder);
  return 0;
}

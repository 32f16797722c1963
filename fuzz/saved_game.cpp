// The saved games, as the game reads them when it starts: the classic game, the journey's and the journey bank's
// colours, each file holding the same text. Whatever a file holds, it gives a game that can be continued, or colours
// that name blocks, or none, and a file that it could not read is set aside.
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "fuzz/fuzz_app.h"
#include "gameplay/core/game_persistence_state.h"
#include "shared/data/board.h"

using namespace Kestrel;

namespace {

// A record read, none for a file with nothing in it, or else the file set aside if it does not parse.
void RequireReadOrSetAside(bool read, const Files::Path& file, const std::optional<std::string>& text, bool empty) {
  if (!read && (!text || (!empty && !Json::TryParse(*text))))
    Fuzzing::Require(Files::Exists(file.string() + ".corrupt"));
}

void RequirePlayable(const GamePersistenceState::Record& record) {
  Fuzzing::Require(!record || (record->gameState && record->gridData.size() == kBoardCells));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  const Files::Path folder = DataDirectory::Persistent() / "game-session-data";
  Files::CreateFolder(folder);
  const Files::Path classic = folder / "classic-game-session-data.json";
  const Files::Path journey = folder / "journey-game-session-data.json";
  const Files::Path colours = folder / "journey-bank-colour-session-data.json";
  for (const Files::Path& file : {classic, journey, colours}) Files::Write(file, Fuzzing::TextOf(data, size));
  std::optional<std::string> text;  // As the game reads it: without a byte-order mark, and as UTF-8.
  try {
    text = Files::ReadText(classic);
  } catch (const FileError&) {
  }
  GamePersistenceState::Load();
  const auto classicGame = GamePersistenceState::GetClassicGamePersistenceDataModel();
  const auto journeyGame = GamePersistenceState::GetJourneyGamePersistenceDataModel();
  const auto bank = GamePersistenceState::GetBankColourConfig();
  RequirePlayable(classicGame);
  RequirePlayable(journeyGame);
  // A game's file is empty when there is none; the colours' file may hold blanks too.
  const bool empty = text && text->empty();
  RequireReadOrSetAside(classicGame != nullptr, classic, text, empty);
  RequireReadOrSetAside(journeyGame != nullptr, journey, text, empty);
  RequireReadOrSetAside(bank != nullptr, colours, text, text && IsBlank(*text));
  if (bank && bank->colourConfig)
    for (const int colour : bank->colourConfig->bankColourOverrides)
      Fuzzing::Require(colour >= -1 && colour < static_cast<int>(ShapeColor::Total));
  std::filesystem::remove_all(folder);
  return 0;
}

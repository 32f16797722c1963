// Ways into a game, and out of one, for the tests that play the whole game.
#pragma once

#include "app/shell/scene_loading.h"
#include "gameplay/session/game_persistence_state.h"
#include "gameplay/session/game_states.h"
#include "tests/driver/player.h"

namespace Testing {

// Loads the game scene in that mode and lets it settle.
inline void EnterGame(Kestrel::Driver& game, Kestrel::GameModes mode) {
  Kestrel::GameStates::Get().SetGameMode(mode);
  Kestrel::Scenes::Get().Load(Kestrel::SceneNames::Game);
  game.Wait(2);
}

// Continues a classic game of 500 points on a chequered board, with a dot and a square that cannot fit, and places the
// dot.
inline void LoseClassicGame(Kestrel::Driver& game) {
  using namespace Kestrel;
  GamePersistenceDataModel saved{.gameState = GameStateDTO{.brc = 9}, .scoreState = ScoreStateDTO{500}};
  for (int cell = 0; cell < kBoardCells; ++cell) saved.gridData.push_back((cell / kBoardSize + cell) % 2);
  saved.shapesBank = ParseJson<ShapeBankDTO>(R"({"shapes": [
      {"shapeGuid": "Dot_0", "rows": 1, "cols": 1, "shapeData": [1]},
      {"shapeGuid": "SquareTwo_0", "rows": 2, "cols": 2, "shapeData": [2, 2, 2, 2]}, null]})");
  GamePersistenceState::SaveClassic(std::make_shared<GamePersistenceDataModel>(saved));
  EnterGame(game, GameModes::Classic);
  Drag(game, 0, 0, 0);
}

}  // namespace Testing

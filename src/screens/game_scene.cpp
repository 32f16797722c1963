#include "app/shell/app_state.h"
#include "app/shell/scene_loading.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/logic/old_gameplay_logic.h"
#include "gameplay/logic/shape_catalogue.h"
#include "gameplay/session/game_states.h"
#include "screens/board_view.h"
#include "screens/effects.h"
#include "screens/scene_audio.h"
#include "screens/scene_builders.h"
#include "screens/scopes.h"
#include "screens/theme/widgets.h"

namespace Kestrel {

void BuildGameScene(Node& root) {
  root.Add<GameLifetimeScope>();
  AddSceneAudio(root, SceneMusic::Game);
  Node& screen = Ui::Screen(root, "Game");

  // PENDING(shell-ui): SetAppStateOnStartCtrl in place of the next line, and TriggerPopupSequenceOnStartCtrl, both with
  // "game"; count the game start for the kit's pop-ups
  ChangeAppStateCmd::Execute("default", "game");

  root.Add<SetCurrentShapeDatabaseCtrl>();
  const BoardView board = BuildBoard(screen);
  BuildBoardEffects(screen, board);
  BuildSpecialShapePopup(screen);

  // PENDING(session): GameEntryPoint in place of the lines below; the score display, revive and the end screen
  IGameplayCompatibility::Instance() = board.engine;
  GameStates::Get().SetGameMode(GameModes::Classic);
  GameStates::Get().ResetBeforeGame();
  After(root, 0, [&bank = board.bank] { bank.Generate(true); });

  // PENDING(lobby): the settings button and dialog, whose way home replaces this button
  auto& loader = root.Add<LoadSceneCtrl>();
  Ui::OnBackKey(Ui::At(Ui::IconButton(screen, "Home", "icons/home"), Anchor::TopRight, {-104, -104}))
      .OnClick(loader, [&loader] { loader.LoadScene(SceneNames::MainMenu); });
}

}  // namespace Kestrel

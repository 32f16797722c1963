// The game scene is created in three stages. First come the scope and the shape catalogue. Then GameEntryPoint switches
// on the engine, `shared` and `vfx`, and restores or starts the game. Last comes all that lies outside those three.
#include "app/services/ads.h"
#include "app/services/notification_badges.h"
#include "app/services/screen_analytics.h"
#include "gameplay/classic/old_gameplay_logic.h"
#include "gameplay/classic/shape_bank.h"
#include "gameplay/core/invisible_hand_config_state.h"
#include "gameplay/core/shape_catalogue.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/level_goals.h"
#include "gameplay/session/game_entry.h"
#include "gameplay/session/game_failed.h"
#include "gameplay/session/game_over.h"
#include "gameplay/session/game_persistence_ctrl.h"
#include "gameplay/session/level_ctrl.h"
#include "meta/end_game/end_game_flow.h"
#include "meta/end_game/end_game_screen.h"
#include "meta/puzzles/config/puzzle_bundle_download.h"
#include "meta/puzzles/images/puzzle_piece_generator_queue.h"
#include "screens/board_clear_view.h"
#include "screens/board_view.h"
#include "screens/chest_open_popup.h"
#include "screens/combo_view.h"
#include "screens/confirmation_popup.h"
#include "screens/debug_views.h"
#include "screens/effects.h"
#include "screens/game_end_views.h"
#include "screens/goal_display_view.h"
#include "screens/layered_view.h"
#include "screens/league_in_game.h"
#include "screens/powerups_view.h"
#include "screens/review_popup.h"
#include "screens/scene_audio.h"
#include "screens/scene_builders.h"
#include "screens/scopes.h"
#include "screens/score_display.h"
#include "screens/settings_popup.h"
#include "screens/theme/widgets.h"
#include "screens/title_card.h"
#include "screens/tutorial_view.h"
#include "shared/services/haptics.h"
#include "shared/shell/scene_loading.h"
#include "shared/shell/splash_popups.h"
#include "shared/shell/state_ctrls.h"

namespace Kestrel {
namespace {

// Starts switched off, so the builders can add and wire the contents before any of it goes live. A
// new layer must also be handed to the entry point, as nothing in BuildGameScene switches it on.
Node& AddInactiveLayer(Node& screen, std::string name) {
  return screen.AddChild(std::move(name)).Stretch().SetActive(false);
}

// Raised on each change of the context to one of these states; not for a state that the last scene left in it.
Event<>& OnState(Node& node, std::string context, std::vector<std::string> states) {
  auto& trigger = node.Add<TriggerEventOnStateChangeCtrl>();
  trigger.context = std::move(context);
  trigger.matchingStates = std::move(states);
  trigger.triggerOnStart = false;
  // The event belongs to the trigger just added, so the reference lasts no longer than that
  // component. Each call adds a trigger of its own, which lets one node watch two contexts.
  return trigger.matchingEventHandler;
}

GamePersistenceCtrl& BuildGameSetUp(Node& shared, ShapeBankCtrl& bank) {
  Node& node = shared.AddChild("GameSetUp");
  auto& level = node.Add<LevelCtrl>();
  level.shapeBankCtrl = bank;
  // GameEntryPoint restores or starts the game, so the level must not deal shapes merely because
  // its node was switched on.
  level.generateShapesOnStart = false;
  auto& persistence = node.Add<GamePersistenceCtrl>();
  persistence.shapeBankCtrl = bank;
  persistence.levelCtrl = level;
  return persistence;
}

// Wires the end of a game as a chain of two states. When the default context enters GameFailed,
// HandleGameFailed runs. GameFailed is also the name of a second context, and when that one enters
// GameOver or Results, HandleGameOver runs. The goal controller is returned because the goal
// pop-up, built later, fills in its panel fields.
LevelGoalCtrl& BuildEndOfGame(Node& screen) {
  Node& node = screen.AddChild("EndOfGame").Stretch();
  auto& goals = node.Add<LevelGoalCtrl>();
  OnState(node, AppState::DefaultContent, {AppStateConstants::GameFailed})
      .Subscribe(node.Add<GameFailedCtrl>(), &GameFailedCtrl::HandleGameFailed);
  BuildReviveOffer(node);

  auto& gameOver = node.Add<GameOverCtrl>();
  gameOver.noSpaceLeftCtrl = BuildNoSpaceBanner(node);
  BuildLostLevelScreen(node, gameOver);
  OnState(node, AppStateConstants::GameFailed, {GameFailedCtrl::GameOver, GameFailedCtrl::Results})
      .Subscribe(gameOver, &GameOverCtrl::HandleGameOver);

  // The scope only refers to its two screens. They are built under EndOfGame, not under this
  // inactive child, so switching the scope on does not by itself show them.
  auto& flow = node.AddChild("GameEndScope").SetActive(false).Add<GameEndLifetimeScope>();
  flow.wellDoneScreen = BuildWellDoneBanner(node);
  flow.gameEndScreen = BuildEndScreen(node);
  return goals;
}

void BuildBackButton(Node& screen) {
  Node& node = screen.AddChild("LeaveGame").Stretch();
  auto& back = node.Add<BackButtonCtrl>();
  back.backButton = Ui::At(Ui::IconButton(node, "Back", "icons/back"), Anchor::TopLeft, {104, -240});
  // Carries only the texts of the question; the pop-up itself is built separately, by
  // BuildConfirmationPopup.
  back.confirmationPopupCtrl = node.Add<TriggerConfirmationPopupCtrl>();
  back.confirmationPopupCtrl->confirmationPopupConfig = {.ConfirmationHeaderText = "LeaveGame/Title",
                                                         .ConfirmationBodyText = "LeaveGame/Text"};
  back.loadSceneCtrl = node.Add<LoadSceneCtrl>();
  back.loadSceneCtrl->sceneNameToLoad = SceneNames::MainMenu;
}

}  // namespace

void BuildGameScene(Node& root) {
  root.Add<GameLifetimeScope>();
  root.Add<ResetGameStatesCtrl>();
  root.Add<SetCurrentShapeDatabaseCtrl>();
  root.Add<ResetShapesCtrl>();
  // The first game may earn the first chest, whose art must be here by then, and its pieces cut.
  root.Add<VisualDataAssetBundleDownloadIQPuzzleCtrl>();
  root.Add<PuzzlePieceImageGeneratorQueueCtrl>();
  AddSceneAudio(root, SceneMusic::Game);
  Node& screen = Ui::Screen(root, "Game");
  FadeOutTitleCard(root);

  auto& entry = root.Add<GameEntryPoint>();
  // Siblings are drawn in the order they are added, so Shared lies over the board and Vfx over
  // both, save for parts on a canvas of their own.
  Node& engine = AddInactiveLayer(screen, "OldLogic");
  Node& shared = AddInactiveLayer(screen, "Shared");
  Node& vfx = AddInactiveLayer(screen, "Vfx");
  entry.boardAndBank = engine;
  entry.shared = shared;
  entry.vfx = vfx;

  const BoardView board = BuildBoard(engine);
  // The classic engine's own node, not the whole layer given as boardAndBank: the entry can thus
  // tell the engine from the board and bank, which the layered engines need too.
  entry.oldLogic = board.engine.GetNode();
  const LayeredEngines layered = BuildLayeredEngines(board);
  entry.newLogic = layered.runtime;
  entry.combinedLogic = layered.checker;
  entry.gridParentForFeedbacks = board.board;
  GamePersistenceCtrl& persistence = BuildGameSetUp(shared, board.bank);
  entry.gamePersistenceCtrl = persistence;

  BuildScoreDisplay(shared);
  BuildComboPopups(vfx, board.events, board.board);
  BuildBoardClearCelebration(vfx);
  BuildBoardTransition(vfx);
  BuildBoardEffects(vfx, board);
  BuildSpecialShapePopup(vfx);
  // BuildGameSetUp has already stored the level controller in persistence, so this handle is set
  // by now.
  BuildTutorial(shared, board, *persistence.levelCtrl, persistence);
  BuildGameDebugOverlay(shared, board);

  // A continued game names its own difficulty, so this must wait for the restore.
  root.Add<InvisibleHandVariantCtrl>();
  root.Add<InvisibleHandConfigOfflineCtrl>();
  root.Add<SetAppStateOnStartCtrl>().state = "game";
  root.Add<TriggerPopupSequenceOnStartCtrl>().state = "game";
  // The game scene loads no other: its load is complete on its first frame, when the goal pop-up may show.
  root.Add<LoadAdditiveScenesCtrl>().triggerOnComplete = true;
  root.Add<IncrementPopupGameStartCtrl>();
  root.Add<TriggerHapticsOnLineClearPreviewCtrl>();
  root.Add<TriggerScreenShownGameCtrl>();
  root.Add<TutorialRedDotNotificationHandlerCtrl>();
  root.Add<SceneLoadBlockInputCtrl>();
  root.Add<SetInputMultitouchCtrl>();
  root.Add<RequestInterstitialCtrl>();
  root.Add<RequestRewardedVideoCtrl>();
  root.Add<ShowBannerAdOnStartCtrl>();
  After(root, 0, [] { WithAudio(&AudioManager::PlayGameStartStinger, 0); });

  // Built ahead of the league counter, which takes these rows as an argument.
  Node& developerRows = BuildDebugTexts(screen, Palefern::CanvasLayer::Popups);
  BuildSettings(screen, SettingsPlace::Game);
  // Asked once, while the scene is built: a later change of the answer shows only when the scene
  // is built again.
  if (GetBackButtonEnabledQry::Execute()) BuildBackButton(screen);

  BuildPowerups(screen, board);
  BuildLeagueCounter(screen, developerRows);
  // BuildEndOfGame runs first, as an argument, so the EndOfGame node joins the screen before the
  // goal HUD and pop-up. Its goal controller then serves as the panel whose score and mechanic
  // labels BuildPopup fills in.
  BuildGoalDisplay(screen, board.events, board.board, BuildEndOfGame(screen));
  BuildReviewPopup(screen);
  BuildChestOpenPopup(screen);
  BuildMechanicVideoPopup(screen);
  BuildConfirmationPopup(screen);
  // Must stay last. It searches the whole tree, inactive nodes included, for the effects, streak
  // HUDs, score bar and indicator spawner that the layered view draws with. Whatever is built
  // after it is not found; the score bar and the spawner, for example, come from BuildGoalDisplay.
  JoinLayeredView(root, layered.view);
}

}  // namespace Kestrel

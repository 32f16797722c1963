#include "app/services/attributes_and_triggers.h"
#include "app/services/notification_badges.h"
#include "app/services/review_us.h"
#include "app/services/screen_analytics.h"
#include "app/shell/nag_bar.h"
#include "gameplay/core/game_states.h"
#include "gameplay/presentation/ui_manager.h"
#include "gameplay/scoring/score_state.h"
#include "meta/journey/core/journey_services.h"
#include "meta/journey/views/journey_widgets.h"
#include "meta/lobby/menu/classic_new_game_button.h"
#include "meta/lobby/menu/journey_ctrl.h"
#include "meta/lobby/menu/main_menu.h"
#include "meta/lobby/tutorial/ftue.h"
#include "meta/puzzles/config/puzzle_bundle_download.h"
#include "meta/puzzles/images/puzzle_piece_generator_queue.h"
#include "meta/puzzles/ui/ftue_guidance.h"
#include "meta/puzzles/ui/main_menu_buttons.h"
#include "screens/awards_screen.h"
#include "screens/chest_open_popup.h"
#include "screens/creative_screens.h"
#include "screens/debug_views.h"
#include "screens/journey_popup.h"
#include "screens/league_leaderboard.h"
#include "screens/lobby_pages.h"
#include "screens/puzzle_collection.h"
#include "screens/puzzle_screen.h"
#include "screens/review_popup.h"
#include "screens/scene_audio.h"
#include "screens/scene_builders.h"
#include "screens/scopes.h"
#include "screens/score_display.h"
#include "screens/settings_popup.h"
#include "screens/theme/widgets.h"
#include "screens/title_card.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/app_state.h"
#include "shared/shell/scene_loading.h"
#include "shared/shell/state_ctrls.h"

namespace Kestrel {
namespace {

// The animated logo drops in; the still one is already in place.
void BuildLogos(Node& screen) {
  auto& logos = screen.Add<LobbyLogoAnimationCtrl>();
  logos.animatedLogo = Ui::At(Ui::Logo(screen, true), Anchor::Top, {0, -260});
  logos.staticLogo = Ui::At(Ui::Logo(screen, false), Anchor::Top, {0, -260});
}

// The best classic score, once there is one, at the top beside the awards' medal in the corner, across from the
// settings, as a game shows it, on the sky: the space between the logo and the pages is the journey's ribbon's.
void BuildBestScore(Node& screen) {
  const int best = ScoreState::BestEverScore();
  if (best <= 0) return;
  // From its left end, since it is as wide as what it says.
  constexpr float kGap = 24;
  Node& line = Ui::At(Ui::Strip(screen, "BestScore", kGap), Anchor::TopLeft,
                      {Theme::kMargin + Theme::kTouchTarget + kGap, -104});
  line.pivot = Anchor::Left;
  Image& icon = Ui::Icon(line, "Icon", "icons/best_ever", 80);
  Text& title = Ui::Label(line, "Title", "", Theme::kSmall.Outlined(), 300);
  Text& score = Ui::Label(line, "Score", "", Theme::kNumber.Outlined(), 300);
  auto& banner = line.Add<TopScoreBannerCtrl>();
  banner.bannerTexts = {title};
  banner.scoreTexts = {score};
  banner.iconImages = {icon};
  // The period's look, under a title that names the score rather than celebrates it.
  std::vector<TopScoreBannerData> styles = TopScoreBannerStyles();
  auto style = std::ranges::find(styles, ScoreTypes::BestEver, &TopScoreBannerData::scoreType);
  style->bannerText = "Classic/BestEver";
  banner.Set(&*style, best);
  title.color = Theme::kQuietText;
  score.color = Theme::kAccent;
  score.text = WithThousands(best);  // As the game shows it.
  // Only as wide as what it says.
  title.GetNode().size.x = title.Bounds().Width();
  score.GetNode().size.x = score.Bounds().Width();
}

// A copy of a button that a feature points a new player at is lifted above this layer.
void BuildFirstTimeOverlays(Node& screen) {
  Node& layer = Palefern::AddCanvas(screen, "Ftue", Palefern::CanvasLayer::Ftue);
  Node& dim = layer.AddChild("Dim").Stretch().SetActive(false);
  dim.Add<Image>(Theme::kDim).raycastTarget = true;
  AppState::Subscribe(FtueConstants::FtueUIContext, dim, [&dim] {
    dim.SetActive(AppState::GetState(FtueConstants::FtueUIContext) == FtueConstants::FtueUIStateShow);
  });
  Node& hand = layer.AddChild("Hand");
  Ui::At(Ui::Icon(hand, "Picture", "icons/hand", 170), Anchor::Center, {0, 0});
  auto& ftue = layer.Add<FtueCtrl>();
  ftue.ftueObjectParent = dim;
  ftue.ftueHand = hand.Add<FtueHandCtrl>();
  ftue.ftueHand->visualTransform = hand.Find<Image>()->GetNode();
}

// A hard level says so in a tag over the top edge of its button.
void BuildDifficultyTag(Node& button) {
  Node& tag = button.AddChild("DifficultyTag").Place(Anchor::Top, {0, 20}, {240, 68});
  Image& shadow = tag.AddChild("Lip").Stretch().Add<Image>("ui/rounded");
  shadow.GetNode().position.y = -7;
  Image& base = tag.AddChild("Face").Stretch().Add<Image>("ui/rounded");
  Image& highlight = tag.AddChild("Light").Place(Anchor::Top, {0, -8}, {200, 20}).Add<Image>("ui/rounded");
  Text& title = Ui::Label(tag, "Caption", "", Theme::kTitle.Sized(42), 210);
  title.Outline(Theme::kInk, 5);
  auto& difficulty = button.Add<JourneyDifficultyTagCtrl>();
  difficulty.visualParent = {tag};
  difficulty.shadowGraphics = {shadow};
  difficulty.baseGraphics = {base};
  difficulty.highlightGraphics = {highlight};
  difficulty.difficultyTagTitles = {title};
}

void BuildBottomButtons(Node& root, Node& screen, TriggerScreenShownMainMenuClassicBtnCtrl& classicShown) {
  // Play and Classic stand in both rows; the revealed picture puzzles add their button beside Classic.
  Node& classicOnly = screen.AddChild("PlayButtons").Stretch();
  auto& rows = screen.Add<MainMenuBottomButtonContainerCtrl>();
  rows.classicOnlyButtonContainer = screen.AddChild("ClassicOnlyButtons").Stretch();
  Node& puzzleRow = screen.AddChild("PuzzleButtons").Stretch().SetActive(false);
  rows.iqPuzzleEnabledButtonContainer = puzzleRow;
  Button& puzzles = Ui::At(BuildPuzzleButton(puzzleRow), Anchor::Bottom, {404, 230});
  root.Add<IQPuzzleFtueMainMenuCtrl>().collectionButton = puzzles.GetNode();
  // The caption belongs to the button, so that the first-time guide lifts both over its dimming.
  Ui::At(Ui::Label(puzzles.GetNode(), "PuzzlesCaption", Term("Puzzles/Button"), Theme::kSmall.Outlined(), 220),
         Anchor::Center, {0, -92});

  // The journey's level is the main button, over Classic; it shows once the journey's levels are in.
  Button& play = Ui::At(Ui::PrimaryButton(classicOnly, "PlayLevel", ""), Anchor::Bottom, {0, 400});
  play.GetNode().SetActive(false);
  auto& journey = root.Add<JourneyCtrl>();
  journey.playButton = play.GetNode().Add<LevelBtnCtrl>();
  journey.playButton->button = play;
  // A journey just moved on to shows its completion first, then fades to its first level.
  auto& fade = play.GetNode().Add<LevelBtnTextTransitionCtrl>();
  fade.buttonLabel = Ui::Caption(play);
  journey.playButton->levelBtnTextTransitionCtrl = fade;
  journey.loadSceneCtrl = root.Add<LoadSceneCtrl>();
  journey.loadSceneCtrl->sceneNameToLoad = SceneNames::Game;
  journey.loadSceneCtrl->loadSceneViaLoadingScene = true;
  journey.activationJourneyPlayerStartCtrl = root.Add<ActivationJourneyPlayerStartCtrl>();
  journey.activationJourneyPlayerStartCtrl->btnHomeScreenJourney = play;

  BuildDifficultyTag(play.GetNode());

  Button& classic =
      Ui::At(Ui::SecondaryButton(classicOnly, "Classic", Term("Lobby/Classic")), Anchor::Bottom, {0, 230});
  journey.btnClassic = {classic};
  // Round, on Classic's left as the puzzles' button is on its right, only while the server's settings have the daily
  // mode on; this game has no daily mode to enter.
  Button& daily = Ui::At(Ui::IconButton(screen, "Daily", "icons/best_day"), Anchor::Bottom, {-404, 230});
  Ui::At(Ui::Label(daily.GetNode(), "DailyCaption", Term("Lobby/Daily"), Theme::kSmall.Outlined(), 160), Anchor::Center,
         {0, -92});
  daily.GetNode().SetActive(false);
  root.Add<MainMenuConfigHandlerCtrl>().btnDaily = daily.GetNode();
  daily.OnClick(root.Add<TriggerScreenShownMainMenuDailyBtnCtrl>(),
                &TriggerScreenShownMainMenuDailyBtnCtrl::TriggerEvent);
  auto& newGame = root.Add<ClassicNewGameButtonCtrl>();
  newGame.classicNewGameButtons = {classic};
  newGame.newGameLoadSceneCtrl = root.Add<LoadSceneCtrl>();
  newGame.newGameLoadSceneCtrl->sceneNameToLoad = SceneNames::Game;
  newGame.newGameLoadSceneCtrl->loadSceneViaLoadingScene = true;
  newGame.onButtonClicked.Subscribe(classicShown, &TriggerScreenShownMainMenuClassicBtnCtrl::TriggerEvent);
  newGame.onButtonClicked.Subscribe(newGame, [] { GameStates::Get().SetGameMode(GameModes::Classic); });

  auto& badges = root.Add<TutorialRedDotNotificationCtrl>();
  badges.usedInScene = TutorialRedDotNotificationCtrl::SceneNames::MainMenu;
  badges.notificationObjsClassic = {Ui::RedDot(classic.GetNode()).SetActive(false)};
  badges.notificationObjsJourney = {Ui::RedDot(play.GetNode()).SetActive(false)};
  ConnectJourneyPagesToButtons(root, play, classic);
}

// The side buttons of the events that the player can see now, down the screen's edges under the best score: their
// centres stand half a caption's width inside the margins, and their marks clear of the journey's page.
void BuildNagBar(Node& screen) {
  constexpr float kInset = 48 + kNagCaptionWidth / 2;
  Node& bar = screen.AddChild("Nags").Stretch();
  auto& manager = bar.Add<NagManager>();
  for (const auto& [side, anchor, x] :
       {std::tuple{NagPosition::Left, Anchor::Left, kInset}, std::tuple{NagPosition::Right, Anchor::Right, -kInset}})
    manager.containers.push_back({side, Ui::At(Ui::Stack(bar, std::string(EnumName(side)), 40), anchor, {x, 120})});
}

}  // namespace

void BuildLobbyScene(Node& root) {
  root.Add<MainMenuLifetimeScope>();
  root.Add<UiManager>();  // Where pieces find the puzzle button and the collection's cards.
  AddSceneAudio(root, SceneMusic::Menu);
  root.Add<TriggerScreenShownMainMenuHomeBtnCtrl>();
  root.Add<JourneyStartAndEndAnalyticsCtrl>();
  root.Add<JourneyVideoAssetBundleDownloaderCtrl>();
  root.Add<VisualDataAssetBundleDownloadIQPuzzleCtrl>();
  root.Add<PuzzlePieceImageGeneratorQueueCtrl>();
  root.Add<LiveOpsLobbyViewTriggerComponent>();
  auto& classicShown = root.Add<TriggerScreenShownMainMenuClassicBtnCtrl>();
  Node& screen = Ui::Screen(root, "Lobby");
  FadeOutTitleCard(root);
  BuildLogos(screen);
  BuildBestScore(screen);
  BuildJourneyPages(root, screen);
  BuildNagBar(screen);

  auto& firstState = root.Add<SetAppStateOnStartCtrl>();
  firstState.state = "main-menu";
  firstState.useForcedValue = true;
  root.Add<TriggerPopupSequenceOnStartCtrl>().state = "main-menu";
  root.Add<LobbyCreativeTurnCtrl>();

  BuildBottomButtons(root, screen, classicShown);
  // Under the lobby's own full screens, the awards and the leaderboard, whose buttons the debug row would cover.
  BuildDebugTexts(screen, Palefern::CanvasLayer::LobbyVfx);
  BuildSettings(screen, SettingsPlace::Lobby);
  BuildAwardsScreen(screen);
  BuildPuzzleCollection(screen);
  BuildPuzzleScreen(screen);
  BuildJourneyPopup(screen);
  // A page reveal asks for this prompt too, but only where the journey's pagination allows it.
  root.Add<TriggerReviewUsOnAppStartCtrl>();
  BuildReviewPopup(screen);
  BuildChestOpenPopup(screen);
  // New pieces fly from where the chest opened.
  BuildPuzzleIndicators(root, screen, screen.AddChild("PuzzlePiecesSpawn").Place({0, 0}, Vec2(96)));
  BuildFirstTimeOverlays(screen);
}

}  // namespace Kestrel

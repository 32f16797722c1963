#include "engine/ui/preload_glyphs.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/session/game_failed.h"
#include "gameplay/session/game_over.h"
#include "meta/journey/core/journey_state.h"
#include "screens/board_view.h"
#include "screens/effects.h"
#include "screens/game_end_views.h"
#include "screens/goal_display_view.h"
#include "screens/theme/motion.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {

using Palefern::CanvasLayer;

GameReviveCtrl& BuildReviveOffer(Node& parent) {
  Node& node = parent.AddChild("Revive").Stretch();
  auto& revive = node.Add<GameReviveCtrl>();
  const Ui::DialogParts offer = Ui::Dialog(node, "ReviveOffer", Term("Revive/Title"), Ui::Hue::Blue);
  revive.reviveCanvas = Palefern::SetCanvasLayer(offer.root, CanvasLayer::GameRevived).SetActive(false);
  // The pop-ups' page, which no frame of play draws.
  revive.artAhead = node.AddChild("ArtAhead").SetActive(false);
  revive.artAhead->Add<Preload>("ui/dialog");

  // The board behind is dimmed: the offer says why the game stopped.
  Ui::Label(offer.content, "Reason", Term("GameOver/NoSpaceLeft"), Theme::kTitle.Sized(64));
  const Ui::TimerParts timer = Ui::RadialTimer(offer.content);
  revive.imgCountdownCircle = timer.ring;
  revive.txtCountdown = timer.number;
  revive.gradientPivot = timer.root.AddChild("Pivot");
  Ui::At(Ui::Icon(*revive.gradientPivot, "Spark", "fx/sparkle", 84), Anchor::Center, {0, timer.root.size.y * 0.41f});

  Ui::Paragraph(offer.content, "Text", Term("Revive/Text"));
  // The league's blocks of this game, which giving up loses.
  auto& league = offer.content.Add<ReviveScreenView>();
  league.container = Ui::Strip(offer.content, "LeagueTiles", 16);
  league.tile = Ui::Icon(*league.container, "Tile", "blocks/grey", 72);
  league.countText = Ui::Label(*league.container, "Count", {}, Theme::kNumber.Sized(48), 620);
  league.container->SetActive(false);
  revive.reviveScreenView = league;
  revive.txtRevives = Ui::Label(offer.content, "Remaining", {}, Theme::kQuiet);
  revive.btnRevive = Ui::PrimaryButton(offer.content, "Revive", Term("Revive/Continue"), "icons/video");
  Ui::OnBackKey(Ui::TextButton(offer.content, "NoThanks", Term("Revive/Decline")))
      .OnClick(revive, &GameReviveCtrl::HandleReviveTimeout);

  // Its texts' glyphs, ahead too: the first offer of a run adds so many that their page goes up whole.
  revive.textsAhead = node.AddChild("TextsAhead").SetActive(false);
  revive.textsAhead->Add<PreloadGlyphs>().texts = offer.root.FindAll<Text>(Search::IncludeInactive);

  revive.onCountdownValueUpdated.Subscribe(revive, [] { WithAudio(&AudioManager::ReviveCountdownTick); });
  revive.onRevived.Subscribe(revive, [] { WithAudio(&AudioManager::PlayReviveStingerDelayed, 0); });
  return revive;
}

NoSpaceLeftCtrl& BuildNoSpaceBanner(Node& parent) {
  Node& node = Palefern::AddCanvas(parent, "NoSpaceLeft", CanvasLayer::GameNoSpaceLeft);
  auto& banner = node.Add<NoSpaceLeftCtrl>();
  Node& dim = node.AddChild("Dim").Stretch();
  dim.Add<Image>(Theme::kDim.WithAlpha(0.45f)).raycastTarget = true;
  banner.backGround = dim.Add<Group>();
  banner.noSpaceLeftText =
      Ui::At(Ui::Banner(node, "Banner", Term("GameOver/NoSpaceLeft")), Anchor::BottomLeft, kBoardCenter).Add<Group>();
  banner.onShown.Subscribe(banner, [] { WithAudio(&AudioManager::NoSpaceLeftStinger, 0); });
  return banner;
}

namespace {

// A little tower of toy blocks whose top block has slid and rocks on its corner, under a soft moonlit glow and a slow
// fall of stars: the level ends gently, and the blocks wait to be stacked again.
void BuildRestingBlocks(Node& parent) {
  Node& picture = Ui::At(parent.AddChild("Picture").Place({}, {560, 440}), Anchor::Top, {0, -440});
  Ui::FadeIn(Ui::At(Ui::Icon(picture, "Glow", "fx/glow", 760, Theme::kQuietText.WithAlpha(0.45f)).GetNode(),
                    Anchor::Center, {0, 10}),
             0.1f, 0.6f);
  AddSparkles(picture, "Stars",
              {.looping = true,
               .rateOverTime = 3,
               .shape = {.kind = EmitterShape::Ring, .size = {180, 300}},
               .lifetime = {1.6f, 2.6f},
               .speed = {10, 40},
               .size = {18, 38}});
  constexpr float kBlock = 130;
  struct Block {
    const char* sprite;
    Vec2 place;
    float tilt;
  };
  constexpr Block kTower[] = {{"blocks/blue", {-135, -150}, 0},
                              {"blocks/green", {0, -150}, 0},
                              {"blocks/violet", {135, -150}, 0},
                              {"blocks/orange", {-68, -20}, 0},
                              {"blocks/indigo", {68, -20}, 0}};
  for (const Block& block : kTower)
    Ui::At(Ui::Icon(picture, "Block", block.sprite, kBlock).GetNode(), Anchor::Center, block.place).rotation =
        block.tilt;
  // It drops onto the tower, then rocks on its corner as if deciding where to settle.
  Node& top = Ui::At(Ui::Icon(picture, "Top", "blocks/yellow", kBlock).GetNode(), Anchor::Center, {-20, 45});
  top.pivot = Anchor::BottomLeft;
  Ui::Animate(top, [](Node& block, float now) {
    const float drop = Clamp01(now / 0.45f);
    block.position.y = 45 + 220 * (1 - Eased(Ease::OutBounce, drop));
    block.rotation = 12 + 5 * std::sin(now * 1.7f) * drop;
  });
}

}  // namespace

void BuildLostLevelScreen(Node& parent, GameOverCtrl& gameOver) {
  Node& node = Palefern::AddCanvas(parent, "LostLevel", CanvasLayer::GameResults).SetActive(false);
  Ui::Background(node).Get<Graphic>()->raycastTarget = true;
  Node& screen = node.AddChild("Content").Stretch();
  Ui::FadeIn(screen, 0, 0.3f);
  BuildRestingBlocks(screen);
  Text& title = Ui::Label(screen, "Title", {}, Theme::kHeadline.Colored(Theme::kText), 984);
  title.SetTerm("GameOver/LevelFailed");
  Ui::At(title, Anchor::Top, {0, -760});

  const TargetCard score = BuildTargetCard(screen, "ScoreMode");
  gameOver.journeyScoreMode = score.root;

  Node& generalMode = screen.AddChild("GeneralGoalsMode").Place({0, -150}, {});
  gameOver.journeyGeneralGoalsMode = generalMode;
  Node& goalsLeft = Ui::Panel(generalMode, "Panel", 4);
  Ui::Paragraph(goalsLeft, "Text", Term("GameOver/GoalsLeft"));
  // Built, with the counts of the level that was lost, when the panel is first shown.
  BuildGoalsLeft(goalsLeft, "Goals");

  auto& retry = node.Add<LoadSceneCtrl>();
  retry.sceneNameToLoad = SceneNames::Game;
  Ui::At(Ui::PrimaryButton(screen, "Retry", Term("GameOver/Retry"), "icons/restart"), Anchor::Bottom, {0, 400})
      .OnClick(retry, [&retry] { retry.LoadScene(); });
  auto& home = node.Add<LoadSceneCtrl>();
  home.sceneNameToLoad = SceneNames::MainMenu;
  Button& homeButton = Ui::SecondaryButton(screen, "Home", Term("GameOver/Home"), Ui::Hue::Violet, "icons/home");
  Ui::OnBackKey(Ui::At(Ui::Sized(homeButton, {440, 148}), Anchor::Bottom, {0, 210})).OnClick(home, [&home] {
    home.LoadScene();
  });

  // The screen follows the banner, with the level that was lost: the journey has not moved on.
  const auto show = [&node, &title, score] {
    title.SetParameter({"NUM", JourneyState::CurrentLevelIndex() + 1});
    score.score.text = WithThousands(ScoreState::GetCurrentScore());
    score.target.SetParameter({"SCORE", WithThousands(std::max(JourneyState::GetCurrentLevelScoreGoal(), 0))});
    node.SetActive(true);
    WithAudio(&AudioManager::PlayScreenOpen);
  };
  gameOver.onGameOverScoreMode.Subscribe(gameOver, show);
  gameOver.onGameOverGeneralGoalsMode.Subscribe(gameOver, show);
}

}  // namespace Kestrel

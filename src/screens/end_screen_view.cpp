// Each part of the end screen is a node with a player of sequences and, below it, a "Content" that is inactive until
// the part's "Open" plays.
#include "engine/ui/group.h"
#include "engine/ui/particles.h"
#include "gameplay/core/sound_cues.h"
#include "gameplay/mechanics/goal_display.h"
#include "gameplay/presentation/material_effects.h"
#include "gameplay/scoring/score_state.h"
#include "gameplay/scoring/score_texts.h"
#include "meta/end_game/end_game_screen.h"
#include "meta/journey/chapter/journey_image_progression.h"
#include "meta/journey/chests/saga_chest_icons.h"
#include "meta/leagues/views/league_climb.h"
#include "meta/puzzles/chests/chest_display.h"
#include "meta/puzzles/chests/journey_success_bar.h"
#include "meta/puzzles/ui/gacha_progress_bar.h"
#include "screens/effects.h"
#include "screens/game_end_views.h"
#include "screens/goal_display_view.h"
#include "screens/league_in_game.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/scene_loading.h"
#include "shared/shell/widgets.h"

namespace Kestrel {
namespace {

using Corvane::Ui::State;
using Corvane::Ui::VisualObject;
using Palefern::CanvasLayer;

constexpr Vec2 kPrizePlace{0, -450};
// Under the title, with the points over the list clear of it. Over a won level, where the chest bar and the card follow
// the climb down, its rows stand lower than its points, which stand as clear of the first row as of the title; over a
// classic result the headline under the rows and the chest bar over the points leave no room for that.
constexpr Vec2 kLeagueClimbPlace{0, 450};
constexpr float kJourneyClimbRowsDrop = 16;
// Over a won level, from the top: the title, the page's picture or the league's climb, the chest bar, the score card
// and the buttons; the bar and the card follow whichever of the two shows (JourneyResultLayout). The chest bar's track
// lies in the middle under its caption, which says what it counts, and its chest out to the left of both.
constexpr float kPictureSize = 520, kPictureTop = -520;
constexpr Vec2 kChestBarPlace{0, -130};
constexpr float kJourneyChestBarDrop = -760, kJourneyChestBarScale = 0.75f, kJourneyChestShift = -180;
// How far the journey's bar reaches above its middle (its caption) and below it (its chest).
constexpr float kJourneyChestBarAbove = 84, kJourneyChestBarBelow = 60;
constexpr Vec2 kLevelCardPlace{0, -232};
constexpr float kLevelCardScale = 0.66f;
// The top of the main button, from the foot of the screen.
constexpr float kButtonsTop = 400 + 184 / 2.f;

struct Part {
  VozazozodeSequencesWrapper& player;
  Node& content;
};

Part AddPart(Node& parent, std::string name, Clip opening) {
  Node& node = parent.AddChild(std::move(name)).Stretch();
  node.Add<VisualObject>().AddGroup({{"Close"}, {"Open", opening.Active("Content", 1)}});
  auto& player = node.Add<VozazozodeSequencesWrapper>();
  player.sequences.emplace_back().OneShot("Open");
  player.sequences.emplace_back().CrossFade("Close", 0);
  return {player, node.AddChild("Content").Stretch().SetActive(false)};
}

// Gives the part a sequence for each of these children of its content, which shows that one alone.
void AddChoices(const Part& part, const std::vector<Handle<Node>>& choices) {
  std::vector<State> states{{"Unchosen"}};
  for (const Handle<Node>& choice : choices) {
    states.push_back({choice->SetActive(false).name, Clip().Active(choice->name, 1)});
    part.player.sequences.emplace_back().CrossFade(choice->name, 0);
  }
  part.player.GetNode().Get<VisualObject>()->AddGroup(std::move(states));
}

// Marks the picture at the top of a result and the confetti about it, which the league's climb takes the place of:
// its words and figures stand on a calm sky.
struct Prize : Component {};

void AddConfetti(Node& parent) {
  const ParticleSettings burst{
      .sprite = Sprite::Find("fx/cube"),
      .playOnEnable = true,
      .bursts = {{.count = 46}},
      .lifetime = {1.6f, 2.6f},
      .speed = {500, 1500},
      .direction = {10, 170},
      .size = {22, 46},
      .rotation = {0, 360},
      .spin = {-260, 260},
      .palette = {Color::Hex(0x3D9BFF), Color::Hex(0x3ECF7A), Color::Hex(0x9B6BFF), Color::Hex(0xFFD23F),
                  Color::Hex(0xFF8F3D), Color::Hex(0xFF6FB5), Color::Hex(0xF5484F)},
      .gravity = {0, -520},
      .drag = 2.2f,
      .colorOverLife = FadeOutFrom(0.7f),
  };
  ParticleSettings drizzle = burst;
  drizzle.looping = true;
  drizzle.bursts.clear();
  drizzle.rateOverTime = 12;
  drizzle.speed = {600, 1200};
  for (const ParticleSettings& settings : {burst, drizzle}) {
    Node& confetti = Ui::At(parent.AddChild("Confetti"), Anchor::Top, kPrizePlace);
    confetti.Add<ParticleSystem>(settings);
    confetti.Add<Prize>();
  }
}

// The score card rises into place as its part opens.
Clip ScoreCardOpening() {
  return Clip()
      .Alpha("ScoreCard", {{0.15f, 0}, {0.35f, 1}})
      .OffsetY("ScoreCard", {{0.15f, -90}, {0.5f, 0, Ease::OutBack}, {0.7f, 0}});
}

// A crown that springs in under fireworks and confetti.
void AddCrownCelebration(Node& parent) {
  BuildFireworks(parent);
  Ui::FadeIn(Ui::At(Ui::Halo(parent, "Halo", 820), Anchor::Top, kPrizePlace), 0.1f, 0.5f).Add<Prize>();
  AddConfetti(parent);
  Node& crown = Ui::SpringIn(Ui::At(parent.AddChild("Prize"), Anchor::Top, kPrizePlace), 0, 0.2f);
  crown.Add<Prize>();
  Ui::Pulse(Ui::Picture(crown, "Crown", "brand/crown").GetNode(), 0.04f);
}

// Switches another node off while its own node shows.
class Hides : public Component {
 public:
  explicit Hides(Node& other) : other_(other) {}

 private:
  void OnEnable() override {
    if (other_) other_->SetActive(false);
  }
  void OnDisable() override {
    if (other_) other_->SetActive(true);
  }

  Handle<Node> other_;
};

// The picture and the title that go with the best score that the game beat. Without one, the picture is the logo,
// which then stands for the signature at the foot.
Node& BuildVerdict(Node& parent, ScoreTypes best, Node& signature) {
  Node& verdict = parent.AddChild(EnumName(best)).Stretch();
  const bool isBest = best != ScoreTypes::None;
  if (isBest) {
    AddCrownCelebration(verdict);
  } else {
    Ui::At(Ui::Logo(verdict), Anchor::Top, kPrizePlace).Add<Prize>();
    verdict.Add<Hides>(signature);
  }
  const std::string headline = isBest ? "TopScore/" + EnumName(best) : "GameOver/Title";
  Text& title = Ui::Label(verdict, "Title", Term(headline),
                          isBest ? Theme::kHeadline : Theme::kHeadline.Colored(Theme::kText), 984);
  AddLetterHop(title, headline);
  Ui::SpringIn(Ui::At(title, Anchor::Top, {0, -760}).GetNode(), 0.12f, 0.5f);
  return verdict;
}

void BuildClassicResult(Node& parent, GameEndScreen& screen, Node& signature) {
  const Part part = AddPart(parent, "Classic", ScoreCardOpening());
  screen.classicAnimations = part.player;
  std::vector<Handle<Node>> verdicts;
  for (const ScoreTypes best : EnumValues<ScoreTypes>())
    verdicts.push_back(BuildVerdict(part.content, best, signature));
  AddChoices(part, verdicts);

  Node& card = Ui::Panel(part.content.AddChild("ScoreCard").Place({0, -150}, {}), "Panel", 4);
  Ui::Label(card, "Caption", Term("GameOver/Score"), Theme::kQuiet);
  Node& score = Ui::Label(card, "FinalScore", "0", Theme::kScore).GetNode();
  Ui::Divider(card);
  screen.highScoreText = Ui::Label(card, "BestScore", {}, Theme::kQuiet);
  screen.highScoreText->SetTerm("GameOver/BestEver");

  auto& ticker = score.Add<EndGameScoreTickerTextCtrl>();
  screen.endGameScoreTickerTextCtrl = ticker;
  ticker.tweenDuration = 1.2f;
  ticker.ease = Ease::OutCubic;
  ticker.onTick.Subscribe(ticker, [] { WithAudio(&AudioManager::PlayScoreTick); });
  ticker.onCompleted.Subscribe(score, [&score] { Tweens::Punch(score, score.scale, Vec2(0.12f), 0.35f); });
  part.player.GetSequence("Open")->Start.Subscribe(
      ticker, [&screen, &ticker] { After(screen, 0.25, [&ticker] { ticker.StartTicker(); }); });
}

// A sparkle that runs along a row of the picture, from the left edge to the right.
ChapterProgressionParticleCtrl& AddRowSweep(Node& picture, int index, Node& start, Node& end) {
  Node& sweep = Ui::At(picture.AddChild(fmt::format("RowSweep{}", index)), Anchor::Bottom, {}).SetActive(false);
  AddSparkles(sweep, "Sparkles",
              {.duration = 0.5f,
               .worldSpace = true,
               .rateOverTime = 70,
               .lifetime = {0.25f, 0.55f},
               .speed = {30, 140},
               .size = {26, 58}});
  sweep.Add<UiParticle>();
  auto& ctrl = sweep.Add<ChapterProgressionParticleCtrl>();
  ctrl.startPoint = start;
  ctrl.endPoint = end;
  ctrl.moveDuration = 0.5f;
  return ctrl;
}

// The page's picture in its frame: the cells that the level won fill one after another, a sparkle sweeps each row
// they complete, and a page's last level ends with the whole picture. It stands in for the crown.
void BuildChapterPicture(const Part& part, Node& top, GameEndScreen& screen, Node& prize) {
  Node& view = Ui::At(top.AddChild("ChapterPicture"), Anchor::Top, {0, kPictureTop}).SetActive(false);
  view.size = Vec2(kPictureSize + 36);
  view.Add<Hides>(prize);
  view.AddChild("Frame").Stretch().Add<Image>("ui/panel");
  Node& picture = view.AddChild("Picture").Stretch(Vec2(18));
  Image& image = picture.Add<Image>();
  image.material = ChapterProgressionMaterial();
  image.SetEnabled(false);
  Node& left = Ui::At(picture.AddChild("SweepStart"), Anchor::Left, {});
  Node& right = Ui::At(picture.AddChild("SweepEnd"), Anchor::Right, {});
  auto& progression = view.Add<CurrentJourneyImageProgressionView>();
  progression.currentJourneyImage = image;
  auto& chests = view.Add<SagaChestIconsGenerator>();
  chests.sagaChestIconTemplate = BuildSagaChestIcon;
  progression.sagaChestIconsGenerator = chests;
  for (int i = 0; i < 3; ++i) progression.rowRevealParticle.emplace_back(AddRowSweep(picture, i, left, right));
  screen.currentJourneyImageProgressionView = progression;

  ParticleSystem& burst = AddSparkles(
      view, "Completed",
      {.duration = 0.6f, .bursts = {{.count = 40}}, .lifetime = {0.5f, 1.1f}, .speed = {200, 700}, .size = {30, 70}});
  burst.GetNode().position = {};
  part.player.GetNode().Get<VisualObject>()->AddGroup(
      {{"Unfinished"},
       {"Completed",
        Clip().Scale("ChapterPicture", {{0, 1}, {0.2f, 1.08f, Ease::OutQuad}, {0.55f, 1, Ease::InOutQuad}})}});
  Corvane::Ui::Sequence& completed = part.player.sequences.emplace_back().OneShot(GameEndScreen::CompletedAnimationKey);
  // The rows above the page's last path cell, too.
  completed.Start.Subscribe(view, [&image, &burst] {
    image.material->Set(JourneyPageHighlightedCellsAnimator::ProgressKey, 1 + ProgressionEpsilon);
    burst.Play();
  });
}

// The level's number over its page's picture, and its score and target.
void BuildJourneyResult(Node& parent, GameEndScreen& screen) {
  const Part part = AddPart(parent, "Journey", ScoreCardOpening());
  screen.chapterProgressionAnimation = part.player;
  BuildFireworks(part.content);
  AddConfetti(part.content);
  // The crown or the page's picture, which go together under the league's climb.
  Node& top = part.content.AddChild("Top").Stretch();
  top.Add<Prize>();
  Node& prize = Ui::SpringIn(Ui::At(top.AddChild("Prize"), Anchor::Top, kPrizePlace), 0, 0.2f);
  Ui::Pulse(Ui::Picture(prize, "Crown", "brand/crown").GetNode(), 0.04f);
  BuildChapterPicture(part, top, screen, prize);
  Text& title = Ui::Label(part.content, "Title", {}, Theme::kHeadline, 984);
  title.SetTerm("GameOver/WellDone");
  screen.levelNumberText = title;
  Ui::SpringIn(Ui::At(title, Anchor::Top, {0, -150}).GetNode(), 0.12f, 0.5f);

  // In a place of its own, which follows what shows above it.
  // Small enough that a row of goals under the score stays clear of the chest bar above and the button below.
  const TargetCard card = BuildTargetCard(part.content.AddChild("CardPlace").Stretch(), "ScoreCard", kLevelCardScale);
  card.root.position = kLevelCardPlace;
  screen.levelScoreText = card.score;
  screen.levelTargetText = card.target;
  // Built at the win, before the journey moves on to the next level, and revealed as the part opens.
  Node& owner = part.player.GetNode().AddChild("LevelGoals").SetActive(false);
  GoalHudCtrl& goals = BuildGoalsLeft(card.root.Child(0), "Goals", &owner);
  goals.displayGoalsImmediately = false;
  screen.levelGoals = goals;
  part.player.GetSequence("Open")->Start.Subscribe(screen, [list = Handle(goals)] {
    if (list) list->DisplayGoals();
  });
}

void BuildButtons(Node& parent, GameEndScreen& screen) {
  const Part part =
      AddPart(parent, "Buttons",
              Clip().Alpha("Content", {{0, 0}, {0.15f, 1}}).OffsetY("Content", {{0, -70}, {0.3f, 0, Ease::OutBack}}));
  screen.buttonAnimations = part.player;
  std::vector<Handle<Node>> choices;
  const auto addChoice = [&](const char* id, const char* name, const char* term, const char* icon) -> Button& {
    choices.push_back(part.content.AddChild(id).Stretch());
    return Ui::At(Ui::PrimaryButton(*choices.back(), name, Term(term), icon), Anchor::Bottom, {0, 400});
  };
  screen.btnContinueClassic =
      addChoice(GameEndScreen::NewGameButtonId, "PlayAgain", "GameOver/PlayAgain", "icons/restart");
  screen.btnNextLevel = addChoice(GameEndScreen::ContinueButtonId, "NextLevel", "GameOver/NextLevel", "icons/play");
  screen.btnContinue = addChoice(GameEndScreen::ContinueAwardButtonId, "ToLobby", "GameOver/Continue", "icons/next");
  AddChoices(part, choices);

  Button& home = Ui::SecondaryButton(part.content, "Home", Term("GameOver/Home"), Ui::Hue::Violet, "icons/home");
  Ui::OnBackKey(Ui::At(Ui::Sized(home, {440, 148}), Anchor::Bottom, {0, 210})).OnClick(screen, [&screen] {
    screen.loadMainMenuSceneCtrl->LoadScene();
  });
}

// The chest's shipped pieces, drawn back to front in one frame.
ChestDisplayCtrl& BuildBarChest(Node& chest) {
  auto& display = chest.Add<ChestDisplayCtrl>();
  const auto part = [&chest](std::string name) {
    Image& image = chest.AddChild(std::move(name)).Stretch().Add<Image>();
    image.preserveAspect = true;
    return Handle(image);
  };
  display.chestBaseBack = part("Back");
  display.chestBase = part("Base");
  display.chestClosedLid = part("ClosedLid");
  return display;
}

// Sparkles about the chest in its rarity's three colours.
GachaParticleSystemColorCtrl& AddChestSparkles(Node& chest) {
  auto& tint = chest.Add<GachaParticleSystemColorCtrl>();
  const auto add = [&chest](std::string name, float rate) -> Handle<SetParticleSystemColorsCtrl> {
    Node& node = chest.AddChild(std::move(name));
    node.SetSiblingIndex(0);
    auto& colours = node.Add<SetParticleSystemColorsCtrl>();
    colours.particles.emplace_back(
        node.Add<ParticleSystem>(ParticleSettings{.sprite = Sprite::Find("fx/sparkle"),
                                                  .additive = true,
                                                  .looping = true,
                                                  .playOnEnable = true,
                                                  .rateOverTime = rate,
                                                  .shape = {.kind = EmitterShape::Ring, .size = {150, 190}},
                                                  .lifetime = {0.5f, 1.1f},
                                                  .speed = {10, 60},
                                                  .size = {16, 34},
                                                  .sizeOverLife = Curve::Linear(1, 0)}));
    return colours;
  };
  tint.highlightColorParticleSystems = {add("Highlight", 6)};
  tint.baseColorParticleSystems = {add("Base", 4)};
  tint.shadowColorParticleSystems = {add("Shadow", 2)};
  return tint;
}

// The puzzle chest bar: the chest that the player plays for and how near it is. A tap on the chest tells how many
// pieces it holds. Both halves of the bar are built; the screen enables the one of the game's mode.
void BuildChestBar(Node& parent, GameEndScreen& screen, Vec2 place) {
  const Part part =
      AddPart(parent, "ChestBar",
              Clip().Alpha("Content", {{0, 0}, {0.2f, 1}}).OffsetY("Content", {{0, -60}, {0.35f, 0, Ease::OutBack}}));
  screen.iqPuzzleProgressBarOpenClose = part.player;
  part.player.GetNode().Get<VisualObject>()->AddGroup(
      {{"Still"},
       {GameEndScreen::ShakeAnimationId,
        Clip()
            .Rotation("Chest", {{0, 0}, {0.08f, 9}, {0.2f, -8}, {0.32f, 6}, {0.44f, -3}, {0.55f, 0}})
            .Scale("Chest", {{0, 1}, {0.15f, 1.15f, Ease::OutQuad}, {0.55f, 1, Ease::InOutQuad}})}});
  part.player.sequences.emplace_back().OneShot(GameEndScreen::ShakeAnimationId);
  // At the top over a classic result; over a won level, smaller, between its page's picture and its score.
  part.player.GetNode().Get<VisualObject>()->AddGroup(
      {{EnumName(GameModes::Classic), Clip().Active("Caption", 1)},
       {EnumName(GameModes::Journey), Clip()
                                          .OffsetY("ChestProgress", kJourneyChestBarDrop)
                                          .Scale("ChestProgress", kJourneyChestBarScale)
                                          .OffsetX("Chest", kJourneyChestShift)
                                          .OffsetX("Track", -110)
                                          .OffsetY("Track", 10)
                                          .OffsetX("Caption", -110)
                                          .OffsetY("Caption", 26)
                                          .Scale("Caption", 1 / kJourneyChestBarScale)
                                          .Active("Caption", 1)}});
  for (const GameModes mode : {GameModes::Classic, GameModes::Journey})
    part.player.sequences.emplace_back().CrossFade(EnumName(mode), 0);

  Node& bar = part.content.AddChild("ChestProgress").Place(Anchor::Top, place, {860, 200});
  Node& chest = bar.AddChild("Chest").Place({-340, 0}, {160, 160});
  ChestDisplayCtrl& display = BuildBarChest(chest);
  GachaParticleSystemColorCtrl& sparkles = AddChestSparkles(chest);
  Node& firstChest = Ui::Picture(chest, "FirstChest", "puzzles/icon").GetNode().Stretch({30, 30});

  Text& caption = Ui::Label(bar, "Caption", Term("Puzzles/NextChest"), Theme::kSmall, 600);
  caption.GetNode().position = {110, 52};
  Node& track = bar.AddChild("Track").Place({110, -24}, {620, 72});
  track.Add<Image>("ui/bar_track");
  Node& fill = track.AddChild("Fill").Place(Anchor::Left, {8, 0}, {0, 56});
  fill.pivot = Anchor::Left;
  fill.Add<Image>("ui/bar_fill");
  auto& progress = bar.Add<ProgressBarCtrl>();
  progress.progressBar = fill;
  progress.widthAtEnd = track.size.x - 16;
  progress.duration = 0.8f;
  progress.progressText = Ui::Label(track, "Amount", "", Theme::kBody.Outlined(), 560);
  screen.progressbarCtrl = progress;
  // The tooltip beside the chest, over the bar, faded out until the chest is tapped: below the chest lie the logo or
  // the prize of a classic result, and above it the top of the screen.
  Node& tip = bar.AddChild("Tooltip").Place(chest.position + Vec2(chest.size.x / 2 - 6, 0), {380, 176});
  tip.pivot = Anchor::Left;
  tip.Add<Image>("chests/tooltip_side");
  Group& tipFade = tip.Add<Group>();
  tipFade.alpha = 0;
  Ui::Label(tip, "Heading", Term("Puzzles/ChestPieces"), Theme::kSmall, 320).GetNode().position = {13, 40};
  Text& count = Ui::Label(tip, "Count", "", Theme::kNumber, 320);
  count.GetNode().position = {13, -28};

  auto& tooltip = bar.Add<GachaProgressBarCtrl>();
  tooltip.chestVisuals = {display.chestBaseBack->GetNode(), display.chestBase->GetNode(),
                          display.chestClosedLid->GetNode()};
  tooltip.tutorialVisuals = {firstChest};
  tooltip.tooltipButton = Ui::MakeButton(chest);
  tooltip.piecesRewardedText = count;
  tooltip.tooltipFadeGroup = tipFade;
  firstChest.SetActive(false);
  screen.gachaProgressBarCtrl = tooltip;

  Node& halves = part.player.GetNode();
  auto& classic = halves.Add<ClassicGachaProgressBarCtrl>();
  classic.gachaProgressBarContainer = {bar};
  classic.progressBar = {progress};
  classic.chestDisplay = {display};
  classic.gachaParticleColorCtrl = {sparkles};
  classic.gachaProgressBarCtrl = {tooltip};
  classic.SetEnabled(false);
  screen.classicGachaProgressBar = classic;
  auto& journey = halves.Add<IQPuzzleGachaJourneyGameSuccessCtrl>();
  journey.gachaProgressBarContainer = bar;
  journey.progressBar = progress;
  journey.chestDisplay = display;
  journey.gachaParticleColorCtrl = sparkles;
  journey.gachaProgressBarCtrl = tooltip;
  journey.SetEnabled(false);
  screen.journeyGachaProgressBar = journey;
}

// In the place of the picture at the top, which it hides while it shows: the excerpt of the standings in which the
// player climbs.
void BuildLeagueClimbPart(Node& parent, GameEndScreen& screen) {
  const LeagueClimbParts parts = BuildLeagueClimb(parent.AddChild("League").Place(kLeagueClimbPlace, {}));
  screen.leaguesScrollAnimation = parts.climb;
  screen.leaguesOpenClose = parts.openClose;
  Node& content = *parts.climb.GetNode().FindNode("Content");
  for (const Handle<Prize>& prize : parent.FindAll<Prize>(Search::IncludeInactive))
    content.Add<Hides>(prize->GetNode());
}

// Over a won level, the chest bar and the score card follow what stands under the title: the page's picture (or its
// crown) or, in its place, the league's climb as far down as its rows show. The room left down to the buttons is shared
// evenly above the bar, above the card and under it, so that neither the picture's place under the shorter climb nor
// a climb of two rows under one of three leaves a band of empty sky. A change of what shows glides.
class JourneyResultLayout : public Component {
 public:
  explicit JourneyResultLayout(Node& screen)
      : journey_(*screen.FindNode("Journey")->FindNode("Content")),
        league_(*screen.FindNode("League")),
        climb_(*screen.FindNode("LeagueClimb")->FindNode("Content")),
        figures_(*climb_->FindNode("Figures")),
        list_(*climb_->FindNode("List")),
        player_(*climb_->FindNode("Player")),
        bar_(*screen.FindNode("ChestBar")),
        card_(*screen.FindNode("CardPlace")),
        panel_(*card_->FindNode("Panel")) {}

 private:
  // From the middle of the screen, y up, in the screen's pixels.
  float Local(float worldY) const {
    const Rect screen = GetNode().WorldRect();
    return (worldY - screen.Center().y) * kScreenSize.y / screen.Height();
  }

  // The foot of what stands under the title.
  float TopFoot() const {
    if (!climb_->IsActive()) return kScreenSize.y / 2 + kPictureTop - (kPictureSize + 36) / 2;
    const Rect view = list_->WorldRect();
    float foot = view.max.y;
    const auto shown = [&](const Node& row) {
      const Group* group = row.Get<Group>();
      const Rect rect = row.WorldRect();
      if (rect.Overlaps(view) && (!group || group->alpha > 0.01f))
        foot = std::min(foot, std::max(rect.min.y, view.min.y));
    };
    for (const Handle<LeaderboardsModule::LeaderboardPlayerEntryView>& row :
         list_->FindAll<LeaderboardsModule::LeaderboardPlayerEntryView>())
      shown(row->GetNode());
    shown(*player_);
    return Local(foot == view.max.y ? view.min.y : foot);
  }

  void LateUpdate() override {
    const bool journey = journey_ && journey_->IsActive();
    if (league_ && figures_) {
      // The points keep their place under the title as the rows drop.
      const float drop = journey ? kJourneyClimbRowsDrop : 0;
      league_->position.y = kLeagueClimbPlace.y - drop;
      figures_->position.y = drop * league_->WorldScale().y / figures_->Parent()->WorldScale().y;
    }
    if (!journey || !climb_ || !list_ || !player_ || !bar_ || !card_ || !panel_) {
      if (bar_) bar_->position.y = 0;
      placed_ = false;
      return;
    }
    // The bar takes the journey's pose when the screen means to show it.
    const auto pose = bar_->Get<VisualObject>()->TryGetState(EnumName(GameModes::Journey));
    const bool withBar = pose && pose->state.Weight > 0.5f;
    const float card = panel_->RectSize().y * kLevelCardScale;
    const float foot = TopFoot(), bottom = kButtonsTop - kScreenSize.y / 2;
    const float bar = withBar ? kJourneyChestBarAbove + kJourneyChestBarBelow : 0;
    const float gap = std::max(0.f, (foot - bottom - bar - card) / (withBar ? 3 : 2));
    const float barMiddle = foot - gap - kJourneyChestBarAbove;
    const float cardTop = withBar ? barMiddle - kJourneyChestBarBelow - gap : foot - gap;
    const float barRest = kScreenSize.y / 2 + kChestBarPlace.y + kJourneyChestBarDrop;
    const float cardRest = kLevelCardPlace.y;
    const float share = placed_ ? 1 - std::exp(-12 * Time::Get().unscaledDelta) : 1;
    bar_->position.y += (barMiddle - barRest - bar_->position.y) * share;
    card_->position.y += (cardTop - card / 2 - cardRest - card_->position.y) * share;
    placed_ = true;
  }

  Handle<Node> journey_, league_, climb_, figures_, list_, player_, bar_, card_, panel_;
  bool placed_ = false;
};

LoadSceneCtrl& AddLoader(Node& node, std::string scene) {
  auto& loader = node.Add<LoadSceneCtrl>();
  loader.sceneNameToLoad = std::move(scene);
  return loader;
}

}  // namespace

TargetCard BuildTargetCard(Node& parent, std::string name, float scale) {
  Node& root = parent.AddChild(std::move(name)).Place({0, -150}, {});
  root.scale = Vec2(scale);
  Node& card = Ui::Panel(root, "Panel", 4);
  const Theme::Type quiet = Theme::kQuiet.Sized(std::max(Theme::kQuiet.size, Theme::kSmall.size / scale));
  Ui::Label(card, "Caption", Term("GameOver/Score"), quiet);
  Text& score = Ui::Label(card, "FinalScore", "0", Theme::kScore);
  Ui::Divider(card);
  Text& target = Ui::Label(card, "Target", {}, quiet);
  target.SetTerm("GameOver/Target");
  return {root, score, target};
}

GameEndScreen& BuildEndScreen(Node& parent) {
  Node& node = Palefern::AddCanvas(parent, "EndScreen", CanvasLayer::GameResults);
  auto& screen = node.Add<GameEndScreen>();
  screen.loadGameSceneCtrl = AddLoader(node, SceneNames::Game);
  screen.loadMainMenuSceneCtrl = AddLoader(node, SceneNames::MainMenu);

  // The sky and the brand are there at once, and the result follows within a frame or two, so that the whole screen
  // fades in over the board: the board and whatever covers it fade out together, and no bare sky shows meanwhile.
  Group& fade = node.Add<Group>();
  const Part sky = AddPart(node, "Sky", Clip());
  screen.screenOpenClose = sky.player;
  Ui::Background(sky.content).Get<Graphic>()->raycastTarget = true;
  sky.player.GetSequence("Open")->Start.Subscribe(screen, [&fade] {
    Tweens::Fade(fade, 1, 0.3f).From(0);
    WithAudio(&AudioManager::PlayScreenOpen);
  });

  // A signature at the foot of the screen, where nothing is tapped.
  const Part brand = AddPart(node, "Brand", Clip());
  screen.logoOpenClose = brand.player;
  Node& signature = Ui::At(Ui::Logo(brand.content, false), Anchor::Bottom, {0, 70});
  signature.scale = Vec2(0.4f);

  BuildClassicResult(node, screen, signature);
  BuildJourneyResult(node, screen);
  BuildChestBar(node, screen, kChestBarPlace);
  BuildButtons(node, screen);
  BuildLeagueClimbPart(node, screen);
  node.Add<JourneyResultLayout>(node);
  screen.screenContainer = node.Add<Corvane::Ui::Container>();
  Corvane::Ui::PrecacheUtility::Precache(*screen.screenContainer);
  return screen;
}

WellDoneScreen& BuildWellDoneBanner(Node& parent) {
  Node& node = Palefern::AddCanvas(parent, "WellDone", CanvasLayer::GameNoSpaceLeft);
  const Part part = AddPart(node, "Banner", Clip().Scale("Content", {{0, 0}, {0.3f, 1, Ease::OutBack}, {1.2f, 1}}));
  auto& banner = node.Add<WellDoneScreen>();
  banner.container = part.player;
  banner.levelNumberText = Ui::Caption(Ui::Banner(part.content, "Band", {}));
  banner.levelNumberText->SetTerm("GameOver/WellDone");
  // The pop-ups' page, which no frame of play draws.
  banner.artAhead = node.AddChild("ArtAhead").SetActive(false);
  banner.artAhead->Add<Preload>("ui/banner");
  return banner;
}

}  // namespace Kestrel

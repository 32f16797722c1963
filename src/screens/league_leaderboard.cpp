/*
 * Builds the node trees of the league's standings page, of a single row in it and of the league's
 * button, and hands their parts to the view components that fill them in. Nothing here reads
 * standings or time: texts start empty or as terms, and what shows is chosen later by playing
 * named sequences. A sequence cross-fades to a state, and a state's clip switches children on by
 * name, so node names, state names and the order in which sequences are added all belong to the
 * contract with the views. The helpers expect a node to have its VisualObject before looks are
 * added to it.
 */
#include "screens/league_leaderboard.h"

#include "app/shell/league_nag.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "kit/ui/visual_components.h"
#include "meta/leagues/views/leaderboard.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/palefern/view_ctrls.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/timer_view.h"

namespace Kestrel {
namespace {

using Corvane::Ui::EaseType;
using Corvane::Ui::State;
using Corvane::Ui::VisualObject;
using namespace LeaderboardsModule;

// The climb on the end screen sizes its list for three whole rows with a height of 128 of its own,
// so a change to this height has to be made there too.
constexpr Vec2 kRowSize{kEntryWidth, 128};
// Distances from the page's top and bottom edges. The podium's foot hangs from the first as well,
// so the two move together.
constexpr float kListTop = 850, kListBottom = 250;
constexpr Color kPlayerRow = Color::Hex(0x5A53B8);
// Gold, silver and bronze: each drawn in its own metal, since a tint over the gold crown stays golden.
constexpr std::array kCrowns{"icons/crown", "icons/crown_silver", "icons/crown_bronze"};
// Each name serves three times: as the state's id, as the name of the icon's node and, in lower
// case, in the picture's path, so "Wooden" shows chests/icon_wooden.
constexpr std::array kChestTiers{"Wooden", "Bronze", "Silver", "Gold", "Platinum"};

// One set of gradient maps for every tile of every league screen.
struct LeagueTiles : StaticState<LeagueTiles> {
  // Each tint that colours a tile takes this pointer, not a set of its own.
  std::shared_ptr<TintableTileProfileSet> profile = LoadLeagueTileProfile();
};

// A grey block tile that takes the league's colour.
Image& Tile(Node& parent, std::string name, float size, GradientMappingController& tint) {
  // One controller may colour several tiles, as each call adds its image to the list. Setting the
  // profile again is harmless, since it is the same one.
  Image& tile = Ui::Icon(parent, std::move(name), "blocks/grey", size);
  tint.images.push_back(tile);
  tint.materialData = LeagueTiles::Get().profile;
  return tile;
}

// A sequence for each state, each named after the state it goes to.
void AddLooks(Node& node, VozazozodeSequencesWrapper& player, std::vector<State> states, float fade = 0) {
  // The ids are read before the states are moved away below, so these two steps can't be swapped.
  // Sequences are appended: a second call on the same player continues the numbering of the first,
  // while its states form a group of their own.
  for (const State& state : states) player.sequences.emplace_back().CrossFade(state.id, fade);
  node.Get<VisualObject>()->AddGroup(std::move(states));
}

// The chest of a rewarded place: its tier picks its picture, and a tap tells what it holds.
ChestView& BuildChest(Node& parent, float size) {
  Node& node = parent.AddChild("Chest");
  node.size = Vec2(size);
  auto& chest = node.Add<ChestView>();
  node.Add<VisualObject>();
  auto& player = node.Add<VozazozodeSequencesWrapper>();
  chest.vozazozodeSequencesWrapper = player;
  // The first state has no clip, so no icon shows in it. All icons are built inactive, and a
  // tier's state switches on just the one that bears its name.
  std::vector<State> tiers{{"NoTier"}};
  for (const std::string_view tier : kChestTiers) {
    const std::string name(tier);
    Ui::Icon(node, name, fmt::format("chests/icon_{}", ToLower(name)), size).GetNode().SetActive(false);
    tiers.push_back({name, Clip().Active(name, 1)});
  }
  AddLooks(node, player, std::move(tiers));
  // These follow the six tier sequences, at indices 6 and 7. Neither has a clip, so they change
  // nothing in the chest's look.
  AddLooks(node, player, {{"Close"}, {"Open"}});
  chest.button = Ui::MakeButton(node);
  return chest;
}

// The name, and the score on a tinted tile, that a row and a podium place share.
void BuildEntryParts(Node& node, EntryParts& parts, Vec2 avatarAt, float avatarSize, Vec2 nameAt, float nameWidth,
                     Vec2 scoreAt, Vec2 chestAt, float chestSize) {
  // Kept on the entry's own node, so that its score tile takes its colour from it. The places
  // given for the parts count from that node's centre.
  auto& tint = node.Add<GradientMappingController>();
  parts.gradientMappingController = tint;
  parts.avatarImage = Ui::At(Ui::Icon(node, "Avatar", "avatars/avatar_00", avatarSize), Anchor::Center, avatarAt);
  parts.nameText = Ui::At(Ui::Label(node, "Name", "", Theme::kBody.Sized(44), nameWidth), Anchor::Center, nameAt);
  Node& score = Ui::At(node.AddChild("Score"), Anchor::Center, scoreAt);
  score.size = {220, 72};
  Ui::At(Tile(score, "Tile", 64, tint), Anchor::Left, {32, 0});
  // The label is placed by its centre: the tile takes 0 to 64, a gap of 8 follows, and half the
  // label's width of 150 puts the centre at 147.
  parts.scoreText =
      Ui::At(Ui::Label(score, "Points", "", Theme::kNumber.Sized(48), 150), Anchor::Left, {75 + 64 + 8, 0});
  parts.chestView = Ui::At(BuildChest(node, chestSize), Anchor::Center, chestAt);
}

// The three places of the podium, first in the middle and highest, each with a glow that shows when it is the
// player's.
LeaderboardPodiumView& BuildPodiumPlace(Node& podium, int place) {
  // Indexed by place - 1, so the place must be 1 to 3: the second stands on the left and the third
  // on the right, each on a lower plinth.
  constexpr std::array kX{0.f, -330.f, 330.f}, kPlinth{150.f, 110.f, 80.f};
  const float plinth = kPlinth[place - 1];
  Node& node = Ui::At(podium.AddChild(fmt::format("Place{}", place)), Anchor::Bottom, {kX[place - 1], 0});
  node.pivot = Anchor::Bottom;
  node.size = {320, 520};
  auto& view = node.Add<LeaderboardPodiumView>();
  const std::string look(LeaguePositionLook(place));
  // Named after the place's look, by which the podium's highlight finds it. Its centre is half its
  // size above the plinth, so the glow's lower edge rests on the plinth's top.
  Ui::At(Ui::Halo(node, look, 420), Anchor::Bottom, {0, plinth + 210}).SetActive(false);
  Node& base = Ui::At(node.AddChild("Plinth"), Anchor::Bottom, {0, plinth / 2});
  base.size = {290, plinth};
  base.Add<Image>("ui/rounded", Theme::kPanelEdge);
  Ui::Icon(base, "Medal", kCrowns[place - 1], 80);
  // From the node's centre, 260 above its foot.
  const float foot = plinth - 260;
  // All heights count from the plinth's top, so the parts rise with it. For the first place, foot
  // is 150 - 260 = -110, which puts the avatar at 105, the name at 0 and the score at -65.
  BuildEntryParts(node, view, {0, foot + 215}, 160, {0, foot + 110}, 300, {0, foot + 45}, {110, foot + 270}, 88);
  return view;
}

// A line for each way of telling the time left, which its state shows; they open and close together. Closed, the
// lines take the look given: hidden unless told otherwise.
TimerView& BuildCountdown(Node& parent, Clip closed = Clip().Alpha("", 0)) {
  // Two players work apart: the outer node's picks which line is active, and that of "Opening"
  // shows or closes them all at once, whichever line it is.
  Node& node = parent.AddChild("Countdown");
  node.size = {600, 56};
  auto& timer = node.Add<TimerView>();
  Node& opening = node.AddChild("Opening").Stretch();
  // The default closed look fades this node as a whole, so the group must sit here and not on the
  // lines.
  opening.Add<Group>();
  node.Add<VisualObject>();
  auto& states = node.Add<VozazozodeSequencesWrapper>();
  timer.timeStates = states;
  using Type = TimerView::RemainingTimeType;
  std::vector<State> looks;
  for (const auto& [type, term, text] : {std::tuple{Type::TimeIsUp, "Leagues/Timer/Ended", &timer.textSecond},
                                         {Type::Weeks, "Leagues/Timer/Weeks", &timer.textWeek},
                                         {Type::Days, "Leagues/Timer/Days", &timer.textDay},
                                         {Type::Hours, "Leagues/Timer/Hours", &timer.textHour},
                                         {Type::Minutes, "Leagues/Timer/Minutes", &timer.textMinute}}) {
    // The enum's name is the label's node name, the state's id and the clip's target at once, so
    // renaming an enumerator renames all three.
    const std::string name(EnumName(type));
    Text& label = Ui::Label(opening, name, "", Theme::kSmall.Sized(40).Colored(Theme::kAccent), 600);
    label.SetTerm(term);
    label.GetNode().SetActive(false);
    // With the time up there is no number to fill in, so that label keeps its term and is not
    // handed to the timer. Its tuple still has a pointer because all tuples in the list must have
    // one type.
    if (type != Type::TimeIsUp) *text = label;
    looks.push_back({name, Clip().Active(name, 1)});
  }
  // The last seconds have no line of their own: their state shows the one for minutes.
  looks.push_back({"Seconds", Clip().Active("Minutes", 1)});
  AddLooks(node, states, std::move(looks));
  opening.Add<VisualObject>().AddGroup({{"Close", std::move(closed)}, {"Open"}});
  auto& openClose = opening.Add<VozazozodeSequencesWrapper>();
  // The sequences run "Open", then "Close", the reverse of the states above. The page and the end
  // screen's climb keep the same order in their players.
  for (const char* look : {"Open", "Close"}) openClose.sequences.emplace_back().CrossFade(look, 0);
  openClose.Initialize();
  timer.timerTextOpenClose = openClose;
  return timer;
}

LeaderboardTitleView& BuildTitle(Node& page) {
  Node& node = Ui::At(page.AddChild("Title"), Anchor::Top, {0, -250});
  node.size = {Theme::kContentWidth, 300};
  auto& title = node.Add<LeaderboardTitleView>();
  auto& tint = node.Add<GradientMappingController>();
  title.gradientMappingController = tint;
  // The tile beside the headline, the two centred together on the headline's line.
  Node& heading = Ui::At(Ui::Strip(node, "Heading", 20), Anchor::Top, {0, -10});
  Tile(heading, "Tile", 96, tint);
  // The fit makes the label as wide as its text instead of the full 560; otherwise a short
  // headline would stand apart from the tile and the pair would look off centre.
  Ui::Label(heading, "Headline", Term("Leagues/Title"), Theme::kHeadline.Sized(88), 560)
      .GetNode()
      .Add<TextFit>(Fit::Width);
  title.timerView = Ui::At(BuildCountdown(node), Anchor::Top, {0, -140});
  title.titleLocalizationParamsManager =
      Ui::At(Ui::Paragraph(node, "Rule", "", Theme::kBody.Sized(36), Theme::kContentWidth), Anchor::Top, {0, -215});
  title.titleLocalizationParamsManager->SetTerm("Leagues/Rule");
  return title;
}

// The rows scroll under the podium; the list's content stacks them from its top.
void BuildList(Node& page, LeaderboardView& view) {
  // The height is what remains of the screen between the two distances. With the pivot at the top,
  // the place given is that of the upper edge.
  Node& list =
      page.AddChild("List").Place(Anchor::Top, {0, -kListTop}, {kScreenSize.x, kScreenSize.y - kListTop - kListBottom});
  list.pivot = Anchor::Top;
  list.Add<RectClip>();
  auto& scroll = list.Add<ScrollView>();
  // Starts with no height: the column below grows it to fit its rows, and that height is what the
  // scroll view has to scroll.
  Node& rows = list.AddChild("Rows").Place(Anchor::Top, {}, {kRowSize.x, 0});
  rows.pivot = Anchor::Top;
  auto& column = rows.Add<Column>(12);
  column.fit = Fit::Height;
  column.padding = {0, 0, 12, 12};
  scroll.content = rows;
  view.scrollRect = scroll;
  auto& container = rows.Add<Corvane::Ui::Container>();
  rows.Add<Corvane::Ui::VisualObjectUpdater>();
  view.container = container;
}

// The league button's looks. Locked: a lock over the tile and the games played of those needed; unlocked: the place
// on the tile and the time left. Its unlock pops the tile in, a mark tells that something waits, and "+N" rises from
// the tile as banked blocks arrive.
void AddNagLooks(Node& nag, VozazozodeSequencesWrapper& states) {
  constexpr float kUnlock = 0.6f, kGain = 1.4f;
  std::vector<State> looks{
      {"Locked", Clip().Active("Locked", 1)},
      {"Unlocked", Clip().Active("Unlocked", 1)},
      {"LockedToUnlocked",
       Clip().Active("Unlocked", 1).Scale("Tile", {{0, 0.6f}, {0.4f, 1.15f, Ease::OutBack}, {kUnlock, 1}})}};
  // Must run while the player is still empty: the three sequences take indices 0 to 2, and the
  // next line reaches for the third by number.
  for (const State& look : looks) states.sequences.emplace_back().CrossFade(look.id, 0, EaseType::Linear, true);
  // Waits out the pop of 0.6 seconds, then settles in "Unlocked". Both states keep the same child
  // active, so the place and the time don't flicker at the change.
  states.sequences[2].Wait("LockedToUnlocked", kUnlock).CrossFade("Unlocked", 0);
  nag.Get<VisualObject>()->AddGroup(std::move(looks));
  AddLooks(nag, states, {{"Idle"}, {"Collect", Clip().Active("Mark", 1)}});
  // The text rises for the whole 1.4 seconds, stays opaque for the first one and fades over the
  // last 0.4.
  const Clip rise =
      Clip().Active("Gained", 1).OffsetY("Gained", {{0, 0}, {kGain, 70}}).Alpha("Gained", {{0, 1}, {1, 1}, {kGain, 0}});
  std::vector<State> gains{{"NoGain"}, {"AccumulationLeft", rise}, {"AccumulationRight", rise}};
  // Going back to "NoGain" at the end switches the text off, so that the next gain starts from a
  // hidden one. Both sides play the same clip.
  for (const char* side : {"AccumulationLeft", "AccumulationRight"})
    states.sequences.emplace_back().CrossFade(side, 0, EaseType::Linear, true).Wait(side, kGain).CrossFade("NoGain", 0);
  nag.Get<VisualObject>()->AddGroup(std::move(gains));
}

}  // namespace

BaseNagView& BuildLeagueNag(Node& parent) {
  constexpr float kFace = kNagWidth;
  Node& nag = parent.AddChild("LeagueNag");
  // The extra 50 under the square face make room for the caption.
  nag.size = {kFace, kFace + 50};
  // Its scope is built once its parts are set, when the bar switches it on.
  nag.SetActive(false);
  auto& scope = nag.Add<LeaderBoardNagLifetimeScope>();
  auto& view = nag.Add<BaseNagView>();
  auto& league = nag.Add<LeaderboardsNagView>();
  scope.baseNagView = view;
  scope.leaderboardsNagView = league;
  view.nagSpecificView = league;

  Node& face = Ui::At(nag.AddChild("League").Place({}, Vec2(kFace)), Anchor::Top, {0, 0});
  face.Add<Image>("ui/rounded", Theme::kPanel).raycastTarget = true;
  view.nagButton = Ui::MakeButton(face);
  auto& tint = face.Add<GradientMappingController>();
  // The controller sits on the face, and the view takes a list of them; this button has one tile
  // and so one entry.
  league.gradientMappingControllers = {tint};
  Tile(face, "Tile", 104, tint);

  Node& locked = face.AddChild("Locked").Stretch();
  Ui::At(Ui::Icon(locked, "Lock", "icons/lock", 72), Anchor::Center, {0, 12});
  // The bar comes back as its filling image, whose parent is the track. The track is what is
  // placed and made higher, and it carries the text, while the view gets the filling.
  Image& bar = Ui::Bar(locked, "Progress", kFace - 20);
  Node& track = *bar.GetNode().Parent();
  Ui::At(track, Anchor::Bottom, {0, 6}).size.y = 40;
  view.progressbar = bar;
  Text& progress = Ui::Label(track, "Games", "", Theme::kSmall.Colored(Theme::kText), kFace - 20);
  progress.SetTerm("Leagues/Unlock/Progress");
  view.unlockProgressText = progress;

  Node& unlocked = face.AddChild("Unlocked").Stretch();
  league.positionText =
      Ui::Label(unlocked, "Place", "", Theme::kNumber.Sized(60).Colored(Theme::kText).Outlined(), 110);
  // The button starts its countdown closed: there it is the smaller line under the place, still as large as the
  // game's smallest text.
  view.timerView = Ui::At(BuildCountdown(unlocked, Clip().Scale("", 0.9f)), Anchor::Bottom, {0, -44});
  // The countdown is built 600 wide, as the title needs it; here its node is narrowed to the face.
  view.timerView->GetNode().size.x = kFace;
  Ui::RedDot(face, "Mark");
  // The states' clips only switch these on, so they have to start off. The lookup is by name and
  // its result is used at once, so all three must be built by now.
  for (const char* look : {"Locked", "Unlocked", "Mark"}) face.FindNode(look)->SetActive(false);

  Ui::At(Ui::Label(nag, "Caption", Term("Leagues/Button"), Theme::kSmall.Outlined(), kNagCaptionWidth), Anchor::Bottom,
         {0, 20});
  Text& gained = Ui::At(Ui::Label(nag, "Gained", "", Theme::kNumber.Outlined(), kFace), Anchor::Top, {0, -20});
  gained.GetNode().SetActive(false);
  view.accumulatedTilesCounter = gained;

  Node& tip = nag.AddChild("Tooltip").Stretch();
  auto& tooltip = tip.Add<NagTooltip>();
  // Only the card is hidden; the node with the tooltip component stays active around it. The card
  // is also what the component gets as its object.
  Node& card = Ui::Panel(tip, "Hint");
  tooltip.text = Ui::Paragraph(card, "Text", "", Theme::kBody.Sized(36), 420);
  card.SetActive(false);
  tooltip.tooltipObject = card;
  scope.tooltip = tooltip;

  // Has to come before the looks are added, since they are put into this component.
  nag.Add<VisualObject>();
  auto& states = nag.Add<VozazozodeSequencesWrapper>();
  view.nagStates = states;
  AddNagLooks(nag, states);
  return view;
}

Node& BuildLeaderboardEntry(Node& parent) {
  Node& row = parent.AddChild("Entry");
  row.size = kRowSize;
  // Repeats the size for the column that stacks the rows. The climb builds its player's row here
  // too, outside any column, where the size itself counts.
  row.Add<LayoutElement>().preferred = kRowSize;
  row.Add<Group>();
  auto& entry = row.Add<LeaderboardPlayerEntryView>();
  row.Add<VisualObject>();
  auto& looks = row.Add<VozazozodeSequencesWrapper>();
  entry.vozazozodeSequencesWrapper = looks;
  row.AddChild("Back").Stretch().Add<Image>("ui/rounded", Theme::kPanel);
  // Built after "Back", so it covers the plain panel when the "Player" state switches it on.
  row.AddChild("Mine").Stretch().SetActive(false).Add<Image>("ui/rounded", kPlayerRow);
  entry.positionText =
      Ui::At(Ui::Label(row, "Place", "", Theme::kNumber.Sized(52).Colored(Theme::kText), 110), Anchor::Left, {70, 0});
  // From the fourth place on, the number shows. On the podium's places a crown is switched on and
  // the number off, as both stand in the same spot.
  std::vector<State> places{{"Normal"}};
  for (int place = 1; place <= 3; ++place) {
    const std::string look(LeaguePositionLook(place));
    Ui::At(Ui::Icon(row, look, kCrowns[place - 1], 88), Anchor::Left, {70, 0}).GetNode().SetActive(false);
    places.push_back({look, Clip().Active(look, 1).Active("Place", 0)});
  }
  BuildEntryParts(row, entry, {-300, 0}, 100, {-60, 0}, 300, {200, 0}, {420, 0}, 100);
  // Four independent groups share one player, so a row can be the player's, crowned and with a
  // chest at once. The sequences number on across them: 0 and 1 here, 2 to 5 for the places, 6 and
  // 7 for the chest, 8 and 9 to hide and show.
  AddLooks(row, looks, {{"NoPlayer"}, {"Player", Clip().Active("Mine", 1)}});
  AddLooks(row, looks, std::move(places));
  AddLooks(row, looks, {{"NoChest"}, {"Chest"}});
  // Fades the row as a whole through its group, and is the only one of the four that takes time.
  AddLooks(row, looks, {{"Hide", Clip().Alpha("", 0)}, {"Show"}}, 0.15f);
  return row;
}

Node& BuildLeaderboard(Node& parent) {
  Node& page = Palefern::AddCanvas(parent, "Leaderboard", Palefern::CanvasLayer::LobbyTrophies).Stretch();
  auto& view = page.Add<LeaderboardView>();
  page.Add<Group>();
  page.Add<VisualObject>().AddGroup({{"Close", Clip().Alpha("", 0)}, {"Open"}});
  auto& main = page.Add<VozazozodeSequencesWrapper>();
  main.sequences.emplace_back().CrossFade("Open", 0.25f);
  main.sequences.emplace_back().CrossFade("Close", 0.2f);
  view.mainContainer = main;
  // Built before the rest of the page, so that it lies beneath everything else.
  Ui::Background(page).Add<Palefern::Touchable>();

  view.closeButton = Ui::OnBackKey(Ui::At(Ui::IconButton(page, "Close", "icons/back"), Anchor::TopLeft, {104, -104}));
  view.infoButton = Ui::At(Ui::IconButton(page, "Info", "icons/info"), Anchor::TopRight, {-104, -104});
  view.leaderboardTitleView = BuildTitle(page);

  Node& podium = Ui::At(page.AddChild("Podium"), Anchor::Top, {0, -kListTop + 10});
  // The podium stands on its foot, 840 below the page's top and so 10 above the list's upper edge.
  podium.pivot = Anchor::Bottom;
  podium.size = {kScreenSize.x, 420};
  podium.Add<VisualObject>();
  auto& highlight = podium.Add<VozazozodeSequencesWrapper>();
  view.podiumSequence = highlight;
  std::vector<State> highlights{{"Close"}};
  for (int place = 1; place <= 3; ++place) {
    // Pushed in the order of the places, so the view for a place is at index place - 1.
    view.podiumViews.push_back(BuildPodiumPlace(podium, place));
    const std::string look(LeaguePositionLook(place));
    // Finds the glow that the place above was built with, by the same look name. "Close" has no
    // clip and so leaves all three dark.
    highlights.push_back({look, Clip().Active(look, 1)});
  }
  AddLooks(podium, highlight, std::move(highlights));

  BuildList(page, view);
  // Built after the podium and the list, so that tooltips lie over both.
  view.tooltipContainer = page.AddChild("Tooltips").Stretch();

  // Side by side under the list, within the margins.
  view.editProfileButton =
      Ui::At(Ui::Sized(Ui::SecondaryButton(page, "Profile", Term("Leagues/Board/Profile"), Ui::Hue::Blue), {400, 148}),
             Anchor::BottomLeft, {Theme::kMargin + 200, 130});
  // Half its width of 560 added to the margin sets its right edge on the margin. Half its height
  // above 130 puts its top at 222, clear of the list, which ends at 250.
  view.playButton =
      Ui::At(Ui::Sized(Ui::PrimaryButton(page, "Play", Term("Leagues/Board/Play"), "icons/play"), {560, 184}),
             Anchor::BottomRight, {-Theme::kMargin - 280, 130});
  return page;
}

}  // namespace Kestrel

/*
 * Assembles the node trees of the league's dialogs, end screen and standings row, and hands each
 * view the controls it drives. Small helpers come first: Player and OpenClose put an animation
 * player on a node, AddLooks gives it named states, and LeagueTile and LeagueTitle colour blocks
 * and text from one shared tile profile. Child nodes have to exist before AddLooks runs, because
 * it looks them up by the state's name. The start pop-up and the end screen are built hidden, the
 * latter following the pop-up context's state, while the info and profile builders return their
 * root for use as templates.
 */
#include "screens/league_popups.h"

#include "engine/ui/controls.h"
#include "engine/ui/group.h"
#include "engine/ui/layout.h"
#include "kit/ui/asset_source.h"
#include "kit/ui/visual_object.h"
#include "meta/leagues/views/end_screen.h"
#include "meta/leagues/views/entry_views.h"
#include "meta/leagues/views/gradient_mapping.h"
#include "meta/leagues/views/profile_creation.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/app_state.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/ui_helpers.h"

namespace Kestrel {

using namespace LeaderboardsModule;
using Corvane::Ui::AssetSource;
using Corvane::Ui::State;
using Corvane::Ui::VisualObject;

namespace {

// The state context that the end screen watches, and that it sets back when it cannot show.
constexpr const char* kPopupsContext = "popups";
// BuildLeagueRow places its parts by fixed offsets from the left and right edges, so a change of
// this width widens or closes the gap between the name and the tile.
constexpr Vec2 kRowSize{900, 128};
constexpr float kAvatarButtonSize = 150;
// Fills the grid of four columns and two rows in BuildProfileCreationPopup exactly; another count
// needs another grid size there.
constexpr int kAvatarButtons = 8;
constexpr int kNameLength = 16;
// The rule's type: at most two lines of it fit the content's width.
constexpr Theme::Type kRule = Theme::kSmall.Colored(Theme::kText);

using Profile = std::shared_ptr<const TintableTileProfileSet>;

// The controller goes on the given node, which is where callers find it again with Get. The
// profile is shared, not copied, by whatever is tinted from it.
GradientMappingController& Tint(Node& node, std::vector<Handle<Image>> images, const Profile& profile) {
  auto& tint = node.Add<GradientMappingController>();
  tint.images = std::move(images);
  tint.materialData = profile;
  return tint;
}

// A grey block that takes the league's colour.
Image& LeagueTile(Node& parent, std::string name, float size, const Profile& profile) {
  Image& tile = Ui::Icon(parent, std::move(name), "blocks/grey", size);
  Tint(tile.GetNode(), {tile}, profile);
  return tile;
}

// Each of these states shows the descendant of its name, when the node has one, and no other of them does. Each
// sequence crosses to its state and then to its follower's, if it has one.
struct Look {
  // The state's name does double duty: it is also the name of the node to show. A follower names a
  // state, usually one from another AddLooks call on the same player.
  std::string state, follower = {};
};
// Call it after the node's children are built and after Player or OpenClose has run on it. Each
// call adds a group of its own, so looks from separate calls combine: a row can be "Player" and
// "2nd" at once. The sequences are appended in the order of the looks, behind those the player
// already has.
void AddLooks(Node& node, VozazozodeSequencesWrapper& player, const std::vector<Look>& looks) {
  std::vector<State> states;
  for (const Look& look : looks) {
    Node* shown = node.FindNode(look.state);
    // Hidden from the start, so that nothing of the group shows until a state's clip switches its
    // node on.
    if (shown) shown->SetActive(false);
    // A state without a node still gets an entry, with an empty clip: entering "Normal" in a row
    // shows nothing of its own and leaves the three medals hidden.
    states.push_back({look.state, shown ? Clip().Active(look.state, 1) : Clip()});
    auto& sequence = player.sequences.emplace_back().CrossFade(look.state, 0);
    if (!look.follower.empty()) sequence.CrossFade(look.follower, 0);
  }
  // Relies on the VisualObject that Player adds to the same node; the result of Get is used
  // unchecked.
  player.GetNode().Get<VisualObject>()->AddGroup(std::move(states));
}

// The two components belong together on one node: OpenClose and AddLooks reach the VisualObject
// through the player's node.
VozazozodeSequencesWrapper& Player(Node& node) {
  node.Add<VisualObject>();
  return node.Add<VozazozodeSequencesWrapper>();
}

// "Open" at once; "Close" takes as long as the dialog's card takes to spring back.
VozazozodeSequencesWrapper& OpenClose(Node& node) {
  VozazozodeSequencesWrapper& player = Player(node);
  // Neither state has a clip here; the group supplies the names that the two sequences below play.
  node.Get<VisualObject>()->AddGroup({{BasicVozazozodeSequenceKeys::Close}, {BasicVozazozodeSequenceKeys::Open}});
  player.sequences.emplace_back().OneShot(BasicVozazozodeSequenceKeys::Open);
  player.sequences.emplace_back().CrossFade(BasicVozazozodeSequenceKeys::Close, 0.12f);
  return player;
}

// The league's tile beside its rule, in the same words on every screen.
LeaderboardTitleView& LeagueTitle(Node& parent, const Profile& profile) {
  // The tile and the text tagger are given the same profile, so the colour in the words matches
  // the block beside them.
  Node& node = parent.AddChild("LeagueTitle");
  node.size = {Theme::kContentWidth, 120};
  auto& title = node.Add<LeaderboardTitleView>();
  Image& tile = Ui::At(LeagueTile(node, "Tile", 104, profile), Anchor::Left, {56, 0});
  title.gradientMappingController = tile.GetNode().Get<GradientMappingController>();
  // The 140 taken off the width covers the tile's side: the tile is 104 wide and centred at 56, so
  // it ends at 108, and the text starts at 130.
  Text& rule = Ui::Paragraph(node, "Rule", Term("Leagues/Rule"), kRule, Theme::kContentWidth - 140);
  // Beside the tile, however narrow its lines.
  Ui::At(rule.GetNode(), Anchor::Left, {130, 0}).pivot = Anchor::Left;
  rule.SetTerm("Leagues/Rule");
  rule.style.align = Anchor::Left;
  title.titleLocalizationParamsManager = rule;
  auto& tagger = node.Add<AddColorRichText>();
  tagger.colorProfileSet = profile;
  title.addColorTag = tagger;
  return title;
}

// Places the chest by the row's right edge: 112 wide and centred 62 in, it leaves 6 units of
// margin.
ChestView& RowChest(Node& row) {
  Node& node = Ui::At(row.AddChild("ChestButton").Place({}, {112, 112}), Anchor::Right, {-62, 0});
  auto& chest = node.Add<ChestView>();
  // Fully transparent, it gives the button a tap area over the whole square, whichever tier's icon
  // is showing.
  node.Add<Image>(Color(1, 1, 1, 0)).raycastTarget = true;
  chest.button = Ui::MakeButton(node);
  std::vector<Look> tiers;
  // Each tier serves as the node's name, the state's name and, in lower case, the end of the
  // sprite's name: "Gold" loads "chests/icon_gold".
  for (const char* tier : {"Wooden", "Bronze", "Silver", "Gold", "Platinum"}) {
    Ui::Icon(node, tier, "chests/icon_" + ToLower(tier), 104);
    tiers.push_back({tier});
  }
  // Open or closed is one group and the tier another, so a chest of any tier can be in either
  // state.
  VozazozodeSequencesWrapper& looks = OpenClose(node);
  AddLooks(node, looks, tiers);
  chest.vozazozodeSequencesWrapper = looks;
  return chest;
}

// A medal behind the place, in the podium's metal.
void Medal(Node& row, std::string name, Color metal) {
  // The name has to match one of the row's place looks, since that is how AddLooks finds the
  // medal. The offset is the same as the place number's, which keeps the two concentric.
  Ui::At(Ui::Icon(row, std::move(name), "icons/medal", 92, metal), Anchor::Left, {58, 0});
}

}  // namespace

// Builds the row from back to front: the well, the player's highlight and the medals come before
// the number, so that it stays readable on top of them. The texts start empty and the avatar with
// a default picture; the entry view receives the handles through which they are filled.
Node& BuildLeagueRow(Node& parent) {
  Node& row = parent.AddChild("LeagueRow");
  row.size = kRowSize;
  auto& entry = row.Add<LeaderboardsModule::LeaderboardPlayerEntryView>();
  VozazozodeSequencesWrapper& looks = Player(row);
  entry.vozazozodeSequencesWrapper = looks;
  row.AddChild("Back").Stretch().Add<Image>("ui/well");
  row.AddChild("Player").Stretch().Add<Image>("ui/rounded", Theme::kPanelEdge);
  Medal(row, "1st", Theme::kAccent);
  Medal(row, "2nd", Color::Hex(0xD6DCEB));
  Medal(row, "3rd", Color::Hex(0xE0925A));
  entry.positionText =
      Ui::At(Ui::Label(row, "Place", "", Theme::kNumber.Sized(44).Colored(Theme::kText), 100), Anchor::Left, {58, 0});
  Image& avatar = Ui::At(Ui::Icon(row, "Avatar", "avatars/avatar_00", 96), Anchor::Left, {170, 0});
  // From the avatar to the tile, with the room of the longest shipped name; then the score, with the room of the most
  // that it shows (five figures and a plus) before the chest.
  Text& name = Ui::At(Ui::Label(row, "Name", "", Theme::kBody.Sized(42), 300), Anchor::Left, {390, 0});
  name.style.align = Anchor::Left;
  Image& tile = Ui::At(LeagueTile(row, "Tile", 40, LoadLeagueTileProfile()), Anchor::Right, {-327, 0});
  Text& score = Ui::At(Ui::Label(row, "Score", "", Theme::kNumber.Sized(44), 176), Anchor::Right, {-214, 0});
  // A score too wide for its 176 units shrinks, down to the small type's size, instead of running
  // into the chest.
  score.style.autoSize = true;
  score.style.minSize = Theme::kSmall.size;
  entry.avatarImage = avatar;
  entry.nameText = name;
  entry.scoreText = score;
  entry.gradientMappingController = tile.GetNode().Get<GradientMappingController>();
  entry.chestView = RowChest(row);
  // The looks come last, once the medals and the highlight exist to be found by name.
  AddLooks(row, looks, {{"NoChest"}, {"Chest"}});
  AddLooks(row, looks, {{"NoPlayer"}, {"Player"}});
  AddLooks(row, looks, {{"Normal"}, {"1st"}, {"2nd"}, {"3rd"}});
  AddLooks(row, looks, {{"Show"}, {"Hide"}});
  return row;
}

// The presenter sits on the canvas and the view on the dialog's root, so hiding the dialog leaves
// the presenter's node active.
void BuildLeagueStartPopup(Node& root) {
  const Profile profile = LoadLeagueTileProfile();
  Node& canvas = Palefern::AddCanvas(root, "LeagueStart", Palefern::CanvasLayer::Popups);
  auto& presenter = canvas.Add<LeaderboardsStartPopupPresenter>();
  const Ui::DialogParts dialog = Ui::Dialog(canvas, "LeagueStartPopup", Term("Leagues/Start/Title"));
  auto& view = dialog.root.Add<LeaderboardsStartPopupView>();
  view.mainContainer = OpenClose(dialog.root);

  Node& tiles = Ui::Strip(dialog.content, "Tiles", 12);
  for (const char* name : {"Tile1", "Tile2", "Tile3"})
    view.gradientMappingControllers.emplace_back(
        *LeagueTile(tiles, name, 150, profile).GetNode().Get<GradientMappingController>());
  Ui::Pulse(tiles, 0.03f);
  Text& description = Ui::Paragraph(dialog.content, "Description", Term("Leagues/Start/Body"));
  description.SetTerm("Leagues/Start/Body");
  view.descriptionLocalizationParamsManager = description;
  auto& tagger = dialog.root.Add<AddColorRichText>();
  tagger.colorProfileSet = profile;
  view.addColorTag = tagger;
  view.leaderboardTitleView = LeagueTitle(dialog.content, profile);
  // This dialog is given no close button, unlike the info and profile ones, so the back key is
  // tied to Continue.
  Button& go = Ui::OnBackKey(Ui::PrimaryButton(dialog.content, "Continue", Term("Leagues/Start/Continue")));
  go.OnClick(view, [&view] { view.OnContinueButtonClicked(); });
  // Hidden last, with the whole tree built and wired.
  dialog.root.SetActive(false);
  presenter.view = view;
}

void BuildLeagueEndScreen(Node& root) {
  const Profile profile = LoadLeagueTileProfile();
  Node& canvas = Palefern::AddCanvas(root, "LeagueEnd", Palefern::CanvasLayer::Popups);
  auto& presenter = canvas.Add<LeagueEndPresenter>();
  Node& screen = canvas.AddChild("LeagueEndScreen").Stretch();
  // It stands on the dusk sky, as a game's end does, not over the lobby.
  Ui::FadeIn(Ui::Background(screen), 0, 0.2f).Get<Graphic>()->raycastTarget = true;
  auto& view = screen.Add<LeagueEndView>();
  presenter.leagueEndView = view;

  // Only the content springs in; the background fades, and the two buttons hang on the screen
  // itself, outside this movement.
  Node& content = Ui::SpringIn(screen.AddChild("Content").Stretch());
  Ui::At(Ui::Ribbon(content, "Title", Term("Leagues/End/Title")), Anchor::Top, {0, -230});
  // By place and reward; a state's headline is the node of its name.
  Node& headlines = Ui::At(content.AddChild("Headlines").Place({}, {1080, 520}), Anchor::Top, {0, -580});
  Node& won = headlines.AddChild("1st").Stretch();
  Ui::Halo(won, "Halo", 700);
  Ui::At(Ui::Label(won, "Won", Term("Leagues/End/First"), Theme::kHeadline.Sized(72), 900), Anchor::Bottom, {0, 30});
  for (const auto& [look, term] :
       {std::pair{"2nd", "Leagues/End/Second"}, std::pair{"3rd", "Leagues/End/Third"},
        std::pair{"Regular", "Leagues/End/Regular"}, std::pair{"NoReward", "Leagues/End/NoReward"}})
    Ui::At(Ui::Label(headlines, look, Term(term), Theme::kHeadline.Sized(72), 900), Anchor::Bottom, {0, 30});
  // Stands outside the headline nodes, so the place shows under every result.
  Image& tile = Ui::At(LeagueTile(headlines, "Tile", 220, profile), Anchor::Center, {0, 50});
  view.tileColour = tile.GetNode().Get<GradientMappingController>();
  Ui::At(Ui::Label(tile.GetNode(), "PlaceCaption", Term("Leagues/End/Place"), Theme::kSmall.Colored(Theme::kText), 200),
         Anchor::Top, {0, 30});
  view.positionText = Ui::At(Ui::Label(tile.GetNode(), "Place", "", Theme::kScore.Sized(110).Outlined(), 200),
                             Anchor::Center, {0, -10});

  Node& rows = Ui::At(Ui::Stack(content, "Rows", 16), Anchor::Center, {0, -240});
  for (int i = 0; i < 3; ++i) {
    auto& entry = *BuildLeagueRow(rows).Get<LeaderboardsModule::LeaderboardPlayerEntryView>();
    // Nothing here answers a tap on a place's chest, so it shows the reward without sinking or clicking as a button.
    entry.chestView->button->interactable = false;
    view.playerEntryViews.emplace_back(entry);
  }
  Text& rule = Ui::At(Ui::Paragraph(content, "Rule", Term("Leagues/Rule"), kRule), Anchor::Center, {0, -560});
  rule.SetTerm("Leagues/Rule");
  view.descriptionLocalizationParamsManager = rule;

  // Claim and Continue occupy the same spot, and the looks below show one of them at a time. The
  // view gets the buttons themselves; no click handler is attached here.
  Button& claim = Ui::OnBackKey(Ui::PrimaryButton(screen, "Claim", Term("Leagues/End/Claim")));
  Ui::At(claim, Anchor::Bottom, {0, 260});
  Ui::Pulse(claim.GetNode());
  Button& next = Ui::OnBackKey(Ui::PrimaryButton(screen, "Continue", Term("Leagues/End/Continue")));
  Ui::At(next, Anchor::Bottom, {0, 260});
  view.claimRewardsButton = claim;
  view.tapToContinueButton = next;

  VozazozodeSequencesWrapper& looks = OpenClose(screen);
  view.screenAnimations = looks;
  // With a chest, its claim; otherwise the way on.
  AddLooks(screen, looks, {{"NoRewardButton"}, {"Claim"}, {"Continue"}});
  // Each result's sequence goes on to a button state of the group above: "2nd" shows the second
  // place's headline and then Claim, while "NoReward" ends on Continue.
  AddLooks(screen, looks,
           {{"NoReward", "Continue"}, {"Regular", "Claim"}, {"1st", "Claim"}, {"2nd", "Claim"}, {"3rd", "Claim"}});

  screen.SetActive(false);
  // The captured names are references to a node and a component under the canvas, so they stay
  // good after this function returns.
  const auto follow = [&screen, &presenter] {
    const bool asked = AppState::GetState(kPopupsContext) == LeagueEndPresenter::PopupName;
    // Does nothing when the screen already matches the state, so a repeated notification does not
    // call Show a second time.
    if (screen.IsActiveSelf() == asked) return;
    // The screen is made active before the presenter's Show runs on it.
    screen.SetActive(asked);
    if (!asked) return;
    try {
      presenter.Show();
    } catch (const std::exception& error) {
      // The screen would have no way out.
      Log::Error("The league's end screen could not show: {}", error.what());
      AppState::SetState(kPopupsContext, AppState::BackStateName);
    }
  };
  // Tied to the canvas, which stays active, and not to the screen, which this callback switches
  // off and on.
  AppState::Subscribe(kPopupsContext, canvas, follow);
}

// Unlike the start pop-up, the root is returned active, ready for whoever instantiates the
// template.
Node& BuildLeaguesInfoPopup(Node& parent) {
  const Ui::DialogParts dialog = Ui::Dialog(parent, "LeagueInfo", Term("Leagues/Info/Title"), Ui::Hue::Blue);
  auto& view = dialog.root.Add<LeaderboardsInfoPopupView>();
  view.mainContainer = OpenClose(dialog.root);
  view.leaderboardTitleView = LeagueTitle(dialog.content, LoadLeagueTileProfile());
  for (const auto& [name, icon, term] : {std::tuple{"Week", "icons/clock", "Leagues/Info/Week"},
                                         std::tuple{"Places", "icons/medal", "Leagues/Info/Places"},
                                         std::tuple{"Chest", "chests/icon_gold", "Leagues/Info/Chest"}}) {
    Node& line = Ui::Strip(dialog.content, name, 24);
    // Icon and gap take 96 + 24 = 120 units, which fits in the 140 kept free of the text's width.
    Ui::Icon(line, "Icon", icon, 96);
    Ui::Paragraph(line, "Text", Term(term), Theme::kBody.Sized(40), Theme::kContentWidth - 140).style.align =
        Anchor::Left;
  }
  Ui::CloseButton(dialog).OnClick(view, [&view] { view.OnCloseButtonClicked(); });
  return dialog.root;
}

Node& BuildProfileCreationPopup(Node& parent) {
  const Profile profile = LoadLeagueTileProfile();
  const Ui::DialogParts dialog = Ui::Dialog(parent, "LeagueProfile", Term("Leagues/Profile/Title"));
  auto& view = dialog.root.Add<ProfileCreationPopupView>();
  view.mainContainer = OpenClose(dialog.root);
  view.leaderboardTitleView = LeagueTitle(dialog.content, profile);

  Node& avatars = dialog.content.AddChild("Avatars");
  // Room for four columns and two rows with gaps of 24: 672 by 324.
  avatars.size = {4 * kAvatarButtonSize + 3 * 24, 2 * kAvatarButtonSize + 24};
  avatars.Add<GridLayout>(Vec2(kAvatarButtonSize), 4, Vec2(24));
  for (int i = 0; i < kAvatarButtons; ++i) {
    Node& node = avatars.AddChild(fmt::format("Avatar{}", i));
    node.size = Vec2(kAvatarButtonSize);
    node.Add<Image>("ui/circle", Theme::kPanel).raycastTarget = true;
    auto& button = node.Add<LeagueAvatarButton>();
    // Wider than the picture made after it, 158 against 130, so the accent colour shows as a rim
    // of 14 around the chosen avatar.
    button.whenOn = Ui::Icon(node, "Chosen", "ui/circle", kAvatarButtonSize + 8, Theme::kAccent).GetNode();
    button.avatarImage = Ui::Icon(node, "Picture", "avatars/avatar_00", kAvatarButtonSize - 20);
  }
  view.avatarButtonsRoot = avatars;

  Ui::Label(dialog.content, "NameCaption", Term("Leagues/Profile/Name"), Theme::kSmall);
  Node& field = dialog.content.AddChild("NameField");
  field.size = {Theme::kContentWidth, 120};
  field.Add<Image>("ui/well").raycastTarget = true;
  auto& input = field.Add<TextField>();
  input.characterLimit = kNameLength;
  // The inset of 36 on both sides accounts for the 72 taken off the widths of the two labels, and
  // the clip cuts off whatever runs past it.
  Node& clip = field.AddChild("Clip").Stretch({36, 0});
  clip.Add<RectClip>();
  input.label = Ui::Label(clip, "Value", "", Theme::kBody, Theme::kContentWidth - 72);
  input.placeholder = Ui::Label(clip, "Placeholder", "", Theme::kQuiet, Theme::kContentWidth - 72);
  view.userNameInputField = input;

  Button& confirm = Ui::PrimaryButton(dialog.content, "Confirm", Term("Leagues/Profile/Save"));
  view.confirmationButtonText = Ui::Caption(confirm);
  confirm.OnClick(view, [&view] { view.OnConfirmButtonClicked(); });
  Ui::CloseButton(dialog).OnClick(view, [&view] { view.OnCloseButtonClicked(); });
  return dialog.root;
}

// Hands over the builder functions without calling them, so no pop-up is built at this point. Any
// source already in these two slots is replaced.
void AddLeaguePopupViews(AppViewSources& views) {
  views.LeaderboardsInfoPopupView = std::make_shared<AssetSource<LeaderboardsInfoPopupView>>(
      AssetSource<LeaderboardsInfoPopupView>::FromTemplate("LeaguesInfoPopup", BuildLeaguesInfoPopup));
  views.LeaderboardProfileCreationPopupView = std::make_shared<AssetSource<ProfileCreationPopupView>>(
      AssetSource<ProfileCreationPopupView>::FromTemplate("LeagueProfilePopup", BuildProfileCreationPopup));
}

}  // namespace Kestrel

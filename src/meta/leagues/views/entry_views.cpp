/*
 * Fills the league's rows, podium places, chests and title from the data they are given. Row and
 * podium share ShowEntry, which sets whatever parts are present and passes the row on to the chest
 * view. A row also keeps its arguments, because Show later derives the sequences to play from
 * them, so Initialize has to come first. Chest taps leave through one shared event that carries
 * the tapped view.
 */
#include "meta/leagues/views/entry_views.h"

#include "meta/journey/chests/chest_rarity.h"
#include "shared/palefern/utils.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/timer_view.h"
#include "shared/shell/ui_helpers.h"

namespace Kestrel::LeaderboardsModule {
namespace {

// Without markup, as the player typed it.
void ShowName(const Handle<Text>& text, const std::string& name) {
  if (!text) return;
  text->style.richText = false;
  text->text = name;
}

}  // namespace

std::string_view LeaguePositionLook(int position) {
  switch (position) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return "Normal";
  }
}

bool HasChest(const ParticipantViewData& row) { return row.Reward && row.Reward->RewardType == "chest"; }

// One name of each pair is played every time, so a reused row replaces the look of its previous
// participant. A rival in place 7 without a chest gives "NoChest", "NoPlayer", "Normal", "Show".
std::vector<std::string_view> EntryShowSequences(const ParticipantViewData& row) {
  return {HasChest(row) ? "Chest" : "NoChest", row.IsUser ? "Player" : "NoPlayer",
          LeaguePositionLook(row.LeaguePosition), "Show"};
}

std::string ChestTierLook(const Corvane::Reward& chest) {
  return Palefern::StringExtensions::CapitalizeFirstLetter(
      ChestRarityMapper::GetRarity(static_cast<int>(chest.GetAttribute<std::int64_t>("tier"))));
}

// For "Red" the term "Leagues/Color/Red" is looked up; if there is none, "Red" itself is the name.
std::string ColourParameter(std::string_view color, const AddColorRichText* addColorTag) {
  const std::string key = fmt::format("Leagues/Color/{}", color);
  std::string name = HasTerm(key) ? Term(key) : std::string(color);
  return addColorTag ? addColorTag->AddTag(name) : name;
}

void SetColourParameters(Text& text, const std::string& value) {
  text.SetParameter({"TOURNAMENT_COLOR", value});
  text.SetParameter({"TOURNAMENT_COLOUR", value});
}

void ChestView::Initialize(const ChestViewInitializeArgs& args) {
  // Stored before the chest check, so Reward() follows the current row even when the view is
  // hidden.
  reward_ = args.ParticipantViewData.Reward;
  if (!HasChest(args.ParticipantViewData)) {
    GetNode().SetActive(false);
    return;
  }
  // The view may have been hidden for an earlier row without a chest.
  GetNode().SetActive(true);
  if (!vozazozodeSequencesWrapper) return;
  vozazozodeSequencesWrapper->Initialize();
  // HasChest has already established that reward_ holds a value.
  vozazozodeSequencesWrapper->PlayInstantly(ChestTierLook(*reward_));
  vozazozodeSequencesWrapper->PlayOpenInstantly();
}

void ChestView::OnEnable() {
  if (button) Listen(this, button->OnClicked, [this] { ChestViewEvents::Get().Clicked.Raise(*this); });
}

void EntryParts::ShowEntry(const PlayerEntryViewInitializeArgs& args) const {
  const ParticipantViewData& row = args.ParticipantViewData;
  if (gradientMappingController) gradientMappingController->SetColor(args.Color);
  ShowName(nameText, row.Name);
  if (scoreText) scoreText->text = row.ScoreToDisplay();
  // An empty picture name leaves the current sprite in place.
  if (avatarImage && !row.AvatarPicture.empty()) avatarImage->sprite = Sprite::Find(row.AvatarPicture);
  if (chestView) chestView->Initialize({row});
}

void LeaderboardPlayerEntryView::Initialize(const PlayerEntryViewInitializeArgs& args) {
  args_ = args;
  ShowEntry(args);
  if (positionText) positionText->text = std::to_string(args.ParticipantViewData.LeaguePosition);
}

void LeaderboardPlayerEntryView::UpdateName(const std::string& name) { ShowName(nameText, name); }

void LeaderboardPlayerEntryView::UpdateAvatar(Sprite picture) {
  if (avatarImage) avatarImage->sprite = std::move(picture);
}

void LeaderboardPlayerEntryView::Show() {
  const std::vector<std::string_view> looks = EntryShowSequences(args_.ParticipantViewData);
  // Unlike the optional parts in ShowEntry, the sequence player is required here.
  for (const std::string_view look : looks) vozazozodeSequencesWrapper->PlayInstantly(look);
}

void LeaderboardPlayerEntryView::Hide() { vozazozodeSequencesWrapper->PlayInstantly("Hide"); }

// Changes the look alone: the position text and Position() keep the place last given to
// Initialize.
void LeaderboardPlayerEntryView::SetLeaguePositionBasedVisualState(int position) {
  vozazozodeSequencesWrapper->PlayInstantly(LeaguePositionLook(position));
}

void LeaderboardPodiumView::Initialize(const PlayerEntryViewInitializeArgs& args) { ShowEntry(args); }

void LeaderboardPodiumView::UpdateName(const std::string& name) { ShowName(nameText, name); }

void LeaderboardPodiumView::UpdateAvatar(Sprite picture) {
  if (avatarImage) avatarImage->sprite = std::move(picture);
}

void LeaderboardTitleView::Initialize(const LeaderboardTitleViewInitializeArgs& args) {
  if (gradientMappingController) gradientMappingController->SetColor(args.Color);
  if (titleLocalizationParamsManager)
    SetColourParameters(*titleLocalizationParamsManager, ColourParameter(args.Color, addColorTag.Get()));
  // The countdown starts only when there is both a timer view and an end time; otherwise the timer
  // is left untouched.
  if (timerView && args.EndTime) timerView->Init(*args.EndTime, args.DateTimeProvider, true, {});
}

}  // namespace Kestrel::LeaderboardsModule

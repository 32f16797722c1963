// The small views from which every league screen is built: a row of the standings, a place on the podium, the chest
// beside a rewarded place and the league's title with its countdown. Each shows one standings row in the league's
// colour and picks its look by playing named sequences of its player:
//
//   row.Initialize({league.Color, participant});  // Texts, avatar, tint and chest.
//   row.Show();                                   // "Chest", "Player", "2nd", then "Show".
#pragma once

#include "meta/leagues/core/league_data.h"
#include "meta/leagues/players/league_names.h"
#include "meta/leagues/views/gradient_mapping.h"
#include "prelude.h"
#include "shared/shell/date_time_provider.h"

namespace Kestrel {

struct AddColorRichText;
class TimerView;
class VozazozodeSequencesWrapper;

namespace LeaderboardsModule {

struct PlayerEntryViewInitializeArgs {
  std::string Color;
  LeaderboardsModule::ParticipantViewData ParticipantViewData;
};
struct ChestViewInitializeArgs {
  LeaderboardsModule::ParticipantViewData ParticipantViewData;
};

// "1st", "2nd" and "3rd" for the podium's places, "Normal" for any other.
std::string_view LeaguePositionLook(int position);
// What a row plays to show itself, in order.
std::vector<std::string_view> EntryShowSequences(const ParticipantViewData& row);
// Whether the row earns a chest, and the chest's look: "Wooden" to "Platinum" by its tier, empty outside 1 to 5.
bool HasChest(const ParticipantViewData& row);
std::string ChestTierLook(const Corvane::Reward& chest);
// The colour's name as the texts say it, in the colour itself when there is a tagger.
std::string ColourParameter(std::string_view color, const AddColorRichText* addColorTag);
// Sets both spellings of the title's colour parameter.
void SetColourParameters(Text& text, const std::string& value);

// Implemented by the row and the podium, so that a screen can refresh the player's own entry wherever it stands.
struct IPlayerEntryView {
  virtual ~IPlayerEntryView() = default;
  virtual void Initialize(const PlayerEntryViewInitializeArgs& args) = 0;
  virtual void UpdateName(const std::string& name) = 0;
  virtual void UpdateAvatar(Sprite picture) = 0;
};

class ChestView;
struct ChestViewEvents : StaticState<ChestViewEvents> {
  // Any chest view's tap; shared by all of them.
  Event<ChestView&> Clicked;
};

class ChestView : public Component {
 public:
  void Initialize(const ChestViewInitializeArgs& args);
  const std::optional<Corvane::Reward>& Reward() const { return reward_; }

  Handle<VozazozodeSequencesWrapper> vozazozodeSequencesWrapper;
  Handle<Button> button;

 protected:
  void OnEnable() override;

 private:
  std::optional<Corvane::Reward> reward_;
};

// The entry's texts, avatar, tint and chest, which the row and the podium have and set alike.
struct EntryParts {
  Handle<Image> avatarImage;
  Handle<Text> nameText, scoreText;
  Handle<GradientMappingController> gradientMappingController;
  Handle<ChestView> chestView;

  void ShowEntry(const PlayerEntryViewInitializeArgs& args) const;
};

class LeaderboardPlayerEntryView : public Component, public IPlayerEntryView, public EntryParts {
 public:
  void Initialize(const PlayerEntryViewInitializeArgs& args) override;
  void UpdateName(const std::string& name) override;
  void UpdateAvatar(Sprite picture) override;
  // Its owner has initialised and ticks the player.
  virtual void Show();
  virtual void Hide();
  void SetLeaguePositionBasedVisualState(int position);

  bool IsUser() const { return args_.ParticipantViewData.IsUser; }
  int Position() const { return args_.ParticipantViewData.LeaguePosition; }
  VozazozodeSequencesWrapper& VisualComponent() const { return *vozazozodeSequencesWrapper; }

  Handle<VozazozodeSequencesWrapper> vozazozodeSequencesWrapper;
  Handle<Text> positionText;

 private:
  PlayerEntryViewInitializeArgs args_;
};

// It shows no place: its slot on the podium is the place.
class LeaderboardPodiumView : public Component, public IPlayerEntryView, public EntryParts {
 public:
  void Initialize(const PlayerEntryViewInitializeArgs& args) override;
  void UpdateName(const std::string& name) override;
  void UpdateAvatar(Sprite picture) override;
};

class LeaderboardTitleView : public Component {
 public:
  void Initialize(const LeaderboardTitleViewInitializeArgs& args);

  Handle<GradientMappingController> gradientMappingController;
  Handle<TimerView> timerView;                  // Optional.
  Handle<Text> titleLocalizationParamsManager;  // Its term has the colour parameter.
  // Optional: colours the colour's name.
  Handle<AddColorRichText> addColorTag;
};

}  // namespace LeaderboardsModule
}  // namespace Kestrel

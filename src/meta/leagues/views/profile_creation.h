// The player's league profile: a name and an avatar among the bots. Before the first league every player gets "You"
// and a random avatar; the profile pop-up then lets the player type a name and pick an avatar, and answers, once it
// has closed, whether a profile was confirmed. A view destroyed from outside answers false. The name is stored as it
// was typed (the field takes at most 16 characters), and a blank one is replaced by a generated name.
//
//   const bool confirmed = co_await presenter->TryEditProfile();
#pragma once

#include "engine/ui/controls.h"
#include "meta/leagues/core/league_avatars.h"
#include "meta/leagues/core/league_lifecycle.h"
#include "meta/leagues/views/start_popup.h"

namespace Kestrel {

struct IQuendrixAnalytics;

namespace LeaderboardsModule {

struct ProfileCreationFtueData {
  static constexpr std::string_view Key = "leagues_profile_creation_ftue_data";

  bool WasProfileCreationScreenShown = false;
  bool WasSpecificProfileCreated = false;

  void Members(JsonMembers& m);
};

class ProfileCreator final : public IProfileCreator {
 public:
  static constexpr std::string_view DefaultPlayerName = "You";
  static constexpr int DefaultPlayerAvatarSelectionOffset = 2;

  ProfileCreator(std::shared_ptr<ILeaguesPlayerDataSaveManager> player,
                 std::shared_ptr<ILeagueParticipantDataService> participants,
                 std::shared_ptr<ILeagueAvatarProvider> avatars)
      : player_(std::move(player)), participants_(std::move(participants)), avatars_(std::move(avatars)) {}
  explicit ProfileCreator(Container& container);

  Task<> Create(std::string name, int avatarIndex, int avatarSelectionOffset) override;
  void CreateDefault() override;
  int GetRandomAvatarIndex();
  // "You" when no name can be generated.
  Task<std::string> GetRandomPlayerName(int seed);

 private:
  std::shared_ptr<ILeaguesPlayerDataSaveManager> player_;
  std::shared_ptr<ILeagueParticipantDataService> participants_;
  std::shared_ptr<ILeagueAvatarProvider> avatars_;
};

struct IProfileCreationPopupModel {
  virtual ~IProfileCreationPopupModel() = default;
  virtual const std::vector<std::string>& GetAvatars() = 0;
  virtual LeagueParticipantData GetExistingPlayerData() = 0;
  virtual std::string GetConfirmationButtonText() = 0;
  virtual void SetProfileCreationPopupSeen(bool value) = 0;
  virtual void SetSpecificProfileCreationCreated(bool value) = 0;
  virtual Task<> SetPlayerData(std::string newName, int newAvatarIndex, int newAvatarSelectionOffset) = 0;
  virtual LeaderboardTitleViewInitializeArgs GetTitleInitializationArgs() = 0;
};

class ProfileCreationPopupModel final : public IProfileCreationPopupModel {
 public:
  static constexpr std::string_view JoinButtonText = "Join", SaveButtonText = "Save";

  ProfileCreationPopupModel(std::shared_ptr<ILeagueAvatarProvider> avatars,
                            std::shared_ptr<ILeaguesPlayerDataSaveManager> player,
                            std::shared_ptr<ISavedValue<ProfileCreationFtueData>> ftue,
                            std::shared_ptr<IProfileCreator> creator, std::shared_ptr<ILeaguesConfig> config,
                            std::shared_ptr<ILeaderboardTitleArgsProvider> titleArgs)
      : avatars_(std::move(avatars)),
        player_(std::move(player)),
        ftue_(std::move(ftue)),
        creator_(std::move(creator)),
        config_(std::move(config)),
        titleArgs_(std::move(titleArgs)) {}
  explicit ProfileCreationPopupModel(Container& container);

  const std::vector<std::string>& GetAvatars() override { return avatars_->GetAllAvatars(); }
  LeagueParticipantData GetExistingPlayerData() override {
    return player_->ParticipantData().value_or(LeagueParticipantData());
  }
  // "Join" until the first-time flow's pop-up has been shown, or confirmed when it must be filled in; else "Save".
  std::string GetConfirmationButtonText() override;
  void SetProfileCreationPopupSeen(bool value) override;
  void SetSpecificProfileCreationCreated(bool value) override;
  Task<> SetPlayerData(std::string newName, int newAvatarIndex, int newAvatarSelectionOffset) override {
    return creator_->Create(std::move(newName), newAvatarIndex, newAvatarSelectionOffset);
  }
  LeaderboardTitleViewInitializeArgs GetTitleInitializationArgs() override {
    return titleArgs_->GetTitleArgsForActiveEvent();
  }

 private:
  ProfileCreationFtueData& Ftue();

  std::shared_ptr<ILeagueAvatarProvider> avatars_;
  std::shared_ptr<ILeaguesPlayerDataSaveManager> player_;
  std::shared_ptr<ISavedValue<ProfileCreationFtueData>> ftue_;
  std::shared_ptr<IProfileCreator> creator_;
  std::shared_ptr<ILeaguesConfig> config_;
  std::shared_ptr<ILeaderboardTitleArgsProvider> titleArgs_;
};

// One avatar to pick. The chosen one is on and cannot be tapped.
class LeagueAvatarButton : public Toggle {
 public:
  Handle<Image> avatarImage;
  int avatarIndex = 0;

  void SetupAvatarButton(const std::string& picture, int index);
  int GetAvatarIndex() const { return avatarIndex; }
};

// What the profile pop-up's presenter holds of its view.
struct IProfileCreationPopupView {
  virtual ~IProfileCreationPopupView() = default;

  Event<> OnDestroyed;
  Event<int, int> AvatarSelected;  // The avatar, and the button that shows it.
  Event<> CloseButtonClicked;
  Event<const std::string&> ConfirmButtonClicked;
  Event<> NameInputFieldSelected;
  // The start avatar keeps its button; the others get other avatars in a new random order, and the start one is
  // switched on.
  virtual void SetAvatarsState(const std::vector<std::string>& avatars, int startAvatarIndex,
                               int startAvatarButtonIndex) = 0;
  virtual void SetPlayerName(const std::string& name) = 0;
  virtual void SetConfirmationButtonText(const std::string& text) = 0;
  virtual void InitializeTitleView(const LeaderboardTitleViewInitializeArgs& args) = 0;
  virtual void Show() = 0;
  virtual Task<> HideAsync() = 0;
};

class ProfileCreationPopupView : public LeaguePopupView, public IProfileCreationPopupView {
 public:
  // "Open" starts and takes its first step with the frame.
  void Show() override;
  Task<> HideAsync() override { return LeaguePopupView::HideAsync(); }

  // Its only children are the avatar buttons.
  Handle<Node> avatarButtonsRoot;
  Handle<TextField> userNameInputField;
  Handle<Text> confirmationButtonText;

  void SetAvatarsState(const std::vector<std::string>& avatars, int startAvatarIndex,
                       int startAvatarButtonIndex) override;
  void SetPlayerName(const std::string& name) override;
  void SetConfirmationButtonText(const std::string& text) override;
  void InitializeTitleView(const LeaderboardTitleViewInitializeArgs& args) override;

  void OnConfirmButtonClicked() { ConfirmButtonClicked.Raise(userNameInputField ? userNameInputField->Value() : ""); }
  void OnCloseButtonClicked() { CloseButtonClicked.Raise(); }
  // One focus raises one event.
  void OnNameInputFieldSelected();
  void OnNameInputFieldDeselected() { isInputFieldSelected_ = false; }
  void OnToggledAvatarButton(LeagueAvatarButton& toggle, bool isOn);

  const std::vector<Handle<LeagueAvatarButton>>& AvatarButtons();

 protected:
  void OnEnable() override;
  void OnDestroy() override { OnDestroyed.Raise(); }

 private:
  std::vector<Handle<LeagueAvatarButton>> avatarButtons_;
  bool isInputFieldSelected_ = false;
};

struct IProfileCreationPopupPresenter : IDisposable {
  // True when the player confirmed a profile; false when the pop-up closed otherwise.
  virtual Task<bool> TryEditProfile() = 0;
};

class ProfileCreationPopupPresenter final : public Object, public IProfileCreationPopupPresenter {
 public:
  static constexpr std::string_view ScreenName = "Leaderboard_Profile";

  ProfileCreationPopupPresenter(std::shared_ptr<IProfileCreationPopupModel> model,
                                std::shared_ptr<IQuendrixAnalytics> analytics, std::shared_ptr<IAppViewSources> views)
      : model_(std::move(model)), analytics_(std::move(analytics)), views_(std::move(views)) {}
  explicit ProfileCreationPopupPresenter(Container& container);

  Task<bool> TryEditProfile() override;
  void Dispose() override;

  Handle<ProfileCreationPopupView> View() const { return dynamic_cast<ProfileCreationPopupView*>(view_.Get()); }

 private:
  Task<> ConfirmProfileCreation(std::string inputFieldValue);
  Task<> CloseWithoutSaving();
  Task<> Close();
  void Subscribe();
  void Unsubscribe();
  void Release();
  void SetResult(bool value);

  std::shared_ptr<IProfileCreationPopupModel> model_;
  std::shared_ptr<IQuendrixAnalytics> analytics_;
  std::shared_ptr<IAppViewSources> views_;
  Handle<IProfileCreationPopupView> view_;
  int currentlySelectedAvatarIndex_ = 0, currentAvatarSelectionOffset_ = 0;
  std::optional<CompletionSource<bool>> profileEditTcs_;
};

}  // namespace LeaderboardsModule
}  // namespace Kestrel

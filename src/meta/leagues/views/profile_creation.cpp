/*
 * Lets the player choose a name and an avatar in a pop-up and stores the choice. TryEditProfile
 * loads the view, fills it from the saved profile, subscribes to its events and then waits on a
 * completion source, which is settled by confirming, closing, the view's destruction or Dispose.
 * Between events the presenter holds the selected avatar and its button's position, and passes
 * both to the model on confirmation. Closing destroys the view, so the next opening loads one
 * again.
 */
#include "meta/leagues/views/profile_creation.h"

#include "gameplay/core/sound_cues.h"
#include "kit/ui/asset_source.h"
#include "meta/leagues/views/entry_views.h"
#include "shared/services/analytics_services.h"
#include "shared/shell/input_blockers.h"
#include "shared/shell/named_sequences.h"

namespace Kestrel::LeaderboardsModule {

using Corvane::Ui::AssetScope;

// These names are the keys in the saved record; a renamed one no longer matches what was saved
// before.
void ProfileCreationFtueData::Members(JsonMembers& m) {
  m("was_profile_creation_screen_shown", WasProfileCreationScreenShown);
  m("was_specific_profile_created", WasSpecificProfileCreated);
}

ProfileCreator::ProfileCreator(Container& container)
    : ProfileCreator(container.Resolve<ILeaguesPlayerDataSaveManager>(),
                     container.Resolve<ILeagueParticipantDataService>(), container.Resolve<ILeagueAvatarProvider>()) {}

void ProfileCreationPopupView::Show() {
  LeaguePopupView::Show();
  if (mainContainer) mainContainer->Tick(Time::Get().delta);
}

// A blank name is replaced before anything is stored. The flag set at the end keeps a later
// CreateDefault from overwriting this profile.
Task<> ProfileCreator::Create(std::string name, int avatarIndex, int avatarSelectionOffset) {
  if (IsBlank(name)) {
    // The low half of the clock's ticks, as a signed number.
    const auto seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(DateTime::Now().ticks));
    name = co_await GetRandomPlayerName(seed);
  }
  player_->SetName(std::move(name));
  player_->SetAvatarData(avatarIndex, avatarSelectionOffset);
  player_->SetProfileCreatedFlag(true);
}

// Setting the flag here as well keeps the random avatar: the next call returns at once instead of
// drawing another.
void ProfileCreator::CreateDefault() {
  if (player_->IsProfileCreated()) return;
  player_->SetName(std::string(DefaultPlayerName));
  player_->SetAvatarData(GetRandomAvatarIndex(), DefaultPlayerAvatarSelectionOffset);
  player_->SetProfileCreatedFlag(true);
}

int ProfileCreator::GetRandomAvatarIndex() {
  return LeagueRandom().Next(0, static_cast<int>(avatars_->GetAllAvatars().size()));
}

Task<std::string> ProfileCreator::GetRandomPlayerName(int seed) {
  const std::optional<std::string> name = co_await participants_->GeneratePlayerName(seed);
  co_return name && !IsBlank(*name) ? *name : std::string(DefaultPlayerName);
}

ProfileCreationPopupModel::ProfileCreationPopupModel(Container& container)
    : ProfileCreationPopupModel(
          container.Resolve<ILeagueAvatarProvider>(), container.Resolve<ILeaguesPlayerDataSaveManager>(),
          container.Resolve<ISavedValue<ProfileCreationFtueData>>(), container.Resolve<IProfileCreator>(),
          container.Resolve<ILeaguesConfig>(), container.Resolve<ILeaderboardTitleArgsProvider>()) {}

// Fills an empty record in memory only; it is written when one of the setters below saves.
ProfileCreationFtueData& ProfileCreationPopupModel::Ftue() {
  if (!ftue_->Value()) ftue_->Value().emplace();
  return *ftue_->Value();
}

// Reads the same flags as the rule that opens the pop-up before the leaderboard: the button says
// "join" as long as that rule would still open it, and "save" afterwards.
std::string ProfileCreationPopupModel::GetConfirmationButtonText() {
  if (config_->GetNagFtueFlowType() != LeaguesNagFtueFlowType::ProfileCreationPopup) return std::string(SaveButtonText);
  const ProfileCreationFtueData& ftue = Ftue();
  const bool done = config_->ShouldShowFtueProfileCreationPopupUntilFilled() ? ftue.WasSpecificProfileCreated
                                                                             : ftue.WasProfileCreationScreenShown;
  return std::string(done ? SaveButtonText : JoinButtonText);
}

void ProfileCreationPopupModel::SetProfileCreationPopupSeen(bool value) {
  Ftue().WasProfileCreationScreenShown = value;
  ftue_->Save();
}

void ProfileCreationPopupModel::SetSpecificProfileCreationCreated(bool value) {
  Ftue().WasSpecificProfileCreated = value;
  ftue_->Save();
}

void LeagueAvatarButton::SetupAvatarButton(const std::string& picture, int index) {
  if (avatarImage) avatarImage->sprite = Sprite::Find(picture);
  avatarIndex = index;
}

// The buttons are gathered on first use and kept, so children added later are not seen. Children
// without the component are skipped.
const std::vector<Handle<LeagueAvatarButton>>& ProfileCreationPopupView::AvatarButtons() {
  if (avatarButtons_.empty() && avatarButtonsRoot)
    for (const std::shared_ptr<Node>& child : avatarButtonsRoot->Children())
      if (LeagueAvatarButton* button = child->Get<LeagueAvatarButton>()) avatarButtons_.emplace_back(*button);
  return avatarButtons_;
}

void ProfileCreationPopupView::OnEnable() {
  for (const Handle<LeagueAvatarButton>& button : AvatarButtons())
    Listen(this, button->OnValueChanged, [this, button](bool isOn) {
      if (button) OnToggledAvatarButton(*button, isOn);
    });
  if (!userNameInputField) return;
  Listen(this, userNameInputField->OnBeginEdit, [this] { OnNameInputFieldSelected(); });
  Listen(this, userNameInputField->OnEndEdit, [this](const std::string&) { OnNameInputFieldDeselected(); });
}

// Puts the player's avatar on its remembered button and the others around it in random order. With
// 4 avatars, 3 buttons, avatar 1 at button 1 and the shuffled order 3, 1, 0, 2, the buttons get 3,
// 1 and 0, and avatar 2 is left out.
void ProfileCreationPopupView::SetAvatarsState(const std::vector<std::string>& avatars, int startAvatarIndex,
                                               int startAvatarButtonIndex) {
  const std::vector<Handle<LeagueAvatarButton>>& buttons = AvatarButtons();
  if (avatars.empty() || buttons.empty()) return;
  const int count = static_cast<int>(avatars.size());
  // Brings an index from outside the list back into it, negative ones too: of 4 avatars, 5 becomes
  // 1 and -1 becomes 3.
  const int start = (startAvatarIndex % count + count) % count;
  std::vector<std::pair<float, int>> keyed;
  for (int index = 0; index < count; ++index) keyed.emplace_back(LeagueRandom().Value(), index);
  // Sorting by one random key per avatar does the shuffling; equal keys keep the list's order.
  std::ranges::stable_sort(keyed, {}, &std::pair<float, int>::first);

  std::size_t button = 0;
  const auto place = [&](int index) {
    if (button < buttons.size()) buttons[button++]->SetupAvatarButton(avatars[index], index);
  };
  const auto placeStartWhenItsTurn = [&] {
    if (static_cast<int>(button) == startAvatarButtonIndex) place(start);
  };
  // The loop checks for the turn only after placing another avatar, so button 0 has to be checked
  // before it.
  placeStartWhenItsTurn();
  for (const auto& [key, index] : keyed) {
    if (index == start) continue;
    if (button + 1 > buttons.size()) break;
    place(index);
    placeStartWhenItsTurn();
  }
  // With a position outside the buttons the player's avatar was not placed above, and no button is
  // chosen.
  if (startAvatarButtonIndex < 0 || startAvatarButtonIndex >= static_cast<int>(buttons.size())) return;
  LeagueAvatarButton& chosen = *buttons[startAvatarButtonIndex];
  // A button that is already on has no change to report, so the handler is called directly.
  if (chosen.IsOn())
    OnToggledAvatarButton(chosen, true);
  else
    chosen.SetOn(true);
}

void ProfileCreationPopupView::SetPlayerName(const std::string& name) {
  if (!userNameInputField) return;
  // Set without notifying, so that filling in the saved name doesn't count as an edit.
  userNameInputField->SetValue(name, Notify::No);
  if (userNameInputField->placeholder) {
    // Rich text is off so that a name with tags in it shows them as plain characters.
    userNameInputField->placeholder->style.richText = false;
    userNameInputField->placeholder->text = name;
  }
}

void ProfileCreationPopupView::SetConfirmationButtonText(const std::string& text) {
  if (!confirmationButtonText) return;
  // The label is both the end of the key and the fallback, so changing a button text constant also
  // changes which term is looked up.
  const std::string key = "Leagues/Profile/" + text;
  confirmationButtonText->text = HasTerm(key) ? Term(key) : text;
}

void ProfileCreationPopupView::InitializeTitleView(const LeaderboardTitleViewInitializeArgs& args) {
  if (leaderboardTitleView) leaderboardTitleView->Initialize(args);
}

void ProfileCreationPopupView::OnNameInputFieldSelected() {
  // Repeated begin-edit events raise nothing while the flag is set, so one stay in the field is
  // reported once.
  if (isInputFieldSelected_) return;
  isInputFieldSelected_ = true;
  NameInputFieldSelected.Raise();
}

// Makes the buttons work as a group with one choice; a button going off is ignored, as the one
// going on does all the work.
void ProfileCreationPopupView::OnToggledAvatarButton(LeagueAvatarButton& toggle, bool isOn) {
  if (!isOn) return;
  WithAudio(&AudioManager::PlayProfileCreationAvatarClick);
  AvatarSelected.Raise(toggle.GetAvatarIndex(), toggle.GetNode().SiblingIndex());
  for (const Handle<LeagueAvatarButton>& button : AvatarButtons()) {
    if (!button) continue;
    const bool chosen = button.Get() == &toggle;
    // The chosen button can't be pressed, so the player can't switch it off and be left without an
    // avatar.
    button->interactable = !chosen;
    // Switched off without notifying, or each would come back into this handler.
    if (!chosen) button->SetOn(false, Notify::No);
  }
}

ProfileCreationPopupPresenter::ProfileCreationPopupPresenter(Container& container)
    : ProfileCreationPopupPresenter(container.Resolve<IProfileCreationPopupModel>(),
                                    container.Resolve<IQuendrixAnalytics>(), container.Resolve<IAppViewSources>()) {}

Task<bool> ProfileCreationPopupPresenter::TryEditProfile() {
  const Liveness alive = GetLiveness();
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::LeaguesInputBlocker, true);
  if (!view_) {
    const Handle<ProfileCreationPopupView> made =
        co_await views_->LeaderboardProfileCreationPopupView->GetInstanceAsync(AssetScope::Singleton);
    if (!alive) co_return false;
    view_ = made;
  }
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::LeaguesInputBlocker, false);
  analytics_->LogScreenShown({.ScreenName = std::string(ScreenName), .Subgame = analytics_->SubGame()});
  const LeagueParticipantData player = model_->GetExistingPlayerData();
  currentlySelectedAvatarIndex_ = player.AvatarIndex;
  currentAvatarSelectionOffset_ = player.AvatarSelectionOffset;
  view_->SetAvatarsState(model_->GetAvatars(), currentlySelectedAvatarIndex_, currentAvatarSelectionOffset_);
  view_->SetPlayerName(player.Name);
  view_->SetConfirmationButtonText(model_->GetConfirmationButtonText());
  // The source is made before the view shows, because SetResult drops its value when there is
  // none.
  const CompletionSource<bool> result = profileEditTcs_.emplace();
  view_->Show();
  // Marked as seen only after the button's text was chosen: under the "once shown" rule the first
  // opening would otherwise already say "save".
  model_->SetProfileCreationPopupSeen(true);
  view_->InitializeTitleView(model_->GetTitleInitializationArgs());
  // Subscribed after the view is filled, so on a new view the avatar switched on by
  // SetAvatarsState isn't logged as the player's choice.
  Subscribe();
  co_return co_await result.GetTask();
}

void ProfileCreationPopupPresenter::Subscribe() {
  // A view kept from an earlier call may still be subscribed; without this its events would be
  // handled twice.
  Unsubscribe();
  // When the view is destroyed from elsewhere, the caller still gets its answer instead of waiting
  // for good.
  view_->OnDestroyed.Subscribe(*this, [this] {
    Unsubscribe();
    view_ = {};
    SetResult(false);
  });
  view_->AvatarSelected.Subscribe(*this, [this](int avatarIndex, int avatarButtonIndex) {
    currentlySelectedAvatarIndex_ = avatarIndex;
    // This is the button's place among its siblings, which goes back to SetAvatarsState at the
    // next opening.
    currentAvatarSelectionOffset_ = avatarButtonIndex;
    analytics_->LogScreenInteraction(std::string(ScreenName), "avatar", {}, JsonObject{{"avatar_id", avatarIndex}});
  });
  view_->NameInputFieldSelected.Subscribe(
      *this, [this] { analytics_->LogScreenInteraction(std::string(ScreenName), "custom_name"); });
  view_->CloseButtonClicked.Subscribe(*this, [this] { CloseWithoutSaving(); });
  view_->ConfirmButtonClicked.Subscribe(*this, [this](const std::string& text) { ConfirmProfileCreation(text); });
}

void ProfileCreationPopupPresenter::Unsubscribe() {
  if (!view_) return;
  view_->OnDestroyed.Unsubscribe(*this);
  view_->AvatarSelected.Unsubscribe(*this);
  view_->NameInputFieldSelected.Unsubscribe(*this);
  view_->CloseButtonClicked.Unsubscribe(*this);
  view_->ConfirmButtonClicked.Unsubscribe(*this);
}

Task<> ProfileCreationPopupPresenter::ConfirmProfileCreation(std::string inputFieldValue) {
  const Liveness alive = GetLiveness();
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::LeaguesInputBlocker, true);
  co_await model_->SetPlayerData(std::move(inputFieldValue), currentlySelectedAvatarIndex_,
                                 currentAvatarSelectionOffset_);
  // Lifted before the check, so that input comes back even when the presenter went during the
  // save.
  SetGlobalInputBlockerActiveStateCmd::Execute(InputBlockers::LeaguesInputBlocker, false);
  if (!alive) co_return;
  model_->SetSpecificProfileCreationCreated(true);
  co_await Close();
  // The answer is given after the view has closed, so the caller doesn't go on while the pop-up is
  // still hiding.
  if (alive) SetResult(true);
}

Task<> ProfileCreationPopupPresenter::CloseWithoutSaving() {
  const Liveness alive = GetLiveness();
  co_await Close();
  if (alive) SetResult(false);
}

Task<> ProfileCreationPopupPresenter::Close() {
  const Liveness alive = GetLiveness();
  // Comes first for two reasons: a second press during the hiding is not heard, and destroying the
  // view below doesn't reach the OnDestroyed handler, which would answer false before a
  // confirmation answers true.
  Unsubscribe();
  const Handle<IProfileCreationPopupView> closing = view_;
  if (closing) co_await closing->HideAsync();
  // The hiding takes time, and the view may have been dropped or replaced by then; only the one
  // that was closed is released.
  if (alive && closing == view_) Release();
}

void ProfileCreationPopupPresenter::Release() {
  // The view is held by its interface, so the cast finds the Object that the source takes back.
  if (view_) views_->LeaderboardProfileCreationPopupView->DestroyInstance(dynamic_cast<Object*>(view_.Get()));
  view_ = {};
}

void ProfileCreationPopupPresenter::SetResult(bool value) {
  if (profileEditTcs_) profileEditTcs_->SetResult(value);
}

// Unsubscribes before the view is destroyed, as Close does, then ends a wait still open in
// TryEditProfile with false.
void ProfileCreationPopupPresenter::Dispose() {
  Unsubscribe();
  Release();
  SetResult(false);
}

}  // namespace Kestrel::LeaderboardsModule

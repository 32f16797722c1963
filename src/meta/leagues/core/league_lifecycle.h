// The league manager and its two drivers. The entry point activates the running league event whenever the events, the
// feature's configuration or the league's state change, and never replaces a league that the player has started; the
// end detector announces a league's end once, on the first frame at or after it.
#pragma once

#include "meta/leagues/core/league_bots.h"
#include "meta/leagues/core/league_conversion.h"
#include "meta/leagues/core/league_loading.h"
#include "meta/leagues/core/league_manager.h"
#include "meta/leagues/core/league_state.h"
#include "meta/leagues/players/player_data.h"

namespace Kestrel::LeaderboardsModule {

struct ILeaguesAnalytics;

// Gives a player without a league profile the default one; the profile popup's creator implements it.
struct IProfileCreator {
  virtual ~IProfileCreator() = default;
  // A blank name is replaced by a generated one.
  virtual Task<> Create(std::string name, int avatarIndex, int avatarSelectionOffset) = 0;
  virtual void CreateDefault() = 0;
};

struct SavedLeagueWrapper {
  static constexpr std::string_view Key = "active_league_data";

  std::optional<ActiveLeagueData> Data;
  std::optional<LeagueCompletionData> CompletionData;

  void Members(JsonMembers& m);
};

class SavedLeagueData {
 public:
  explicit SavedLeagueData(std::shared_ptr<ISavedValue<SavedLeagueWrapper>> saved) : saved_(std::move(saved)) {}

  std::optional<ActiveLeagueData> Load() const { return saved_->Value() ? saved_->Value()->Data : std::nullopt; }
  // Null when none is saved; valid until the next write.
  const ActiveLeagueData* Peek() const {
    return saved_->Value() && saved_->Value()->Data ? &*saved_->Value()->Data : nullptr;
  }
  // The league as held, to change in place: the change is written with the next save. Null when none is saved.
  ActiveLeagueData* Held() { return saved_->Value() && saved_->Value()->Data ? &*saved_->Value()->Data : nullptr; }
  void Save(ActiveLeagueData league);
  // Marks the league completed and keeps its result.
  void SaveCompletionAndClearActive(std::optional<LeagueCompletionData> completionData);
  std::optional<LeagueCompletionData> LoadCompletion() const {
    return saved_->Value() ? saved_->Value()->CompletionData : std::nullopt;
  }
  bool Exists() const { return Peek() != nullptr; }
  Event<>& Changed() { return saved_->OnChangeObserved; }

 private:
  SavedLeagueWrapper& Wrapper();

  std::shared_ptr<ISavedValue<SavedLeagueWrapper>> saved_;
};

class LeagueManager final : public ILeagueManager,
                            public BaseLiveOpsEventManager<ActiveLeagueData, RemoteLeagueMetadata> {
 public:
  LeagueManager(std::shared_ptr<IDateTimeProvider> clock, std::shared_ptr<ILeaguesLiveopsLoader> loader,
                std::shared_ptr<Bots::ILeaguesBotsDataFactory> bots, std::shared_ptr<SavedLeagueData> saved,
                std::shared_ptr<ILeaguesPlayerDataSaveManager> player, std::shared_ptr<IProfileCreator> profiles,
                std::shared_ptr<const IConverter<EventActivity, RemoteLeagueMetadata>> converter =
                    std::make_shared<RemoteLeagueConverter>());
  explicit LeagueManager(Container& container);

  // The app's, for code that no container builds.
  static std::shared_ptr<ILeagueManager> GetLeagueManager();

  Task<std::optional<RemoteLeagueMetadata>> GetRemoteActiveMetadata() override {
    return BaseLiveOpsEventManager::GetRemoteActiveMetadata();
  }
  std::optional<ActiveLeagueData> LoadActiveLeague() override { return saved_->Load(); }
  // Throws std::invalid_argument when the league would have no bot groups.
  Task<ActiveLeagueData> PrepareNewLeague(RemoteLeagueMetadata metadata) override {
    return PrepareNewEvent(std::move(metadata));
  }
  bool IsNextEventAvailable() override { return BaseLiveOpsEventManager::IsNextEventAvailable(); }
  bool HasLeagueData() override { return saved_->Exists(); }
  // The player's score goes to the league first, so that a kill between the two writes cannot carry the points of
  // the league held into this one.
  void SaveAsActive(ActiveLeagueData league) override;
  void StartCurrentLeague() override;
  void EndCurrentLeague() override { LeagueEnded.Raise(); }
  void CompleteCurrentLeague(std::optional<LeagueCompletionData> completionData) override;
  std::optional<LeagueCompletionData> TryLoadCompletionData() override { return saved_->LoadCompletion(); }

 protected:
  ActivityType SupportedType() const override { return ActivityType::Leaderboard; }
  Task<std::optional<EventModel>> LoadEventModel() override { return loader_->WaitForData(); }
  std::optional<EventModel> GetCachedEventModel() override { return loader_->GetCachedData(); }
  Task<ActiveLeagueData::Builder> GetBuilder(RemoteLeagueMetadata metadata) override;

 private:
  std::shared_ptr<IDateTimeProvider> clock_;
  std::shared_ptr<ILeaguesLiveopsLoader> loader_;
  std::shared_ptr<Bots::ILeaguesBotsDataFactory> bots_;
  std::shared_ptr<SavedLeagueData> saved_;
  std::shared_ptr<ILeaguesPlayerDataSaveManager> player_;
  std::shared_ptr<IProfileCreator> profiles_;
};

// Nobody awaits a league's activation, so a bad event ends in it: logged, with no new league, as if there were no
// event. Answers whether the steps ran to their end.
Task<bool> RunLeagueActivation(Task<> steps);

class LeaguesEventEntryPoint final : public IStartable, public IDisposable, public Object {
 public:
  LeaguesEventEntryPoint(std::shared_ptr<ILeaguesLiveopsLoader> loader, std::shared_ptr<ILeagueStateProvider> state,
                         std::shared_ptr<ILeagueManager> manager, std::shared_ptr<ILeaguesAnalytics> analytics,
                         std::shared_ptr<ILeaguesConfig> config, std::shared_ptr<IProfileCreator> profiles = nullptr);
  explicit LeaguesEventEntryPoint(Container& container);

  // Hears the loader once it has kept a reply's events, so that the new league is already there. A player who has a
  // league but lost the profile with a damaged record gets the default one, as a new league gives it.
  void Initialize();
  void Start() override { Initialize(); }
  void Dispose() override;
  // Unless one is still running, or a started league is still going.
  void PrepareNewLeague();

 private:
  Task<> ActivateNewLeague();
  Task<> MakeNewLeague();
  // Closes a league that ended before the player started it.
  void CompleteActiveLeague();

  std::shared_ptr<ILeaguesLiveopsLoader> loader_;
  std::shared_ptr<ILeagueStateProvider> state_;
  std::shared_ptr<ILeagueManager> manager_;
  std::shared_ptr<ILeaguesAnalytics> analytics_;
  std::shared_ptr<ILeaguesConfig> config_;
  std::shared_ptr<IProfileCreator> profiles_;
  Task<> leaguePreparationTask_;
};

class LeagueEndDetector final : public IStartable, public ITickable, public IDisposable, public Object {
 public:
  LeagueEndDetector(std::shared_ptr<SavedLeagueData> saved, std::shared_ptr<ILeagueStateProvider> state,
                    std::shared_ptr<ILeagueManager> manager);
  explicit LeagueEndDetector(Container& container);

  void Initialize();
  void Start() override { Initialize(); }
  void Dispose() override { saved_->Changed().Unsubscribe(*this); }
  void Tick() override;

 private:
  void OnActiveLeagueChanged();

  std::shared_ptr<SavedLeagueData> saved_;
  std::shared_ptr<ILeagueStateProvider> state_;
  std::shared_ptr<ILeagueManager> manager_;
  bool waitForEnd_ = false;
};

}  // namespace Kestrel::LeaderboardsModule

// The screens of the end-of-game flow and the data that they show. Their motion is named sequences that the scene
// supplies; here they are only chosen and put in order.
#pragma once

#include "meta/puzzles/chests/precached_level_data.h"
#include "prelude.h"
#include "shared/data/enums.h"
#include "shared/data/goals.h"
#include "shared/shell/named_sequences.h"
#include "shared/shell/utilities.h"

namespace Kestrel {

class ClassicGachaProgressBarCtrl;
class CurrentJourneyImageProgressionView;
class EndGameScoreTickerTextCtrl;
class GachaProgressBarCtrl;
class IQPuzzleGachaJourneyGameSuccessCtrl;
struct ICurrentJourneyImageProgressionModel;
class GoalHudCtrl;
struct IJourneyDataProvider;
class LoadSceneCtrl;
class ProgressBarCtrl;
struct IPopupSequenceCtrl;
struct IPuzzleChestProgressionProvider;
struct IPuzzleDataProvider;
namespace LeaderboardsModule {
class ElementLeaguesScrollAnimation;
struct ILeagueStateProvider;
}  // namespace LeaderboardsModule

struct IEndGameStateDataProvider {
  virtual ~IEndGameStateDataProvider() = default;
  virtual int GetCurrentScore() const = 0;
  virtual GameModes GetGameMode() const = 0;
  // Score for a level with a score goal, and Gems for any other.
  virtual JourneyGoalType GetGoalType() const = 0;
  virtual ScoreTypes GetHighScoreType() const = 0;
  virtual int GetBestScoreEver() const = 0;
  virtual bool ShouldExitGame() const = 0;
  virtual int GetLevelNumber() const = 0;
  // The puzzle chest bar of the game's mode.
  virtual bool CanShowProgressbar() const = 0;
  virtual bool ShowProgressBarText() const = 0;
  // The rarity of the chest that the bar leads to; none without an active schedule.
  virtual std::optional<std::string> GetGachaRarity() const = 0;
};

class EndGameStateDataProvider : public IEndGameStateDataProvider {
 public:
  explicit EndGameStateDataProvider(Container& container);

  int GetCurrentScore() const override;
  GameModes GetGameMode() const override;
  JourneyGoalType GetGoalType() const override;
  ScoreTypes GetHighScoreType() const override;
  int GetBestScoreEver() const override;
  bool ShouldExitGame() const override;
  int GetLevelNumber() const override;
  bool CanShowProgressbar() const override;
  bool ShowProgressBarText() const override;
  std::optional<std::string> GetGachaRarity() const override;

 private:
  std::shared_ptr<IPrecachedLevelData> level_;
  std::shared_ptr<IPuzzleDataProvider> puzzles_;
  std::shared_ptr<IPuzzleChestProgressionProvider> chests_;
};

class GameEndScreen : public Component {
 public:
  static constexpr const char *ContinueButtonId = "Continue", *ContinueAwardButtonId = "ContinueAward",
                              *NewGameButtonId = "NewGame", *ShowJourneyInMainId = "show-journey-in-main",
                              *CompletedAnimationKey = "Completed", *ShakeAnimationId = "Shake";

  // Holds the players below.
  Handle<Corvane::Ui::Container> screenContainer;
  // Each has "Open". The classic one also has a sequence for each of ScoreTypes, and that of the buttons one for each
  // of the three button ids.
  Handle<VozazozodeSequencesWrapper> screenOpenClose, logoOpenClose, classicAnimations, buttonAnimations;
  // A won level's: its number, its score and its target, and its page's picture. "Completed" ends a page.
  Handle<VozazozodeSequencesWrapper> chapterProgressionAnimation;
  Handle<CurrentJourneyImageProgressionView> currentJourneyImageProgressionView;  // Inactive until it can show.
  Handle<Text> highScoreText, levelNumberText, levelScoreText, levelTargetText;
  // The won level's goals, with what each still lacked: switched on, so built, before the journey moves on.
  Handle<GoalHudCtrl> levelGoals;
  Handle<EndGameScoreTickerTextCtrl> endGameScoreTickerTextCtrl;
  Handle<Button> btnNextLevel, btnContinue, btnContinueClassic;
  Handle<LoadSceneCtrl> loadGameSceneCtrl, loadMainMenuSceneCtrl;
  // The puzzle chest bar: "Open", "Shake" as it fills, and one named after each mode that puts it in place. Each half
  // looks after its mode's chest from the game's start, and only the half of the game's mode is enabled.
  Handle<VozazozodeSequencesWrapper> iqPuzzleProgressBarOpenClose;
  Handle<ProgressBarCtrl> progressbarCtrl;
  Handle<GachaProgressBarCtrl> gachaProgressBarCtrl;
  Handle<ClassicGachaProgressBarCtrl> classicGachaProgressBar;
  Handle<IQPuzzleGachaJourneyGameSuccessCtrl> journeyGachaProgressBar;
  // The league's excerpt of the standings and its "Open", which plays the climb: set up and opened only when the
  // league asks for it.
  Handle<LeaderboardsModule::ElementLeaguesScrollAnimation> leaguesScrollAnimation;
  Handle<VozazozodeSequencesWrapper> leaguesOpenClose;

  // The main button opens with the screen, unless pop-ups come first.
  Task<> Open();
  // Unless it is open already.
  Task<> OpenMainButton();
  // Builds the goal list while the journey still holds the level that was won.
  Task<> KeepLevelGoals();
  // After a page's last level, once its picture has filled.
  Task<> PlayChapterCompletion(CancellationToken token);
  void ReturnToJourneyInLobby();

 private:
  void Inject(Container& container) override;
  void OnStart() override;
  void Update() override { screenContainer->Tick(Time::Get().delta); }
  void AddClassicResult(GeneralAnimationSequencer& steps);
  void AddJourneyResult(GeneralAnimationSequencer& steps);
  void AddMainButton(GeneralAnimationSequencer& steps);
  void AddChestBar(GeneralAnimationSequencer& steps);
  void AddLeagueClimb(GeneralAnimationSequencer& steps);
  void ChooseMainButton();
  void StartChestBar();
  void ShowNextChest();

  std::shared_ptr<IEndGameStateDataProvider> data_;
  std::shared_ptr<IPrecachedLevelData> level_;
  std::shared_ptr<IPopupSequenceCtrl> popups_;
  std::shared_ptr<ICurrentJourneyImageProgressionModel> progression_;
  std::shared_ptr<LeaderboardsModule::ILeagueStateProvider> leagues_;
  std::shared_ptr<IPuzzleChestProgressionProvider> chests_;
  bool playButtonSetUp_ = false, shaken_ = false;
};

// The banner with the number of the level just won.
class WellDoneScreen : public Component {
 public:
  Handle<VozazozodeSequencesWrapper> container;
  Handle<Text> levelNumberText;  // Its term has the parameter NUM.
  Handle<Node> artAhead;         // Shown, it has the banner's art uploaded a few bands a frame.

  // A second or more ahead of Open.
  void PrepareToOpen();
  Task<> Open(CancellationToken token);
  void Close() { container->PlayCloseInstantly(); }

 private:
  void Inject(Container& services) override;
  void OnCreate() override { container->Initialize(); }
  void OnEnable() override;
  void Update() override { container->Tick(Time::Get().delta); }

  std::shared_ptr<IEndGameStateDataProvider> data_;
};

}  // namespace Kestrel

// The leagues' two small pop-ups. The start pop-up announces a new league in its colour, and showing it starts the
// league: it counts from that moment, whether or not the player taps continue. It takes its turn in the pop-up
// sequence and hands it back with "empty" only once it has closed. The info pop-up explains the league; each opening
// makes a new view and each closing destroys it, and it leaves the pop-up sequence alone.
#pragma once

#include "meta/leagues/players/league_names.h"
#include "shared/data/view_sources.h"

namespace Kestrel {

struct AddColorRichText;
struct IAppStateMachine;
struct IQuendrixAnalytics;
class GradientMappingController;
class VozazozodeSequencesWrapper;

namespace LeaderboardsModule {

struct ILeaguesAnalytics;
class LeaderboardTitleView;

// Opens and closes on its container's "Open" and "Close", which it initialises before its first use and ticks every
// frame.
class LeaguePopupView : public Component {
 public:
  Handle<VozazozodeSequencesWrapper> mainContainer;
  Handle<LeaderboardTitleView> leaderboardTitleView;

  // The first frame of "Open" shows in this frame.
  void Show();
  // Until "Close" has finished.
  Task<> HideAsync();

 protected:
  void OnCreate() override { Prepare(); }
  void Update() override;

 private:
  // False without a container.
  bool Prepare();

  bool prepared_ = false;
};

class LeaderboardsStartPopupView : public LeaguePopupView {
 public:
  Event<> ContinueButtonClicked;

  std::vector<Handle<GradientMappingController>> gradientMappingControllers;
  // Its term has the parameter "LEADERBOARD_COLOUR".
  Handle<Text> descriptionLocalizationParamsManager;
  Handle<AddColorRichText> addColorTag;  // Optional.

  void InitializeTitleView(const LeaderboardTitleViewInitializeArgs& args);
  void OnContinueButtonClicked() { ContinueButtonClicked.Raise(); }
};

class LeaderboardsStartPopupPresenter : public Component {
 public:
  static constexpr std::string_view ScreenName = "Leaderboard_Start", PopupName = "leagues_start";

  Handle<LeaderboardsStartPopupView> view;

  void Construct(std::shared_ptr<IAppStateMachine> popups, std::shared_ptr<ILeaderboardTitleArgsProvider> titleArgs,
                 std::shared_ptr<ILeagueManager> manager, std::shared_ptr<IQuendrixAnalytics> analytics,
                 std::shared_ptr<ILeaguesAnalytics> leaguesAnalytics);

 protected:
  void Inject(Container& container) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Show();
  Task<> Close();

  std::shared_ptr<IAppStateMachine> popups_;
  std::shared_ptr<ILeaderboardTitleArgsProvider> titleArgs_;
  std::shared_ptr<ILeagueManager> manager_;
  std::shared_ptr<IQuendrixAnalytics> analytics_;
  std::shared_ptr<ILeaguesAnalytics> leaguesAnalytics_;
};

// What the info pop-up's presenter holds of its view.
struct ILeaderboardsInfoPopupView {
  virtual ~ILeaderboardsInfoPopupView() = default;

  Event<> OnDestroyed, CloseButtonClicked;
  virtual void InitializeTitleView(const LeaderboardTitleViewInitializeArgs& args) = 0;
  virtual void Show() = 0;
  virtual Task<> HideAsync() = 0;
};

class LeaderboardsInfoPopupView : public LeaguePopupView, public ILeaderboardsInfoPopupView {
 public:
  void InitializeTitleView(const LeaderboardTitleViewInitializeArgs& args) override;
  void Show() override { LeaguePopupView::Show(); }
  Task<> HideAsync() override { return LeaguePopupView::HideAsync(); }
  void OnCloseButtonClicked() { CloseButtonClicked.Raise(); }

 protected:
  void OnDestroy() override { OnDestroyed.Raise(); }
};

struct ILeaderboardsInfoPopupPresenter : IDisposable {
  // A failure to make the view ends it with that failure, and nothing shows.
  virtual Task<> Show() = 0;
};

class LeaderboardsInfoPopupPresenter final : public Object, public ILeaderboardsInfoPopupPresenter {
 public:
  static constexpr std::string_view ScreenName = "Leaderboard_Info";

  LeaderboardsInfoPopupPresenter(std::shared_ptr<IAppViewSources> views,
                                 std::shared_ptr<ILeaderboardTitleArgsProvider> titleArgs,
                                 std::shared_ptr<IQuendrixAnalytics> analytics)
      : views_(std::move(views)), titleArgs_(std::move(titleArgs)), analytics_(std::move(analytics)) {}
  explicit LeaderboardsInfoPopupPresenter(Container& container);

  Task<> Show() override;
  void Dispose() override;

  Handle<LeaderboardsInfoPopupView> View() const { return dynamic_cast<LeaderboardsInfoPopupView*>(view_.Get()); }

 private:
  Task<> Close();
  void Unsubscribe();
  void Release();

  std::shared_ptr<IAppViewSources> views_;
  std::shared_ptr<ILeaderboardTitleArgsProvider> titleArgs_;
  std::shared_ptr<IQuendrixAnalytics> analytics_;
  Handle<ILeaderboardsInfoPopupView> view_;
};

}  // namespace LeaderboardsModule
}  // namespace Kestrel

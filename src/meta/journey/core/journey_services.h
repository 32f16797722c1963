// The journey's smaller services: what the container offers of it, the commands that end a journey and load the next,
// the actions of a newly set level, and the analytics of a journey's start.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "meta/journey/core/journey_pagination_state.h"
#include "prelude.h"
#include "shared/data/journey.h"

namespace Kestrel {

// The player's place in the journey and its pages, for injected services.
struct IJourneyDataProvider {
  virtual ~IJourneyDataProvider() = default;
  virtual std::shared_ptr<PlayerSagaJourney> SagaJourneyFromCurrentJourney() const = 0;
  virtual int CurrentPageIndex() const = 0;
  virtual int PageColumnsNumber() const = 0;
  virtual int PageRowsNumber() const = 0;
  virtual int GetCurrentJourneyLevel() const = 0;
  // The index of the current level, counted over all journeys.
  virtual int GetGeneralSagaLevel() const = 0;
  virtual bool TryGetJourneyPaginationData(int journeyId, JourneyPagesPtr& pages) const = 0;
  virtual bool IsCurrentLevelLastInPage() const = 0;
};

struct JourneyDataProvider : IJourneyDataProvider {
  std::shared_ptr<PlayerSagaJourney> SagaJourneyFromCurrentJourney() const override;
  int CurrentPageIndex() const override;
  int PageColumnsNumber() const override { return JourneyPaginationState::PageCellColumns; }
  int PageRowsNumber() const override { return JourneyPaginationState::PageCellRows; }
  int GetCurrentJourneyLevel() const override;
  int GetGeneralSagaLevel() const override;
  bool TryGetJourneyPaginationData(int journeyId, JourneyPagesPtr& pages) const override;
  bool IsCurrentLevelLastInPage() const override;
};

// The lobby's markers, copied from the journey's progress when the service is made; setting them changes the copies
// only.
struct IJourneyProgressionController {
  virtual ~IJourneyProgressionController() = default;
  virtual int LobbyLastSeenCellIndex() const = 0;
  virtual void SetLobbyLastSeenCellIndex(int index) = 0;
  virtual int LobbyLastRevealedCellIndex() const = 0;
  virtual void SetLobbyLastRevealedCellIndex(int index) = 0;
};

class JourneyProgressionController : public IJourneyProgressionController {
 public:
  JourneyProgressionController();
  int LobbyLastSeenCellIndex() const override { return lobbyLastSeenCellIndex_; }
  void SetLobbyLastSeenCellIndex(int index) override { lobbyLastSeenCellIndex_ = index; }
  int LobbyLastRevealedCellIndex() const override { return lobbyLastRevealedCellIndex_; }
  void SetLobbyLastRevealedCellIndex(int index) override { lobbyLastRevealedCellIndex_ = index; }

 private:
  int lobbyLastSeenCellIndex_, lobbyLastRevealedCellIndex_;
};

// The lobby's way into the current level, which a journey level chosen from outside the lobby's map takes
// (`JourneyCtrl`), in the lobby or over a game.
struct IJourneyLevelStarter {
  virtual ~IJourneyLevelStarter() = default;
  // Starts the current level as a new game; false when it could not.
  virtual bool StartCurrentLevel() = 0;
};

// The journey's answers to what a game asks of it (GameEvents): a journey game that starts anew takes up a newer levels
// file kept for it, a journey level chosen from outside the lobby's map starts from that map, and a won level moves
// the journey on.
class JourneyGameListener : public Object, public IStartable {
 public:
  explicit JourneyGameListener(Container& container);
  // Without a starter a chosen level is only made current.
  explicit JourneyGameListener(std::shared_ptr<IJourneyLevelStarter> levelStarter = {})
      : levelStarter_(std::move(levelStarter)) {}

  void Start() override;

 private:
  std::shared_ptr<IJourneyLevelStarter> levelStarter_;
};

struct JourneyInstaller {
  static void Install(Container& builder);
};

// Ends the finished journey and loads the next one: the progress starts again at its first level.
struct ClearCurrentJourneyAndLoadNewJourneyCmd {
  static void Execute();
};

// Records the journey that the player was last told of.
struct SetLastJourneyPreferencesKeyCmd {
  static void Execute(const std::string& eventGuid);
};

// Runs whenever a level becomes the current one.
struct TriggerJourneyLevelSetActionsCmd {
  static void Execute();
};

// Reports (as "Event_Start", through ActivationJourneyStarted) once ever for each activation journey that is running,
// when it starts and whenever another journey becomes current.
class JourneyStartAndEndAnalyticsCtrl : public Component {
 public:
  static std::string StartedEventKey(int journeyId);

 private:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void CheckStartEvent();

  bool didCheckStartEvent_ = false;
  DateTime endTime_;
};

// A lobby page's videos are named after its picture and come in the journey's video bundle.
struct GetVideoNameFromPageNameQry {
  static std::string GetVideoRevealName(std::string_view pageName) { return std::string(pageName) + "_Video_Reveal"; }
  static std::string GetVideoIdleName(std::string_view pageName) { return std::string(pageName) + "_Video_Idle"; }
};

// Null when the bundle is not cached or lacks the video.
struct GetVideoFromNameQry {
  static std::shared_ptr<const VideoClip> Execute(const std::string& bundleId, const std::string& videoName);
};

// Only while the lobby's video settings have reveal videos on.
struct HasRevealVideoForPageQry {
  static bool Execute(const std::string& bundleId, const std::string& pageName);
};

// Queues the video bundles of the journeys on offer that are not cached, while the lobby's videos are on.
class JourneyVideoAssetBundleDownloaderCtrl : public Component {
 private:
  void OnEnable() override;
  void OnDisable() override;
  static void QueueMissingVideoBundles();
};

}  // namespace Kestrel

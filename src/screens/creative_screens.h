// The live-operations creatives on screen. The pop-up sequence gives them turns in the lobby and in games; entering
// the turn opens the screen manager, which shows the service's first creative over a dimmed screen and hands the
// turn back when it closes, whether the player closed it or it could not be shown. App links that creatives raise are
// answered here: "quendrix://close" closes the creative, "quendrix://open/url?link=..." opens a web, mail or store
// address, never through a shell, and closes it too.
#pragma once

#include "app/services/analytics_state.h"
#include "liveops/game/live_ops_service.h"
#include "shared/shell/state_ctrls.h"

namespace Kestrel {

class ILiveOpsCreativeScreenManager {
 public:
  virtual ~ILiveOpsCreativeScreenManager() = default;
  virtual void CloseCreative() = 0;
};

class LiveOpsCreativeScreenManager final : public Component, public ILiveOpsCreativeScreenManager {
 public:
  static constexpr const char *ConfigRefKey = "config_ref", *UnknownScreenInteractionKey = "Unknown",
                              *ScreenName = "Generic_Popup";

  Handle<Node> container;
  Handle<SetAppStateOnCallbackCtrl> setAppStateOnCallbackCtrl;

  // In a game, only those that a game placed there; in the lobby, all.
  static std::vector<std::shared_ptr<Creative>> CreativesShownIn(const ILiveOpsService& service, bool inAGame);

  void OpenCreativeScreen();
  void CloseCreative() override;

 protected:
  void Inject(Container& container) override;

 private:
  static Task<> LoadAsync(Handle<LiveOpsCreativeScreenManager> self, std::shared_ptr<Creative> creative);
  void OnClosed(Creative& closed);
  void BindButtonLogging(const Node& popup);
  void LogInteraction(const std::string& name);
  Tracking::SharedPayload Payload() const;
  void Finish();

  std::shared_ptr<ILiveOpsService> liveOpsService_;
  std::shared_ptr<IQuendrixAnalytics> analytics_;
  std::shared_ptr<Creative> creative_;
};

class ILiveOpsAppLinkHandler {
 public:
  virtual ~ILiveOpsAppLinkHandler() = default;
  virtual void TryProcessLink(const std::string& link) = 0;
};

class BaseLiveOpsAppLinkHandler : public ILiveOpsAppLinkHandler {
 public:
  static constexpr std::string_view AppLinkSchema = "quendrix://";

  void TryProcessLink(const std::string& link) override {
    if (CanProcess(link)) ProcessLink(link);
  }
  virtual std::string UrlPrefix() const { return {}; }
  virtual bool CanProcess(const std::string& link) const { return !link.empty() && link.starts_with(FullPrefix()); }
  virtual void ProcessLink(const std::string& link) = 0;
  std::string FullPrefix() const { return std::string(AppLinkSchema) + UrlPrefix(); }
};

class ClosePopupLiveOpsAppLinkHandler final : public BaseLiveOpsAppLinkHandler {
 public:
  static constexpr std::string_view ClosePopupPrefix = "close";

  explicit ClosePopupLiveOpsAppLinkHandler(Container& container);
  std::string UrlPrefix() const override { return std::string(ClosePopupPrefix); }
  void ProcessLink(const std::string&) override { liveOpsCreativeScreenManager_->CloseCreative(); }

 private:
  std::shared_ptr<ILiveOpsCreativeScreenManager> liveOpsCreativeScreenManager_;
};

class OpenExternalUrlLiveOpsAppLinkHandler final : public BaseLiveOpsAppLinkHandler {
 public:
  static constexpr std::string_view OpenUrlPrefix = "open/url";

  explicit OpenExternalUrlLiveOpsAppLinkHandler(Container& container);
  std::string UrlPrefix() const override { return std::string(OpenUrlPrefix); }
  // Only what the platform opens: web, mail and store addresses. Anything else is logged as malformed.
  void ProcessLink(const std::string& link) override;
  // The address that the link names, with its message; empty when it names none.
  static std::string Target(const std::string& link);

 private:
  std::shared_ptr<ILiveOpsCreativeScreenManager> liveOpsCreativeScreenManager_;
};

// Hands every link that a creative raises to every handler, in order.
class LiveOpsAppLinkManager final : public IStartable, public IDisposable, public Object {
 public:
  explicit LiveOpsAppLinkManager(Container& container);
  void Initialize();
  void Start() override { Initialize(); }
  void Dispose() override;

 private:
  std::shared_ptr<ILiveOpsService> liveOpsService_;
  std::vector<std::shared_ptr<ILiveOpsAppLinkHandler>> appLinkHandlers_;
};

// The lobby's view sends its trigger as the lobby opens, so its campaign's answer often comes after the lobby's turn of
// pop-ups: a creative that arrives while the lobby stands idle gets its turn there, unless a creative has already
// greeted the player in this lobby.
class LobbyCreativeTurnCtrl final : public Component {
 protected:
  void Inject(Container& container) override;
  void OnEnable() override;
  void Update() override;

 private:
  std::shared_ptr<ILiveOpsService> liveOpsService_;
  std::size_t held_ = 0;
  bool greeted_ = false;
};

// The dimmed layer where creatives show, with its manager, which opens when the pop-up sequence gives creatives their
// turn.
void BuildCreativeScreens(Node& root);

}  // namespace Kestrel

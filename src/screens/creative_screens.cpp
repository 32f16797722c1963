/*
 * Shows a live-operations creative when the pop-up context enters its creative state, and returns
 * the context to its empty state once the creative closes or fails to show. The manager picks the
 * first creative that suits the place, waits for its pop-up, hangs it in the dimmed layer and logs
 * its buttons. Closing comes from the creative's own Closed event, or through CloseCreative from
 * an app link or the back key; both paths end in Finish. A lobby component watches the service's
 * creatives and asks for a pop-up walk when their number grows.
 */
#include "screens/creative_screens.h"

#include "app/services/attributes_and_triggers.h"
#include "engine/net/uri.h"
#include "engine/ui/input.h"
#include "liveops/popups/popup_components.h"
#include "platform/system.h"
#include "screens/theme/widgets.h"
#include "shared/palefern/canvas_layers.h"
#include "shared/shell/input_blockers.h"
#include "shared/shell/popup_sequence.h"
#include "shared/shell/scene_loading.h"

namespace Kestrel {
namespace {

constexpr const char *kPopupsContext = "popups", *kCreativePopupName = "liveopscreative";

// Closes a creative that has no close element of its own when the back key goes down.
class BackKeyCloser final : public Component {
 public:
  // Read when the key goes down, not when the listener is made, so it can be set after the
  // component is added, as LoadAsync does.
  std::function<void()> close;

 private:
  void OnEnable() override {
    Listen(this, Input::Get().OnBack, [this] {
      if (Input::Get().uiEnabled && !InputBlockerState::HardwareInputBlocked() && close) close();
    });
  }
};

// A scheme, a colon and the rest, without blanks or control characters.
bool IsAbsoluteUri(std::string_view text) {
  const std::size_t colon = text.find(':');
  // The checks run left to right, so text[0] is read only once a colon has been found. "a:b"
  // passes here; ":b" and "a:" do not.
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size() ||
      !std::isalpha(static_cast<unsigned char>(text[0])))
    return false;
  const auto inScheme = [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; };
  return std::all_of(text.begin(), text.begin() + colon, inScheme) &&
         std::none_of(text.begin(), text.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace

void LiveOpsCreativeScreenManager::Inject(Container& container) {
  liveOpsService_ = container.Resolve<ILiveOpsService>();
  analytics_ = container.Resolve<IQuendrixAnalytics>();
}

std::vector<std::shared_ptr<Creative>> LiveOpsCreativeScreenManager::CreativesShownIn(const ILiveOpsService& service,
                                                                                      bool inAGame) {
  std::vector<std::shared_ptr<Creative>> shown;
  std::ranges::copy_if(service.Creatives(), std::back_inserter(shown), [inAGame](const auto& creative) {
    return !inAGame || LiveOpsTriggers::PlacedInAGame(*creative);
  });
  return shown;
}

void LiveOpsCreativeScreenManager::OpenCreativeScreen() {
  const auto creatives = CreativesShownIn(*liveOpsService_, IsInGameQry::Execute());
  creative_ = creatives.empty() ? nullptr : creatives.front();
  if (creative_) LoadAsync(*this, creative_);
}

// Static, with a handle to the manager, because the manager may be gone when the awaited pop-up
// arrives; the shared pointer keeps the creative alive meanwhile.
Task<> LiveOpsCreativeScreenManager::LoadAsync(Handle<LiveOpsCreativeScreenManager> self,
                                               std::shared_ptr<Creative> creative) {
  const Handle<Node> popup = co_await creative->ShowPopupAsync();
  if (!self) co_return;
  if (!popup) {
    // A creative that cannot be shown leaves the list, or it would hide the ones after it, and the turn goes on.
    creative->Close();
    co_return self->Finish();
  }
  Node& layer = *self->container;
  layer.SetActive(true);
  popup->SetParent(layer);
  popup->scale = {1, 1};
  Ui::SpringIn(*popup);
  self->BindButtonLogging(*popup);
  if (auto* close = popup->Find<Corvane::LiveOps::CreativeCloseComponent>())
    if (auto* button = close->GetNode().Get<Button>()) Ui::OnBackKey(*button);
  if (!popup->Find<Corvane::LiveOps::CreativeCloseComponent>())
    popup->Add<BackKeyCloser>().close = [manager = self] {
      if (manager) manager->CloseCreative();
    };
  self->analytics_->LogScreenShown(ScreenName, std::nullopt, std::nullopt, self->Payload());
  creative->Closed.Subscribe(*self, [manager = self](Creative& closed) {
    if (manager) manager->OnClosed(closed);
  });
}

void LiveOpsCreativeScreenManager::BindButtonLogging(const Node& popup) {
  // Inactive buttons are bound too, so that one revealed later is logged as well. A missing and an
  // empty interaction name both become "Unknown".
  for (const Handle<Button>& button : popup.FindAll<Button>(Search::IncludeInactive)) {
    const auto* named = button->GetNode().Get<Corvane::LiveOps::CreativeComponentInteractionName>();
    std::string name = named && !named->interactionName.empty() ? named->interactionName : UnknownScreenInteractionKey;
    button->OnClick(*this, [this, name] { LogInteraction(name); });
  }
}

void LiveOpsCreativeScreenManager::LogInteraction(const std::string& name) {
  analytics_->LogScreenInteraction(ScreenName, name, std::nullopt, Payload());
}

Tracking::SharedPayload LiveOpsCreativeScreenManager::Payload() const {
  return JsonObject{{ConfigRefKey, creative_ ? Json(creative_->ConfigRef()) : Json()}};
}

void LiveOpsCreativeScreenManager::OnClosed(Creative& closed) {
  closed.Closed.Unsubscribe(*this);
  Finish();
}

void LiveOpsCreativeScreenManager::CloseCreative() {
  if (!creative_) return;
  // The local copy keeps the creative alive through Close. The listener goes first, so that a
  // Closed raised by that call does not reach OnClosed and run Finish twice.
  const auto creative = creative_;
  creative->Closed.Unsubscribe(*this);
  creative->Close();
  Finish();
}

void LiveOpsCreativeScreenManager::Finish() {
  // Hidden before the state changes: if the change opens another creative at once, the layer that
  // it switches on is not hidden again afterwards.
  if (container) container->SetActive(false);
  if (setAppStateOnCallbackCtrl) setAppStateOnCallbackCtrl->TriggerStateChange();
}

void LobbyCreativeTurnCtrl::Inject(Container& container) { liveOpsService_ = container.Resolve<ILiveOpsService>(); }

void LobbyCreativeTurnCtrl::OnEnable() {
  AppState::Subscribe(kPopupsContext, GetNode(), [this] {
    // Nothing clears greeted_ again, so after one creative turn Update asks for no more walks
    // while this component lives.
    if (AppState::GetState(kPopupsContext) == kCreativePopupName) greeted_ = true;
  });
}

void LobbyCreativeTurnCtrl::Update() {
  IPopupSequenceCtrl& popups = PopupSequenceCtrl::GetPopupSequenceCtrl();
  if (greeted_ || popups.PopupSequenceShowing ||
      AppState::GetState(kPopupsContext) != PopupSequenceCtrl::EmptyStateName)
    return;
  // Counted only between walks, so that one that arrives during a walk, after its creatives' turn, still gets one.
  const std::size_t held = liveOpsService_->Creatives().size();
  // With held_ at 1, a count of 2 asks for a walk and is then held, so the next frame's 2 does
  // not. A fall to 0 is held too, so a later 1 counts as new.
  if (held > held_) popups.TryTriggerPopupSequence(PopupSequenceProvider::MainMenuStateKey);
  held_ = held;
}

ClosePopupLiveOpsAppLinkHandler::ClosePopupLiveOpsAppLinkHandler(Container& container)
    : liveOpsCreativeScreenManager_(container.Resolve<ILiveOpsCreativeScreenManager>()) {}

OpenExternalUrlLiveOpsAppLinkHandler::OpenExternalUrlLiveOpsAppLinkHandler(Container& container)
    : liveOpsCreativeScreenManager_(container.Resolve<ILiveOpsCreativeScreenManager>()) {}

std::string OpenExternalUrlLiveOpsAppLinkHandler::Target(const std::string& link) {
  const std::string prefix = std::string(AppLinkSchema) + std::string(OpenUrlPrefix) + "?";
  if (!link.starts_with(prefix)) return {};
  std::string query = link;
  // The search starts over after a cut, so repeated prefixes go too, even one that a cut joins
  // together. A cut shortens the text, so the loop ends.
  for (std::size_t at; (at = query.find(prefix)) != std::string::npos;) query.erase(at, prefix.size());
  std::optional<std::string> address, message;
  // Split before decoding, so that an encoded "&" or "=" inside a value stays part of that value.
  for (const std::string& pair : Split(query, "&")) {
    const std::size_t equals = pair.find('=');
    const std::string key = UrlDecode(pair.substr(0, equals));
    const std::string value = equals == std::string::npos ? "" : UrlDecode(pair.substr(equals + 1));
    // The first of repeated keys wins: "link=s%3Ax&message=hi&link=t" gives "s:x?message=hi". An
    // empty first "link" counts as well and leaves the target empty.
    if (key == "link" && !address) address = value;
    if (key == "message" && !message) message = value;
  }
  if (!address || address->empty()) return {};
  if (!message || message->empty()) return *address;
  return *address + "?message=" + EscapeUriData(*message);
}

void OpenExternalUrlLiveOpsAppLinkHandler::ProcessLink(const std::string& link) {
  // An empty target has no colon, so it takes the malformed branch. The creative closes whatever
  // the outcome.
  const std::string target = Target(link);
  // The platform refuses, and logs why, what it does not open.
  if (!IsAbsoluteUri(target))
    Log::Warning("Malformed URL: {}", target);
  else if (!Platform::System::OpenUrl(target))
    Log::Warning("Could not open URL: {}", target);
  liveOpsCreativeScreenManager_->CloseCreative();
}

LiveOpsAppLinkManager::LiveOpsAppLinkManager(Container& container)
    : liveOpsService_(container.Resolve<ILiveOpsService>()),
      appLinkHandlers_(container.ResolveAll<ILiveOpsAppLinkHandler>()) {}

void LiveOpsAppLinkManager::Initialize() {
  liveOpsService_->AppLinkInvoked().Subscribe(*this, [this](Corvane::LiveOps::LiveOps&, const std::string& link) {
    // A match does not end the loop; handlers built on BaseLiveOpsAppLinkHandler pass over links
    // without their own prefix.
    for (const auto& handler : appLinkHandlers_) handler->TryProcessLink(link);
  });
}

void LiveOpsAppLinkManager::Dispose() { liveOpsService_->AppLinkInvoked().Unsubscribe(*this); }

void BuildCreativeScreens(Node& root) {
  Node& canvas = Palefern::AddCanvas(root, "LiveOpsCreatives", Palefern::CanvasLayer::Popups);
  Node& layer = canvas.AddChild("Creative").Stretch();
  layer.Add<Image>(Theme::kDim).raycastTarget = true;
  layer.SetActive(false);

  // The manager stands beside the layer, not inside it, so that hiding the layer leaves the
  // manager's node active.
  Node& managerNode = canvas.AddChild("CreativeScreenManager");
  auto& manager = managerNode.Add<LiveOpsCreativeScreenManager>();
  manager.container = layer;
  // Finish triggers this to put the context back to the empty state, which LobbyCreativeTurnCtrl
  // takes as idle.
  auto& handBack = managerNode.Add<SetAppStateOnCallbackCtrl>();
  handBack.context = kPopupsContext;
  handBack.state = PopupSequenceCtrl::EmptyStateName;
  manager.setAppStateOnCallbackCtrl = handBack;
  AppState::Subscribe(kPopupsContext, managerNode, [&manager] {
    if (AppState::GetState(kPopupsContext) == kCreativePopupName) manager.OpenCreativeScreen();
  });
}

}  // namespace Kestrel

/*
 * A manual bench for the download queue. A button press sends a request, and the handler that
 * comes back goes to CreateUiElement, which adds a row that follows the request. The orchestrator
 * runs the transfers, and Update polls its totals. A send may give no handler, which must be
 * checked before subscribing to it. OnCreate fills in the addresses before it wires the buttons
 * from the table in Buttons, and OnDisable walks the same table to unhook them. The JSON and
 * install requests also get callbacks that log their answers.
 */
#include "tools/debug/download_bench.h"

#include "engine/core/date_time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/core/device_data.h"
#include "kit/core/game_server_models.h"
#include "kit/core/web_http_client.h"
#include "platform/system.h"
#include "shared/services/logger.h"

namespace Kestrel {

// Reads the display on construction, so a default-made model already holds this device's size and
// density.
CrvSdkInstallInitScreenReqModel::CrvSdkInstallInitScreenReqModel()
    : width(Platform::Display::Get().pixels.x),
      height(Platform::Display::Get().pixels.y),
      dpi(Corvane::CRVScreen::dpi()) {}

void CrvSdkInstallInitScreenReqModel::Members(JsonMembers& m) {
  m("width", width);
  m("height", height);
  m("dpi", dpi);
}

// The quoted names go into the request's JSON text; a member can be renamed without touching them,
// but changing one changes what is sent.
void CrvSdkInstallInitReqModel::Members(JsonMembers& m) {
  m("external_id", externalId);
  m("install_id", installId);
  m("app_id", appId);
  m("idfa", idfa);
  m("idfv", idfv);
  m("utc_offset", utcOffset);
  m("screen", screen);
}

void DownloadOrchestratorListItemCtrlTests::OnCreate() {
  btnClear->OnClick(*this, &DownloadOrchestratorListItemCtrlTests::OnClearClicked);
}

// Its subscriptions end with the row.
void DownloadOrchestratorListItemCtrlTests::LinkDataModel(HttpReqHandlerPtr handler) {
  // Stored before the first UpdateText, which uses the handler unchecked. That first call also
  // shows whatever state the request reached before the subscriptions below.
  _httpReqHandler = std::move(handler);
  UpdateText();
  _httpReqHandler->OnHttpReqStateChanged.Subscribe(*this, &DownloadOrchestratorListItemCtrlTests::UpdateText);
  _httpReqHandler->OnComplete.Subscribe(*this, [this](const std::string&) { UpdateText(); });
  // The event's value is dropped: UpdateText reads everything from the handler, so one redraw
  // serves all three events.
  _httpReqHandler->OnProgress.Subscribe(*this, [this](float) { UpdateText(); });
}

void DownloadOrchestratorListItemCtrlTests::OnClearClicked() {
  // Cancels the request but leaves its row in place until the list is cleared.
  if (_httpReqHandler) _httpReqHandler->SetHttpReqState(HttpReqStates::Cancelled);
}

void DownloadOrchestratorListItemCtrlTests::UpdateText() {
  const HttpReqHandler& request = *_httpReqHandler;
  const HttpReqStates state = request.HttpReqState;
  txtUrl->text = request.Url;
  txtProgress->text = state == HttpReqStates::Failed
                          ? "Failed. Error: " + request.Error
                          : fmt::format("Idx: {}, GUID: {}\nState: {}, Progress: {}, Speed {:.3f} Mb/s", request.Idx,
                                        request.Guid, state, request.Progress, request.DownloadSpeedMegaBytes());
  const bool ended =
      state == HttpReqStates::Cancelled || state == HttpReqStates::Failed || state == HttpReqStates::Success;
  // Success is an ended state too, so it has to be tested before ended; only Cancelled and Failed
  // reach that third colour.
  img->color = state == HttpReqStates::Requesting ? Requesting
               : state == HttpReqStates::Success  ? Succeeded
               : ended                            ? Failed
                                                  : Other;
  // An ended request has nothing left to cancel.
  if (ended) btnClear->GetNode().SetActive(false);
}

// The one table that pairs buttons with handlers, so that wiring and unhooking can't drift apart:
// a new button needs a single entry here. An unset button stays in as an empty handle, and both
// loops skip it.
std::vector<std::pair<Handle<Button>, void (DownloadOrchestratorCtrlTests::*)()>>
DownloadOrchestratorCtrlTests::Buttons() {
  using Self = DownloadOrchestratorCtrlTests;
  return {{btnDownloadJson, &Self::OnBtnDownloadJsonClicked},
          {btnDownloadJsonFail, &Self::OnBtnDownloadJsonFailClicked},
          {btnDownload1kb, &Self::OnBtnDownload1KbClicked},
          {btnDownload1mb, &Self::OnBtnDownload1mbClicked},
          {btnDownload10mb, &Self::OnBtnDownload10mbClicked},
          {btnDownload100x1mb, &Self::OnBtnDownload100x1mbClicked},
          {btnDownload500mb, &Self::OnBtnDownload500mbClicked},
          {btnDownload1gb, &Self::OnBtnDownload1gbClicked},
          {btnCrvSdkInstallInit, &Self::OnBtnCrvSdkInstallInitClicked},
          {btnCancelAll, &Self::OnBtnCancelAllClicked},
          {btnClearList, &Self::OnBtnClearListClicked}};
}

void DownloadOrchestratorCtrlTests::OnCreate() {
  // Used only for addresses left empty; one that is already set wins. Nothing is put between host
  // and folder, so a slash there has to come from the settings: "H/" and "files" give
  // "H/files/1-mb" for file1Mb.
  const std::string folder = settings.contentHost + settings.filesFolder + "/";
  for (auto [url, name] : {std::pair{&manifestFileUrl, "manifest.json"},
                           {&file1Kb, "1-kb"},
                           {&file1Mb, "1-mb"},
                           {&file10Mb, "10-mb"},
                           {&file1Gb, "1-gb"},
                           {&file500Mb, "500-mb"}})
    if (url->empty()) *url = folder + name;
  for (const auto& [button, handler] : Buttons())
    if (button) button->OnClick(*this, handler);
}

// They stay off should the bench come back.
void DownloadOrchestratorCtrlTests::OnDisable() {
  for (const auto& [button, handler] : Buttons())
    if (button) button->OnClicked.Unsubscribe(*this);
}

void DownloadOrchestratorCtrlTests::Update() {
  const auto& orchestrator = DownloadOrchestratorCtrl::Instance();
  txtStatus->text = fmt::format("Queue: {}, Active: {}", orchestrator.GetTotalDownloadsQueue(),
                                orchestrator.GetTotalActiveDownloads());
}

// Needs a real handler, as it subscribes at once. Remembering it lets the callbacks unsubscribe,
// and a later press replaces it.
void DownloadOrchestratorCtrlTests::WatchJson(const HttpReqHandlerPtr& handler) {
  jsonReqHandler = handler;
  handler->OnComplete.Subscribe(*this, &DownloadOrchestratorCtrlTests::OnJsonDownloadComplete);
  handler->OnFailed.Subscribe(*this, &DownloadOrchestratorCtrlTests::OnJsonDownloadFailed);
  CreateUiElement(handler);
}

void DownloadOrchestratorCtrlTests::OnBtnDownloadJsonClicked() {
  ZentrioLogger::Log("OnBtnDownloadJsonClicked");
  if (const auto handler = SendHttpReqCmd::Execute(HttpReq::FromUrl(manifestFileUrl)))
    WatchJson(handler);
  else
    jsonReqHandler = nullptr;  // Whatever is still pending keeps its own callbacks.
}

void DownloadOrchestratorCtrlTests::OnBtnDownloadJsonFailClicked() {
  ZentrioLogger::Log("OnBtnDownloadJsonFailClicked");
  if (const auto handler = AddHttpGetReqToQueueCmd::Execute(manifestFileUrl + "-fail", 0))
    WatchJson(handler);
  else {
    jsonReqHandler = nullptr;  // Whatever is still pending keeps its own callbacks.
    // Without a handler no failure event will come, so the callback is called by hand. The member
    // is cleared first, or the callback would unsubscribe from an earlier request that is still
    // pending.
    OnJsonDownloadFailed("request already exists");
  }
}

// Puts the settings' size limit on the request and passes a null result on, which CreateUiElement
// accepts.
HttpReqHandlerPtr DownloadOrchestratorCtrlTests::QueueFile(const std::string& url) const {
  return SendHttpReqCmd::Execute({.Url = url, .SizeLimit = settings.fileSizeLimit});
}

void DownloadOrchestratorCtrlTests::Download(std::string_view handler, const std::string& url) {
  // Here handler is the name of the pressed button's method, for the log, and not a request.
  ZentrioLogger::Log(handler);
  CreateUiElement(QueueFile(url));
}

void DownloadOrchestratorCtrlTests::OnBtnDownload100x1mbClicked() {
  ZentrioLogger::Log("OnBtnDownload100x1mbClicked");
  // Asks for the same address a hundred times. A call that gives a handler adds a row of its own,
  // so there may be fewer rows than calls.
  for (int i = 0; i < 100; ++i) CreateUiElement(QueueFile(file1Mb));
}

void DownloadOrchestratorCtrlTests::OnBtnCrvSdkInstallInitClicked() {
  ZentrioLogger::Log("OnBtnCrvSdkInstallInitClicked");
  const auto config = Corvane::GameServerConfig::Load();
  const std::string url = (config ? config->productionEnvironment.ServerUrl : "") + "/api/v4/install_init";
  // The member screen isn't named here, so it keeps its default.
  const CrvSdkInstallInitReqModel body{.externalId = settings.externalId,
                                       .installId = settings.installId,
                                       .appId = settings.appId,
                                       .idfa = settings.idfa,
                                       .idfv = settings.idfv,
                                       .utcOffset = Clock::Get().UtcOffset(DateTime::UtcNow()).ToString()};
  const std::string json = ToJsonText(body);
  ZentrioLogger::Log(json);
  const auto handler =
      SendHttpReqCmd::Execute({.Url = url, .Data = json, .Headers = {{"Content-Type", "application/json"}}});
  // Checked before the subscriptions, which would use the null handler; such a press leaves only
  // its log lines.
  if (!handler) return;
  handler->OnComplete.Subscribe(*this, &DownloadOrchestratorCtrlTests::OnInstallInitCompleted);
  handler->OnFailed.Subscribe(*this, &DownloadOrchestratorCtrlTests::OnInstallInitFailed);
  CreateUiElement(handler);
}

void DownloadOrchestratorCtrlTests::OnBtnCancelAllClicked() {
  auto& orchestrator = DownloadOrchestratorCtrl::Instance();
  // Works on the orchestrator's groups and not on currentList, so it isn't limited to requests
  // that have a row here.
  orchestrator.CancelDownloadsFromGroup(orchestrator.DataHttpReqHandlerGroup);
  orchestrator.CancelDownloadsFromGroup(orchestrator.AssetBundleHandlerGroup);
}

void DownloadOrchestratorCtrlTests::OnBtnClearListClicked() {
  // The exchange empties the list before the first row goes, and rows that are already gone are
  // skipped. No request is cancelled here.
  for (const Handle<Node>& row : std::exchange(currentList, {}))
    if (row) row->Destroy();
}

void DownloadOrchestratorCtrlTests::OnJsonDownloadComplete(const std::string& data) {
  // Null when an earlier request completes after a press that gave no handler.
  if (jsonReqHandler) jsonReqHandler->OnComplete.Unsubscribe(*this);
  ZentrioLogger::Log("JSON Data: " + data);
}

void DownloadOrchestratorCtrlTests::OnJsonDownloadFailed(const std::string& error) {
  if (jsonReqHandler) jsonReqHandler->OnFailed.Unsubscribe(*this);
  ZentrioLogger::Log("error: " + error);
}

// The response holds the install's token, which the log never shows.
void DownloadOrchestratorCtrlTests::OnInstallInitCompleted(const std::string& json) {
  ZentrioLogger::Log("OnInstallInitCompleted -> " + Corvane::Network::MaskTokens(json));
  // Parsed only to check that the answer fits InitCallResponse; the result is dropped. A mismatch
  // is logged here, so that it doesn't escape into the code that raised the event.
  try {
    (void)ParseJson<Corvane::InitCallResponse>(json);
  } catch (const JsonError& error) {
    ZentrioLogger::LogError(fmt::format("OnInstallInitCompleted -> {}", error.what()));
  }
}

void DownloadOrchestratorCtrlTests::OnInstallInitFailed(const std::string& error) {
  ZentrioLogger::Log("OnInstallInitFailed -> " + error);
}

void DownloadOrchestratorCtrlTests::CreateUiElement(const HttpReqHandlerPtr& handler) {
  if (!handler) return;
  Node& row = Instantiate(*downloadsListContainer, downloadItemTemplate);
  // The copy may still be inactive, hence the wider search. It is linked before it is activated,
  // so it first appears with its text and colour already set, and it is then kept in currentList
  // for OnBtnClearListClicked to destroy.
  Handle(row.Find<DownloadOrchestratorListItemCtrlTests>(Search::IncludeInactive))->LinkDataModel(handler);
  currentList.push_back(row.SetActive(true));
}

}  // namespace Kestrel

// A bench for the download queue: buttons queue test files of known sizes, a manifest, a request that must fail and an
// install start-up call, each accepted request gets a row that follows it and can cancel it, and a status line counts
// what is queued and running. The orchestrator refuses a duplicate, which then gets no row.
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "prelude.h"
#include "shared/content/download_orchestrator.h"

namespace Kestrel {

struct CrvSdkInstallInitScreenReqModel {
  CrvSdkInstallInitScreenReqModel();
  void Members(JsonMembers& m);

  int width = 0, height = 0;  // Pixels.
  float dpi = 0;
};

struct CrvSdkInstallInitReqModel {
  void Members(JsonMembers& m);

  std::string externalId, installId;
  int appId = 0;
  std::string idfa, idfv, utcOffset;
  CrvSdkInstallInitScreenReqModel screen;
};

// What the bench asks for and as whom. None of it is a secret: the ids are made up for the bench.
struct DownloadBenchSettings {
  std::string contentHost = "http://server.quendrix.invalid";
  std::string filesFolder = "/AssetBundles/files/2024-10-24-14-36-28";
  std::string externalId = "7d1c54a2-3b8e-4f61-9a0c-2e5b7f9d4c13", installId = "c2a9e8f1-6d3b-4a75-8e1f-0b4c6d2a9e57",
              idfa = "5e8b2c7d-1a4f-4c93-b6e2-9d0f3a7c1b48", idfv = "a41f6e3c-8b2d-47e5-9c1a-3f7e0d5b2a96";
  int appId = 28;
  // The test files are larger than any answer of a service, and the two largest larger still.
  std::size_t fileSizeLimit = 256 << 20;
};

class DownloadOrchestratorListItemCtrlTests : public Component {
 public:
  static constexpr Color Requesting{1, 0.92156863f, 0.015686275f}, Failed{1, 0, 0}, Succeeded{0, 1, 0}, Other{1, 1, 1};

  void LinkDataModel(HttpReqHandlerPtr handler);
  void UpdateText();

  Handle<Image> img;
  Handle<Text> txtUrl, txtProgress;
  Handle<Button> btnClear;
  HttpReqHandlerPtr _httpReqHandler;

 private:
  void OnCreate() override;
  void OnClearClicked();
};

class DownloadOrchestratorCtrlTests : public Component {
 public:
  DownloadBenchSettings settings;
  std::string manifestFileUrl, file1Kb, file1Mb, file10Mb, file1Gb, file500Mb;  // From the settings, unless set.
  Template downloadItemTemplate;
  Handle<Node> downloadsListContainer;
  Handle<Text> txtStatus;
  Handle<Button> btnDownloadJson, btnDownloadJsonFail, btnDownload1kb, btnDownload1mb, btnDownload10mb,
      btnDownload100x1mb, btnDownload500mb, btnDownload1gb, btnCrvSdkInstallInit, btnCancelAll, btnClearList;
  std::vector<Handle<Node>> currentList;
  HttpReqHandlerPtr jsonReqHandler;

  void OnBtnDownloadJsonClicked();
  void OnBtnDownloadJsonFailClicked();
  void OnBtnDownload1KbClicked() { Download("OnBtnDownload1KbClicked", file1Kb); }
  void OnBtnDownload1mbClicked() { Download("OnBtnDownload1mbClicked", file1Mb); }
  void OnBtnDownload10mbClicked() { Download("OnBtnDownload10mbClicked", file10Mb); }
  void OnBtnDownload500mbClicked() { Download("OnBtnDownload500mbClicked", file500Mb); }
  void OnBtnDownload1gbClicked() { Download("OnBtnDownload1gbClicked", file1Gb); }
  void OnBtnDownload100x1mbClicked();
  void OnBtnCrvSdkInstallInitClicked();
  void OnBtnCancelAllClicked();
  void OnBtnClearListClicked();
  void OnJsonDownloadComplete(const std::string& data);
  void OnJsonDownloadFailed(const std::string& error);
  void OnInstallInitCompleted(const std::string& json);
  void OnInstallInitFailed(const std::string& error);
  void CreateUiElement(const HttpReqHandlerPtr& handler);

 private:
  void OnCreate() override;
  void OnStart() override { currentList.clear(); }
  void OnDisable() override;
  void Update() override;
  // A GET of priority 0, refused while the same address is queued or running.
  HttpReqHandlerPtr QueueFile(const std::string& url) const;
  void Download(std::string_view handler, const std::string& url);
  void WatchJson(const HttpReqHandlerPtr& handler);
  std::vector<std::pair<Handle<Button>, void (DownloadOrchestratorCtrlTests::*)()>> Buttons();
};

}  // namespace Kestrel

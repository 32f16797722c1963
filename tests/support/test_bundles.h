// Small asset bundles, and a content server in the app's own process that the kit's list of bundles points at.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "engine/net/http.h"
#include "engine/render/bitmap.h"
#include "kit/bundles/asset_bundle_manager.h"
#include "kit/core/game_server_models.h"
#include "kit/core/sdk.h"
#include "tests/support/app_test.h"

namespace Testing {

inline std::string SmallPng() { return Bitmap({4, 4}, kWhite).EncodePng(); }

// The files of an atlas with one sprite.
inline ZipFiles AtlasFiles(const std::string& tag, const std::string& sprite) {
  // The page's size and the sprite's rectangle must match the 4 by 4 image. The sprite's name goes
  // into the JSON unescaped.
  return {{tag + "/page.png", SmallPng()},
          {tag + "/atlas.json", R"({"pages": [{"file": "page.png", "size": [4, 4]}], "sprites": {")" + sprite +
                                    R"(": {"page": 0, "rect": [0, 0, 4, 4], "size": [4, 4]}}})"}};
}

// Serve puts a bundle on the content server, List tells the manager where to find it, and Download
// fetches it. The steps are separate, so a test can list a bundle that is not served and have its
// download answered with 404.
class BundleTest : public AppTest {
 protected:
  BundleTest() { Connect(); }

  static Corvane::AssetBundleManager& Bundles() { return Corvane::SDK::AssetBundles(); }
  static std::string UrlOf(const std::string& id) { return "http://cdn.test/" + id; }

  // Needed again after a restart.
  void Connect() {
    Http::Get().Route("cdn.test", [this](const HttpRequest& request) {
      requests.push_back(request.url);
      // Looked up first, because indexing the map with an unknown address would add an empty entry
      // and serve it from then on.
      if (!served.contains(request.url)) return HttpResponse{.status = 404};
      return HttpResponse{.status = 200, .body = served[request.url], .delay = delay};
    });
    // Set before Init, so that the manager already starts with it off.
    Bundles().AutoDownload = false;
    Bundles().Init();
  }
  void Serve(const std::string& id, ZipFiles files = AtlasFiles("Pages", "page-1")) {
    served[UrlOf(id)] = AssetBundle::Pack(id, std::move(files));
    // Made from the packed bytes, so the manifest matches the bundle even when the same id is
    // served again with other files.
    served[UrlOf(id) + ".manifest"] = AssetBundle::ManifestOf(served[UrlOf(id)]);
  }
  static void AnswerWithList(Json list) {
    // Handed straight to the manager as a section of the start-up answer, without a request.
    Bundles().HandleInitCall({.CustomSections = {{"asset_bundle_config", list}}});
  }
  static void List(const std::vector<std::string>& ids) {
    JsonObject list;
    for (const std::string& id : ids) list[id] = JsonObject{{"url", UrlOf(id)}};
    AnswerWithList(list);
  }
  void Download(const std::string& id) {
    Bundles().DownloadBundle(id);
    RunFrames(10);
  }

  std::map<std::string, std::string> served;
  // In order of arrival, including those answered with 404.
  std::vector<std::string> requests;
  // Read at each request, and applied only to addresses that are served.
  double delay = 0;
};

}  // namespace Testing

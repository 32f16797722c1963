// A creative that is ready to show: the server's model of it and the file of its bundle. Its pop-up's template loads
// from the file once, on the first preload or show, and every later request shares that load; a failed load stays
// failed. Closing removes the pop-up, tells whoever holds the creative, and unloads the file once nothing uses it.
// The live-operations client offers this to games, and the leagues build on it; this game calls only some of it.
#pragma once

#include "liveops/client/user.h"
#include "liveops/creatives/bundle_downloads.h"

namespace Corvane::LiveOps {

// What a pop-up's taps do: purchases, app links, creative actions.
class ILayoutInteractivity;
// The host's purchases, rewarded videos, store prices and translations; the game sets none.
class ILiveOpsProcessDelegate;

class Creative : public Object {
 public:
  explicit Creative(std::shared_ptr<CreativeModel> model, std::shared_ptr<ILiveOpsFile> file = nullptr)
      : liveOpsFile_(std::move(file)), model_(std::move(model)) {}

  const std::shared_ptr<ILiveOpsFile>& LiveOpsFile() const { return liveOpsFile_; }
  const std::shared_ptr<CreativeModel>& Model() const { return model_; }
  int Id() const { return model_->Id; }
  std::uint32_t VariantId() const { return model_->VariantId; }
  const std::string& ConfigRef() const { return model_->ConfigRef; }
  ManifestCreativeType CreativeType() const { return model_->CreativeType; }
  const std::vector<std::string>& StoreProductIds() const { return model_->StoreProductIds; }

  // Opens the bundle from the file, once: every later call shares that load, and a failed load stays failed. Never
  // fails: a failure is logged and leaves Bundle empty.
  Task<> PreLoadPopupAsync();
  // Opens the bundle if need be, builds the pop-up from its record of the model's internal name, fills it and raises
  // Displayed. The pop-up's root, under the persistent scene until its caller moves it, or none when it could not be
  // shown: the reason is logged, and a half-built pop-up is destroyed.
  Task<Handle<Node>> ShowPopupAsync();
  // Removes the pop-up, if one is shown, and raises Closed, also for a creative that was never shown; then unloads the
  // file when nothing else uses it.
  void Close();
  // The offers of the top-level sequential offers, then those of the top-level offer containers, in layout order.
  std::vector<OfferContainerLayoutValue> GetOffers() const;

  Event<Creative&> Displayed, Closed;

  // Set by the pipeline that readied the creative: its opened bundle, and what the pop-up's elements need.
  Handle<AssetBundle> Bundle;
  std::shared_ptr<ILayoutInteractivity> LayoutInteractivity;
  std::shared_ptr<ILiveOpsProcessDelegate> ProcessDelegate;
  std::shared_ptr<ILiveOpsLogger> Logger;
  std::shared_ptr<ITime> Time;

 private:
  // Holds nothing of the creative, which keeps the task.
  static Task<Handle<AssetBundle>> LoadTemplate(std::shared_ptr<ILiveOpsFile> file, std::string popupName,
                                                std::shared_ptr<ILiveOpsLogger> logger);
  // The logger set by the pipeline, or a quiet one that still writes errors to the engine log.
  const std::shared_ptr<ILiveOpsLogger>& EnsureLogger();
  static Task<> PreLoad(std::shared_ptr<Creative> creative);

  std::shared_ptr<ILiveOpsFile> liveOpsFile_;
  std::shared_ptr<CreativeModel> model_;
  Handle<Node> popup_;
  Task<Handle<AssetBundle>> loadTemplateTask_;
  // Built from the bundle on the first show; a failed build stays failed.
  std::optional<Template> template_;
  std::string templateError_;
};

// Raised by the app-link buttons of creatives; the client relays each link to the game.
class IAppLinkInvoker {
 public:
  virtual ~IAppLinkInvoker() = default;
  virtual void Invoke(const std::string& appLink) = 0;
  Event<const std::string&> AppLinkInvoked;
};

class AppLinkInvoker final : public IAppLinkInvoker {
 public:
  void Invoke(const std::string& appLink) override { AppLinkInvoked.Raise(appLink); }
};

}  // namespace Corvane::LiveOps

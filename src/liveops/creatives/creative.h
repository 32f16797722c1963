// A creative that is ready to show, and the container where the campaign pipeline puts them. The game shows the first
// creative of the container and closes it; a closed creative leaves the container.
#pragma once

#include "engine/assets/asset_bundle.h"
#include "liveops/client/user.h"
#include "liveops/creatives/creative_models.h"

namespace Corvane::LiveOps {

// What a pop-up's taps do: purchases, app links, creative actions.
class ILayoutInteractivity;
// The host's purchases, rewarded videos, store prices and translations; the game sets none.
class ILiveOpsProcessDelegate;

class Creative : public Object {
 public:
  explicit Creative(std::shared_ptr<CreativeModel> model) : model_(std::move(model)) {}

  const std::shared_ptr<CreativeModel>& Model() const { return model_; }
  int Id() const { return model_->Id; }
  const std::string& ConfigRef() const { return model_->ConfigRef; }
  ManifestCreativeType CreativeType() const { return model_->CreativeType; }

  // Builds the pop-up from the bundle's record of the model's internal name, fills it and raises Displayed. The
  // pop-up's root, under the persistent scene until its caller moves it, or none when it could not be shown: the reason
  // is logged, and a half-built pop-up is destroyed.
  Task<Handle<Node>> ShowPopupAsync();
  // Removes the pop-up, if one is shown, and raises Closed, also for a creative that was never shown.
  void Close();

  Event<Creative&> Displayed, Closed;

  // Set by the pipeline that readied the creative: its opened bundle, and what the pop-up's elements need.
  Handle<AssetBundle> Bundle;
  std::shared_ptr<ILayoutInteractivity> LayoutInteractivity;
  std::shared_ptr<ILiveOpsProcessDelegate> ProcessDelegate;
  std::shared_ptr<ILiveOpsLogger> Logger;
  std::shared_ptr<ITime> Time;

 private:
  std::shared_ptr<CreativeModel> model_;
  // Loaded on the first show; a failed load stays failed.
  std::optional<Template> template_;
  std::string templateError_;
  Handle<Node> popup_;
};

class ICreativeContainer {
 public:
  virtual ~ICreativeContainer() = default;
  virtual void Add(std::shared_ptr<Creative> creative) = 0;
};

// The campaign creatives, in the order they became ready.
class CreativeContainer : public ICreativeContainer, public Object {
 public:
  void Add(std::shared_ptr<Creative> creative) override;

  std::vector<std::shared_ptr<Creative>> Creatives;
  Event<Creative&> CreativeReceived;
};

}  // namespace Corvane::LiveOps

namespace Corvane::LiveOps {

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

// The piggy bank's creative and its icon, once a piggy-bank answer has filled both places. An answer without them
// fills both with nothing, which ends a waiting load with no creatives.
class PiggyBankCreativeContainer final : public Object {
 public:
  void Enqueue(std::shared_ptr<Creative> creative);
  // Completes once both places are filled, with the creatives among them.
  Task<std::vector<std::shared_ptr<Creative>>> GetPiggyCreativeContainer() const { return filled_.GetTask(); }
  const std::vector<std::shared_ptr<Creative>>& Creatives() const { return creatives_; }

 private:
  std::vector<std::shared_ptr<Creative>> creatives_;
  int places_ = 0;
  CompletionSource<std::vector<std::shared_ptr<Creative>>> filled_;
};

}  // namespace Corvane::LiveOps

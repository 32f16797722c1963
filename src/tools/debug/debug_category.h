// A page of the developer menu is a category: a name and the entries it builds each time it is shown. Pages keep no
// state of their own and read every value when they build, so a page shown again shows what holds now.
#pragma once

#include "shared/debug/debug_item.h"

namespace Kestrel {

struct DebugCategoryInfo {
  std::string ScreenName;
  std::vector<DebugItem> CategoryItems;
};

struct IDebugCategory {
  virtual ~IDebugCategory() = default;

  virtual DebugCategoryInfo GetCategoryInfo() = 0;
  // While subscribed, the page hears the developer options change.
  virtual void Subscribe() = 0;
  virtual void Unsubscribe() = 0;
  // What the page calls to open a sub-page above itself.
  virtual void SetOpenNewScreenAction(std::function<void(std::shared_ptr<IDebugCategory>)> action) = 0;
};

class BaseDebugCategory : public Object, public IDebugCategory {
 public:
  explicit BaseDebugCategory(std::shared_ptr<IDebugConfig> debugConfig) : debugConfig(std::move(debugConfig)) {}

  DebugCategoryInfo GetCategoryInfo() override { return {ScreenName(), GetCategoryItems()}; }
  void Subscribe() override;
  void Unsubscribe() override;
  void SetOpenNewScreenAction(std::function<void(std::shared_ptr<IDebugCategory>)> action) override {
    openNewScreenAction = std::move(action);
  }

  virtual std::string ScreenName() const = 0;
  // A new list on every call.
  virtual std::vector<DebugItem> GetCategoryItems() = 0;
  virtual void OnDebugConfigUpdated() {}

 protected:
  std::function<void(std::shared_ptr<IDebugCategory>)> openNewScreenAction;
  std::shared_ptr<IDebugConfig> debugConfig;

 private:
  // A page shown again subscribes once more; each page that leaves the stack takes back one subscription.
  std::vector<SubscriptionId> subscriptions_;
};

// A page made at run time from a name and a ready list, which it shows the same every time.
class DynamicDebugCategory : public BaseDebugCategory {
 public:
  DynamicDebugCategory(std::shared_ptr<IDebugConfig> debugConfig, std::string screenName, std::vector<DebugItem> items)
      : BaseDebugCategory(std::move(debugConfig)), screenName_(std::move(screenName)), items_(std::move(items)) {}

  std::string ScreenName() const override { return screenName_; }
  std::vector<DebugItem> GetCategoryItems() override { return items_; }

 private:
  std::string screenName_;
  std::vector<DebugItem> items_;
};

}  // namespace Kestrel

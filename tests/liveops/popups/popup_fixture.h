// Pop-ups built from definitions in a test's own scene, with a clock, triggers and app links that record.
#pragma once

#include "engine/render/texture.h"
#include "liveops/popups/layout_interactivity.h"
#include "liveops/popups/popup_template.h"
#include "tests/support/app_test.h"
#include "tests/support/test_bundles.h"

namespace Corvane::LiveOps {

// The overloads that take trigger objects funnel into the one that takes a name and arguments, so
// every entry of sent has the same two members however the trigger was sent.
struct RecordedTriggers final : ITriggersFacade {
  std::shared_ptr<TriggerRequest> SendTrigger(std::string name, JsonObject arguments) override {
    sent.push_back(JsonObject{{"trigger", name}, {"arguments", arguments}});
    return std::make_shared<TriggerRequest>();
  }
  std::shared_ptr<TriggerRequest> SendTrigger(const ILiveOpsTrigger& trigger) override {
    return SendTrigger(trigger.Name(), trigger.Arguments());
  }
  std::vector<std::shared_ptr<TriggerRequest>> SendTriggers(
      const std::vector<std::shared_ptr<ILiveOpsTrigger>>& triggers) override {
    std::vector<std::shared_ptr<TriggerRequest>> requests;
    // Each pointer is dereferenced, so the list must hold no nulls. The requests come back in the
    // order of the triggers.
    for (const auto& trigger : triggers) requests.push_back(SendTrigger(*trigger));
    return requests;
  }
  std::vector<Json> sent;
};

struct FixedTime final : ITime {
  DateTime GetNowDataTime() const override { return now; }
  // Noon UTC, and it stands still until a test assigns a new value. Expected countdowns are
  // counted from here.
  DateTime now = DateTime::Of(2026, 3, 4, 12).WithKind(DateKind::Utc);
};

struct PopupTest : Testing::AppTest {
  PopupTest() {
    LoadScene([](Node&) {});
    // The member initialisers below have run by now, so links and listener already exist.
    links->AppLinkInvoked.Subscribe(*listener, [this](const std::string& link) { raised.push_back(link); });
  }

  // Any name gets the same 4 by 4 white picture, so a definition can name sprites that exist
  // nowhere.
  static Sprite AnySprite(std::string_view) { return Sprite::Of(std::make_shared<Texture>(Bitmap({4, 4}, kWhite))); }
  static std::shared_ptr<CreativeModel> Model(std::string_view layout, int id = 7) {
    // The layout is inserted unquoted, so it must itself be valid JSON. The id comes back in the
    // arguments of recorded triggers.
    auto model = std::make_shared<CreativeModel>(
        ParseJson<CreativeModel>(fmt::format(R"({{"id": {}, "internal_name": "Popup", "layout": {}}})", id, layout)));
    return model;
  }
  // Builds the definition's pop-up in the scene and shows the model's values in it.
  LiveOpsPopupComponent& Show(std::string_view definition, const std::shared_ptr<CreativeModel>& model,
                              std::shared_ptr<ILiveOpsProcessDelegate> processDelegate = nullptr) {
    const Template popup = PopupTemplateOf(Json::Parse(definition), AnySprite);
    auto& component = Instantiate<LiveOpsPopupComponent>(Root(), popup);
    component.Show(*model, fabric.CreateLayoutInteractivity(model), std::move(processDelegate), *logger, time);
    return component;
  }
  Text& TextOf(const LiveOpsPopupComponent& popup, std::string_view node) const {
    return *Handle(Handle(popup.GetNode().FindNode(node))->Get<Text>());
  }
  void Click(const LiveOpsPopupComponent& popup, std::string_view node) const {
    Handle(Handle(popup.GetNode().FindNode(node))->Get<Button>())->Click();
  }

  std::shared_ptr<ILiveOpsLogger> logger = std::make_shared<EngineLiveOpsLogger>(true);
  std::shared_ptr<RecordedTriggers> triggers = std::make_shared<RecordedTriggers>();
  std::shared_ptr<AppLinkInvoker> links = std::make_shared<AppLinkInvoker>();
  std::shared_ptr<Object> listener = std::make_shared<Object>();
  std::shared_ptr<FixedTime> time = std::make_shared<FixedTime>();
  // Members are initialised in the order of declaration, so this must stay below triggers, logger
  // and links; placed above them, it would be built from pointers not yet constructed.
  LiveOpsLayoutInteractivityFabric fabric{triggers, logger, links, nullptr};
  std::vector<std::string> raised;
};

}  // namespace Corvane::LiveOps

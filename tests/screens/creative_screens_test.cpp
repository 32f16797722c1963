/*
 * Drives the creative pop-ups from queue to close in a small test scene. A test queues creatives
 * with Add, which packs each one's definition and atlas into a bundle, then Open sets the "popups"
 * state that gives them their turn. Taps go to the buttons of the "Creative" layer and come back
 * as recorded triggers, analytics lines and app links. A link travels from the invoker's event
 * through the fake service's event to the handlers registered in the scope. When a creative
 * closes, the fixture releases it from the service's container, so an empty list means that the
 * close really happened.
 */
#include "screens/creative_screens.h"

#include "engine/di/lifetime_scope.h"
#include "engine/ui/input.h"
#include "platform/system.h"
#include "tests/liveops/popups/popup_fixture.h"

namespace Testing {
namespace {

using namespace Kestrel;
using Corvane::LiveOps::CreativeModel;

// Real storage behind inert answers: the container and the app link event are genuine, and the
// tests fill and raise them directly. The tasks are handed out already completed, so nothing that
// awaits them is held up.
struct FakeLiveOpsService final : ILiveOpsService {
  void SetAttribute(const std::string&, Json) override {}
  void Trigger(std::string, JsonObject) override {}
  bool DebugLogsEnabled() const override { return false; }
  void SetDebugLogsEnabled(bool) override {}
  const std::vector<std::shared_ptr<Creative>>& Creatives() const override { return creatives.List(); }
  Event<Corvane::LiveOps::LiveOps&, const std::string&>& AppLinkInvoked() override { return appLinkInvoked; }
  Task<EventsAnswer> LoadEvents() override { return CompletedTask(EventsAnswer()); }
  Task<bool> InitializedTcs() const override { return CompletedTask(true); }

  Corvane::LiveOps::CreativeContainer creatives;
  Event<Corvane::LiveOps::LiveOps&, const std::string&> appLinkInvoked;
};

// Keeps errors and drops ordinary messages, so that a test can compare the whole list and thereby
// also prove that nothing else was reported as an error.
struct RecordingLiveOpsLogger final : Corvane::LiveOps::BaseLiveOpsLogger {
  RecordingLiveOpsLogger() : BaseLiveOpsLogger(true) {}
  void LogInternal(std::string_view) override {}
  void LogErrorInternal(std::string_view message) override { errors.emplace_back(message); }
  std::vector<std::string> errors;
};

// Flattens two of the logging calls into one line of text each, "shown" or "tap" followed by the
// labels and the payload as JSON. What arrives through the other overloads is dropped, so an
// expected line also proves which overload was used.
struct RecordingAnalytics final : IQuendrixAnalytics {
  Label SubGame() const override { return {}; }
  void LogEvent(Tracking::Event) override {}
  void LogEvent(std::string, Label, Label, Label, Label, Payload) override {}
  void LogScreenShown(Tracking::Event) override {}
  void LogScreenShown(Label screen, Label, Label, Payload payload) override {
    logged.push_back(fmt::format("shown {} {}", *screen, Json(*payload).Dump()));
  }
  void LogScreenInteraction(Label screen, Label value, Label, Payload payload) override {
    logged.push_back(fmt::format("tap {} {} {}", *screen, *value, Json(*payload).Dump()));
  }
  std::vector<std::string> logged;
};

// The card of the game's pop-ups, in a bundle with its atlas.
constexpr std::string_view kCard = R"({"type": "generic", "root": {"kind": "panel", "name": "Card", "sprite": "card",
  "size": [880, 700], "children": [
    {"kind": "label", "name": "Title", "size": [700, 100], "components": [{"type": "text", "internal_name": "title"}]},
    {"kind": "button", "name": "Mail", "sprite": "card", "size": [500, 140], "position": [0, -100],
     "components": [{"type": "app_link_button", "internal_name": "mail"}], "on_click": [{"operation": "Trigger"}]},
    {"kind": "button", "name": "Close", "sprite": "card", "size": [112, 112], "anchor": [1, 1],
     "interaction_name": "Close", "components": [{"type": "creative_close", "internal_name": "close"}],
     "on_click": [{"operation": "OnClose"}]}]}})";
// Values for the elements of kCard, matched to its components by type and internal_name. Add swaps
// the word LINK for the link under test; the search is case-sensitive, so the lower-case "link" in
// the keys and type names before it is not hit.
constexpr std::string_view kLayout = R"([
  {"type": "text", "internal_name": "title", "value": {"text": "Hello"}},
  {"type": "app_link_button", "internal_name": "mail", "value": {"app_link": "LINK"}},
  {"type": "creative_close", "internal_name": "close", "value": {}}])";

struct CreativeScreensTest : AppTest {
  // The members declared further down are already built when this body runs, so the lambdas can
  // hand them to the container.
  CreativeScreensTest() {
    LoadScene([this](Node& root) {
      // The screens are built ahead of the scope because its configure looks up the screen manager
      // in this same root and registers that instance.
      BuildCreativeScreens(root);
      root.Add<LifetimeScope>().configure = [this, &root](Container& builder) {
        builder.RegisterInstance(service).As<ILiveOpsService>();
        builder.RegisterInstance(analytics).As<IQuendrixAnalytics>();
        builder.RegisterInstance(*Handle(root.Find<LiveOpsCreativeScreenManager>()))
            .As<ILiveOpsCreativeScreenManager>();
        // Both handlers go in under the one interface, which leaves the link manager to choose
        // between them by the link.
        builder.Register<OpenExternalUrlLiveOpsAppLinkHandler>().As<ILiveOpsAppLinkHandler>();
        builder.Register<ClosePopupLiveOpsAppLinkHandler>().As<ILiveOpsAppLinkHandler>();
        builder.Register<LiveOpsAppLinkManager>();
      };
    });
    // Bridges two events: the layout's buttons raise the link on the invoker, while code that
    // knows just ILiveOpsService listens to the service. Without this step a tapped link would
    // stop at the invoker.
    links->AppLinkInvoked.Subscribe(*client,
                                    [this](const std::string& link) { service->appLinkInvoked.Raise(*client, link); });
  }

  // Queues one creative, ready to show. The bundle's file is "Card.json" whatever the name says,
  // so passing another name, such as "Elsewhere", gives a creative whose definition cannot be
  // found in its own bundle.
  std::shared_ptr<Creative> Add(std::string_view definition = kCard, std::string link = "quendrix://close",
                                std::string name = "Card") {
    // Doubled braces are fmt's escape for single ones. The id and config_ref are the same for each
    // creative made here, so tests tell two of them apart by pointer.
    auto model = std::make_shared<CreativeModel>(
        ParseJson<CreativeModel>(fmt::format(R"({{"id": 9, "config_ref": "ref-9", "internal_name": "{}"}})", name)));
    // The 4 is the length of the word LINK. The link goes into the JSON text as it is, so it must
    // not contain a quote or a backslash that would need escaping.
    model->Layout = ParseJson<std::vector<Corvane::LiveOps::ElementLayout>>(
        std::string(kLayout).replace(std::string(kLayout).find("LINK"), 4, link));
    auto creative = std::make_shared<Creative>(model);
    creative->Bundle = AssetBundle::Open(AssetBundle::Pack("card", [&] {
      ZipFiles files = AtlasFiles("Art", "card");
      files.emplace("Card.json", std::string(definition));
      return files;
    }()));
    creative->LayoutInteractivity = fabric.CreateLayoutInteractivity(model);
    service->creatives.EnqueueCreative(creative);
    // As the pipeline does, which lets a closed creative go.
    creative->Closed.Subscribe(*client, [this](Creative& closed) { service->creatives.ReleaseCreative(closed); });
    return creative;
  }
  // As the pop-up sequence gives the creatives their turn.
  void Open() {
    // Call Add first, so that a creative is waiting when the state changes. The frames give the
    // screens time to react before the caller looks; the state reads "empty" again once the turn
    // is over.
    AppState::SetState("popups", "liveopscreative");
    RunFrames(2);
  }
  // Looked up afresh on each call, and found while inactive too, since tests ask for the layer
  // after it has been hidden.
  Node& Layer() const { return *Handle(Root().FindNode("Creative")); }
  // Presses the Button component itself, so neither pointer position nor overlapping nodes play a
  // part. The argument is the node's name, for example "Mail", and not the internal_name "mail"
  // that Triggered reports.
  void Tap(std::string_view node) {
    Handle(Handle(Layer().FindNode(node))->Get<Button>())->Click();
    RunFrames(2);
  }
  // Names in the order sent, taken from the component's internal_name. The list grows over the
  // whole test unless triggers->sent is cleared.
  std::vector<std::string> Triggered() const {
    std::vector<std::string> names;
    for (const Json& sent : triggers->sent) names.push_back(sent["arguments"]["layout_internal_name"].ToString());
    return names;
  }

  std::shared_ptr<FakeLiveOpsService> service = std::make_shared<FakeLiveOpsService>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  // Doubles as the sender of the service's link event and as the owner of the fixture's
  // subscriptions.
  std::shared_ptr<Corvane::LiveOps::LiveOps> client = std::make_shared<Corvane::LiveOps::LiveOps>();
  std::shared_ptr<Corvane::LiveOps::ILiveOpsLogger> logger =
      std::make_shared<Corvane::LiveOps::EngineLiveOpsLogger>(true);
  std::shared_ptr<Corvane::LiveOps::RecordedTriggers> triggers = std::make_shared<Corvane::LiveOps::RecordedTriggers>();
  std::shared_ptr<Corvane::LiveOps::AppLinkInvoker> links = std::make_shared<Corvane::LiveOps::AppLinkInvoker>();
  // Must stay below triggers, logger and links: members are initialised in the order of
  // declaration, and the fabric is built from those three.
  Corvane::LiveOps::LiveOpsLayoutInteractivityFabric fabric{triggers, logger, links, nullptr};
};

// Two creatives are queued but one turn shows just one of them: the close ends the turn with the
// second still waiting.
TEST_F(CreativeScreensTest, TheFirstCreativeShowsOverTheScreenUntilItsCloseIsTapped) {
  const auto first = Add();
  Add();
  Open();
  ASSERT_TRUE(Layer().IsActive());
  EXPECT_EQ(Handle(Layer().FindNode("Title"))->Get<Text>()->text, "Hello");
  // Comparing the whole list, not its last line, shows that the second creative was not logged as
  // shown.
  EXPECT_EQ(analytics->logged, std::vector<std::string>{R"(shown Generic_Popup {"config_ref":"ref-9"})"});
  Tap("Close");
  EXPECT_EQ(Triggered(), std::vector<std::string>{"close"});
  EXPECT_EQ(analytics->logged.back(), R"(tap Generic_Popup Close {"config_ref":"ref-9"})");
  EXPECT_EQ(AppState::GetState("popups"), "empty");
  EXPECT_FALSE(Layer().IsActive());
  ASSERT_EQ(service->Creatives().size(), 1u);
  // Compared by pointer, because both creatives carry the same id and reference.
  EXPECT_NE(service->Creatives().front(), first);
  // The card's node is gone from the layer, not merely hidden, so the next creative starts with an
  // empty one.
  EXPECT_EQ(Layer().ChildCount(), 0);
}

TEST_F(CreativeScreensTest, AppLinksOpenOnlyWhatThePlatformOpensAndAlwaysClose) {
  // Each pair is a link and its outcome. An empty outcome checks the closing alone, one that
  // starts with either log prefix expects that message and no opened URL, and anything else is the
  // exact URL the platform must receive. In the https case the "link" parameter arrives decoded,
  // while the "message" beside it is carried over as a query and keeps its %20.
  const std::pair<std::string, std::string> cases[] = {
      {"quendrix://close", ""},
      {"quendrix://closed-too", ""},
      {"quendrix://open/url?link=https%3A%2F%2Fexample.com%2Fa&message=hi%20there",
       "https://example.com/a?message=hi%20there"},
      {"quendrix://open/url?link=mailto%3Ahello%40quendrix.invalid", "mailto:hello@quendrix.invalid"},
      {"quendrix://open/url", "Malformed URL: "},
      {"quendrix://open/url?message=hi", "Malformed URL: "},
      // Well formed, but refused by the platform: not reported as malformed.
      {"quendrix://open/url?link=file%3A%2F%2F%2Fetc%2Fpasswd", "Could not open URL: file:///etc/passwd"},
      {"quendrix://open/url?link=%3Bxdg-open%20x", "Malformed URL: ;xdg-open x"},
  };
  for (const auto& [link, outcome] : cases) {
    // The opened URLs belong to a singleton and the log to the whole test, so what one case leaves
    // behind would satisfy or spoil the checks of the next.
    Platform::System::Get().openedUrls.clear();
    log.clear();
    Add(kCard, link);
    Open();
    Tap("Mail");
    EXPECT_TRUE(service->Creatives().empty()) << link;
    EXPECT_EQ(AppState::GetState("popups"), "empty") << link;
    const auto& opened = Platform::System::Get().openedUrls;
    if (outcome.starts_with("Malformed URL: ") || outcome.starts_with("Could not open URL: ")) {
      EXPECT_TRUE(opened.empty()) << link;
      EXPECT_TRUE(Logged(outcome)) << link;
      // Checked in both directions: a malformed link must give this message, and a refused one
      // must not.
      EXPECT_EQ(Logged("Malformed URL: "), outcome.starts_with("Malformed URL: ")) << link;
    } else if (!outcome.empty()) {
      EXPECT_EQ(opened, std::vector<std::string>{outcome}) << link;
    }
    // The button's own "creative_action" goes out once, whatever the link did.
    EXPECT_EQ(std::ranges::count(Triggered(), "mail"), 1) << link;
    // Without this the second round would count two "mail" triggers, its own and the one before.
    triggers->sent.clear();
  }
}

// With a close element, Back counts as a tap on it and sends its "close" trigger. Without one, the
// creative is closed directly.
TEST_F(CreativeScreensTest, TheBackKeyPressesTheCloseElementOrClosesACreativeWithout) {
  Add();
  Open();
  // The key is only queued here; it takes effect in the frames that follow.
  Input::Get().QueueKey(Key::Back);
  RunFrames(3);
  EXPECT_EQ(Triggered(), std::vector<std::string>{"close"});
  EXPECT_EQ(AppState::GetState("popups"), "empty");

  std::string noClose(kCard);
  // Cuts the close button out of the card. The short literal finds where it starts and the long
  // one supplies the length, so both must match kCard character for character, line breaks
  // included. The cut begins at the comma, which keeps the children valid JSON. If kCard changes
  // and the search fails, erase throws for a position past the end.
  noClose.erase(noClose.find(R"(,
    {"kind": "button", "name": "Close")"),
                std::string_view(R"(,
    {"kind": "button", "name": "Close", "sprite": "card", "size": [112, 112], "anchor": [1, 1],
     "interaction_name": "Close", "components": [{"type": "creative_close", "internal_name": "close"}],
     "on_click": [{"operation": "OnClose"}]})")
                    .size());
  Add(noClose);
  Open();
  // Needed because a creative that cannot be shown ends in the same state as a closed one. Without
  // it, a broken cut above would pass the checks below.
  ASSERT_TRUE(Layer().IsActive());
  Input::Get().QueueKey(Key::Back);
  RunFrames(3);
  EXPECT_TRUE(service->Creatives().empty());
  EXPECT_EQ(AppState::GetState("popups"), "empty");
  EXPECT_FALSE(Layer().IsActive());
}

// A creative that cannot be shown is closed, so that it neither waits for ever nor hides the ones after it.
TEST_F(CreativeScreensTest, ACreativeThatCannotBeShownIsClosedAndTheTurnEnds) {
  // Three causes with one expected result: a sound definition under a name that its bundle does
  // not hold, a node of kind "window", and a component of type "text_localised".
  const std::pair<std::string, std::string> cases[] = {
      {std::string(kCard), "Elsewhere"},
      {R"({"root": {"kind": "panel", "name": "Card", "children": [{"kind": "window", "name": "W"}]}})", "Card"},
      {R"({"root": {"kind": "panel", "name": "Card", "children": [{"kind": "label", "name": "T",
         "components": [{"type": "text_localised", "internal_name": "title"}]}]}})",
       "Card"},
  };
  for (const auto& [definition, name] : cases) {
    const auto recording = std::make_shared<RecordingLiveOpsLogger>();
    // The logger is replaced after Add and before Open, in time for the attempt to build the
    // pop-up.
    Add(definition, "quendrix://close", name)->Logger = recording;
    Open();
    EXPECT_TRUE(service->Creatives().empty()) << definition;
    EXPECT_EQ(AppState::GetState("popups"), "empty") << definition;
    EXPECT_FALSE(Layer().IsActive());
    RunFrames();
    // Searches the persistent scene rather than the layer, so a half-built card left anywhere in
    // it is caught.
    EXPECT_EQ(Scenes::Get().Persistent().FindNode("Card"), nullptr) << definition;
    EXPECT_EQ(recording->errors,
              std::vector<std::string>{fmt::format("[CRVLiveOps] Failed to instantiate popup \"{}\"", name)})
        << definition;
  }
}

// A bundle that cannot be opened is reported through the creative's own logger, and the preload still ends.
TEST_F(CreativeScreensTest, APreloadThatFailsIsReportedThroughTheCreativesLogger) {
  // LoadAsync is no coroutine, so the exception leaves the call itself and not a task awaited
  // later. The preload has to cope with that too.
  struct BrokenFile final : Corvane::LiveOps::ILiveOpsFile {
    bool Loaded() const override { return false; }
    Task<Corvane::LiveOps::PopupTemplate> LoadAsync(std::string) override { throw BadData("truncated archive"); }
    void Unload() override {}
  };
  auto model = std::make_shared<CreativeModel>(ParseJson<CreativeModel>(R"({"id": 3, "internal_name": "Sale"})"));
  const auto creative = std::make_shared<Creative>(model, std::make_shared<BrokenFile>());
  const auto recording = std::make_shared<RecordingLiveOpsLogger>();
  creative->Logger = recording;
  auto preload = creative->PreLoadPopupAsync();
  RunFrames(2);
  // The failure ends the task instead of leaving it pending, and the creative is left without a
  // bundle.
  EXPECT_TRUE(preload.IsDone());
  EXPECT_EQ(creative->Bundle, nullptr);
  EXPECT_EQ(recording->errors, std::vector<std::string>{R"([CRVLiveOps] Failed to preload popup "Sale")"});
  // The cause goes to the general log, while the creative's own logger gets the line that names
  // the pop-up.
  EXPECT_TRUE(Logged("truncated archive"));
}

}  // namespace
}  // namespace Testing

/*
 * Checks how a JSON pop-up definition and a creative's layout entries combine into a live pop-up.
 * Most tests build one card definition through the fixture's Show, which pairs elements with
 * entries by internal name, and then read the texts, the log and the recorded triggers. Time moves
 * only when a test assigns the fixture's clock, and frames must then run before the countdown is
 * read again. The last two tests leave the model out: one reads the layout that a built pop-up
 * describes, the other feeds in definitions that must be refused.
 */
#include "tests/liveops/popups/popup_fixture.h"

namespace Corvane::LiveOps {
namespace {

// A card with a title, a term-text body, a countdown, a picture, an app-link button and a close button.
constexpr std::string_view kCard = R"({
  "type": "generic",
  "root": {"kind": "panel", "name": "Card", "sprite": "card", "size": [880, 900], "children": [
    {"kind": "label", "name": "Title", "text": "authored", "font": "black", "font_size": 72, "size": [760, 100],
     "components": [{"type": "text", "internal_name": "title"}]},
    {"kind": "label", "name": "Body", "size": [760, 200], "components": [{"type": "term_text", "internal_name": "body"}]},
    {"kind": "image", "name": "Picture", "size": [300, 200], "components": [{"type": "picture", "internal_name": "art"}]},
    {"kind": "button", "name": "Go", "sprite": "green", "size": [500, 140], "interaction_name": "Go",
     "components": [{"type": "app_link_button", "internal_name": "go"}], "on_click": [{"operation": "Trigger"}]},
    {"kind": "button", "name": "Close", "sprite": "close", "size": [112, 112],
     "components": [{"type": "creative_close", "internal_name": "close"}], "on_click": [{"operation": "OnClose"}]},
    {"kind": "label", "name": "Countdown", "text": "soon", "size": [400, 80],
     "components": [{"type": "timer", "internal_name": "ends", "on_timer_end": [{"node": "Close", "operation": "OnClose"}]}]}
  ]}
})";

// The timer argument is the whole value object of the "ends" entry, so "{}" means an entry without
// a time. Doubled braces are fmt escapes that come out single, while the argument is inserted as
// it is and needs single ones. There are two "title" entries on purpose, to show which one wins.
std::string CardLayout(std::string_view timer = R"({"timer": 1772629200})") {
  return fmt::format(R"([
    {{"type": "text", "internal_name": "title", "value": {{"text": "Welcome back"}}}},
    {{"type": "text", "internal_name": "title", "value": {{"text": "Second"}}}},
    {{"type": "text_localised", "internal_name": "body", "value": {{"text_key": "Popups/Body"}}}},
    {{"type": "timer", "internal_name": "ends", "value": {}}},
    {{"type": "picture", "internal_name": "art", "value": {{"url": "https://cdn.invalid/art.png"}}}},
    {{"type": "app_link_button", "internal_name": "go", "value": {{"app_link": "quendrix://close"}}}},
    {{"type": "creative_close", "internal_name": "close", "value": {{}}}}])",
                     timer);
}

using PopupShowTest = PopupTest;

TEST_F(PopupShowTest, FillsEachElementFromTheFirstEntryOfItsName) {
  DefineTerm("Popups/Body", "A line of body");
  auto model = Model(CardLayout());
  // Index 4 is the "art" entry, counting both titles. The texture is put in before Show because
  // the filling takes the picture from the entry. Its 8 by 6 size can't be confused with the
  // fixture's 4 by 4 sprite.
  model->Layout->at(4).ValueAs<PictureLayoutValue>()->PictureTexture =
      std::make_shared<Texture>(Bitmap({8, 6}, kWhite));
  auto& popup = Show(kCard, model);
  EXPECT_EQ(Handle(popup.GetNode().FindNode("Picture"))->Get<Image>()->sprite.size, Vec2(8, 6));
  EXPECT_EQ(TextOf(popup, "Title").text, "Welcome back");
  EXPECT_EQ(TextOf(popup, "Body").text, "A line of body");
  // 2026-03-04 13:00:00 is an hour ahead of the clock.
  EXPECT_EQ(TextOf(popup, "Countdown").text, "1h 0m");
  // Moves the clock 3558 seconds on, which leaves 42 of the 3600. Parts that are zero at the front
  // are dropped, so the text is "42s" and not "0m 42s".
  time->now = time->now + TimeSpan::FromSeconds(3600 - 42);
  RunFrames();
  EXPECT_EQ(TextOf(popup, "Countdown").text, "42s");
  // Only the close button bears a creative_close component. The countdown can also call OnClose,
  // but it is not counted here.
  EXPECT_EQ(popup.CreativeCloseComponents().size(), 1u);
  EXPECT_EQ(popup.GetNode().name, "Card");
}

TEST_F(PopupShowTest, AnElementWithoutAnEntryKeepsItsLookAndLogsOnce) {
  // The only entry is for the close button, so the title and the other elements find nothing to
  // take.
  auto& popup = Show(kCard, Model(R"([{"type": "creative_close", "internal_name": "close", "value": {}}])"));
  EXPECT_EQ(TextOf(popup, "Title").text, "authored");
  // The other unfilled elements may log as well, so the count is narrowed to the title's line. The
  // name in brackets is that of the root node, "Card", and not the model's internal name, "Popup".
  EXPECT_EQ(std::ranges::count_if(log,
                                  [](const std::string& line) {
                                    return Contains(
                                        line, "Can't find layoutElement for component (title) in creative (Card).");
                                  }),
            1);
}

TEST_F(PopupShowTest, AnInactiveElementIsNeitherFilledNorMissed) {
  std::string definition(kCard);
  // 16 is the length of the text being replaced, from the quote before name to the comma after
  // Title. If that text in kCard changes, find returns npos and replace throws std::out_of_range.
  definition.replace(definition.find(R"("name": "Title",)"), 16, R"("name": "Title", "active": false,)");
  auto& popup = Show(definition, Model("[]"));
  EXPECT_EQ(TextOf(popup, "Title").text, "authored");
  // An active element without an entry logs this line, as the test above shows, so its absence
  // means that the inactive one was passed over.
  EXPECT_FALSE(Logged("component (title)"));
}

TEST_F(PopupShowTest, CloseAndAppLinkButtonsReportToTheCreative) {
  auto& popup = Show(kCard, Model(CardLayout()));
  int closed = 0;
  // Subscribed after Show, so the counter sees only closes that happen from here on.
  popup.SubscribeClosed(*listener, [&closed] { ++closed; });
  Click(popup, "Go");
  EXPECT_EQ(raised, std::vector<std::string>{"quendrix://close"});
  Click(popup, "Close");
  EXPECT_EQ(closed, 1);
  // An ASSERT, because the lines below index into sent. The order is that of the clicks: "go"
  // first, then "close".
  ASSERT_EQ(triggers->sent.size(), 2u);
  // The id is the default of the fixture's Model. The name is the component's internal name, "go",
  // and not the button's interaction name, "Go".
  EXPECT_EQ(triggers->sent[0]["arguments"].Dump(), R"({"id":7,"layout_internal_name":"go"})");
  EXPECT_EQ(triggers->sent[1]["trigger"].ToString(), "creative_action");
  EXPECT_EQ(triggers->sent[1]["arguments"]["layout_internal_name"].ToString(), "close");
}

TEST_F(PopupShowTest, ATimerThatHasEndedRunsItsEndOnceAndShowsZero) {
  // This time is 04:53:20 on the clock's own day, about seven hours before noon. The time left is
  // negative and must show as "0s".
  auto& popup = Show(kCard, Model(CardLayout(R"({"timer": 1772600000})")));
  int closed = 0;
  popup.SubscribeClosed(*listener, [&closed] { ++closed; });
  // The end ran during the filling, before the close elements were gathered: only its trigger shows it.
  EXPECT_EQ(TextOf(popup, "Countdown").text, "0s");
  // The time stays in the past through these frames, so a timer that did not remember its end
  // would send the close trigger again and raise the count above 1.
  RunFrames(3);
  EXPECT_EQ(std::ranges::count_if(
                triggers->sent,
                [](const Json& sent) { return sent["arguments"]["layout_internal_name"].ToString() == "close"; }),
            1);
}

TEST_F(PopupShowTest, ATimerWithoutATimeKeepsItsText) {
  auto& popup = Show(kCard, Model(CardLayout("{}")));
  RunFrames(2);
  EXPECT_EQ(TextOf(popup, "Countdown").text, "soon");
  // A missing time must not be read as a time long past, which would run the timer's end and send
  // the close trigger.
  EXPECT_TRUE(triggers->sent.empty());
}

TEST_F(PopupShowTest, TheCountdownShowsAtMostTwoParts) {
  // Two neighbouring units are shown, starting from the largest that is not zero, and the rest is
  // cut off without rounding. 29 hours, 3 minutes and 10 seconds give "1d 5h". A zero in second
  // place stays: 5 hours and 12 seconds give "5h 0m", not "5h 12s".
  const std::pair<std::int64_t, std::string_view> cases[] = {{((24 + 5) * 60 + 3) * 60 + 10, "1d 5h"},
                                                             {3 * 60 + 10, "3m 10s"},
                                                             {2 * 86400, "2d 0h"},
                                                             {5 * 3600 + 12, "5h 0m"},
                                                             {42, "42s"},
                                                             {86400 + 5, "1d 0h"}};
  for (const auto& [seconds, shown] : cases) {
    // The layout wants Unix seconds, so the ticks since the epoch are divided down before the
    // offset is added. For noon that is 1772625600, and the case of 42 seconds gets 1772625642.
    const std::int64_t target = (time->now.ticks - DateTime::UnixEpoch().ticks) / TimeSpan::kSecond + seconds;
    auto& popup = Show(kCard, Model(CardLayout(fmt::format(R"({{"timer": {}}})", target))));
    EXPECT_EQ(TextOf(popup, "Countdown").text, shown) << seconds;
    // Removes the pop-up before the next case, so that they don't pile up in the scene.
    popup.GetNode().Destroy();
  }
}

TEST_F(PopupShowTest, AnEntryOfAnotherKindEndsTheFilling) {
  // The name matches but the type does not: a timer entry meets a text element. Unlike a missing
  // entry, which is only logged, this throws out of Show.
  EXPECT_THROW(Show(kCard, Model(R"([{"type": "timer", "internal_name": "title", "value": {}}])")), BadData);
  // An unknown kind is kept with its names only, and fits no element either.
  EXPECT_THROW(Show(kCard, Model(R"([{"type": "sparkle", "internal_name": "title"}])")), BadData);
  // A localised label needs the host's delegate, which the game does not set.
  constexpr std::string_view kLabel = R"({"root": {"kind": "label", "name": "L", "size": [100, 50],
    "components": [{"type": "text_localised", "internal_name": "t"}]}})";
  // Type and name both match here, so the refusal comes from the process delegate that Show leaves
  // null by default.
  EXPECT_THROW(Show(kLabel, Model(R"([{"type": "text_localised", "internal_name": "t", "value": {"text_key": "k"}}])")),
               BadData);
}

TEST_F(PopupShowTest, TheLayoutDescribesContainersAndTheirElements) {
  constexpr std::string_view kGroup = R"({"root": {"kind": "panel", "name": "Root", "children": [
    {"kind": "panel", "name": "Group", "components": [{"type": "container", "internal_name": "group"}], "children": [
      {"kind": "label", "name": "A", "components": [{"type": "text", "internal_name": "a", "description": "first"}]},
      {"kind": "label", "name": "B", "components": [{"type": "text", "internal_name": "b"}]}]}]}})";
  // Instantiated directly and not through Show, as the description comes from the definition alone
  // and needs no model.
  const auto& popup = Instantiate<LiveOpsPopupComponent>(Root(), PopupTemplateOf(Json::Parse(kGroup), AnySprite));
  // The plain Root panel has no component and leaves no trace, while the two labels are nested
  // under the container. A description that was not given comes out as an empty string.
  EXPECT_EQ(ToJsonText(popup.GetLayout()),
            R"([{"internal_name":"group","description":"","type":"container","components":[)"
            R"({"internal_name":"a","description":"first","type":"text"},)"
            R"({"internal_name":"b","description":"","type":"text"}]}])");
}

// Every definition here is refused whole, before anything is built.
TEST(PopupDefinitionTest, RefusesWhatItDoesNotKnow) {
  // Wraps one panel in kPopupMaxDepth others, which makes kPopupMaxDepth + 1 levels, one more than
  // the limit.
  const auto deep = [] {
    std::string nested = R"({"kind": "panel", "name": "N"})";
    for (int level = 0; level < kPopupMaxDepth; ++level)
      nested = R"({"kind": "panel", "name": "N", "children": [)" + nested + "]}";
    return R"({"root": )" + nested + "}";
  };
  // kPopupMaxNodes children and the root make one node too many, while the depth stays at two.
  const auto wide = [] {
    std::string children;
    for (int node = 0; node < kPopupMaxNodes; ++node) children += R"({"kind": "panel", "name": "N"},)";
    // Drops the comma after the last child, which would make the text invalid JSON and hide the
    // refusal being tested.
    children.pop_back();
    return R"({"root": {"kind": "panel", "name": "Root", "children": [)" + children + "]}}";
  };
  // Each definition is paired with a piece of the message it must cause, so a refusal for some
  // other reason fails the test too.
  const std::pair<std::string, std::string_view> cases[] = {
      {R"({"root": {"kind": "window", "name": "N"}})", "kind"},
      {R"({"root": {"kind": "panel"}})", "name"},
      {R"({"root": {"kind": "panel", "name": "N", "script": "x"}})", "unknown member"},
      {R"({"type": "popup", "root": {"kind": "panel", "name": "N"}})", "type"},
      {R"({"root": {"kind": "panel", "name": "N", "components": [{"type": "shell"}]}})", "unknown"},
      {R"({"root": {"kind": "panel", "name": "N", "components": [{"type": "timer"}]}})", "cannot bear"},
      {R"({"root": {"kind": "button", "name": "B", "on_click": [{"operation": "Quit"}]}})", "no operation"},
      {R"({"root": {"kind": "button", "name": "B", "on_click": [{"node": "Gone", "operation": "OnClose"}]}})",
       "not there"},
      {R"({"root": {"kind": "label", "name": "L", "font_size": 20}})", "font_size"},
      {R"({"root": {"kind": "panel", "name": "N", "size": [1e30, 5]}})", "size"},
      {R"({"root": {"kind": "panel", "name": "N", "sprite": "missing"}})", "sprite"},
      {R"({"root": {"kind": "panel", "name": "N", "text": "x"}})", "only a label"},
      {deep(), "deeper"},
      {wide(), "nodes"},
      {R"([1, 2])", "not an object"},
  };
  // Finds no picture for any name. Only the row with the "missing" sprite names one, so the other
  // rows are not affected.
  const auto noSprites = [](std::string_view) { return Sprite(); };
  for (const auto& [definition, reason] : cases) {
    try {
      PopupTemplateOf(Json::Parse(definition), noSprites);
      // Records the failure without leaving the loop, so the remaining definitions are still
      // tried.
      ADD_FAILURE() << "accepted " << definition;
    } catch (const BadData& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(reason)) << definition;
    }
  }
}

}  // namespace
}  // namespace Corvane::LiveOps

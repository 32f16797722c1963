/*
 * Drives the debug screen as a tester would: the presenter shows the main menu, controls are
 * tapped by name, and the cells on display are read back. The fixture puts the presenter, the main
 * page and two pages made for the tests into one container, and the main page offers a button for
 * each of those two. Opening a page puts it on a stack, closing takes the top one off, and closing
 * the last one removes the screen. Pages build their entries anew when they are shown, so tests
 * change captured variables and look for the effect in the cells.
 */
#include "tools/debug/debug_screen_presenter.h"

#include "engine/ui/input.h"
#include "engine/ui/stage.h"
#include "kit/ui/asset_source.h"
#include "screens/debug_screen.h"
#include "tests/support/app_test.h"
#include "tools/debug/debug_screen_view.h"
#include "tools/debug/debug_widgets.h"
#include "tools/debug/main_debug_category.h"

namespace Testing {
namespace {

using namespace Kestrel;
using Corvane::Ui::AssetSource;
using testing::ElementsAre;

// A page that builds its entries with `build` and counts the option updates it hears.
class Page : public BaseDebugCategory {
 public:
  Page(std::shared_ptr<IDebugConfig> config, std::string name, std::function<std::vector<DebugItem>()> build)
      : BaseDebugCategory(std::move(config)), name_(std::move(name)), build_(std::move(build)) {}

  std::string ScreenName() const override { return name_; }
  // Runs the builder at every call and keeps no entries, so variables the builder captures are
  // read again each time the page is shown.
  std::vector<DebugItem> GetCategoryItems() override { return build_(); }
  void OnDebugConfigUpdated() override { ++updates; }
  // What a page's button does to open a sub-page.
  void Open(std::shared_ptr<IDebugCategory> page) { openNewScreenAction(std::move(page)); }

  // Goes up once for each subscription, not once for each change: a page subscribed twice counts 2
  // for a single SetValue.
  int updates = 0;

 private:
  std::string name_;
  std::function<std::vector<DebugItem>()> build_;
};

struct DebugScreenTest : AppTest {
  DebugScreenTest() {
    views->DebugScreen = std::make_shared<AssetSource<DebugScreenView>>(
        AssetSource<DebugScreenView>::FromTemplate("DebugScreen", BuildDebugScreen));
    container.RegisterInstance(views);
    container.RegisterInstance(config).As<IDebugConfig>();
    container.Register<DebugScreenPresenter>();
    container.Register<ClearDataHelper>();
    container.Register<DebugMenu::MainDebugCategory>();
    // The main page lists the buttons of these two pages in the order in which they are registered
    // here.
    container.RegisterInstance(gameplay).As<IDebugCategory>();
    container.RegisterInstance(leagues).As<IDebugCategory>();
  }

  DebugScreenPresenter& Presenter() { return *container.Resolve<DebugScreenPresenter>(); }
  void Open() {
    Presenter().ShowMainMenu();
    RunFrames(2);
  }
  // Looks the screen up at each call, since closing the last page removes it and the next opening
  // makes a new one. Header, Titles and Cell go through this handle without checking it, so they
  // need an open screen.
  Handle<DebugScreenView> View() const { return Handle(Scenes::Get().Persistent().Find<DebugScreenView>()); }
  std::string Header() const { return View()->headerText->text; }
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    // A cell whose title holder is switched off, as for a space entry, is given as "-", so the
    // result still has one string per cell.
    for (const auto& cell : View()->list.Cells)
      titles.push_back(cell->TitleHolder->IsActiveSelf() ? cell->TitleText->text : "-");
    return titles;
  }
  DebugInfoCell& Cell(int index) const { return *View()->list.Cells.at(index); }
  // As a finger does, on the topmost control of that name.
  void Tap(std::string_view name) {
    // The search runs from the end of the list, where the topmost controls are, so a control of
    // the same name further down is passed over.
    const std::vector<Tappable> tappable = ListTappable();
    const auto found = std::ranges::find(tappable.rbegin(), tappable.rend(), name, &Tappable::name);
    // A failed ASSERT returns from Tap alone: the failure is recorded, nothing is tapped, and the
    // test goes on after the call.
    ASSERT_NE(found, tappable.rend()) << name;
    Input::Get().QueuePointerDown(found->point);
    RunFrames(2);
    Input::Get().QueuePointerUp(found->point);
    RunFrames(2);
  }
  void Close() { Tap("Close"); }

  Container container;
  std::shared_ptr<AppViewSources> views = std::make_shared<AppViewSources>();
  std::shared_ptr<LightweightDebugConfig> config = std::make_shared<LightweightDebugConfig>();
  // Shown by the readout on the GamePlay page and raised by the button on the Lives page, so a
  // change made on one page can be looked for on the other.
  int lives = 3;
  std::shared_ptr<Page> lifePage = std::make_shared<Page>(
      config, "Lives", [this] { return std::vector{DebugItem::Action("More", [this] { ++lives; })}; });
  // The builder uses `gameplay` itself to open the sub-page. It reads the member through `this`
  // when the entries are asked for, by which time the member has been set.
  std::shared_ptr<Page> gameplay = std::make_shared<Page>(config, "GamePlay", [this] {
    return std::vector{DebugItem::Readout("Lives", ToText(lives)),
                       DebugItem::Action("Lives Page", [this] { gameplay->Open(lifePage); })};
  });
  std::shared_ptr<Page> leagues =
      std::make_shared<Page>(config, "Leaderboards", [] { return std::vector{DebugItem::Heading("None")}; });
};

TEST_F(DebugScreenTest, TheMainPageOpensEachPageAndCloseGoesBackAPageAtATime) {
  Open();
  ASSERT_TRUE(View());
  EXPECT_EQ(Header(), "Main");
  // The main page's own five entries come first, followed by one button for each registered page.
  EXPECT_THAT(Titles(), ElementsAre("Show Debug Config", "Show SDK Logs", "Environment", "Enable Interstitials",
                                    "Delete All Data", "GamePlay", "Leaderboards"));

  Tap("GamePlay");
  EXPECT_EQ(Header(), "GamePlay");
  Tap("Lives Page");
  EXPECT_EQ(Header(), "Lives");
  // Raises `lives` from 3 to 4 while the page that displays the number lies underneath.
  Tap("More");
  Close();
  EXPECT_EQ(Header(), "GamePlay");
  EXPECT_EQ(Cell(0).TextValueText->Value(), "4") << "the page underneath is built again from what holds now";
  // The back key does the same as a tap on "Close" and takes off a single page.
  Input::Get().QueueKey(Key::Back);
  RunFrames(2);
  EXPECT_EQ(Header(), "Main");
  EXPECT_THAT(Titles(), ElementsAre("Show Debug Config", "Show SDK Logs", "Environment", "Enable Interstitials",
                                    "Delete All Data", "GamePlay", "Leaderboards"))
      << "the buttons are not added twice";

  // Kept to see this particular screen go. View() would search again and could not tell the old
  // screen from a new one.
  const Handle<DebugScreenView> first = View();
  Close();
  EXPECT_FALSE(first);
  Open();
  EXPECT_TRUE(View()) << "a new screen";
  EXPECT_EQ(Header(), "Main");
}

// A page leaving the stack takes back one subscription; the page under it subscribes once more each time it is
// shown again, and keeps that one.
TEST_F(DebugScreenTest, PagesHearTheOptionsWhileOnTheStackAndDropOneSubscriptionAtATime) {
  Open();
  Tap("Leaderboards");
  Close();
  Close();
  config->SetValue(MainDebugCategory::ShowSdkLogs, true);
  EXPECT_EQ(leagues->updates, 0);

  Open();
  Tap("GamePlay");
  Tap("Lives Page");
  // Flips the value set before, as the later calls do too, so the counts don't depend on whether
  // setting an unchanged value is announced.
  config->SetValue(MainDebugCategory::ShowSdkLogs, false);
  EXPECT_EQ(gameplay->updates, 1) << "the page underneath stays subscribed";
  EXPECT_EQ(lifePage->updates, 1);
  Close();
  // GamePlay holds two subscriptions by now, its first and the one from its return, so this single
  // change takes its count from 1 to 3. Lives has left the stack and stays at 1.
  config->SetValue(MainDebugCategory::ShowSdkLogs, true);
  EXPECT_EQ(gameplay->updates, 3) << "subscribed once more on its return";
  EXPECT_EQ(lifePage->updates, 1);
  Close();
  // Closing GamePlay took back one of its two subscriptions. The other still hears this change,
  // and the count goes from 3 to 4.
  config->SetValue(MainDebugCategory::ShowSdkLogs, false);
  EXPECT_EQ(gameplay->updates, 4) << "one subscription taken back";
}

TEST_F(DebugScreenTest, ShowingTheMainMenuWhileOpenKeepsTheScreenAndStacksTheMainPage) {
  Open();
  const Handle<DebugScreenView> first = View();
  Tap("GamePlay");
  Open();
  EXPECT_EQ(View(), first);
  EXPECT_EQ(Header(), "Main");
  // The stack is now Main, GamePlay, Main. The three closings take off the upper Main, then
  // GamePlay, then the lower Main, and with that last page the screen goes.
  Close();
  EXPECT_EQ(Header(), "GamePlay") << "one press goes back one page";
  Close();
  Close();
  EXPECT_FALSE(first);
}

TEST_F(DebugScreenTest, ACellShowsTheHoldersOfThePartsItsEntryHas) {
  std::vector<DebugItem> items{
      DebugItem::Heading("Heading"),
      DebugItem::Readout("Readout", "1"),
      DebugItem::Action("Action", "go", [] {}),
      DebugItem::Toggle(
          "Toggle", [] { return true; }, [](bool) {}),
      DebugItem::FloatSlider("Slider", 1, 0, 2, [](float) {}),
      DebugItem::DropDown("Choice", {"a", "b"}, 1, [](int) {}),
      DebugItem::DropDown("Choice without setter", {"a", "b"}, 1, {}),
      DebugItem::Space(),
  };
  leagues = std::make_shared<Page>(config, "All", [&] { return items; });
  // The fixture has already registered the page it made at construction. Assigning the member is
  // not enough, so the new page is registered as well, before the menu opens and lists its pages.
  container.RegisterInstance(leagues).As<IDebugCategory>();
  Open();
  Tap("All");
  // Maps a cell's title to the names of its active holders, in the order in which the loop below
  // checks them. A drop-down without a setter shows its title alone, as there is nothing to pass a
  // choice to. A title missing from the map makes `at` throw, which fails the test.
  const std::map<std::string, std::string> shown{
      {"Heading", "Title"},
      {"Readout", "Title Text"},
      {"Action", "Title Text Button"},
      {"Toggle", "Title Toggle"},
      {"Slider", "Title Slider"},
      {"Choice", "Title DropDown"},
      {"Choice without setter", "Title"},
      {"-", "Spacer"},
  };
  for (const auto& cell : View()->list.Cells) {
    std::vector<std::string> active;
    for (const auto& [holder, part] : {std::pair{cell->TitleHolder, "Title"},
                                       {cell->TextValueHolder, "Text"},
                                       {cell->ActionButtonHolder, "Button"},
                                       {cell->ToggleHolder, "Toggle"},
                                       {cell->SliderHolder, "Slider"},
                                       {cell->DropDown, "DropDown"},
                                       {cell->SpacerHolder, "Spacer"}})
      if (holder->IsActiveSelf()) active.push_back(part);
    const std::string title = cell->TitleHolder->IsActiveSelf() ? cell->TitleText->text : "-";
    EXPECT_EQ(Join(active, " "), shown.at(title)) << title;
  }
  EXPECT_EQ(Cell(5).DropDownOptions->Value(), 1);
}

TEST_F(DebugScreenTest, CellWidgetsCallTheirEntrysSetters) {
  // The toggle's setter stores `allowed && value`. While `allowed` is false a tap leaves `stored`
  // false, and the cell has to show what the getter says, not what was tapped.
  bool allowed = false, stored = false;
  std::vector<float> slid;
  int typed = -1, chosen = -1;
  leagues = std::make_shared<Page>(config, "Widgets", [&] {
    return std::vector{
        DebugItem::Toggle(
            "Refused", [&] { return stored; }, [&](bool value) { stored = allowed && value; }),
        DebugItem::FloatSlider("Speed", 0.5f, 0, 2, [&](float value) { slid.push_back(value); }),
        DebugItem::Integer(
            "Level", "7", [&](int value) { typed = value; }, 0),
        DebugItem::DropDown("Choice", {"a", "b", "c"}, 0, [&](int index) { chosen = index; }),
    };
  });
  container.RegisterInstance(leagues).As<IDebugCategory>();
  Open();
  Tap("Widgets");
  // The starting value 0.5 passes through the setter like any later change, so a slider's setter
  // runs as soon as its row is shown, before anyone touches it.
  EXPECT_THAT(slid, ElementsAre(0.5f)) << "binding a slider sets its value once";
  EXPECT_EQ(Cell(1).SliderCurrentText->text, "0.50");
  EXPECT_EQ(Cell(1).SliderMaxText->text, "2.00");

  Tap("Refused");
  EXPECT_FALSE(Cell(0).Toggle->IsOn()) << "a refused change snaps back";
  allowed = true;
  Tap("Refused");
  EXPECT_TRUE(Cell(0).Toggle->IsOn());
  EXPECT_TRUE(stored);

  Tap("Level");
  // Backspace takes away the "7", and Enter ends the edit, which calls the setter. `typed` starts
  // at -1, so the 0 expected below can only have come from the entry's fallback.
  Input::Get().QueueKey(Key::Backspace);
  Input::Get().QueueText("abc");
  Input::Get().QueueKey(Key::Enter);
  RunFrames(2);
  EXPECT_EQ(typed, 0) << "what does not parse sets the fallback";

  Cell(3).DropDownOptions->SetValue(2);
  EXPECT_EQ(chosen, 2);
  Cell(1).DebugSlider->SetValue(1.25f);
  EXPECT_THAT(slid, ElementsAre(0.5f, 1.25f));
  EXPECT_EQ(Cell(1).SliderCurrentText->text, "1.25");
}

enum class Tide { Low, High, Slack };
// The entry offers these names in this order, so its starting index 2 means Slack.
ENUM_NAMES(Tide, Low, High, Slack)

// A row shows an entry's own control only while it shows that entry: the next page that reuses the row gets its own
// options and handler, and a row that had been tinted is drawn as the template again.
TEST_F(DebugScreenTest, AnEnumEntrysRowOffersTheNamesAndARowReusedDropsItsControl) {
  std::vector<int> tides, letters;
  leagues = std::make_shared<Page>(config, "Tides", [&] {
    DebugItem tinted = DebugItem::Action("Tinted", [] {});
    // Tints the button of the row it is given and returns null, as it adds no control of its own.
    // The change is made to a row that the next page uses again, which is why the color has to be
    // put back.
    tinted.CellControl = [](Node& row) {
      row.Get<DebugInfoCell>()->ActionButton->GetNode().Find<Image>()->color = kBlack;
      return nullptr;
    };
    return std::vector{EnumDropDown<Tide>("Tide", 2, [&](int index) { tides.push_back(index); }), tinted};
  });
  gameplay = std::make_shared<Page>(config, "Letters", [&] {
    return std::vector{DebugItem::DropDown("Letter", {"a", "b"}, 0, [&](int index) { letters.push_back(index); }),
                       DebugItem::Action("Plain", [] {})};
  });
  container.RegisterInstance(gameplay).As<IDebugCategory>();
  container.RegisterInstance(leagues).As<IDebugCategory>();
  Open();
  Tap("Tides");
  // An enumeration's entry uses the cell's ordinary drop-down, filled with the enumeration's
  // names.
  ASSERT_TRUE(Cell(0).DropDown->IsActiveSelf());
  EXPECT_THAT(Cell(0).DropDownOptions->options, ElementsAre("Low", "High", "Slack"));
  EXPECT_EQ(Cell(0).DropDownOptions->Value(), 2);
  Cell(0).DropDownOptions->SetValue(1);
  EXPECT_THAT(tides, ElementsAre(1));
  ASSERT_EQ(Cell(1).ActionButton->GetNode().Find<Image>()->color, kBlack);

  Close();
  Tap("Letters");
  EXPECT_THAT(Cell(0).DropDownOptions->options, ElementsAre("a", "b"));
  // Were the earlier entry's handler still attached to this row, the choice would also add a
  // second 1 to `tides`.
  Cell(0).DropDownOptions->SetValue(1);
  EXPECT_THAT(letters, ElementsAre(1));
  EXPECT_THAT(tides, ElementsAre(1)) << "the enumeration's handler left with its entry";
  EXPECT_EQ(Cell(1).ActionButton->GetNode().Find<Image>()->color, kWhite);
}

// What a tester must be able to read and reach: a readout's every line, an open drop-down's options over the rows
// below it, and each page from its top.
TEST_F(DebugScreenTest, ReadoutsShowEveryLineAndDropDownsOpenOverTheRowsBelow) {
  std::string lines;
  // Thirty numbered lines, each followed by a blank one, and then an address without spaces: 61
  // lines even before any of them wraps.
  for (int line = 0; line < 30; ++line) lines += fmt::format("Line {}: a value that is long enough to wrap\n\n", line);
  lines += "http://server.quendrix.invalid/configs/invisible_hand_config.json?v=6a176e26";
  leagues = std::make_shared<Page>(config, "Long", [&] {
    // The order matters, because the checks below address cells by position. Cell 2 is the
    // one-line readout that heights and type sizes are compared with, 3 holds the many lines, 4 an
    // id without a space to break at, and 5 and 6 hold readouts of a few lines.
    return std::vector{
        DebugItem::DropDown("Choice", {"a", "b", "c"}, 0, [](int) {}),
        DebugItem::Action("Below", [] {}),
        DebugItem::Readout("Short", "1"),
        DebugItem::Readout("Lines", lines),
        DebugItem::Readout("Id", "d0d5127a96e8490d87bc56bb76650c37d0d5127a96e8490d87bc56bb76650c37"),
        DebugItem::Readout("Info", "Rounds: 0\n\nRNG Strategy: WeightedRandomWithCherryPicking\nStreakCount: 0\n"),
        DebugItem::Readout("SquareThree_0", "name: SquareThree_0\nscore: 12\n"),
    };
  });
  container.RegisterInstance(leagues).As<IDebugCategory>();
  Open();
  Tap("Long");
  RunFrames(2);
  Tap("Choice");
  for (const char* option : {"a", "b", "c"})
    EXPECT_EQ(std::ranges::count(ListTappable(), option, &Tappable::name), 1)
        << option << " can be tapped, over the row below";
  // A second tap on the row closes the list again, so it lies over nothing when the rows are
  // measured.
  Tap("Choice");

  for (const int index : {3, 4}) {
    Text& readout = *Cell(index).ReadoutText;
    // `room` is the area the row gives the readout and `used` the area its text takes up. One unit
    // of slack on either side allows for rounding.
    const Rect room = readout.GetNode().LocalRect(), used = readout.Bounds();
    SCOPED_TRACE(index);
    EXPECT_GE(used.min.y, room.min.y - 1);
    EXPECT_LE(used.max.y, room.max.y + 1);
  }
  // The id has no space to wrap at, so it has to be broken inside or drawn smaller to stay within
  // the width of its row.
  EXPECT_LE(Cell(4).ReadoutText->Bounds().Width(), Cell(4).ReadoutText->GetNode().LocalRect().Width() + 1);
  EXPECT_EQ(Cell(3).ReadoutText->FontSize(), Cell(2).ReadoutText->FontSize()) << "many lines need no smaller type";
  EXPECT_GT(Cell(3).GetNode().RectSize().y, 10 * Cell(2).GetNode().RectSize().y) << "the row grows to hold every line";
  EXPECT_EQ(Cell(2).GetNode().RectSize().y, Cell(0).GetNode().RectSize().y) << "one line keeps the usual height";
  // Lines read down the row take the room beside their short title, and a strategy's name among them stays whole.
  Text& info = *Cell(5).ReadoutText;
  const std::string name = "WeightedRandomWithCherryPicking";
  // Positions of the name's first and last characters in the readout's plain text. A line break
  // between them would put the last character lower than the first, and the two rectangles would
  // differ in `max.y`.
  const int first = static_cast<int>(info.PlainText().find(name)), last = first + static_cast<int>(name.size()) - 1;
  EXPECT_EQ(info.CharacterRect(first).max.y, info.CharacterRect(last).max.y) << "no line break inside " << name;
  EXPECT_EQ(info.FontSize(), Cell(2).ReadoutText->FontSize());
  EXPECT_EQ(Cell(6).TitleText->FontSize(), Cell(2).TitleText->FontSize()) << "a longer title keeps the room it takes";

  // Position 0 is the bottom of the list and 1 its top, so the page is left scrolled all the way
  // down before it is closed and opened again.
  View()->scroll->SetVerticalPosition(0);
  RunFrames(2);
  Close();
  Tap("Long");
  RunFrames(2);
  EXPECT_FLOAT_EQ(View()->scroll->NormalizedPosition().y, 1) << "another page starts at its top";
}

}  // namespace
}  // namespace Testing

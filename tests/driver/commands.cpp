// The driver's command language: one table, from which the checking of arguments and the help also follow.
#include <signal.h>
#include <unistd.h>

#include "engine/core/strings.h"
#include "engine/io/files.h"
#include "tests/driver/driver.h"
#include "tests/driver/player.h"
#include "tests/driver/powerups.h"
#include "tests/driver/puzzles.h"

namespace Kestrel {
namespace {

// One command being carried out.
struct Call {
  Driver& driver;
  // Without the command's name, so index 0 is the first word after it. Run has checked that the
  // required ones are there; a handler must check the size before it reads an optional one.
  std::vector<std::string> arguments;
  // An object from the start, so a command that sets nothing still answers with a plain ok.
  Json answer = JsonObject();

  int Count(int index) const {
    const auto count = ParseInt(arguments[index]);
    if (!count || *count < 0) throw std::runtime_error(arguments[index] + " is not a whole number from 0");
    return *count;
  }
  Destination Place(int index) const {
    if (arguments[index] == "lobby") return Destination::Lobby;
    if (arguments[index] == "classic") return Destination::Classic;
    if (arguments[index] == "journey") return Destination::Journey;
    if (arguments[index] == "awards") return Destination::Awards;
    if (arguments[index] == "puzzles") return Destination::Puzzles;
    if (arguments[index] == "league") return Destination::League;
    throw std::runtime_error(arguments[index] + " is not lobby, classic, journey, awards, puzzles or league");
  }
  // All the arguments, as pairs of virtual pixels.
  std::vector<Vec2> Points() const {
    // The usage of stroke has five arguments, the last of which takes the rest of the line. "1 2 3
    // 4 5 6 7 8" arrives as 1, 2, 3, 4 and "5 6 7 8"; joining and splitting again gives eight
    // numbers, so four points.
    const std::vector<std::string> numbers = Split(Join(arguments, " "), " ", EmptyParts::Skip);
    if (numbers.size() % 2 != 0) throw std::runtime_error("a point needs both X and Y");
    std::vector<Vec2> points;
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
      const auto x = ParseFloat(numbers[i]), y = ParseFloat(numbers[i + 1]);
      if (!x || !y) throw std::runtime_error(fmt::format("{} {} is not a point", numbers[i], numbers[i + 1]));
      points.emplace_back(*x, *y);
    }
    return points;
  }
  double Duration(int index) const {
    constexpr double kYear = 365 * 24 * 3600;
    // Text that is no number becomes -1 and fails the range check below. The check is written as a
    // negation so that NaN, for which every comparison is false, fails it too.
    const double seconds = ParseDouble(arguments[index]).value_or(-1);
    if (!(seconds >= 0 && seconds <= kYear)) throw std::runtime_error(arguments[index] + " is not a number of seconds");
    return seconds;
  }
};

struct Command {
  // Run reads this as a grammar: the first word is the name, each further word an argument, and a
  // leading bracket makes it optional. A change of wording that adds or removes a blank changes
  // what the command accepts.
  std::string_view usage;
  // A plain function pointer, so the lambdas in the table cannot capture; all they need comes
  // through the Call.
  void (*run)(Call&);
};

// Declared ahead because the row for help calls it, while its body reads the finished table.
Json Usages();

constexpr Command kCommands[] = {
    {"state", [](Call& call) { call.answer = call.driver.State(); }},
    {"wait SECONDS", [](Call& call) { call.driver.Wait(call.Duration(0)); }},
    {"tap NAME", [](Call& call) { call.driver.Tap(call.arguments[0]); }},
    {"back", [](Call& call) { call.driver.Back(); }},
    {"type TEXT", [](Call& call) { call.driver.Type(call.arguments[0]); }},
    {"stroke X Y X Y [...]", [](Call& call) { call.driver.Stroke(call.Points()); }},
    {"pause", [](Call& call) { call.driver.Pause(); }},
    {"resume", [](Call& call) { call.driver.Resume(); }},
    {"skip SECONDS", [](Call& call) { call.driver.Skip(call.Duration(0)); }},
    {"drag SLOT ROW COL", [](Call& call) { Drag(call.driver, call.Count(0), call.Count(1), call.Count(2)); }},
    {"play N",
     [](Call& call) {
       call.answer.Set("moves", Play(call.driver, call.Count(0)));
       call.answer.Set("outcome", Outcome());
     }},
    {"reach lobby|classic|journey|awards|puzzles|league [LEVEL]",
     [](Call& call) {
       // A level given with any other destination is refused before the driver has moved.
       const Destination destination = call.Place(0);
       if (call.arguments.size() == 1) return Reach(call.driver, destination);
       if (destination != Destination::Journey) throw std::runtime_error("only the journey has levels");
       ReachJourneyLevel(call.driver, call.Count(1));
     }},
    {"place PIECE ROW COL",
     [](Call& call) { call.answer = PlacePiece(call.driver, call.arguments[0], call.Count(1), call.Count(2)); }},
    {"use ID [ROW] [COL]",
     [](Call& call) {
       // With ROW and COL in the usage, extra words arrive as arguments and get this message.
       // Without them ID would be the last argument and would swallow the words into the name.
       if (call.arguments.size() > 1) throw std::runtime_error("no power-up asks for a cell");
       call.answer = UsePowerup(call.driver, call.arguments[0]);
     }},
    {"kill-at-write N",
     [](Call& call) {
       // Count lets 0 through, so it is ruled out here.
       if (call.Count(0) == 0) throw std::runtime_error("writes are counted from 1");
       // SIGKILL cannot be caught: once the callback runs, the process ends with no destructor run
       // and no answer given.
       Files::StopAtWrite(call.Count(0), [] { kill(getpid(), SIGKILL); });
     }},
    {"monkey N [NAME|NAME...]",
     [](Call& call) {
       // Names are split at the bar alone, so they may hold blanks: "Buy Now|Close" spares "Buy
       // Now" and "Close".
       std::set<std::string, std::less<>> spared;
       if (call.arguments.size() > 1)
         for (std::string& name : Split(call.arguments[1], "|", EmptyParts::Skip)) spared.insert(Trim(name));
       call.driver.Monkey(call.Count(0), spared);
     }},
    {"shot FILE.png", [](Call& call) { call.driver.Shot(call.arguments[0]); }},
    {"shot-window WIDTH HEIGHT FILE.png",
     [](Call& call) {
       const Vec2i window{call.Count(0), call.Count(1)};
       if (window.x < 16 || window.y < 16 || window.x > 8192 || window.y > 8192)
         throw std::runtime_error("a window is from 16 to 8192 pixels a side");
       call.driver.Shot(call.arguments[2], window);
     }},
    {"help", [](Call& call) { call.answer.Set("commands", Usages()); }},
};

Json Usages() {
  Json usages = JsonArray();
  for (const Command& command : kCommands) usages.Add(command.usage);
  return usages;
}

// The first word, which is taken off the text.
std::string TakeWord(std::string& text) {
  // Without white space the search gives npos, so the whole text is the word and nothing is left.
  // "drag 0 3 4" gives "drag" and leaves "0 3 4".
  const std::string word = text.substr(0, text.find_first_of(kWhiteSpace));
  text = Trim(text.substr(word.size()));
  return word;
}

Json Run(Driver& driver, std::string rest) {
  const std::string name = TakeWord(rest);
  for (const Command& command : kCommands) {
    const std::vector<std::string> words = Split(command.usage, " ");
    if (words[0] != name) continue;
    Call call{driver};
    // The last argument is the rest of the line, so a name or a path may have blanks. Those in brackets may be left
    // out, from the end.
    for (std::size_t i = 1; i < words.size() && !rest.empty(); ++i)
      call.arguments.push_back(i + 1 < words.size() ? TakeWord(rest) : std::exchange(rest, ""));
    // The command's own name is counted too, hence the + 1 below: "use ID [ROW] [COL]" requires 2,
    // met by one argument. Text can be left over only where a command takes no arguments, as in
    // "pause now", since a last argument takes all that remains.
    const auto required = std::ranges::count_if(words, [](const std::string& word) { return !word.starts_with('['); });
    if (std::cmp_less(call.arguments.size() + 1, required) || !rest.empty())
      throw std::runtime_error(fmt::format("usage: {}", command.usage));
    command.run(call);
    return call.answer;
  }
  throw std::runtime_error(fmt::format("there is no command \"{}\"; try help", name));
}

}  // namespace

// Every std::exception thrown by a command or by the parsing ends here as an answer with its
// message, so a bad line does not end the session. What a command did before it threw is not
// undone.
Json Driver::Execute(std::string_view line) {
  try {
    const Json result = Run(*this, Trim(line));
    Json answer = JsonObject{{"ok", true}};
    for (const auto& [name, value] : result.Entries()) answer.Set(name, value);
    return answer;
  } catch (const std::exception& error) {
    return JsonObject{{"ok", false}, {"error", error.what()}};
  }
}

}  // namespace Kestrel

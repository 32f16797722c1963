// Small helpers for tasks, enums, texts and colours.
// The library offers these to games; this game calls only some of them.
#pragma once

#include "engine/core/enum_names.h"
#include "prelude.h"

namespace Engine {
class TextField;
}

namespace Palefern {

template <NamedEnum T>
struct EnumValuesArrayCacher {
  // In ascending order.
  static const std::vector<T>& Values() {
    static const std::vector<T> values = [] {
      std::vector<T> all = EnumValues<T>();
      std::sort(all.begin(), all.end());
      return all;
    }();
    return values;
  }
};

namespace TaskExtensions {
// Ends with the task or after that much real time, and never fails. The task runs on either way.
template <class T>
Task<> WithTimeout(Task<T> self, int ms) {
  co_await FinishesWithin(self, ms / 1000.0);
}
}  // namespace TaskExtensions

namespace StringExtensions {
// Mends the slips of hand-typed addresses: blanks, and "htps://".
std::string SanitizeUrl(std::string_view url);
std::string CapitalizeFirstLetter(std::string_view text);
}  // namespace StringExtensions

namespace ColorExtensions {
// "#RRGGBB", truncated.
std::string ToHex(Color color);
}  // namespace ColorExtensions

namespace Utils {
// "#RRGGBBAA", rounded.
std::string ColorToHtmlString(Color color);
// White when the text is no colour.
Color HtmlStringToColor(std::string_view htmlString);
Vec2 GetMouseWorldPosition();
}  // namespace Utils

namespace InputFieldExtensions {
// Zero counts as positive. `result` gets the number even when it is refused, and 0 when there is none.
bool TryGetIntValue(const TextField& inputField, int& result, bool onlyPositive = true);
}  // namespace InputFieldExtensions

}  // namespace Palefern

/*
 * Converts dates and spans between ticks, calendar fields and text, and supplies the current time
 * and the local offset. Parsing moves a Reader over the text and collects raw numbers in Fields,
 * whose ToDate checks them and builds the date. Format and ParseExact share Tokenize, so one
 * pattern language serves both directions. Conversions between UTC and local time ask the Clock,
 * which follows the system or, after SetVirtual, a virtual start moved on by the real time of
 * Time.
 */
#include "engine/core/date_time.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>

#include "engine/core/strings.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

namespace chrono = std::chrono;

constexpr std::int64_t kEpochTicks = DateTime::UnixEpoch().ticks;
// Days from tick zero to 1970, which bridges the count of DateTime and that of std::chrono.
constexpr std::int64_t kEpochDays = kEpochTicks / TimeSpan::kDay;
// Seven digits make the last one worth a single tick, so a parsed fraction is added to the ticks
// as it is.
constexpr int kFractionDigits = 7;
constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
// In the order that DateTime::DayOfWeek indexes.
constexpr std::string_view kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Every 64-bit integer is exact in a long double.
TimeSpan Saturated(long double ticks) {
  // The lower limit is the negated maximum, not the minimum, so the result can be negated without
  // overflow. NaN becomes zero.
  constexpr long double kLimit = std::numeric_limits<std::int64_t>::max();
  return {std::isnan(ticks) ? 0 : std::llround(std::clamp(ticks, -kLimit, kLimit))};
}

// The product is formed in long double, so a huge count saturates instead of wrapping.
TimeSpan Units(long double count, std::int64_t unit) { return Saturated(count * unit); }

// Reads the ticks as they stand and ignores the kind, so a local date gives its local day.
chrono::year_month_day Calendar(DateTime date) {
  return chrono::sys_days(chrono::days(date.ticks / TimeSpan::kDay - kEpochDays));
}

std::int64_t TicksOf(chrono::sys_days day) { return (day.time_since_epoch().count() + kEpochDays) * TimeSpan::kDay; }

// A cursor over text that is being parsed. Each step consumes what it matched, and nothing when it fails.
struct Reader {
  // Only a view: the text must outlive the reader, which is why the parsers keep their trimmed
  // copy in a variable.
  std::string_view rest;

  bool Skip(std::string_view expected) {
    if (!EqualsIgnoreCase(rest.substr(0, expected.size()), expected)) return false;
    rest.remove_prefix(expected.size());
    return true;
  }
  // When digits run to the end the search gives npos, which min turns into the length.
  size_t DigitsAhead() const { return std::min(rest.find_first_not_of("0123456789"), rest.size()); }
  // Stops after `mostDigits`, so fields may follow each other without a separator: "0530" read by
  // twos gives 5, then 30. With `fewestDigits` 0 and no digit ahead it succeeds and gives 0.
  bool Number(int& value, size_t fewestDigits, size_t mostDigits) {
    const size_t count = std::min(DigitsAhead(), mostDigits);
    if (count < fewestDigits) return false;
    value = ParseInt(rest.substr(0, count)).value_or(0);
    rest.remove_prefix(count);
    return true;
  }
  // The digits after a decimal point, as ticks.
  bool Fraction(int& ticks) {
    std::string digits(rest.substr(0, DigitsAhead()));
    if (digits.empty()) return false;
    rest.remove_prefix(digits.size());
    // Pads or cuts to seven digits: "5" becomes 5000000 ticks, half a second, and "12345678"
    // becomes 1234567. The digits cut off are still consumed.
    digits.resize(kFractionDigits, '0');
    ticks = *ParseInt(digits);
    return true;
  }
  // Gives the position in the list, from 1.
  bool Name(int& position, std::span<const std::string_view> names, bool abbreviated) {
    position = 1;
    for (std::string_view name : names) {
      if (Skip(abbreviated ? name.substr(0, 3) : name)) return true;
      ++position;
    }
    return false;
  }
};

// The pieces of a date as they are read, not yet checked.
struct Fields {
  // What the text does not mention keeps these values, so a date alone means midnight.
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
  DateKind kind = DateKind::Unspecified;
  // Set by a numeric zone only; "Z" sets the kind instead.
  std::optional<TimeSpan> offset;
  std::optional<bool> afternoon;

  // Seconds are optional, and a fraction needs seconds before it: "9:05" and "09:05:07.25" both
  // pass, while "9:05:" fails.
  bool ReadTime(Reader& in) {
    if (!in.Number(hour, 1, 2) || !in.Skip(":") || !in.Number(minute, 1, 2)) return false;
    return !in.Skip(":") || (in.Number(second, 1, 2) && (!in.Skip(".") || in.Fraction(fraction)));
  }
  bool ReadHalfOfDay(Reader& in) {
    if (in.Skip("AM"))
      afternoon = false;
    else if (in.Skip("PM"))
      afternoon = true;
    return afternoon.has_value();
  }
  // Accepts "Z", "+2", "+0530" and "-03:30".
  bool ReadZone(Reader& in) {
    if (in.Skip("Z")) {
      kind = DateKind::Utc;
      return true;
    }
    const bool behind = in.Skip("-");
    int hours = 0, minutes = 0;
    if (!(behind || in.Skip("+")) || !in.Number(hours, 1, 2)) return false;
    // After a colon both digits of the minutes are required; without one the minutes may be
    // absent.
    if (!in.Number(minutes, in.Skip(":") ? 2 : 0, 2) || hours > 14 || minutes > 59) return false;
    // The sign covers hours and minutes together: "-03:30" is -210 minutes.
    offset = TimeSpan::FromMinutes((behind ? -1 : 1) * (hours * 60 + minutes));
    return true;
  }

  std::optional<TimeSpan> TimeOfDay() const {
    // The lower bounds matter for DateTime::Of, which passes its arguments in unchecked.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
    // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. An hour above 12 is already on the
    // 24-hour clock and is left alone.
    const int hours = afternoon && hour <= 12 ? hour % 12 + (*afternoon ? 12 : 0) : hour;
    return TimeSpan{hours * TimeSpan::kHour + minute * TimeSpan::kMinute + second * TimeSpan::kSecond + fraction};
  }
  std::optional<DateTime> ToDate() const {
    const auto time = TimeOfDay();
    // The ranges are tested before the chrono types see the numbers, since those hold only small
    // values. What is left for ok() is the length of the month, such as 30 February.
    if (!time || year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return {};
    const auto calendar = chrono::year(year) / month / day;
    if (!calendar.ok()) return {};
    const DateTime date{TicksOf(calendar) + time->ticks, kind};
    // Subtracting the offset gives UTC, which ToLocal then converts: "12:00+02:00" is 10:00 UTC,
    // shown in the local zone.
    return offset ? (date - *offset).ToLocal() : date;
  }
};

// A run of one pattern letter, or literal text when there is no letter.
struct Token {
  char letter;
  // Points into the pattern or into a string literal, so a caller's pattern must outlive its
  // tokens.
  std::string_view text;
};

std::vector<Token> Tokenize(std::string_view pattern) {
  constexpr std::pair<std::string_view, std::string_view> kStandard[] = {{"O", "yyyy-MM-ddTHH:mm:ss.fffffffK"},
                                                                         {"o", "yyyy-MM-ddTHH:mm:ss.fffffffK"},
                                                                         {"s", "yyyy-MM-ddTHH:mm:ss"},
                                                                         {"u", "yyyy-MM-dd HH:mm:ssZ"},
                                                                         {"R", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"},
                                                                         {"d", "MM/dd/yyyy"},
                                                                         {"G", "MM/dd/yyyy HH:mm:ss"},
                                                                         {"", "MM/dd/yyyy HH:mm:ss"}};
  // Only a whole pattern is compared, so "d" alone is the short date, while in "d MMM" it is the
  // day. An empty pattern gives date and time.
  for (const auto& [name, full] : kStandard)
    if (pattern == name) pattern = full;

  std::vector<Token> tokens;
  // The length may pass the end, after an unclosed quote or a final backslash, or be npos for a
  // run that ends the pattern; min stops it at the end.
  for (size_t length = 0; !pattern.empty(); pattern.remove_prefix(std::min(length, pattern.size()))) {
    const char first = pattern[0];
    if (Contains("yMdHhmsfFtzK", pattern.substr(0, 1))) {
      length = pattern.find_first_not_of(first);
      tokens.push_back({first, pattern.substr(0, length)});
    } else if (first == '\'') {
      // Without a closing quote the rest of the pattern is literal.
      tokens.push_back({0, pattern.substr(1, pattern.find('\'', 1) - 1)});
      length = tokens.back().text.size() + 2;
    } else {
      // A backslash makes the next character literal, so "\d" stands for the letter d.
      length = first == '\\' ? 2 : 1;
      tokens.push_back({0, pattern.substr(length - 1, 1)});
    }
  }
  return tokens;
}

// For two hours ahead, width 1 gives "+2", width 2 "+02" and width 3 "+02:00". An unspecified date
// is taken as local.
std::string OffsetText(DateTime date, size_t width) {
  const TimeSpan offset = date.kind == DateKind::Utc ? TimeSpan() : Clock::Get().UtcOffset(date.ToUtc());
  const std::string hours =
      fmt::format("{}{:0{}}", offset.ticks < 0 ? '-' : '+', std::abs(offset.Hours()), std::min<size_t>(width, 2));
  return width < 3 ? hours : fmt::format("{}:{:02}", hours, std::abs(offset.Minutes()));
}

std::string TokenText(DateTime date, Token token) {
  const size_t width = token.text.size();
  const auto number = [&](int value) { return fmt::format("{:0{}}", value, width); };
  const auto name = [&](std::string_view full) { return std::string(width == 3 ? full.substr(0, 3) : full); };
  // Cut, not rounded: 1239999 ticks at width 3 give "123".
  const auto fraction = [&] { return fmt::format("{:07}", date.ticks % TimeSpan::kSecond).substr(0, width); };
  switch (token.letter) {
    case 'y': return number(width < 3 ? date.Year() % 100 : date.Year());
    case 'M': return width < 3 ? number(date.Month()) : name(kMonths[date.Month() - 1]);
    case 'd': return width < 3 ? number(date.Day()) : name(kWeekdays[date.DayOfWeek()]);
    case 'H': return number(date.Hour());
    // Maps 0 and 12 to 12, and 13 to 1.
    case 'h': return number((date.Hour() + 11) % 12 + 1);
    case 'm': return number(date.Minute());
    case 's': return number(date.Second());
    case 'f': return fraction();
    // Trailing zeros go: 5000000 ticks leave "5". If all are zeros, npos + 1 wraps to 0 and the
    // piece is empty.
    case 'F': return fraction().substr(0, fraction().find_last_not_of('0') + 1);
    case 't': return date.Hour() < 12 ? "AM" : "PM";
    case 'z': return OffsetText(date, width);
    case 'K': return date.kind == DateKind::Utc ? "Z" : date.kind == DateKind::Local ? OffsetText(date, 3) : "";
    default: return std::string(token.text);
  }
}

// The counterpart of TokenText: the width of a token sets the fewest digits, and mostly not the
// most, so "M" also reads "12".
bool ReadToken(Reader& in, Token token, Fields& fields) {
  const size_t width = token.text.size();
  int weekday = 0;
  switch (token.letter) {
    case 'y':
      if (!in.Number(fields.year, width, width < 3 ? 2 : 4)) return false;
      // Two digits fall between 1950 and 2049: 49 is 2049 and 50 is 1950.
      if (width < 3) fields.year += fields.year < 50 ? 2000 : 1900;
      return true;
    case 'M': return width < 3 ? in.Number(fields.month, width, 2) : in.Name(fields.month, kMonths, width == 3);
    // A weekday has to be a valid name, but plays no part in the resulting date.
    case 'd': return width < 3 ? in.Number(fields.day, width, 2) : in.Name(weekday, kWeekdays, width == 3);
    case 'H':
    case 'h': return in.Number(fields.hour, width, 2);
    case 'm': return in.Number(fields.minute, width, 2);
    case 's': return in.Number(fields.second, width, 2);
    case 'f': return in.Fraction(fields.fraction);
    case 'F': return in.DigitsAhead() == 0 || in.Fraction(fields.fraction);
    case 't': return fields.ReadHalfOfDay(in);
    case 'z': return fields.ReadZone(in);
    // May be absent at the end of the text, since an unspecified date is written without a zone.
    case 'K': return in.rest.empty() || fields.ReadZone(in);
    default: return in.Skip(token.text);
  }
}

}  // namespace

TimeSpan TimeSpan::FromMilliseconds(double count) { return Units(count, kMillisecond); }
TimeSpan TimeSpan::FromSeconds(double count) { return Units(count, kSecond); }
TimeSpan TimeSpan::FromMinutes(double count) { return Units(count, kMinute); }
TimeSpan TimeSpan::FromHours(double count) { return Units(count, kHour); }
TimeSpan TimeSpan::FromDays(double count) { return Units(count, kDay); }

// Summed in long double, so overflow stops at the limit instead of wrapping.
TimeSpan TimeSpan::operator+(TimeSpan other) const { return Saturated(static_cast<long double>(ticks) + other.ticks); }
TimeSpan TimeSpan::operator-(TimeSpan other) const { return Saturated(static_cast<long double>(ticks) - other.ticks); }

std::optional<TimeSpan> TimeSpan::Parse(std::string_view text) {
  // A bare integer counts days: "7" is a week.
  if (const auto days = ParseInt(text)) return FromDays(*days);
  const std::string trimmed = Trim(text);
  Reader in{trimmed};
  const bool negative = in.Skip("-");
  int days = 0;
  // A point before the first colon separates days, as in "1.02:03:04"; in "02:03:04.5" it comes
  // later and starts the fraction.
  if (in.rest.find('.') < in.rest.find(':') && !(in.Number(days, 1, 8) && in.Skip("."))) return {};
  Fields fields;
  if (!fields.ReadTime(in) || !in.rest.empty() || !fields.TimeOfDay()) return {};
  const TimeSpan span = FromDays(days) + *fields.TimeOfDay();
  // The sign was taken off first, so it applies to days and time together.
  return negative ? -span : span;
}

// One day, two hours and half a second print as "1.02:00:00.5000000"; days and fraction are left
// out when zero.
std::string TimeSpan::ToString() const {
  if (ticks < 0) return "-" + (-*this).ToString();
  std::string text = fmt::format("{:02}:{:02}:{:02}", Hours(), Minutes(), Seconds());
  if (ticks % kSecond) text += fmt::format(".{:07}", ticks % kSecond);
  return Days() ? fmt::format("{}.{}", Days(), text) : text;
}

DateTime DateTime::Of(int year, int month, int day, int hour, int minute, int second, DateKind kind) {
  // Goes through the same checks as parsed text. With no offset set, the kind is kept as given.
  if (const auto date = Fields{year, month, day, hour, minute, second, 0, kind}.ToDate()) return *date;
  throw std::out_of_range(fmt::format("There is no date {}-{}-{} {}:{}:{}", year, month, day, hour, minute, second));
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) { return UnixEpoch() + Units(seconds, TimeSpan::kSecond); }

DateTime DateTime::UtcNow() { return Clock::Get().UtcNow(); }

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  const std::string trimmed = Trim(text);
  Reader in{trimmed};
  Fields f;
  // Year first takes dashes, "2024-3-5"; month first takes slashes, "3/5/2024". A failed read of
  // four digits consumes nothing, so the second form starts at the beginning.
  const bool hasDate = in.Number(f.year, 4, 4)
                           ? in.Skip("-") && in.Number(f.month, 1, 2) && in.Skip("-") && in.Number(f.day, 1, 2)
                           : in.Number(f.month, 1, 2) && in.Skip("/") && in.Number(f.day, 1, 2) && in.Skip("/") &&
                                 in.Number(f.year, 4, 4);
  if (!hasDate) return {};
  if ((in.Skip("T") || in.Skip(" ")) && !f.ReadTime(in)) return {};
  // The space may come before AM or PM or before a zone; when no half of the day follows, the zone
  // is read from here.
  if (in.Skip(" ") && f.ReadHalfOfDay(in)) in.Skip(" ");
  if (!in.rest.empty() && !f.ReadZone(in)) return {};
  return in.rest.empty() ? f.ToDate() : std::nullopt;
}

// Does not trim, and the pattern must use up the whole text.
std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern) {
  Reader in{text};
  Fields fields;
  for (Token token : Tokenize(pattern))
    if (!ReadToken(in, token, fields)) return {};
  return in.rest.empty() ? fields.ToDate() : std::nullopt;
}

int DateTime::Year() const { return static_cast<int>(Calendar(*this).year()); }
int DateTime::Month() const { return static_cast<unsigned>(Calendar(*this).month()); }
int DateTime::Day() const { return static_cast<unsigned>(Calendar(*this).day()); }

// An unspecified date counts as local here, whereas ToLocal takes it as UTC.
DateTime DateTime::ToUtc() const {
  if (kind == DateKind::Utc) return *this;
  // The offset depends on the instant, which is not known yet; a first guess lands on the right side of a change.
  const Clock& clock = Clock::Get();
  return (*this - clock.UtcOffset(*this - clock.UtcOffset(*this))).WithKind(DateKind::Utc);
}

DateTime DateTime::ToLocal() const {
  return kind == DateKind::Local ? *this : (*this + Clock::Get().UtcOffset(*this)).WithKind(DateKind::Local);
}

std::int64_t DateTime::UnixSeconds() const {
  // An unspecified date is read as UTC. Dividing before subtracting rounds down on both sides of
  // 1970: half a second before it gives -1, not 0.
  return (kind == DateKind::Local ? ToUtc() : *this).ticks / TimeSpan::kSecond - kEpochTicks / TimeSpan::kSecond;
}

std::string DateTime::Format(std::string_view pattern) const {
  std::string text;
  for (Token token : Tokenize(pattern)) {
    const std::string piece = TokenText(*this, token);
    // Drops the point before an empty fraction, so "ss.FFF" gives "07" and not "07.".
    if (token.letter == 'F' && piece.empty() && text.ends_with('.')) text.pop_back();
    text += piece;
  }
  return text;
}

DateTime DateTime::operator+(TimeSpan span) const {
  // The sum saturates first and is then held between 0 and kMaxTicks, so arithmetic stops at the
  // first or last date.
  return {std::clamp<std::int64_t>((TimeSpan{ticks} + span).ticks, 0, kMaxTicks), kind};
}

void Clock::SetVirtual(DateTime utcNow, TimeSpan utcOffset) {
  // Stores the virtual time at which `real` was 0. With `real` at 30 the start is 30 seconds
  // before `utcNow`, and ten seconds later UtcNow gives `utcNow` plus 10.
  virtualStart_ = utcNow.WithKind(DateKind::Utc).AddSeconds(-Time::Get().real);
  virtualOffset_ = utcOffset;
}

DateTime Clock::UtcNow() const {
  if (virtualStart_) return virtualStart_->AddSeconds(Time::Get().real);
  using Ticks = chrono::duration<std::int64_t, std::ratio<1, TimeSpan::kSecond>>;
  return DateTime::UnixEpoch() + TimeSpan{chrono::floor<Ticks>(chrono::system_clock::now().time_since_epoch()).count()};
}

TimeSpan Clock::UtcOffset(DateTime utc) const {
  if (virtualStart_) return virtualOffset_;
  // The kind is forced to UTC because UnixSeconds sends a local date through ToUtc, which calls
  // this method again without end.
  const std::time_t seconds = utc.WithKind(DateKind::Utc).UnixSeconds();
  std::tm local{};
  // Historical offsets have seconds, which no date text can carry.
  return localtime_r(&seconds, &local) ? TimeSpan::FromMinutes(local.tm_gmtoff / 60) : TimeSpan();
}

}  // namespace Engine

// The header's formatter calls this, which the light header of the library only declares.
template fmt::appender fmt::formatter<fmt::string_view>::format(const fmt::string_view&, fmt::format_context&) const;

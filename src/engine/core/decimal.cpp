/*
 * Parses, prints, rounds, adds and compares decimals held as a sign, a magnitude and a scale:
 * 12.50 is magnitude 1250 with scale 2. Doubles pass through text both ways, into Parse and out of
 * ToText. Addition and comparison first split their operands into Parts, which brings different
 * scales to one unit. The private constructor clears the sign of a zero, and comparison relies on
 * that.
 */
#include "engine/core/decimal.h"

#include <charconv>

#include "engine/core/bytes.h"
#include "engine/core/strings.h"

namespace Engine {
namespace {

using Magnitude = unsigned __int128;
constexpr Magnitude kLimit = Magnitude(1) << 96;
constexpr int kMaxScale = Decimal::kMaxScale;

constexpr Magnitude Pow10(int exponent) {
  Magnitude result = 1;
  while (exponent-- > 0) result *= 10;
  return result;
}

// Drops the last `digits` digits, halves to even.
Magnitude RoundOff(Magnitude value, int digits) {
  // Doubling the remainder finds a tie without fractions: 25 less one digit stays at the even 2,
  // while 35 becomes 4.
  const Magnitude unit = Pow10(digits), quotient = value / unit, twice = value % unit * 2;
  return quotient + (twice > unit || (twice == unit && quotient % 2 == 1) ? 1 : 0);
}

// A magnitude as its whole part and its fraction in units of 10^-28, which holds any two operands exactly.
struct Parts {
  Magnitude whole, fraction;
  auto operator<=>(const Parts&) const = default;
};

// 12.5 is magnitude 125 at scale 1 and gives whole 12 and fraction 5 × 10^27. The fraction stays
// below 10^28, so comparing whole, then fraction, orders magnitudes of any scale.
Parts PartsOf(Magnitude magnitude, int scale) {
  return {magnitude / Pow10(scale), magnitude % Pow10(scale) * Pow10(kMaxScale - scale)};
}

}  // namespace

std::optional<Decimal> Decimal::Parse(std::string_view input) {
  const std::string trimmed = Trim(input);
  std::string_view text = trimmed;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  std::string digits;
  int scale = 0;
  bool point = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      // Leading zeros are not stored but still count as decimals: 0.05 gives digits "5" and scale
      // 2.
      if (!(digits.empty() && c == '0')) digits += c;
      if (point) ++scale;
    } else {
      break;
    }
  }
  const bool anyDigit = i > (point ? 1u : 0u);
  if (!anyDigit) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    std::string_view power = text.substr(i + 1);
    if (power.starts_with('+')) power.remove_prefix(1);
    const auto exponent = power.empty() || power[0] == ' ' ? std::nullopt : ParseInt(power);
    if (!exponent || *exponent > 1000 || *exponent < -1000) return std::nullopt;
    scale -= *exponent;
  }
  if (scale < 0) {
    // 1.5E3 arrives as "15" with scale -2 and becomes "1500" with scale 0. The limit on the
    // exponent bounds this padding.
    if (!digits.empty()) digits.append(-scale, '0');
    scale = 0;
  }
  // Past 29 digits or 28 decimals only rounding is left; a carry can still need one digit less of scale.
  int dropped = std::max<int>(0, scale - kMaxScale);
  // Only decimals may be dropped, so a whole part of more than 29 digits fails below.
  if (int(digits.size()) - dropped > 29) dropped = std::min<int>(scale, int(digits.size()) - 29);
  if (int(digits.size()) - dropped > 29) return std::nullopt;
  Magnitude magnitude = 0;
  for (std::size_t d = 0; d < digits.size() - std::min<std::size_t>(dropped, digits.size()); ++d)
    magnitude = magnitude * 10 + (digits[d] - '0');
  // With more digits dropped than there are, the value is under a tenth of the last place and
  // stays zero: 1E-30 has one digit and drops two.
  if (dropped > 0 && std::size_t(dropped) <= digits.size()) {
    const std::string_view rest = std::string_view(digits).substr(digits.size() - dropped);
    const bool half = rest[0] == '5' && rest.find_first_not_of('0', 1) == rest.npos;
    if (rest[0] > '5' || (rest[0] == '5' && !half) || (half && magnitude % 2 == 1)) ++magnitude;
  }
  // 29 digits can still pass 2^96, about 7.9 × 10^28, and then one more decimal goes: 8 written
  // with 28 decimals keeps 27.
  scale -= dropped;
  while (magnitude >= kLimit && scale > 0) magnitude = RoundOff(magnitude, 1), --scale;
  if (magnitude >= kLimit) return std::nullopt;
  return Decimal(negative, magnitude, scale);
}

Decimal Decimal::FromDouble(double value) {
  if (!std::isfinite(value)) throw DecimalOverflow(fmt::format("{} is not a decimal", value));
  char text[32];
  // Gives the shortest text that reads back as the same double, perhaps with an exponent, as in
  // 1e-05. A value too small for 28 decimals becomes zero and does not throw.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  const auto result = Parse(std::string_view(text, end));
  if (!result) throw DecimalOverflow(fmt::format("{} is beyond a decimal's range", value));
  return *result;
}

Decimal Decimal::FromBits(std::uint32_t low, std::uint32_t middle, std::uint32_t high, std::uint32_t flags) {
  const int scale = (flags >> 16) & 0xFF;
  if (scale > kMaxScale) throw BadData(fmt::format("A decimal cannot have {} decimals", scale));
  return Decimal((flags & 0x80000000u) != 0, Magnitude(high) << 64 | Magnitude(middle) << 32 | low, scale);
}

double Decimal::ToDouble() const { return *ParseDouble(ToText()); }

std::string Decimal::ToText() const {
  std::string digits;
  Magnitude rest = magnitude_;
  do {
    digits += char('0' + int(rest % 10));
    rest /= 10;
  } while (rest != 0);
  // The digits are still lowest first, so these zeros end up in front: 5 at scale 3 becomes
  // "5000", then "0005" and "0.005".
  if (int(digits.size()) <= scale_) digits.append(scale_ + 1 - digits.size(), '0');
  std::ranges::reverse(digits);
  if (scale_ > 0) digits.insert(digits.size() - scale_, ".");
  return negative_ ? "-" + digits : digits;
}

std::string Decimal::ToFixed(int decimals) const {
  decimals = std::clamp(decimals, 0, kMaxScale);
  Magnitude magnitude = magnitude_;
  if (scale_ > decimals) {
    const Magnitude unit = Pow10(scale_ - decimals);
    // The magnitude is unsigned, so rounding a half up moves away from zero: 0.125 to two decimals
    // gives 0.13, and -0.125 gives -0.13.
    magnitude = magnitude / unit + (magnitude % unit * 2 >= unit ? 1 : 0);
  } else {
    magnitude *= Pow10(decimals - scale_);  // Below 2^96 × 10^28, well inside 128 bits.
  }
  return Decimal(negative_, magnitude, decimals).ToText();
}

Decimal Decimal::Floor(int decimals) const {
  decimals = std::clamp(decimals, 0, kMaxScale);
  if (scale_ <= decimals) return *this;
  const Magnitude unit = Pow10(scale_ - decimals);
  const bool inexact = magnitude_ % unit != 0;
  // Division cuts towards zero, so an inexact negative needs one more: to one decimal, -1.25 gives
  // -1.3 but 1.25 gives 1.2.
  return Decimal(negative_, magnitude_ / unit + (negative_ && inexact ? 1 : 0), decimals);
}

Decimal Decimal::operator-() const { return Decimal(!negative_, magnitude_, scale_); }

Decimal operator+(const Decimal& a, const Decimal& b) {
  Parts x = PartsOf(a.magnitude_, a.scale_), y = PartsOf(b.magnitude_, b.scale_);
  bool negative = a.negative_;
  constexpr Magnitude one = Pow10(kMaxScale);
  Parts sum;
  if (a.negative_ == b.negative_) {
    sum = {x.whole + y.whole, x.fraction + y.fraction};
    if (sum.fraction >= one) sum.fraction -= one, ++sum.whole;
  } else {
    // Subtracts the smaller magnitude from the larger, whose sign the result takes; unsigned parts
    // could not go below zero.
    if (x < y) std::swap(x, y), negative = b.negative_;
    sum = {x.whole - y.whole, x.fraction - y.fraction};
    // Borrows from the whole part: 2.25 - 0.5 leaves whole 1 and fraction 0.75. The unsigned
    // fraction wraps for a moment, and adding `one` wraps it back.
    if (x.fraction < y.fraction) sum.fraction += one, --sum.whole;
  }
  // The widest scale that holds the whole part, rounding what it cannot hold.
  for (int scale = std::max(a.scale_, b.scale_); scale >= 0; --scale) {
    if (sum.whole >= kLimit / Pow10(scale) + 1) continue;
    const Magnitude unit = Pow10(kMaxScale - scale), twice = sum.fraction % unit * 2;
    Magnitude magnitude = sum.whole * Pow10(scale) + sum.fraction / unit;
    if (twice > unit || (twice == unit && magnitude % 2 == 1)) ++magnitude;
    // A carry can reach 2^96. The next scale then starts again from the exact sum, so no digit is
    // rounded twice.
    if (magnitude < kLimit) return Decimal(negative, magnitude, scale);
  }
  throw DecimalOverflow(fmt::format("{} + {} is beyond a decimal's range", a.ToText(), b.ToText()));
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  // Zero is never negative, so differing signs settle the order at once.
  if (a.negative_ != b.negative_) return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  const auto order = PartsOf(a.magnitude_, a.scale_) <=> PartsOf(b.magnitude_, b.scale_);
  return a.negative_ ? 0 <=> order : order;
}

}  // namespace Engine

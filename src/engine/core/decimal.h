// An exact decimal: a sign, a 96-bit magnitude and a scale of 0 to 28 decimals, for money and for the decimals that
// stored records carry. Sums are exact until they need more than 96 bits, when the last decimals round half to even;
// what does not fit at all throws DecimalOverflow. A double enters through its shortest text, so 0.0000061 stays
// 0.0000061 and not the binary fraction nearest to it.
#pragma once

#include "engine/core/std.h"

namespace Engine {

struct DecimalOverflow : std::overflow_error {
  using std::overflow_error::overflow_error;
};

class Decimal {
 public:
  static constexpr int kMaxScale = 28;

  Decimal() = default;

  // "-12.50", "1E-05" or "0.0000061", with white space around it; decimals past the 28th round half to even. Nothing
  // for stray text or a value beyond 96 bits.
  static std::optional<Decimal> Parse(std::string_view text);
  // Throws DecimalOverflow for NaN, the infinities and magnitudes beyond 96 bits.
  static Decimal FromDouble(double value);
  // The four 32-bit words of the stored layout: the magnitude from its lowest word, then the sign in the top bit and
  // the scale in bits 16 to 23. Throws BadData for a scale above 28.
  static Decimal FromBits(std::uint32_t low, std::uint32_t middle, std::uint32_t high, std::uint32_t flags);

  double ToDouble() const;
  // Invariant, with as many decimals as the scale: "0.0" stays "0.0".
  std::string ToText() const;
  // Exactly `decimals` decimals, halves rounding away from zero: the picture "0.00000" for 5.
  std::string ToFixed(int decimals) const;
  // Rounded towards negative infinity to at most `decimals` decimals.
  Decimal Floor(int decimals) const;
  int Scale() const { return scale_; }

  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + -b; }
  Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
  Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
  // By value, so 1.0 equals 1.
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

 private:
  using Magnitude = unsigned __int128;
  Decimal(bool negative, Magnitude magnitude, int scale)
      : negative_(negative && magnitude != 0), magnitude_(magnitude), scale_(scale) {}

  bool negative_ = false;
  Magnitude magnitude_ = 0;  // Below 2^96.
  int scale_ = 0;
};

}  // namespace Engine

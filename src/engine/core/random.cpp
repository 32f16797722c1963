#include "engine/core/random.h"

#include <map>
#include <random>

#include "engine/core/random_streams.h"
#include "engine/core/static_state.h"

namespace Engine {
namespace {

std::uint64_t SystemSeed() {
  std::random_device device;
  return std::uint64_t{device()} << 32 | device();
}

struct SharedSource {
  Random random{SystemSeed()};
  // Identifiers draw from a stream of their own, so that how many requests a run makes cannot shift what the game
  // draws.
  Random ids{SystemSeed()};
  // The features' streams, made on first use from this seed.
  std::uint64_t streamSeed = SystemSeed();
  std::map<std::string, Random, std::less<>> streams;
};

}  // namespace

Random& Random::Shared() { return Static<SharedSource>().random; }

void Random::Seed(std::uint64_t seed) {
  SharedSource& source = Static<SharedSource>();
  source.random = Random(seed);
  source.ids = Random(~seed);
  source.streamSeed = seed;
  source.streams.clear();
}

Random& RandomStream(std::string_view name) {
  SharedSource& source = Static<SharedSource>();
  if (const auto found = source.streams.find(name); found != source.streams.end()) return found->second;
  // FNV-1a of the name: the same across compilers and runs, unlike std::hash.
  std::uint64_t seed = source.streamSeed ^ 0xcbf29ce484222325;
  for (const unsigned char c : name) seed = (seed ^ c) * 0x100000001b3;
  return source.streams.emplace(name, Random(seed)).first->second;
}

// SplitMix64: neighbouring seeds give unrelated sequences, which callers that seed with a day or an id need.
std::uint64_t Random::NextBits() {
  std::uint64_t bits = state_ += 0x9E3779B97F4A7C15;
  bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
  bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
  return bits ^ bits >> 31;
}

int Random::Next(int min, int max) {
  if (min > max) throw std::out_of_range(fmt::format("The random range from {} to {} is reversed", min, max));
  const std::uint64_t bits = NextBits(), count = std::int64_t{max} - min;
  return count == 0 ? min : min + static_cast<std::int64_t>(bits % count);
}

double Random::NextDouble() { return (NextBits() >> 11) * 0x1p-53; }

float Random::Range(float from, float to) { return std::lerp(from, to, Value()); }

float Random::Value() { return static_cast<float>(NextBits() >> 40) / 0xFFFFFF; }

Vec2 Random::InsideUnitCircle() {
  const float radius = std::sqrt(Value()), angle = Range(0.f, 2 * kPi);
  return radius * Vec2(std::cos(angle), std::sin(angle));
}

std::string NewGuid() {
  Random& ids = Static<SharedSource>().ids;
  const std::uint64_t high = ids.NextBits(), low = ids.NextBits();
  return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", high >> 32, high >> 16 & 0xFFFF, high & 0xFFF,
                     0x8000 | low >> 50, low & 0xFFFF'FFFF'FFFF);
}

bool IsGuid(std::string_view text) {
  return std::ranges::equal(
      text, kEmptyGuid, [](unsigned char c, char model) { return model == '-' ? c == '-' : std::isxdigit(c) != 0; });
}

}  // namespace Engine

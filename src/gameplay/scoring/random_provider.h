// The random source that injected services are given, so that a test can choose their luck.
#pragma once

#include "prelude.h"

namespace Kestrel {

struct IRandomProvider {
  virtual ~IRandomProvider() = default;
  // From 0 up to, but never, 1.
  virtual float NextFloat() = 0;
};

class SystemRandomProvider : public IRandomProvider {
 public:
  SystemRandomProvider() = default;
  explicit SystemRandomProvider(int seed) : random_(seed) {}
  explicit SystemRandomProvider(Random random) : random_(random) {}

  float NextFloat() override { return Narrow(random_.NextDouble()); }
  // The doubles nearest to 1 would round up to it.
  static float Narrow(double belowOne) { return std::min(static_cast<float>(belowOne), std::nextafter(1.f, 0.f)); }

 private:
  Random random_;
};

}  // namespace Kestrel

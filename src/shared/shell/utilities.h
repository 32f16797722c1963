// Small generic pieces that several features share.
// The environment overrides are the developer menu's to set.
#pragma once

#include "prelude.h"

namespace Kestrel {

template <class T>
struct Progression {
  T Current{}, Target{};

  bool operator==(const Progression&) const = default;
  void Members(JsonMembers& m) { JSON_FIELDS(m, Current, Target); }
};

template <class T>
struct IRegistry {
  virtual ~IRegistry() = default;
  virtual void Register(T item) = 0;
  virtual void Unregister(const T& item) = 0;
};

// A list of listeners, in which the same one may stand twice.
template <class T>
class BaseRegistry : public IRegistry<T> {
 public:
  void Register(T item) override { Registry.push_back(std::move(item)); }
  void Unregister(const T& item) override {
    if (const auto found = std::ranges::find(Registry, item); found != Registry.end()) Registry.erase(found);
  }

  std::vector<T> Registry;
};

// An optional array's copy, empty when absent; nothing in this game makes one.
struct ArrayUtils {
  static std::vector<int> CopyArray(const std::optional<std::vector<int>>& array) {
    return array.value_or(std::vector<int>());
  }
};

// The developer menu's choice of servers, which the kit's settings read when they pick their environment.
struct GameServerUtils {
  static void SetEnvironmentOverride(int value);
};
struct LiveOpsUtils {
  static void SetEnvironmentOverride(int value);
};

}  // namespace Kestrel

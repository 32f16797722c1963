// What a stand-in records for tests is bounded: a long session must not keep every call it ever made.
#pragma once

#include "prelude.h"

namespace Engine::Platform {

// Appends the entry, first dropping the oldest once `kept` are held.
template <class T>
void KeepLatest(std::vector<T>& latest, T entry, std::size_t kept) {
  if (latest.size() >= kept) latest.erase(latest.begin(), latest.end() - static_cast<std::ptrdiff_t>(kept - 1));
  latest.push_back(std::move(entry));
}

}  // namespace Engine::Platform

/*
 * Looks up the leagues' two services in the app's root scope at each call and keeps no pointer, so
 * a later registration is found by the next call.
 */
#include "gameplay/core/league_providers.h"

#include "engine/di/lifetime_scope.h"

namespace Kestrel {
namespace {

template <class T>
std::shared_ptr<T> FromAppScope() {
  // Root is asked for only once HasRoot confirms it.
  return LifetimeScope::HasRoot() ? LifetimeScope::Root().TryResolve<T>() : nullptr;
}

}  // namespace

std::shared_ptr<ILeaderboardGameScoreCalculator> ILeaderboardGameScoreCalculator::GetLeaderboardGameScoreCalculator() {
  return FromAppScope<ILeaderboardGameScoreCalculator>();
}

std::shared_ptr<IGameColorProbabilityProvider> IGameColorProbabilityProvider::GetGameColorProbabilityProvider() {
  return FromAppScope<IGameColorProbabilityProvider>();
}

}  // namespace Kestrel

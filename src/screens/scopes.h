// What is registered in the app's three scopes. The order matters: services start in it, and a set of one interface is
// delivered in it. Features never include this file; static code finds a live scope through LifetimeScope.
#pragma once

#include "engine/di/lifetime_scope.h"
#include "prelude.h"

namespace Kestrel {

// Built before the first scene, for the whole run.
class ProjectLifetimeScope : public LifetimeScope {
  void Configure(Container& builder) override;
};

class GameLifetimeScope : public LifetimeScope {
  void Configure(Container& builder) override;
};

class MainMenuLifetimeScope : public LifetimeScope {
  void Configure(Container& builder) override;
};

}  // namespace Kestrel

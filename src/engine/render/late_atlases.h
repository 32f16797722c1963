// Atlases that are not built in, but arrive in bundles. Whoever owns the bundles answers requests for them by tag, and
// binds each one that arrives; from then on Sprite::Find knows its sprites too.
#pragma once

#include "engine/core/event.h"
#include "engine/core/static_state.h"
#include "engine/render/atlas.h"

namespace Engine {

struct LateAtlases : StaticState<LateAtlases> {
  using Answer = std::function<void(std::shared_ptr<const Atlas>)>;

  // The answer comes when the atlas is there, which may be never.
  static void Request(const std::string& tag, Answer answer) { Get().OnRequested.Raise(tag, std::move(answer)); }

  Event<const std::string&, const Answer&> OnRequested;
  std::map<std::string, std::shared_ptr<const Atlas>> bound;
};

}  // namespace Engine

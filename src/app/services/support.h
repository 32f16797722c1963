// What the game tells customer support about the player.
#pragma once

#include "kit/core/support.h"
#include "prelude.h"

namespace Kestrel {

// Adds the install id.
struct CustomZendeskDataProvider : Corvane::BaseZendeskDataProvider {
  Corvane::SupportFields GetFields() const override;
};

struct GetSupportEmailBodyQry {
  // Already escaped for a mail address.
  static std::string Execute();
  static constexpr auto EscapeUrl = &Corvane::EmailHelper::EscapeURL;
};

}  // namespace Kestrel

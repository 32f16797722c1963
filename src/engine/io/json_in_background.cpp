#include "engine/io/json_in_background.h"

#include "engine/io/files.h"

namespace Engine {

Task<JsonParsedAhead::Outcome> ParseOffTheFrame(std::shared_ptr<const std::string> text) {
  if (text->size() < kParsedInBackgroundFrom) co_return JsonParsedAhead::Of(*text);
  auto outcome = std::make_shared<JsonParsedAhead::Outcome>();
  co_await Files::InBackground([text, outcome]() -> std::optional<std::string> {
    *outcome = JsonParsedAhead::Of(*text);
    return std::nullopt;
  });
  co_return std::move(*outcome);
}

}  // namespace Engine

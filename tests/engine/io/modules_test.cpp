/*
 * Checks that a lookup in a loadable module gives a function, or an error that says what is
 * missing.
 */
#include "engine/io/modules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Modules, AMissingModuleOrFunctionIsAnErrorThatNamesIt) {
  EXPECT_NE(ModuleFunction("video", "QuendrixOpenVideoCodec"), nullptr);
  // The first message goes on after its colon, so just the start is compared; the last check finds
  // the library's file name in that rest.
  const std::pair<std::string_view, std::string> cases[] = {
      {"absent", "Cannot load the absent module: "},
      {"video", "The video module has no QuendrixOpenAbsent"},
  };
  for (const auto& [module, error] : cases)
    EXPECT_THAT([&] { ModuleFunction(module, "QuendrixOpenAbsent"); },
                testing::ThrowsMessage<ModuleError>(testing::StartsWith(error)));
  EXPECT_THAT([] { ModuleFunction("absent", "QuendrixOpenAbsent"); },
              testing::ThrowsMessage<ModuleError>(testing::HasSubstr("quendrix-absent.so")));
}

}  // namespace
}  // namespace Engine

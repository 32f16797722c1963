/*
 * Checks where the settings of the mechanics come from: a config text gives the base, a journey's
 * own records go before it, and a cached text is accepted only when it can be used.
 */
#include "gameplay/core/mechanics_state.h"

#include "meta/journey/core/journey_state.h"
#include "shared/data/journey.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using namespace MechnicsConfig;
using MechanicsStateTest = Testing::AppTest;

TEST_F(MechanicsStateTest, AJourneysRecordsReplaceThoseOfTheFile) {
  EXPECT_FALSE(MechanicsState::GetButterflyConfig());
  LoadAndSetCurrentCmd::Execute(R"({"version":"1","butterflyConfig":{"butterflySpeed":1},"flowerConfig":{}})", "[x]");
  EXPECT_EQ(MechanicsState::GetButterflyConfig()->butterflySpeed, 1);

  // The journey brings just a butterfly record, so the flower one still comes from the text, where
  // even an empty object counts. Neither has a box.
  const auto journey = std::make_shared<JourneyDataModel>();
  journey->butterflyConfig = std::make_shared<ButterflyMechanicDataModel>();
  JourneyState::SetJourneyDataModel(journey, false);
  EXPECT_EQ(MechanicsState::GetButterflyConfig(), journey->butterflyConfig);
  EXPECT_TRUE(MechanicsState::GetFlowerConfig());
  EXPECT_FALSE(MechanicsState::GetBoxConfig());
}

TEST_F(MechanicsStateTest, TheVersionIsTaggedOnceAndABadTextChangesNothing) {
  // Order matters: the first text sets the tagged version, the second shows the tag is not
  // doubled, and the rest must leave that config in place.
  for (const char* cached : {R"({"version":"7"})", R"({"version":"[Cached]-7"})", " ", "null", "{}", "<html>"}) {
    CacheService::Save(cached);
    LoadCachedConfigCmd::Execute();
    EXPECT_EQ(MechanicsState::GetCurrent()->version, "[Cached]-7") << cached;
  }
}

}  // namespace
}  // namespace Kestrel

/*
 * Checks how a config lookup falls through its layers: local overrides, then the last fetched
 * values, then the bundled defaults. The tests pass JSON straight in as a finished fetch, and
 * Restart() then shows what the cache kept. A value that cannot be converted gives the caller's
 * default.
 */
#include "kit/core/remote_config.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "engine/io/resources.h"
#include "kit/core/sdk.h"
#include "tests/support/app_test.h"

namespace Corvane {
namespace {

struct RemoteConfigTest : Testing::AppTest {
  static RemoteConfig& Config() { return SDK::RemoteConfig(); }
  static void Fetch(std::string_view json) { Config().NewValuesFetched(ParseJson<JsonObject>(json)); }
};

TEST_F(RemoteConfigTest, AKeyComesFromTheFirstLayerThatHasAllOfIt) {
  Resources::Override("RemoteConfig", R"({"a": 1, "b": 1, "debug": {"c": 1}})");
  Fetch(R"({"a": 2, "b": 2, "debug": {"enabled": false, "log_level": "info"}})");
  Config().SetLocalOverrides(R"({"debug": {"enabled": true}})");
  EXPECT_TRUE(Config().GetBool("debug/enabled"));
  EXPECT_EQ(Config().GetString("debug/log_level"), "info");
  // The whole path is looked up layer by layer, so the "debug" objects in the two upper layers do
  // not hide the bundled debug/c.
  EXPECT_EQ(Config().GetInt("debug/c"), 1);

  // A fetch replaces the earlier one and is not merged into it, so b falls back from 2 to the
  // bundled 1.
  Fetch(R"({"a": 3})");
  EXPECT_EQ(Config().GetInt("b"), 1);
  Restart();
  EXPECT_EQ(Config().GetInt("a"), 3);
  EXPECT_FALSE(Config().FetchingTask().IsDone());
}

TEST_F(RemoteConfigTest, WhatDoesNotConvertGivesTheDefault) {
  Fetch(R"({"half": 2.5, "big": 3000000000, "yes": "true", "one": "1", "list": [1], "in": {"n": 5, "o": {}}})");
  EXPECT_EQ(Config().GetInt("half"), 2);
  // 3000000000 is above the int limit of 2147483647, and "list/0" does not index into an array.
  for (const char* key : {"big", "yes", "list", "list/0", "half/x", "in", "in/none", ""})
    EXPECT_EQ(Config().GetInt(key, -1), -1) << key;
  EXPECT_EQ(Config().GetLong("big"), 3'000'000'000);
  EXPECT_TRUE(Config().GetBool("yes"));
  EXPECT_FALSE(Config().GetBool("one"));
  EXPECT_EQ(Config().GetString("in/n"), "5");
  EXPECT_EQ(Config().GetString("half", "none"), "none");
  EXPECT_EQ(Config().GetString("in/o", "none"), "none");

  EXPECT_EQ(Config().Get<std::vector<int>>("in"), std::nullopt);
  EXPECT_TRUE(Logged("Failed to deserialize json object for key \"in\""));
  expectedFaults = 1;
}

TEST_F(RemoteConfigTest, ListenersHearOfValuesThatCouldNotBeCached) {
  // A plain file at the folder's path makes the cache write fail, while the values in memory must
  // still change.
  Files::Write(DataDirectory::Persistent() / "SimpleStorage", "a file where the folder belongs");
  int heard = 0;
  // Subscribed first, so an exception that escaped would cost the next listener its call.
  Config().Updated.Subscribe(WholeRun(), [] { throw std::runtime_error("a careless listener"); });
  Config().Updated.Subscribe(WholeRun(), [&] { ++heard; });
  Config().Fetched.Subscribe(WholeRun(), [&] { ++heard; });
  Fetch(R"({"a": 2})");
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(Config().GetInt("a"), 2);
  EXPECT_TRUE(Config().FetchingTask().IsDone());
  EXPECT_TRUE(Logged("Failed to save the cache"));
  expectedFaults = 1;
}

}  // namespace
}  // namespace Corvane

#include "backend/server.h"

#include "engine/io/resources.h"
#include "tests/support/app_test.h"

namespace Backend {
namespace {

struct BackendTest : Testing::AppTest {
  HttpResponse Post(const std::string& endpoint, const Json& body) {
    return server.Answer({.url = "http://host:81/api/v4" + endpoint, .method = "POST", .body = body.Dump()});
  }

  Server server;
};

// A cached answer replaces the shipped settings, so a key that only they had would be lost at the second start.
TEST_F(BackendTest, SendsTheSettingsThatTheGameShips) {
  for (const char* shipped : {"RemoteConfig", "OfflineData/GameServerSettings"})
    EXPECT_EQ(Json::Parse(Resources::Text(shipped).value()), server.settings) << shipped;
}

TEST_F(BackendTest, ServesWhatItNamesAndNothingOutsideItsPublicFolder) {
  const Json response = Json::Parse(Post("/install_init", JsonObject{{"app_id", "a"}, {"install_id", "i"}}).body);
  ASSERT_GT(response["configs"].Size(), 0);
  for (const auto& [name, config] : response["configs"].Entries()) {
    EXPECT_THAT(config["url"].ToString(), testing::StartsWith("http://host:81/configs/"));
    const HttpResponse file = server.Answer({.url = config["url"].ToString()});
    EXPECT_EQ(file.status, 200) << name;
    EXPECT_TRUE(Json::TryParse(file.body)) << name;
  }
  for (const std::string path :
       {"/keys.json", "/../keys.json", "/%2e%2e/keys.json", "/..%2fkeys.json", "/configs", "/"})
    EXPECT_EQ(server.Answer({.url = "http://host" + path}).status, 404) << path;
}

TEST_F(BackendTest, RefusesATokenThatItDidNotIssue) {
  for (const auto [token, code] : {std::pair{"", 2000}, {"i", 2020}, {"i.00", 2020}}) {
    const HttpResponse response = Post("/rewards/unconsumed", JsonObject{{"token", token}});
    EXPECT_EQ(response.status, 422);
    EXPECT_EQ(Json::Parse(response.body)["code"], Json(code));
  }
}

}  // namespace
}  // namespace Backend

/*
 * Checks which bodies the event log and the push token endpoint accept. Each test builds one valid
 * body, and its cases each change a fresh copy of it in one respect, so a refusal can be traced to
 * that change. ExpectAnswers posts the cases in turn to the fixture's server and compares the
 * status, and for an accepted body the empty answer too.
 */
#include "backend/server.h"
#include "kit/analytics/stat.h"
#include "tests/support/app_test.h"

namespace Backend {
namespace {

struct EventsEndpoint : Testing::AppTest {
  // The install call must go to the same server that later gets the events, since that server has
  // to recognise the token.
  std::string Token() {
    const HttpResponse install = server.Answer(
        {.url = "http://host/api/v4/install_init", .method = "POST", .body = R"({"app_id": "a", "install_id": "i"})"});
    return Json::Parse(install.body)["token"].ToString();
  }
  // A whole record: keys without a value are present as null, because leaving one out or adding
  // one gets the batch refused.
  static Json Record(int id) {
    return JsonObject{{"id", id},
                      {"name", "Game_Start"},
                      {"game_type", "Classic"},
                      {"screen_name", nullptr},
                      {"argument_type", nullptr},
                      {"argument_value", nullptr},
                      {"subgame", nullptr},
                      {"payload", JsonObject{{"moves", 3}}},
                      {"created_at", "2026-03-04T12:00:00.0000000Z"},
                      {"app_version", "1.0.0"},
                      {"offline", false},
                      {"session_id", 1}};
  }

  // What the game's queue reads from a record of the first format, which held none of the texts.
  static std::string OldestRecord() { return Corvane::Stat::FromElement(std::string(1, '\0')).Json; }

  // A body posted to an endpoint and the status it is to answer; a 200 answers an empty object.
  struct Posted {
    const char* name;
    std::string body;
    int status;
  };
  // The request that `change` makes of `base`.
  static std::function<std::string(const std::function<void(Json&)>&)> Bodies(Json base) {
    // The base is captured by value, since the returned function outlives the parameter. Each call
    // changes its own copy, so one case cannot leak into the next.
    return [base](const std::function<void(Json&)>& change) {
      Json body = base;
      change(body);
      return body.Dump();
    };
  }
  // Posts the cases one after another to one server; the name in the message tells which of them
  // failed.
  void ExpectAnswers(std::string_view url, std::span<const Posted> cases) {
    for (const auto& test : cases) {
      const HttpResponse response = server.Answer({.url = std::string(url), .method = "POST", .body = test.body});
      EXPECT_EQ(response.status, test.status) << test.name << ": " << response.body;
      if (test.status == 200) EXPECT_EQ(response.body, "{}");
    }
  }

  Server server;
};

TEST_F(EventsEndpoint, TakesOneToFiftyWholeRecordsWithAValidToken) {
  const auto body = Bodies(JsonObject{{"wifi", true}, {"token", Token()}, {"events", JsonArray{Record(1), Record(2)}}});
  // Fifty events are the most that is taken and one the least. The fifty share an id, so ids need
  // not differ within a batch. One bad record refuses the whole batch, whichever place it has. A
  // missing or wrong token answers 422, while faults in the form of the body answer 400.
  const Posted cases[] = {
      {"a batch", body([](Json&) {}), 200},
      {"fifty", body([](Json& b) { b.Set("events", JsonArray(50, Record(1))); }), 200},
      {"fifty-one", body([](Json& b) { b.Set("events", JsonArray(51, Record(1))); }), 400},
      {"none", body([](Json& b) { b.Set("events", JsonArray()); }), 400},
      {"no wifi", body([](Json& b) { b.Remove("wifi"); }), 400},
      {"wifi as text", body([](Json& b) { b.Set("wifi", "true"); }), 400},
      {"events as an object", body([](Json& b) { b.Set("events", Record(1)); }), 400},
      {"a key missing", body([](Json& b) { b.Edit("events").EditItems()[1].Remove("session_id"); }), 400},
      {"a key more", body([](Json& b) { b.Edit("events").EditItems()[0].Set("extra", 1); }), 400},
      {"a name as a number", body([](Json& b) { b.Edit("events").EditItems()[0].Set("name", 5); }), 400},
      {"a time as a number", body([](Json& b) { b.Edit("events").EditItems()[0].Set("created_at", 0); }), 400},
      {"an oldest record", body([](Json& b) { b.Edit("events").EditItems()[1] = Json::Parse(OldestRecord()); }), 200},
      {"an id as text", body([](Json& b) { b.Edit("events").EditItems()[0].Set("id", "1"); }), 400},
      {"a payload as text", body([](Json& b) { b.Edit("events").EditItems()[0].Set("payload", "x"); }), 400},
      {"an event that is no object", body([](Json& b) { b.Edit("events").EditItems()[0] = 7; }), 400},
      {"no token", body([](Json& b) { b.Remove("token"); }), 422},
      {"a wrong token", body([](Json& b) { b.Set("token", "i.0000"); }), 422},
      {"no JSON", "{ \"wifi\" : true, ", 400},
  };
  ExpectAnswers("http://host/api/v4/events/log", cases);
}

TEST_F(EventsEndpoint, TakesAPushTokenRequestWithAKnownPermissionLevel) {
  // This body carries no token from an install call; the app and install ids stand in it directly.
  const auto body = Bodies(JsonObject{{"app_id", "a"},
                                      {"install_id", "i"},
                                      {"push_token", "t"},
                                      {"permission_level", "Authorized"},
                                      {"os", "Android OS 14 / API-34"},
                                      {"build_variant", "default"}});
  // A null push token is accepted but an empty one is not, so a device without a token has to send
  // null. The permission level must be a known name, not its number, and here too an extra key is
  // refused.
  const Posted cases[] = {
      {"a request", body([](Json&) {}), 200},
      {"a null token", body([](Json& b) { b.Set("push_token", nullptr); }), 200},
      {"an empty token", body([](Json& b) { b.Set("push_token", ""); }), 400},
      {"a token as a number", body([](Json& b) { b.Set("push_token", 5); }), 400},
      {"an unknown level", body([](Json& b) { b.Set("permission_level", "Granted"); }), 400},
      {"a level as its number", body([](Json& b) { b.Set("permission_level", 2); }), 400},
      {"no install", body([](Json& b) { b.Set("install_id", ""); }), 400},
      {"no os", body([](Json& b) { b.Remove("os"); }), 400},
      {"a key more", body([](Json& b) { b.Set("token", "x"); }), 400},
      {"no JSON", "{\"app_id\"", 400},
  };
  ExpectAnswers("http://host/api/push_tokens/submit", cases);
}

}  // namespace
}  // namespace Backend

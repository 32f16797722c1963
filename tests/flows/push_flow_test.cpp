// The push token and permission, from the game to the stand-in program's record over loopback HTTP.
#include <fstream>

#include "kit/core/sdk.h"
#include "kit/push/push_notifications.h"
#include "platform/system.h"
#include "tests/support/backend_program.h"
#include "tests/support/flow_test.h"

namespace Kestrel {
namespace {

struct PushFlow : Testing::FlowTest {
  // Each submission that the program took, as "token status" with the token's text or null.
  std::vector<std::string> Submissions() const {
    std::vector<std::string> pairs;
    std::ifstream lines(record);
    for (std::string line; std::getline(lines, line);)
      if (const Json request = Json::Parse(line); request["path"] == "/api/push_tokens/submit") {
        const Json body = Json::Parse(request["body"].ToString());
        pairs.push_back(fmt::format("{} {}", body["push_token"].IsNull() ? "null" : body["push_token"].ToString(),
                                    body["permission_level"].ToString()));
      }
    return pairs;
  }
  testing::AssertionResult AwaitSubmissions(std::size_t count) {
    return Await([&] { return Submissions().size() >= count; });
  }
  void Answer(int button) {
    Platform::System::Get().dialogAnswer = button;
    Corvane::SDK::PushNotifications().AskForPermissionsAsync();
    game->Wait(0.5);  // The dialog answers on a later frame.
  }

  const std::filesystem::path record = temp.path / "record.jsonl";
};

TEST_F(PushFlow, EachNewPairOfTokenAndPermissionArrivesOnce) {
  Testing::BackendProgram backend({"--record", record.string()});
  options.server = backend.url;
  Start();
  ASSERT_TRUE(AwaitSubmissions(1));
  const std::string token = *Corvane::SDK::PushNotifications().PushToken();
  Answer(1);
  ASSERT_TRUE(AwaitSubmissions(2));
  Answer(1);  // Still allowed: nothing new to say.
  Answer(0);
  ASSERT_TRUE(AwaitSubmissions(3));
  Answer(0);
  game->Wait(2);
  EXPECT_THAT(Submissions(), testing::ElementsAre(token + " NotDetermined", token + " Authorized", "null Denied"));
  for (const std::string& line : log) EXPECT_EQ(line.find(token), std::string::npos) << line;
  Quit();
  EXPECT_EQ(backend.Stop(), 0);
}

}  // namespace
}  // namespace Kestrel

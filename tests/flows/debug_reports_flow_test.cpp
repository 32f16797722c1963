// With debug on, the game's errors reach the stand-in chat service over loopback HTTP: one summary for the install,
// then one reply for each distinct error every 10 s, all in the summary's thread.
#include "app/services/debug_log.h"
#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "tests/support/flow_test.h"
#include "tests/support/test_server.h"

namespace Kestrel {
namespace {

using Post = std::pair<std::string, std::string>;

struct DebugReportsFlow : Testing::FlowTest {
  DebugReportsFlow() {
    options.server = server.Url();
    server.Edit([](Backend::Server& content) { content.settings.Edit("debug").Set("enabled", true); });
  }
  // Each post as "summary" or the reply's first line, and the thread that it went to.
  std::vector<Post> Posts() {
    std::vector<Post> posts;
    for (const HttpRequest& request : server.Requests("/api/chat.postMessage")) {
      const Json body = Json::Parse(request.body);
      const JsonArray blocks = body["blocks"].Items();
      posts.emplace_back(blocks.size() == 4 ? "summary" : Split(blocks[1]["text"]["text"].ToString(), "\n")[0],
                         body["thread_ts"].ToString());
    }
    return posts;
  }
  // The replies to this test's own errors.
  std::vector<Post> Replies() {
    auto posts = Posts();
    std::erase_if(posts, [](const Post& post) { return !post.first.starts_with("Flow "); });
    return posts;
  }
  testing::AssertionResult AwaitReplies(std::size_t count) {
    return Await([&] { return Replies().size() >= count; });
  }

  Testing::TestServer server;
};

TEST_F(DebugReportsFlow, OneSummaryPerInstallThenOneReplyPerDistinctErrorEveryTenSeconds) {
  Start();
  ASSERT_TRUE(Await([] { return LogCtrl::CurrentLogService() != nullptr; }));
  Log::Error("Flow error A");
  Log::Error("Flow error A");
  Log::Warning("Flow warning");
  ASSERT_TRUE(AwaitReplies(1));
  game->Wait(2);
  Log::Error("Flow error A");  // Within its 10 s.
  Log::Error("Flow error B");
  ASSERT_TRUE(AwaitReplies(2));
  game->Wait(9);
  Log::Error("Flow error A");  // Past them.
  ASSERT_TRUE(AwaitReplies(3));
  Quit();
  Start();  // The same install keeps its thread.
  ASSERT_TRUE(Await([] { return LogCtrl::CurrentLogService() != nullptr; }));
  Log::Error("Flow error A");
  ASSERT_TRUE(AwaitReplies(4));
  game->Wait(1);
  Quit();

  const std::vector<Post> posts = Posts();
  ASSERT_EQ(posts.front(), Post("summary", ""));
  EXPECT_EQ(std::ranges::count(posts, "summary", &Post::first), 1);
  // Every reply, also after the restart, goes to the thread that the summary opened.
  std::vector<std::string> texts;
  std::set<std::string> threads;
  for (const auto& [text, thread] : Replies()) texts.push_back(text), threads.insert(thread);
  EXPECT_EQ(texts, (std::vector<std::string>{"Flow error A", "Flow error B", "Flow error A", "Flow error A"}));
  ASSERT_EQ(threads.size(), 1u);
  EXPECT_FALSE(threads.begin()->empty());
  for (const HttpRequest& request : server.Requests("/api/chat.postMessage"))
    EXPECT_EQ(request.headers.at("Authorization"), "Bearer stand-in-chat-bot");
}

}  // namespace
}  // namespace Kestrel

/*
 * Hands two requests to a Recorder, then reads its file back as one JSON object a line and
 * compares each with what went in.
 */
#include "backend/recorder.h"

#include <fstream>

#include "engine/core/bytes.h"
#include "tests/support/temp_folder.h"

namespace Backend {
namespace {

using namespace Engine;

// Text bodies stay as they are, in "body"; any other bytes (an archive) come back whole from "bodyBase64".
TEST(RecorderTest, KeepsEachBodyByteForByte) {
  const Testing::TempFolder temp;
  const auto file = temp.path / "record.jsonl";
  const std::string text = R"({"wifi":true,"name":"Zoë \u00e9"})", binary("PK\x03\x04\xff\xfe\x00\x80\xc3", 9);
  {
    Recorder recorder(file);
    recorder.Add({.url = "http://host/api/v4/events/log", .method = "POST", .body = text});
    recorder.Add({.url = "http://host/chat/upload", .method = "POST", .body = binary});
  }
  std::ifstream in(file);
  std::string first, second;
  ASSERT_TRUE(std::getline(in, first) && std::getline(in, second));
  const Json textLine = Json::Parse(first), binaryLine = Json::Parse(second);
  EXPECT_EQ(textLine["path"].ToString(), "/api/v4/events/log");
  EXPECT_EQ(textLine["body"].ToString(), text);
  EXPECT_EQ(textLine.Find("bodyBase64"), nullptr);
  EXPECT_EQ(binaryLine.Find("body"), nullptr);
  EXPECT_EQ(binaryLine["bodyBase64"].ToString(), ToBase64(binary));
}

}  // namespace
}  // namespace Backend

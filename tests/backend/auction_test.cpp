/*
 * Posts bid requests to the embedded server and checks when it bids, when it answers with an empty
 * list and when it refuses.
 */
#include "backend/server.h"
#include "tests/support/app_test.h"

namespace Backend {
namespace {

struct AuctionTest : Testing::AppTest {
  HttpResponse Auction(const std::string& body) {
    return server.Answer({.url = "https://bids.test/bks/auction", .method = "POST", .body = body});
  }
  // Doubled braces stand for single ones in the format string; the floor, the test flag and the
  // token are filled in.
  static std::string Request(float floor, int test = 0, std::string_view token = "t") {
    return fmt::format(
        R"({{"bidder_data": {{"facebook": {{"id": "1-x", "imp": [{{"tagid": "pub_unit", "bidfloor": {}}}],
        "test": {}, "user": {{"buyeruid": "{}"}}}}}}}})",
        floor, test, token);
  }

  Server server;
};

TEST_F(AuctionTest, BidsItsPriceWhenTheFloorAllowsAndAlwaysInTestMode) {
  // A floor of 12 still gets a bid and 12.5 does not, so the price lies between them. Test mode
  // bids even against a floor of 100.
  const struct {
    float floor;
    int test;
    std::size_t bids;
  } cases[] = {{-1, 0, 1}, {12, 0, 1}, {12.5f, 0, 0}, {100, 1, 1}};
  for (const auto& [floor, test, bids] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", floor, test));
    const HttpResponse answer = Auction(Request(floor, test));
    ASSERT_EQ(answer.status, 200);
    const Json body = Json::Parse(answer.body);
    ASSERT_EQ(body["bids"].Size(), bids);
    // No bid is still a 200, with an empty list that has no first entry to read.
    if (bids == 0) continue;
    EXPECT_EQ(body["bids"][0]["price"], server.bidding["price"]);
    EXPECT_EQ(body["bids"][0]["adunit_id"], "pub_unit");
    EXPECT_THAT(body["bids"][0]["sdk_rendering_data"]["bid_payload"].ToString(),
                testing::StartsWith("quendrix-bid:pub_unit:"));
  }
}

TEST_F(AuctionTest, RefusesARequestItCannotRead) {
  for (const std::string& body : {std::string("nope"), std::string("{}"), Request(1, 0, ""),
                                  Replace(Request(1), R"("tagid": "pub_unit")", R"("tagid": 3)"),
                                  Replace(Request(1), R"("test": 0)", R"("test": "0")")}) {
    SCOPED_TRACE(body);
    EXPECT_EQ(Auction(body).status, 400);
  }
  // The path is right but the request is not a POST.
  EXPECT_EQ(server.Answer({.url = "https://bids.test/bks/auction"}).status, 404);
}

}  // namespace
}  // namespace Backend

// The maker's bidding server: one auction for one interstitial of the bidding network. It bids at the price of its
// content when the request's floor allows, and always in test mode; otherwise it makes no bid.
#include "backend/server.h"
#include "engine/core/bytes.h"

namespace Backend {
namespace {

HttpResponse Reply(int status, const Json& body) {
  return {.status = status, .body = body.Dump(), .headers = {{"Content-Type", "application/json"}}};
}

// Why the request cannot be auctioned, or nothing.
std::optional<std::string> Problem(const Json& request) {
  const Json& bidder = request["bidder_data"]["facebook"];
  if (!bidder.IsObject()) return "bidder_data.facebook is missing";
  if (!bidder["id"].IsString() || bidder["id"].ToString().empty()) return "id is missing";
  if (!bidder["imp"].IsArray() || bidder["imp"].Size() != 1) return "imp must hold one impression";
  const Json& imp = bidder["imp"][0];
  if (!imp["tagid"].IsString() || imp["tagid"].ToString().empty()) return "imp.tagid is missing";
  if (!imp["bidfloor"].IsNumber()) return "imp.bidfloor is missing";
  if (!bidder["user"]["buyeruid"].IsString() || bidder["user"]["buyeruid"].ToString().empty())
    return "user.buyeruid is missing";
  if (!bidder["test"].IsInteger()) return "test is missing";
  return std::nullopt;
}

}  // namespace

HttpResponse Server::AnswerAuction(const HttpRequest& request) {
  const Json body = Json::TryParse(request.body).value_or(Json());
  if (const auto problem = Problem(body)) return Reply(400, JsonObject{{"error", *problem}});
  const Json& bidder = body["bidder_data"]["facebook"];
  const std::string tagId = bidder["imp"][0]["tagid"].ToString();
  const double price = bidding["price"].Or(0.0);
  const bool test = bidder["test"].As<int>() == 1;

  JsonArray bids;
  if (test || bidder["imp"][0]["bidfloor"].As<double>() <= price)
    bids.push_back(
        JsonObject{{"name", bidding["name"].Or(std::string("stand-in bidder"))},
                   {"price", price},
                   {"cur", "USD"},
                   {"is_bidder", true},
                   {"adunit_id", tagId},
                   {"sdk_rendering_data",
                    JsonObject{{"bid_payload", fmt::format("quendrix-bid:{}:{:08x}", tagId, Crc32(request.body))}}}});
  return Reply(200, JsonObject{{"auction_id", fmt::format("{:08x}", Crc32(bidder["id"].ToString()))},
                               {"notification_data", ""},
                               {"bids", std::move(bids)}});
}

}  // namespace Backend

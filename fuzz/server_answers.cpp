// Answers from outside: the bid server's, read as its client reads it; the machine-learning server's, taken level by
// level as its handler takes them; the messages that the ad plug-ins send to their callback objects, handed to each
// adapter as its plug-in hands them; and the debug chat's, to a report that starts a thread. Whatever they hold, a
// message is taken or lost, a show's completion runs at most once, and the report ends.
#include "app/services/debug_log.h"
#include "engine/io/preferences.h"
#include "engine/net/http.h"
#include "fuzz/fuzz_app.h"
#include "gameplay/scoring/machine_learning.h"
#include "kit/ads/ad_manager.h"
#include "kit/ads/adapters/bidding_ad_provider.h"
#include "kit/ads/adapters/exchange_ad_provider.h"
#include "kit/ads/adapters/postbid_ad_provider.h"

using namespace Corvane;
using namespace Corvane::Ads;

namespace {

template <class Adapter>
struct Listening : Adapter {
  // The message as the plug-in sends it, during a show.
  void Receive(const std::string& message) {
    int completions = 0;
    this->interstitialCallback = [&completions] { ++completions; };
    this->ProcessCallback(message);
    this->ProcessCallback(message);
    Fuzzing::Require(completions <= 1);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  const std::string text(Fuzzing::TextOf(data, size));
  try {
    const auto answer = ParseJson<Bidding::BiddingServerResponse>(text, JsonFlags::EnumNames);
    if (answer.Bids && !answer.Bids->empty()) ToJsonText(answer);
  } catch (const JsonError&) {
  }
  try {
    ParseJson<Bidding::BiddingServerErrorResponse>(text, JsonFlags::EnumNames);
  } catch (const JsonError&) {
  }
  try {
    const auto answer = ParseJson<Kestrel::MachineLearningResponse>(text);
    if (answer.levels)
      for (const auto& [level, entries] : *answer.levels)
        if (Kestrel::ParseInt(level))
          for (const auto& entry : entries) entry.ToLevelConfig();
  } catch (const JsonError&) {
  }
  static Listening<Bidding::BiddingAdProvider> bidding;
  static Listening<Exchange::ExchangeAdProvider> exchange;
  static Listening<PostBid::PostBidAdProvider> postBid;
  bidding.Receive(text);
  exchange.Receive(text);
  postBid.Receive(text);

  Engine::Http::Get().Route(
      "chat.test", [&text](const Engine::HttpRequest&) { return Engine::HttpResponse{.status = 200, .body = text}; });
  Engine::Preferences::DeleteKey(Kestrel::SlackDestination::ThreadIdKey);
  const auto chat = std::make_shared<Kestrel::SlackDestination>(
      "bot", "reports", Kestrel::DebugLogSettings{.ChatServiceUrl = "http://chat.test"});
  const Task<> report = chat->LogAsync({.Message = "fuzz"});
  for (int frame = 0; frame < 20 && !report.IsDone(); ++frame) Fuzzing::StartApp().RunFrame(1.0 / 60);
  Fuzzing::Require(report.IsDone());
  Engine::Http::Get().Route("chat.test", {});
  return 0;
}

// The stand-in for the game's servers: one request handler over a folder of content, with no accounts and no database.
// It needs no running App, and one thread at a time may use it. backend/README.md describes the content.
#pragma once

#include "backend/liveops.h"
#include "engine/net/http.h"
#include "prelude.h"

namespace Backend {

using namespace Engine;

// The name under which the game reaches the handler in its own process. No real host can have it.
inline constexpr std::string_view kEmbeddedHost = "server.quendrix.invalid";

class Server {
 public:
  // Throws when the folder's JSON files are missing or damaged.
  explicit Server(std::filesystem::path content = ShippedContent());
  static std::filesystem::path ShippedContent();

  HttpResponse Answer(const HttpRequest& request);

  Json settings;      // The remote configuration.
  Json initSections;  // What else a start-up response holds.
  Json rewards;       // The grants that are not yet consumed.
  std::string tokenKey, signatureKey;
  std::string chatToken;  // The debug chat bot's; empty refuses every chat call.
  LiveOpsServer liveOps;
  Json bidding;  // The bidding server's one bidder: its "name" and "price", the CPM in US dollars.

 private:
  HttpResponse AnswerCall(const std::string& origin, std::string_view endpoint, const HttpRequest& request);
  HttpResponse AnswerEvents(const Json& body);                                   // events.cpp
  HttpResponse AnswerPushToken(const Json& body);                                // events.cpp
  HttpResponse AnswerChat(std::string_view method, const HttpRequest& request);  // chat.cpp
  HttpResponse AnswerAuction(const HttpRequest& request);                        // auction.cpp
  HttpResponse InitResponse(const std::string& origin, const std::string& installId) const;
  HttpResponse File(const std::string& origin, std::string_view path) const;
  std::string TokenOf(const std::string& installId) const;

  std::filesystem::path content_;
  int chatMessages_ = 0;
};

}  // namespace Backend

/*
 * Answers HTTP requests from an in-process backend and spoils the answers as a test has asked.
 * Each request is recorded, answered by the backend unless a refusal applies, changed by every
 * matching trouble in the order they were added, and then kept back while a hold matches its
 * address. One mutex guards the backend, the troubles, the holds and the record, so a test can
 * change them while requests come in.
 */
#include "tests/support/test_server.h"

#include "screens/start_game.h"

namespace Testing {

void TestServer::Connect() const {
  Kestrel::UseServer(Url());
  // Real answers take time on the wall clock, so each frame allows a sixtieth of a second for
  // them.
  Http::Get().waitPerFrame = 1.0 / 60;
}

// The change runs later, inside Answer with the mutex held, so it must not call back into this
// object.
void TestServer::Tamper(std::string part, std::function<void(HttpResponse&)> change, int times) {
  const std::scoped_lock lock(mutex_);
  troubles_.push_back({std::move(part), std::move(change), times});
}

void TestServer::Delay(std::string part, double seconds, int times) {
  Tamper(std::move(part), [seconds](HttpResponse& response) { response.delay = seconds; }, times);
}

void TestServer::Fail(std::string part, int status, int times, std::string body) {
  // Replaces the whole response, and the backend has already acted on the request. After an
  // earlier Delay the delay is lost; a Delay added after this one slows the failure.
  Tamper(std::move(part), [=](HttpResponse& response) { response = {.status = status, .body = body}; }, times);
}

void TestServer::Refuse(std::string part, int status, int times, std::string body) {
  const std::scoped_lock lock(mutex_);
  troubles_.push_back(
      {std::move(part), [=](HttpResponse& response) { response = {.status = status, .body = body}; }, times, true});
}

void TestServer::Cut(std::string part, int times) {
  const auto cut = [](HttpResponse& response) {
    // The full length is announced before the body is halved: of 100 bytes, the header promises
    // 100 and 50 are sent.
    response.headers["Content-Length"] = ToText(response.body.size());
    response.body.resize(response.body.size() / 2);
  };
  Tamper(std::move(part), cut, times);
}

void TestServer::Drip(std::string part, double seconds, int times) {
  Tamper(std::move(part), [seconds](HttpResponse& response) { response.drip = seconds; }, times);
}

void TestServer::Hold(std::string part) {
  const std::scoped_lock lock(mutex_);
  held_.push_back(std::move(part));
}

void TestServer::Let() {
  {
    const std::scoped_lock lock(mutex_);
    held_.clear();
  }
  let_.notify_all();
}

void TestServer::Mend() {
  const std::scoped_lock lock(mutex_);
  // Holds stay in force; only Let ends them.
  troubles_.clear();
}

void TestServer::ExpireTokens() {
  // The key grows by a character, so each call gives one that differs from all before it.
  Edit([](Backend::Server& server) { server.tokenKey += "+"; });
}

void TestServer::Edit(const std::function<void(Backend::Server&)>& change) {
  const std::scoped_lock lock(mutex_);
  change(server_);
}

std::vector<HttpRequest> TestServer::Requests(std::string_view part) {
  const std::scoped_lock lock(mutex_);
  std::vector<HttpRequest> matching = requests_;
  std::erase_if(matching, [&](const HttpRequest& request) { return !Contains(request.url, part); });
  return matching;
}

HttpResponse TestServer::Answer(const HttpRequest& request) {
  std::unique_lock lock(mutex_);
  requests_.push_back(request);
  const auto unseen = [&](const Trouble& trouble) {
    return trouble.unseen && trouble.times != 0 && Contains(request.url, trouble.part);
  };
  // Checked before the loop below counts the refusal down, under the same lock, so its last use
  // still keeps the request from the backend.
  HttpResponse response = std::ranges::any_of(troubles_, unseen) ? HttpResponse() : server_.Answer(request);
  for (Trouble& trouble : troubles_) {
    if (trouble.times == 0 || !Contains(request.url, trouble.part)) continue;
    --trouble.times;
    trouble.change(response);
  }
  // Waiting releases the mutex, so Let and other requests can go on. The response is already made,
  // so a later Edit or Mend does not alter it.
  let_.wait(lock,
            [&] { return std::ranges::none_of(held_, [&](const auto& part) { return Contains(request.url, part); }); });
  return response;
}

}  // namespace Testing

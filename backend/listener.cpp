/*
 * Runs an HTTP server from httplib on a thread of its own and turns each of its requests into an
 * engine request for one handler. The constructor binds the port, starts the thread and waits
 * until the server runs; the destructor ends both. Each request is rebuilt, handled under a mutex
 * and then sent outside it, with the stopping flag shared by the destructor and the answers still
 * sleeping.
 */
#include "backend/listener.h"

#include <httplib.h>

#include "engine/net/multipart.h"

namespace Backend {
namespace {

constexpr const char* kLoopback = "127.0.0.1";

// Until the listener stops, then at once.
void Sleep(double seconds, const std::atomic<bool>& stopping) {
  // The wait is cut into steps so that a stop is noticed within about 10 ms: 0.025 seconds are
  // slept as 0.01, 0.01 and 0.005.
  constexpr double kStep = 0.01;
  for (; seconds > 0 && !stopping; seconds -= kStep)
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, kStep)));
}

void Send(Engine::HttpResponse answer, httplib::Response& response, const std::atomic<bool>& stopping) {
  Sleep(answer.delay, stopping);
  response.status = answer.status;
  answer.headers.try_emplace("Content-Type", "application/octet-stream");
  // Both headers are taken out before the rest are copied, as the library is given type and length
  // by the calls below. The default type above ensures that there is one to take out.
  const std::string type = answer.headers.extract("Content-Type").mapped();
  const auto length = answer.headers.extract("Content-Length");
  response.headers.insert(answer.headers.begin(), answer.headers.end());
  if (answer.drip > 0) {
    // The library calls this until the whole length is written, one byte a call, so 5 bytes at a
    // drip of 0.1 take about half a second. It runs after Send has returned, hence the copy of the
    // body.
    const auto drip = [body = answer.body, seconds = answer.drip, &stopping](std::size_t offset, std::size_t,
                                                                             httplib::DataSink& sink) {
      Sleep(seconds, stopping);
      return !stopping && sink.write(&body[offset], 1);
    };
    return response.set_content_provider(answer.body.size(), type, drip);
  }
  if (!length) return response.set_content(answer.body, type);
  response.set_content_provider(std::stoul(length.mapped()), type,
                                [body = answer.body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                  sink.write(body.data(), body.size());
                                  // False ends the transfer: with a length of 100 and a body of 40
                                  // bytes, the client gets 40 and then a closed connection.
                                  return false;
                                });
}

// Made afresh, and signed by its own key.
std::unique_ptr<httplib::Server> SelfSignedServer() {
  const std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key(EVP_RSA_gen(2048), EVP_PKEY_free);
  const std::unique_ptr<X509, void (*)(X509*)> certificate(X509_new(), X509_free);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate.get()), 0);
  X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
  X509_set_pubkey(certificate.get(), key.get());
  X509_NAME* name = X509_get_subject_name(certificate.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(kLoopback), -1, -1, 0);
  // An issuer equal to the subject makes it self-signed. The signature covers the fields, so
  // signing comes last.
  X509_set_issuer_name(certificate.get(), name);
  X509_sign(certificate.get(), key.get(), EVP_sha256());
  return std::make_unique<httplib::SSLServer>(certificate.get(), key.get());
}

}  // namespace

struct Listener::State {
  std::unique_ptr<httplib::Server> server;
  bool secure = false;
  std::atomic<bool> stopping = false;
  int port = 0;
  std::mutex handling;
  std::thread thread;
};

Listener::Listener(int port, Engine::Http::Handler handler, Security security) : state_(std::make_unique<State>()) {
  state_->secure = security == Security::SelfSigned;
  state_->server = state_->secure ? SelfSignedServer() : std::make_unique<httplib::Server>();
  const auto serve = [this, handler](const httplib::Request& request, httplib::Response& response) {
    Engine::HttpRequest asked{.url = Url() + request.target,
                              .method = request.method,
                              .headers = {request.headers.begin(), request.headers.end()},
                              .body = request.body};
    // The library takes a form apart before the handler sees it, so the form is put together again,
    // its parts in the order of their names.
    if (request.is_multipart_form_data()) {
      Engine::MultipartForm form;
      for (const auto& [name, part] : request.files) {
        if (part.filename.empty())
          form.Add(name, part.content);
        else
          form.AddFile(name, part.filename, part.content, part.content_type);
      }
      // The header must name the boundary of the rebuilt body, not the client's.
      asked.headers["Content-Type"] = form.ContentType();
      asked.body = form.Body();
    }
    std::unique_lock lock(state_->handling);
    auto answer = handler(asked);
    // Released before sending, so that a delayed or dripping answer does not hold up other
    // requests.
    lock.unlock();
    Send(std::move(answer), response, state_->stopping);
  };
  httplib::Server& server = *state_->server;
  server.Get(".*", serve).Post(".*", serve).Put(".*", serve).Delete(".*", serve);
  server.set_payload_max_length(16 << 20);
  // An idle connection would hold up the end for seconds.
  server.set_keep_alive_max_count(1);
  // The library's own choice would let a second server share the port.
  server.set_socket_options([](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });

  state_->port = port == 0 ? server.bind_to_any_port(kLoopback) : server.bind_to_port(kLoopback, port) ? port : -1;
  // Thrown before the thread starts, since a failed constructor runs no destructor of Listener,
  // and destroying a joinable thread ends the program.
  if (state_->port < 0) throw std::runtime_error(fmt::format("Cannot listen on port {}. Choose another.", port));
  state_->thread = std::thread([&server] { server.listen_after_bind(); });
  // A server that is stopped before it runs would run for ever.
  while (!server.is_running()) std::this_thread::yield();
}

Listener::~Listener() {
  // Set before the join, which would otherwise wait out every delay and drip in progress.
  state_->stopping = true;
  state_->server->stop();
  state_->thread.join();
}

std::string Listener::Url() const {
  return fmt::format("{}://{}:{}", state_->secure ? "https" : "http", kLoopback, state_->port);
}

}  // namespace Backend

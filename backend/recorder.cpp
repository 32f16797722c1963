#include "backend/recorder.h"

#include <cstdio>

#include "engine/core/bytes.h"
#include "engine/net/uri.h"

namespace Backend {

using namespace Engine;

Recorder::Recorder(const std::filesystem::path& file) : file_(std::fopen(file.c_str(), "ae")) {
  if (!file_) throw std::runtime_error(fmt::format("Cannot record to {}: {}", file.string(), std::strerror(errno)));
}

Recorder::~Recorder() { std::fclose(file_); }

void Recorder::Add(const HttpRequest& request) {
  // The system's clock, not the engine's, which belongs to the game's thread.
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TimeSpan::kSecond>>;
  const DateTime now = DateTime::UnixEpoch() +
                       TimeSpan{std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count()};
  const auto uri = Uri::Parse(request.url);
  // A JSON string holds text only, so a body of other bytes (an uploaded archive) is kept whole in base64.
  const bool text = IsUtf8(request.body);
  const std::string line =
      Json(JsonObject{{"path", uri ? uri->path : request.url},
                      {"time", now.Format("O")},
                      {text ? "body" : "bodyBase64", text ? request.body : ToBase64(request.body)}})
          .Dump();
  std::fputs((line + "\n").c_str(), file_);
  std::fflush(file_);
}

}  // namespace Backend

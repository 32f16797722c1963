// What the embedded live-operations server remembers of the installs between runs, as a start reads it back: a file
// that is not what it writes is set aside, and it answers the installs it kept, and others, as always. Whatever it
// then writes, the next start reads.
#include "backend/server.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "fuzz/fuzz_app.h"

using namespace Engine;

namespace {

void Ask(Backend::Server& server, const std::string& installId) {
  const Json body = JsonObject{
      {"app_id", "fuzz"},
      {"install_id", installId},
      {"attributes", JsonObject{{"level", 3}}},
      {"triggers",
       Json::Parse(R"([{"key":"lobby_view"},{"key":"game_start","arguments":{"session_games_counter":9}}])")}};
  const HttpResponse answer =
      server.Answer({.url = "http://host:81/api/v3/campaigns", .method = "POST", .body = body.Dump()});
  Fuzzing::Require(answer.status == 200);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  static Backend::Server server;
  const Files::Path file = DataDirectory::Persistent() / "stand-in" / "liveops.json";
  const std::string setAside = file.string() + ".corrupt";
  const std::string_view text = Fuzzing::TextOf(data, size);
  Files::CreateFolder(file.parent_path());
  Files::Write(file, text);

  std::optional<Json> kept;  // As the server reads it: without a byte-order mark, and as UTF-8.
  try {
    kept = Json::TryParse(Files::ReadText(file).value_or(""));
  } catch (const FileError&) {
  }
  server.liveOps.RememberIn(file);
  if (!kept || !kept->IsObject()) Fuzzing::Require(Files::Exists(setAside));
  std::vector<std::string> installs = {"fuzz-install"};
  // An install kept under an empty id is asked for by none: a request without an id is refused, as it should be.
  if (kept && kept->IsObject() && !Files::Exists(setAside))
    for (const auto& [id, install] : kept->Entries())
      if (installs.size() < 4 && !id.empty()) installs.push_back(id);
  for (const std::string& id : installs) Ask(server, id);

  std::filesystem::remove_all(setAside);
  server.liveOps.RememberIn(file);
  Fuzzing::Require(!Files::Exists(setAside));
  std::filesystem::remove_all(file.parent_path());
  return 0;
}

// The file that `--remote-config` names, as a start reads it: it is refused with a line that says what to mend unless
// it holds a JSON object, which the embedded server merges into the remote configuration that it serves. Whatever that
// makes, the server answers the start-up call with settings, in an answer that the game reads.
#include "kit/core/remote_config.h"
#include "backend/server.h"
#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "fuzz/fuzz_app.h"
#include "kit/core/game_server_models.h"
#include "kit/core/sdk.h"
#include "screens/start_game.h"

using namespace Kestrel;

namespace {

int Depth(const Json& value) {
  int deepest = 0;
  for (const Json& item : value.Items()) deepest = std::max(deepest, Depth(item));
  for (const auto& [name, member] : value.Entries()) deepest = std::max(deepest, Depth(member));
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::StartApp();
  static Backend::Server server;
  static const Json shipped = server.settings;
  const Files::Path file = DataDirectory::Root() / "remote-config.json";
  Files::Write(file, Fuzzing::TextOf(data, size));
  Json patch;
  try {
    patch = ReadRemoteConfigPatch(file);
  } catch (const FileError&) {
    return 0;
  } catch (const std::runtime_error& error) {
    Fuzzing::Require(std::string_view(error.what()).starts_with("--remote-config needs a JSON object"));
    return 0;
  }
  Fuzzing::Require(patch.IsObject());
  server.settings = shipped;
  server.settings.MergePatch(patch);

  const HttpResponse answer =
      server.Answer({.url = fmt::format("http://{}/api/v4/install_init", Backend::kEmbeddedHost),
                     .method = "POST",
                     .body = R"({"app_id": "fuzz", "install_id": "fuzz-install"})"});
  Fuzzing::Require(answer.status == 200);
  Corvane::InitCallResponse response;
  try {
    response = ParseJson<Corvane::InitCallResponse>(answer.body);
  } catch (const JsonError&) {
    // Settings nested as deep as a file may be lie deeper in the answer than the game reads: the start-up call then
    // fails as it does for any answer that does not read.
    Fuzzing::Require(Depth(server.settings) >= Json::kMaxDepth - 1);
    return 0;
  }
  Fuzzing::Require(response.Settings.has_value());
  Corvane::SDK::RemoteConfig().NewValuesFetched(response.Settings);
  Corvane::SDK::RemoteConfig().GetInt("autoloading_assets_delay");
  return 0;
}

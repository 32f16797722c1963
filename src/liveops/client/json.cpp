/*
 * The parts of the JSON helpers that need no template: raw payloads, state files and masked log
 * texts. Reading a file happens at once, while writing is queued and reports its failure only to
 * the logs.
 */
#include "liveops/client/json.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "kit/core/web_http_client.h"

namespace Corvane::LiveOps {

Json RawObject::ToJson() const {
  if (text.empty()) return nullptr;
  Json object = Json::Parse(text);
  if (!object.IsObject()) throw JsonShapeError("a payload must be a JSON object");
  return object;
}

RawObject RawObject::FromJson(const Json& json) {
  if (json.IsNull()) return {};
  if (!json.IsObject()) throw JsonShapeError("a payload must be a JSON object");
  // An empty object is kept as "{}" and so stays distinct from null, which gives an empty text and
  // is written back as null.
  return {json.Dump()};
}

// The callback runs inside the try, so JSON of the wrong shape is handled like a broken file.
// DeserializeFromFile assigns its value only once FromJson has succeeded, so a throw leaves the
// default whole.
void JSON::ReadFile(const Path& file, ILiveOpsLogger& logger, const std::function<void(const Json&)>& read) {
  try {
    if (!Files::Exists(file)) {
      logger.Log(fmt::format("[CRVLiveOps] File \"{}\" not found. Returning default value.", file.string()));
      return;
    }
    read(Json::Parse(Files::ReadText(file).value_or("")));
  } catch (const std::exception& error) {
    logger.LogError(
        fmt::format("[CRVLiveOps] Failed to deserialize json file \"{}\". Returning default value.", file.string()));
    Engine::Log::Write(LogLevel::Error, Describe(std::current_exception()));
    // Damaged, not merely unreadable now: kept aside, so that the next save does not destroy it. A folder in the
    // file's place, which would refuse every save, or a file too large to read is damage too.
    if (!dynamic_cast<const FileError*>(&error) || Files::IsDamaged(file)) Files::SetAside(file);
  }
}

void JSON::SerializeToFile(const Path& file, const Json& value, std::shared_ptr<ILiveOpsLogger> logger) {
  // The lambda captures nothing on purpose: a coroutine keeps its parameters, but captures would
  // die with this temporary lambda while the write is pending. Dump() runs before the call
  // returns, so later changes to the value do not reach the file.
  [](Task<> write, std::shared_ptr<ILiveOpsLogger> logger) -> Task<> {
    try {
      co_await write;
    } catch (const std::exception&) {
      logger->LogError("[CRVLiveOps] Exception during serialization to file.");
      LogException();
    }
  }(Files::WriteIntoFolderAsync(file, value.Dump()), std::move(logger));
}

std::string MaskJwts(std::string_view text) { return Network::MaskTokens(text, "_jwt"); }

std::string Shown(std::string_view body) { return Network::ShownBody(body, "_jwt"); }

std::filesystem::path PersistentPath(std::string_view relative) {
  // relative_path() drops the leading slash; joined with a path that starts at the root, the
  // persistent folder would be discarded.
  return DataDirectory::Persistent() / std::filesystem::path(relative).relative_path();
}

}  // namespace Corvane::LiveOps

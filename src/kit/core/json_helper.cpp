/*
 * Reads JSON from text, files, resources and encrypted files, and hands the parsed tree to a
 * reader that fills the caller's value. A failure is caught here and logged, and the reader's
 * target then keeps its default. Encrypted files hold a version byte followed by the encrypted
 * text, with a key that FileKey derives and caches. Both directions must use the same key and
 * vector.
 */
#include "kit/core/json_helper.h"

#include "engine/core/bytes.h"
#include "engine/io/files.h"
#include "engine/io/json_in_background.h"
#include "engine/io/resources.h"
#include "kit/core/sdk.h"
#include "platform/application.h"

namespace Corvane {
namespace {

// The first byte of an encrypted file. It must not become 0, which ReadEncryptedFile takes to mean
// that there is no content.
constexpr char kFormatVersion = 1;
constexpr std::string_view kVector = "\x5b\x1e\x9c\x07\xd3\xa8\xf2\x64\xe0\xb7\xc9\x5a\x1d\x2f\x8e\x36";

// The key is built once from the settings' key and the app's identifier (or the one a test put in its place), and
// again only when the settings' key changes.
struct FileKeyCache {
  std::optional<std::string> bundleId;
  std::optional<std::string> builtFrom;
  std::string key;
};

// Joins the two texts and hashes the result ten times over. Changing either text, their order or
// the number of rounds makes existing encrypted files unreadable. On the first call builtFrom is
// empty, which differs from any text, so the key is built.
const std::string& FileKey() {
  FileKeyCache& cache = Static<FileKeyCache>();
  std::string text =
      SDK::Settings().LocalFileEncryptionKey + cache.bundleId.value_or(std::string(Platform::kAppIdentifier));
  if (cache.builtFrom != text) {
    cache.key = text;
    for (int round = 0; round < 10; ++round) cache.key = Sha256(cache.key);
    cache.builtFrom = std::move(text);
  }
  return cache.key;
}

// Call it only from within a catch block, since Exception() logs the exception that is being
// handled.
void LogFailure(std::string_view source) {
  SDK::Logger().Error("[CRVSDK] Failed to deserialize {}", source);
  SDK::Logger().Exception();
}

}  // namespace

void JSON::ReadString(std::string_view json, const Reader& read) try {
  if (!json.empty()) read(*JsonParsedAhead::TreeOf(json));
} catch (const std::exception&) {
  LogFailure(fmt::format("json string {}", json));
}

void JSON::ReadFile(const Path& file, const Reader& read) try {
  if (const auto text = Files::ReadText(file)) read(Json::Parse(*text));
} catch (const std::exception&) {
  LogFailure(fmt::format("json file \"{}\"", file.string()));
}

// The path and the reader are taken by value, because they must outlive the suspensions. The
// reader's target lives in the caller's coroutine, which waits for this one.
Task<> JSON::ReadFileOffTheFrame(Path file, Reader read) {
  try {
    auto text = co_await Files::ReadTextAsync(file);
    if (!text) co_return;
    const JsonParse parse = co_await ParseOffTheFrame(std::make_shared<const std::string>(std::move(*text)));
    read(parse.Tree());
  } catch (const std::exception&) {
    LogFailure(fmt::format("json file \"{}\"", file.string()));
  }
}

void JSON::ReadResource(std::string_view path, bool optional, const Reader& read) try {
  if (const auto text = Resources::Text(path))
    read(Json::Parse(*text));
  else if (!optional)
    SDK::Logger().Error("[CRVSDK] Failed to deserialize json resource \"{}\". Resource does not exist", path);
} catch (const std::exception&) {
  LogFailure(fmt::format("json resource \"{}\"", path));
}

void JSON::ReadEncrypted(const Path& file, const Reader& read) try {
  // The check keeps a missing file silent; ReadEncryptedFile would throw.
  if (Files::Exists(file)) read(Json::Parse(ReadEncryptedFile(file).value_or("")));
} catch (const std::exception&) {
  LogFailure(fmt::format("encrypted json file \"{}\"", file.string()));
}

void JSON::SetUnitTestBundleId(std::string id) {
  FileKeyCache& cache = Static<FileKeyCache>();
  cache.bundleId = std::move(id);
  cache.builtFrom.reset();
}

void JSON::SerializeToFile(const Path& file, const Json& value) {
  Files::CreateFolder(file.parent_path());
  Files::Write(file, value.Dump());
}

void JSON::SerializeToEncryptedFile(const Path& file, const Json& value) {
  Files::CreateFolder(file.parent_path());
  Files::Write(file, kFormatVersion + AesEncrypt(value.Dump(), FileKey(), kVector));
}

std::optional<std::string> JSON::ReadEncryptedFile(const Path& file) {
  const auto bytes = Files::Read(file);
  if (!bytes) throw FileError(file.string() + " does not exist");
  if (bytes->empty() || bytes->front() == 0) return std::nullopt;
  // Skips the version byte, then cuts the zero bytes at the end. The explicit length matters, as a
  // view made from "\0" alone would be empty.
  return TrimEnd(AesDecrypt(bytes->substr(1), FileKey(), kVector), std::string_view("\0", 1));
}

}  // namespace Corvane

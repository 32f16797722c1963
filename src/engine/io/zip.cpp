#include "engine/io/zip.h"

#include <zip.h>

#include "engine/core/strings.h"
#include "engine/io/files.h"

namespace Engine {
namespace {

using Source = std::unique_ptr<zip_source_t, void (*)(zip_source_t*)>;
using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

// libzip writes no bytes at all for an archive without files; this is the bare end record.
const std::string kEmptyArchive = std::string("PK\5\6") + std::string(18, '\0');
constexpr zip_uint16_t kFirstDosDate = 1 << 5 | 1;

Source SourceOver(std::string_view bytes) {
  Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), zip_source_free);
  if (!source) throw std::bad_alloc();
  return source;
}

Archive Open(const Source& source, int flags) {
  Archive archive(zip_open_from_source(source.get(), flags, nullptr), zip_discard);
  if (!archive) throw BadData("The data is not a zip archive");
  zip_source_keep(source.get());  // The archive has taken over the first reference.
  return archive;
}

// Counts what really comes out, since the sizes that an archive declares may lie.
std::string ReadAll(auto read, std::size_t sizeLimit) {
  std::string bytes;
  char chunk[16 << 10];
  while (const zip_int64_t count = read(chunk, sizeof chunk)) {
    if (count < 0) throw BadData("The zip archive is damaged");
    if (bytes.append(chunk, count).size() > sizeLimit) throw BadData("The zip archive unpacks to too much");
  }
  return bytes;
}

}  // namespace

std::string Zip(const ZipFiles& files) {
  if (files.empty()) return kEmptyArchive;
  const Source packed = SourceOver({});
  Archive archive = Open(packed, ZIP_TRUNCATE);
  for (const auto& [path, content] : files) {
    Source source = SourceOver(content);
    const zip_int64_t index = zip_file_add(archive.get(), path.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error(zip_strerror(archive.get()));
    source.release();
    zip_file_set_dostime(archive.get(), index, 0, kFirstDosDate, 0);
  }
  if (zip_close(archive.get()) != 0) throw std::runtime_error(zip_strerror(archive.get()));
  archive.release();
  zip_source_open(packed.get());
  return ReadAll([&](char* to, std::size_t size) { return zip_source_read(packed.get(), to, size); }, SIZE_MAX);
}

ZipArchive::ZipArchive(std::string archive) : bytes_(std::move(archive)) {
  if (bytes_.empty()) throw BadData("The data is not a zip archive");
  const Source source = SourceOver(bytes_);
  const Archive opened = Open(source, ZIP_RDONLY);
  for (zip_int64_t index = 0; index < zip_get_num_entries(opened.get(), 0); ++index) {
    const char* name = zip_get_name(opened.get(), index, 0);
    const std::string path = name ? name : "";
    if (path.ends_with('/')) continue;
    if (!std::ranges::all_of(Split(path, "/"), IsPlainSegment)) throw BadData("The zip archive has an unsafe path");
    if (entries_.insert_or_assign(path, index).second) paths_.push_back(path);
  }
}

std::optional<std::string> ZipArchive::Read(std::string_view path, std::size_t sizeLimit) const {
  const auto found = entries_.find(path);
  if (found == entries_.end()) return std::nullopt;
  const Source source = SourceOver(bytes_);
  const Archive opened = Open(source, ZIP_RDONLY);
  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(opened.get(), found->second, 0),
                                                               zip_fclose);
  if (!file) throw BadData("The zip archive is damaged");
  return ReadAll([&](char* to, std::size_t size) { return zip_fread(file.get(), to, size); }, sizeLimit);
}

}  // namespace Engine

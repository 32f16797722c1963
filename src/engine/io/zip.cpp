/*
 * Packs and unpacks zip archives with libzip, whose sources stand over bytes in memory or an open
 * file. Zip builds an archive in a memory source and reads the result back from it. ZipArchive
 * takes the checksum, opens the archive and indexes its paths once, in the constructor; after that
 * Read and Verify go through Unpack, which holds the lock and streams one file in chunks. Trouble
 * with an archive being read comes out as BadData.
 */
#include "engine/io/zip.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/core/strings.h"
#include "engine/io/files.h"

namespace Engine {
namespace {

using Source = std::unique_ptr<zip_source_t, void (*)(zip_source_t*)>;
using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;

// libzip writes no bytes at all for an archive without files; this is the bare end record.
const std::string kEmptyArchive = std::string("PK\5\6") + std::string(18, '\0');
// The day is in the low five bits and the month above them, so 33 is 1 January 1980. A fixed date
// keeps the time of packing out of the bytes.
constexpr zip_uint16_t kFirstDosDate = 1 << 5 | 1;

// The bytes are neither copied nor freed by libzip, so they must outlive the source.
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
std::size_t Stream(auto read, std::size_t sizeLimit, const std::function<void(std::string_view)>& take) {
  std::size_t total = 0;
  char chunk[16 << 10];
  while (const zip_int64_t count = read(chunk, sizeof chunk)) {
    if (count < 0) throw BadData("The zip archive is damaged");
    // Checked before the chunk is handed on, so `take` never gets bytes past the limit. With a
    // limit of 20000, a first chunk of 16384 passes and a second full one throws; a total of
    // exactly 20000 is allowed.
    if ((total += count) > sizeLimit) throw BadData("The zip archive unpacks to too much");
    take({chunk, static_cast<std::size_t>(count)});
  }
  return total;
}

std::string ReadAll(auto read, std::size_t sizeLimit) {
  std::string bytes;
  Stream(read, sizeLimit, [&](std::string_view chunk) { bytes += chunk; });
  return bytes;
}

// Leaves the file back at its start. A count of 0 means the end or an error, and ferror tells them
// apart.
std::uint32_t ChecksumOf(std::FILE* file) {
  std::uint32_t crc = 0;
  char chunk[16 << 10];
  while (const std::size_t count = std::fread(chunk, 1, sizeof chunk, file)) crc = Crc32({chunk, count}, crc);
  if (std::ferror(file) || std::fseek(file, 0, SEEK_SET) != 0) throw BadData("The zip archive cannot be read");
  return crc;
}

}  // namespace

std::string Zip(const ZipFiles& files) {
  if (files.empty()) return kEmptyArchive;
  const Source packed = SourceOver({});
  Archive archive = Open(packed, ZIP_TRUNCATE);
  // The contents are read only in zip_close, so `files` must stay unchanged until then.
  for (const auto& [path, content] : files) {
    Source source = SourceOver(content);
    const zip_int64_t index = zip_file_add(archive.get(), path.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error(zip_strerror(archive.get()));
    // The archive owns the source only once the adding has succeeded; before that, a throw must
    // still free it here.
    source.release();
    zip_file_set_dostime(archive.get(), index, 0, kFirstDosDate, 0);
  }
  if (zip_close(archive.get()) != 0) throw std::runtime_error(zip_strerror(archive.get()));
  // A successful zip_close has freed the archive, while after a failed one it still has to be
  // discarded.
  archive.release();
  // The source outlives its archive because Open took a second reference to it.
  zip_source_open(packed.get());
  return ReadAll([&](char* to, std::size_t size) { return zip_source_read(packed.get(), to, size); }, SIZE_MAX);
}

// The archive stays open over its bytes or its file for as long as it lives; libzip allows one user at a time.
struct ZipArchive::Opened {
  Source source;
  Archive archive;
  std::mutex mutex;
};

ZipArchive::ZipArchive(std::string archive) : ZipArchive(std::move(archive), nullptr) {}

std::unique_ptr<ZipArchive> ZipArchive::OpenFile(const std::filesystem::path& file) {
  std::FILE* opened = std::fopen(file.c_str(), "rbe");
  if (!opened) throw BadData(fmt::format("The zip archive cannot be opened: {}", std::strerror(errno)));
  // The constructor takes over the file, and closes it by hand when it fails before the source
  // owns it.
  return std::unique_ptr<ZipArchive>(new ZipArchive({}, opened));
}

ZipArchive::ZipArchive(std::string bytes, std::FILE* file) : bytes_(std::move(bytes)) {
  Source source(nullptr, zip_source_free);
  if (file) {
    try {
      checksum_ = ChecksumOf(file);
    } catch (...) {
      std::fclose(file);
      throw;
    }
    // The source owns the file from here, and closes it when it is freed.
    source.reset(zip_source_filep_create(file, 0, -1, nullptr));
    if (!source) {
      std::fclose(file);
      throw std::bad_alloc();
    }
  } else {
    if (bytes_.empty()) throw BadData("The data is not a zip archive");
    checksum_ = Crc32(bytes_);
    // The source points into `bytes_`, which must stay as it is while the archive is open.
    source = SourceOver(bytes_);
  }
  Archive archive = Open(source, ZIP_RDONLY);
  for (zip_int64_t index = 0; index < zip_get_num_entries(archive.get(), 0); ++index) {
    const char* name = zip_get_name(archive.get(), index, 0);
    const std::string path = name ? name : "";
    // Folders are entries whose names end in a slash.
    if (path.ends_with('/')) continue;
    if (!std::ranges::all_of(Split(path, "/"), IsPlainSegment)) throw BadData("The zip archive has an unsafe path");
    // Of entries with the same path the last one is read, but the path is listed once, where it
    // first came. With "a" at 0 and 3, Read gives entry 3.
    if (entries_.insert_or_assign(path, index).second) paths_.push_back(path);
  }
  opened_.reset(new Opened{std::move(source), std::move(archive)});
}

ZipArchive::~ZipArchive() = default;

std::size_t ZipArchive::Unpack(std::uint64_t index, std::size_t sizeLimit,
                               const std::function<void(std::string_view)>& take) const {
  // Held until the whole file is out, so `take` must not read from the same archive: it would wait
  // for itself.
  const std::scoped_lock lock(opened_->mutex);
  const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(opened_->archive.get(), index, 0),
                                                               zip_fclose);
  if (!file) throw BadData("The zip archive is damaged");
  // Stream reads on until it gets 0, and libzip compares the file's CRC when it reaches that end.
  return Stream([&](char* to, std::size_t size) { return zip_fread(file.get(), to, size); }, sizeLimit, take);
}

std::optional<std::string> ZipArchive::Read(std::string_view path, std::size_t sizeLimit) const {
  const auto found = entries_.find(path);
  if (found == entries_.end()) return std::nullopt;
  std::string bytes;
  Unpack(found->second, sizeLimit, [&](std::string_view chunk) { bytes += chunk; });
  return bytes;
}

void ZipArchive::Verify(std::size_t sizeLimit) const {
  // Each file gets what the ones before it left: with a limit of 100 and files of 60 and 30, the
  // second may use 40 and a third 10. Unpack throws rather than exceed its limit, so the
  // subtraction cannot wrap.
  for (const std::string& path : paths_) sizeLimit -= Unpack(entries_.find(path)->second, sizeLimit, [](auto) {});
}

}  // namespace Engine

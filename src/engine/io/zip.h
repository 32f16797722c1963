// Zip archives, packed in memory, and unpacked from memory or from disk.
#pragma once

#include <cstdio>

#include "engine/core/bytes.h"

namespace Engine {

// The content of each file by its path, such as "levels/1.json".
using ZipFiles = std::map<std::string, std::string, std::less<>>;

// The same files always give the same bytes.
std::string Zip(const ZipFiles& files);
// An archive that is unpacked one file at a time, when that is read. One in memory holds only its packed bytes; one on
// disk only its directory, and it keeps the file open, so that it goes on reading the same bytes should another file
// take that one's place. Reads may come from any thread.
class ZipArchive {
 public:
  // Throws BadData for a damaged archive or a path that leaves it.
  explicit ZipArchive(std::string archive);
  // The same, and BadData for a file that cannot be opened.
  static std::unique_ptr<ZipArchive> OpenFile(const std::filesystem::path& file);
  ~ZipArchive();

  // In the archive's order, without its folders.
  const std::vector<std::string>& Paths() const { return paths_; }
  bool Contains(std::string_view path) const { return entries_.contains(path); }
  // None for a path that the archive lacks. Throws BadData for a file that is damaged or unpacks to more than the
  // limit.
  std::optional<std::string> Read(std::string_view path, std::size_t sizeLimit = kUnpackedSizeLimit) const;
  // Unpacks every file once, keeping none: throws BadData for a damaged one, or for more than the limit in all.
  void Verify(std::size_t sizeLimit = kUnpackedSizeLimit) const;
  // The CRC-32 of the archive's packed bytes.
  std::uint32_t Checksum() const { return checksum_; }

 private:
  struct Opened;
  ZipArchive(std::string bytes, std::FILE* file);
  // Hands each piece of the file to `take`, and gives how many bytes came out.
  std::size_t Unpack(std::uint64_t index, std::size_t sizeLimit,
                     const std::function<void(std::string_view)>& take) const;

  std::string bytes_;
  std::uint32_t checksum_ = 0;
  std::unique_ptr<Opened> opened_;
  std::vector<std::string> paths_;
  std::map<std::string, std::uint64_t, std::less<>> entries_;
};

}  // namespace Engine

// Zip archives, packed and unpacked in memory.
#pragma once

#include "engine/core/bytes.h"

namespace Engine {

// The content of each file by its path, such as "levels/1.json".
using ZipFiles = std::map<std::string, std::string, std::less<>>;

// The same files always give the same bytes.
std::string Zip(const ZipFiles& files);
// An archive that is unpacked one file at a time, when that is read: only its packed bytes are held.
class ZipArchive {
 public:
  // Throws BadData for a damaged archive or a path that leaves it.
  explicit ZipArchive(std::string archive);

  // In the archive's order, without its folders.
  const std::vector<std::string>& Paths() const { return paths_; }
  bool Contains(std::string_view path) const { return entries_.contains(path); }
  // None for a path that the archive lacks. Throws BadData for a file that is damaged or unpacks to more than the
  // limit.
  std::optional<std::string> Read(std::string_view path, std::size_t sizeLimit = kUnpackedSizeLimit) const;

 private:
  std::string bytes_;
  std::vector<std::string> paths_;
  std::map<std::string, std::uint64_t, std::less<>> entries_;
};

}  // namespace Engine

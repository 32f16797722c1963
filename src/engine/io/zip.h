// Zip archives, packed and unpacked in memory.
#pragma once

#include "engine/core/bytes.h"

namespace Engine {

// The content of each file by its path, such as "levels/1.json".
using ZipFiles = std::map<std::string, std::string, std::less<>>;

// The same files always give the same bytes.
std::string Zip(const ZipFiles& files);
// Throws BadData for a damaged archive, one that unpacks to more than the limit, or a path that leaves the archive.
ZipFiles Unzip(std::string_view archive, std::size_t sizeLimit = kUnpackedSizeLimit);

}  // namespace Engine

// A file that is changed in place, for the few stores that must not be rewritten whole at every change. It is still
// created aside and renamed, so nobody sees it half made, and every operation takes its turn on the file worker after
// all the file operations called before it: no frame waits for the disk. A write reaches the system before the next
// operation starts, without waiting for the disk, so a killed game loses none of it; a machine that loses power may.
//
//   RandomAccessFile file = RandomAccessFile::Open(path, std::string(4096, '\0'));
//   file.Write({{4000, record}, {0, header}});  // In this order.
//   std::string bytes = co_await file.ReadAll();
#pragma once

#include "engine/io/files.h"

namespace Engine {

class RandomAccessFile {
 public:
  struct Piece {
    std::int64_t offset = 0;
    std::string bytes;
  };

  // Creates the file with these bytes when there is none. Should that or opening it fail, every operation fails with
  // that FileError; so does every operation after one that failed, so the file keeps what the last whole one left.
  static RandomAccessFile Open(Files::Path file, std::string initialBytes);

  // Throws FileError for a file larger than the limit.
  Task<std::string> ReadAll(std::size_t sizeLimit = Files::kSizeLimit) const;
  // In the order given; the file grows where one reaches past its end.
  Task<> Write(std::vector<Piece> pieces) const;
  // Reads those bytes first, so the two places may overlap.
  Task<> Copy(std::int64_t from, std::int64_t size, std::int64_t to) const;
  // Closes the file and deletes it, or renames it to `<file>.corrupt` for a look later. Nothing works after either.
  Task<> Delete() const;
  Task<> SetAside() const;

 private:
  struct Shared;
  explicit RandomAccessFile(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  Task<std::optional<std::string>> Run(std::function<std::optional<std::string>(Shared&)> work) const;

  std::shared_ptr<Shared> shared_;
};

}  // namespace Engine

// A first-in-first-out queue of byte strings kept in one file, so that analytics records outlive the process. It is the
// one file of the game that is changed in place: every change writes its element and then the 40-byte header, each in
// one write, so a kill at any moment leaves a header that describes whole elements. The file is trusted no further than
// its size: a header or an element that does not fit in it makes the queue refuse the file.
//
// Layout, little-endian: five 64-bit fields (bufferSize, firstElementStart, lastUnringedElementEnd, lastElementEnd,
// elementCount), then a data area of bufferSize bytes in which elements, each a 32-bit length and its bytes, follow
// each other and wrap around to its start. Positions are offsets in the file. When an element does not fit, the area
// doubles; it never shrinks.
#pragma once

#include "engine/io/random_access_file.h"
#include "prelude.h"

namespace Corvane {

class BinaryQueue {
 public:
  static constexpr std::int64_t HeaderSize = 40, InitialBufferSize = 102400;

  explicit BinaryQueue(std::filesystem::path path) : path_(std::move(path)) {}

  // Creates the file when it is missing and reads its header. Throws FileError when the file cannot be read or does
  // not hold together; the queue is then unusable, and the file is the caller's to set aside or delete. A second call
  // does nothing.
  Task<> Initialize();
  // The element goes in at once. The task ends when it is in the file; should that fail, so does every later change.
  Task<> Add(std::string_view bytes);
  // Every element, oldest first, as the file holds them at the call.
  Task<> ForEach(std::function<void(std::string_view)> visitor) const;
  // Those of a whole file, which the path names in errors. Throws FileError when it does not hold together.
  static std::vector<std::string_view> Elements(const std::filesystem::path& path, std::string_view image);
  // Throws std::out_of_range for more elements than there are and std::invalid_argument for a negative count, and then
  // changes nothing.
  Task<> Dequeue(std::int64_t count);
  // Either leaves the object unusable.
  Task<> Delete() const { return file_->Delete(); }
  Task<> SetAside() const { return file_->SetAside(); }

  std::int64_t Count() const { return header_.elementCount; }
  bool Ringed() const { return header_.lastElementEnd < header_.firstElementStart; }
  std::int64_t UsedBytes() const;
  std::int64_t TotalFileSize() const { return header_.bufferSize + HeaderSize; }
  std::string GetDebugData() const;

  // As at the opening and at the last Dequeue, for reports of trouble.
  std::string InitialDebugData, DequeueDebugData;

 private:
  struct Header;
  struct Span;
  static std::pair<Header, std::vector<Span>> Parse(const std::filesystem::path& path, std::string_view image);

  struct Header {
    std::int64_t bufferSize = InitialBufferSize, firstElementStart = HeaderSize, lastUnringedElementEnd = HeaderSize,
                 lastElementEnd = HeaderSize, elementCount = 0;
  };

  void Expand(std::vector<Task<>>& writes);
  Task<> WriteHeader(std::string before = {}, std::int64_t at = 0);

  std::filesystem::path path_;
  std::optional<RandomAccessFile> file_;
  Header header_;
  std::deque<std::int32_t> lengths_;          // Of the elements, oldest first, so that removing them reads nothing.
  std::int64_t position_ = 0, fileSize_ = 0;  // Where the last access ended, and the file's size then.
  bool initialized_ = false;
};

}  // namespace Corvane

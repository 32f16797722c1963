/*
 * Decides where each element goes in the file, and keeps the header and the element lengths in
 * memory as well. Initialize has to finish first, since it opens the file and fills that memory
 * from what Parse accepts. Add and Dequeue change the header in memory before they return and hand
 * the writes over as tasks, so a later call builds on the new positions without waiting. Add calls
 * Expand until the element fits, while ForEach reads and parses the file anew.
 */
#include "kit/analytics/binary_queue.h"

#include "kit/analytics/binary_io.h"

namespace Corvane {
namespace {

[[noreturn]] void Damaged(const std::filesystem::path& path, std::string_view reason) {
  throw FileError(fmt::format("{} is damaged: {}", path.filename().string(), reason));
}

// Waits for all, and then fails as the first that failed.
Task<> AllOf(std::vector<Task<>> tasks) {
  std::exception_ptr failure;
  for (const Task<>& task : tasks) {
    try {
      co_await task;
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

// A wrapped queue also counts the tail that was skipped. With a bufferSize of 100, a start of 120
// and an end of 60 this gives 60 - 120 + 100 = 40: the bytes from 120 to 140 and from 40 to 60.
std::int64_t BinaryQueue::UsedBytes() const {
  return header_.lastElementEnd - header_.firstElementStart + (Ringed() ? header_.bufferSize : 0);
}

std::string BinaryQueue::GetDebugData() const {
  const Header& h = header_;
  return fmt::format(
      "bufferSize: {} firstElementStart: {} lastUnringedElementEnd: {} lastElementEnd: {} elementCount: {} "
      "file.Position: {} fileSize: {}",
      h.bufferSize, h.firstElementStart, h.lastUnringedElementEnd, h.lastElementEnd, h.elementCount, position_,
      file_ ? ToText(fileSize_) : "no file");
}

struct BinaryQueue::Span {
  std::int64_t start;  // Of the bytes, past the length.
  std::int32_t length;
};

// Where each element lies, as the file's own header says. Everything is checked against the size of the image, which is
// the whole file.
std::pair<BinaryQueue::Header, std::vector<BinaryQueue::Span>> BinaryQueue::Parse(const std::filesystem::path& path,
                                                                                  std::string_view image) {
  if (image.size() < HeaderSize) Damaged(path, fmt::format("{} bytes hold no header", image.size()));
  ByteReader reader(image);
  Header h;
  for (std::int64_t* field :
       {&h.bufferSize, &h.firstElementStart, &h.lastUnringedElementEnd, &h.lastElementEnd, &h.elementCount})
    *field = reader.Read<std::int64_t>();
  const bool ringed = h.lastElementEnd < h.firstElementStart;

  // Checked before anything is added to it, which would overflow for a size near the largest.
  if (h.bufferSize <= 0 || h.bufferSize > std::int64_t(image.size()) - HeaderSize)
    Damaged(path, fmt::format("a data area of {} bytes in a file of {}", h.bufferSize, image.size()));
  const std::int64_t end = h.bufferSize + HeaderSize;
  for (const std::int64_t position : {h.firstElementStart, h.lastUnringedElementEnd, h.lastElementEnd})
    if (position < HeaderSize || position > end)
      Damaged(path, fmt::format("the position {} lies outside the data area", position));
  // Each element takes at least the 4 bytes of its length, which bounds the count and so the
  // memory reserved below.
  if (h.elementCount < 0 || h.elementCount > h.bufferSize / 4)
    Damaged(path, fmt::format("{} elements cannot fit", h.elementCount));
  if (!ringed && h.lastUnringedElementEnd != h.lastElementEnd) Damaged(path, "the ends of an unwrapped queue differ");

  std::vector<Span> spans;
  spans.reserve(h.elementCount);
  std::int64_t at = h.firstElementStart;
  for (std::int64_t i = 0; i < h.elementCount; ++i) {
    // This can hold for the very first element: when an empty queue skips its tail, the upper run
    // has no elements.
    if (ringed && at == h.lastUnringedElementEnd) at = HeaderSize;
    // Positions from firstElementStart up lie in the upper run; lower ones lie in the wrapped run,
    // which ends at lastElementEnd.
    const std::int64_t limit = ringed && at >= h.firstElementStart ? h.lastUnringedElementEnd : h.lastElementEnd;
    if (at + 4 > limit) Damaged(path, fmt::format("element {} starts past the end of its run", i));
    const auto length = ByteReader(image.substr(at, 4)).Read<std::int32_t>();
    if (length < 0 || at + 4 + length > limit)
      Damaged(path, fmt::format("element {} of {} bytes overruns its run", i, length));
    spans.push_back({at + 4, length});
    at += 4 + length;
  }
  if (at != h.lastElementEnd) Damaged(path, "the elements do not end where the header says");
  return {h, std::move(spans)};
}

// The views point into the image, which must outlive them.
std::vector<std::string_view> BinaryQueue::Elements(const std::filesystem::path& path, std::string_view image) {
  std::vector<std::string_view> elements;
  for (const Span& span : Parse(path, image).second) elements.push_back(image.substr(span.start, span.length));
  return elements;
}

Task<> BinaryQueue::Initialize() {
  // Set before the first wait, so a second call returns at once even while the first is still
  // reading; only the first call's task tells when the queue is ready.
  if (std::exchange(initialized_, true)) co_return;
  std::string image;
  for (const std::int64_t field : {InitialBufferSize, HeaderSize, HeaderSize, HeaderSize, std::int64_t(0)})
    AppendLittleEndian(image, field);
  image.resize(HeaderSize + InitialBufferSize);
  file_ = RandomAccessFile::Open(path_, std::move(image));

  image = co_await file_->ReadAll();
  // Parse throws before the header and lengths are taken over, so a damaged file leaves them at
  // their defaults.
  auto [header, spans] = Parse(path_, image);
  for (const Span& span : spans) lengths_.push_back(span.length);
  header_ = header;
  fileSize_ = image.size();
  position_ = HeaderSize;
  InitialDebugData = GetDebugData();
}

Task<> BinaryQueue::ForEach(std::function<void(std::string_view)> visitor) const {
  const std::string image = co_await file_->ReadAll();
  // The whole file is parsed before the first visit, so a damaged one yields no elements. The
  // views end with this call, and a visitor must copy what it keeps.
  for (const std::string_view element : Elements(path_, image)) visitor(element);
}

Task<> BinaryQueue::Add(std::string_view bytes) {
  if (bytes.size() > std::size_t(std::numeric_limits<std::int32_t>::max() - 4))
    throw std::length_error("An element of the binary queue must be shorter than 2 GiB");
  const std::int64_t size = std::int64_t(bytes.size()) + 4;
  std::vector<Task<>> writes;
  // Tested again after each expansion: the unrolled run may end so near the new end that the element would not fit
  // after it, and must then go to the start or wait for one more doubling.
  for (;;) {
    // A tail too short for the element is skipped; an empty one too, after an element that ended at the very end.
    const std::int64_t tail = header_.bufferSize + HeaderSize - header_.lastElementEnd;
    const bool skipsTail = !Ringed() && tail < size;
    // Strictly less, because a wrapped queue filled to the last byte would have equal start and
    // end, which reads as empty. With a bufferSize of 100, a start of 100 and an end of 130, an
    // element of 20 skips the tail of 10: 10 + 20 + 30 < 100, so it goes to 40.
    if ((skipsTail ? tail : 0) + size + UsedBytes() < header_.bufferSize) {
      if (skipsTail) header_.lastElementEnd = HeaderSize;
      break;
    }
    Expand(writes);
  }
  std::string element;
  AppendLittleEndian(element, std::int32_t(bytes.size()));
  element += bytes;
  const std::int64_t at = header_.lastElementEnd;
  header_.lastElementEnd += size;
  // While wrapped, this stays behind to mark where the upper run ends; otherwise Parse requires
  // both ends to be equal.
  if (header_.lastElementEnd >= header_.firstElementStart) header_.lastUnringedElementEnd = header_.lastElementEnd;
  ++header_.elementCount;
  lengths_.push_back(std::int32_t(bytes.size()));
  writes.push_back(WriteHeader(std::move(element), at));
  return AllOf(std::move(writes));
}

void BinaryQueue::Expand(std::vector<Task<>>& writes) {
  const std::int64_t end = header_.bufferSize + HeaderSize;
  // Issued before the copy below, which may reach past the old end and would be overwritten by
  // these zeros.
  writes.push_back(file_->Write({{end, std::string(header_.bufferSize, '\0')}}));
  fileSize_ = std::max(fileSize_, end + header_.bufferSize);
  // Unrolls the queue by moving the wrapped run behind the upper one. With ends of 135 and 60, the
  // 20 bytes from 40 go to 135, and both ends become 155.
  if (Ringed()) {
    const std::int64_t wrapped = header_.lastElementEnd - HeaderSize;
    writes.push_back(file_->Copy(HeaderSize, wrapped, header_.lastUnringedElementEnd));
    header_.lastElementEnd = header_.lastUnringedElementEnd += wrapped;
  }
  header_.bufferSize *= 2;
  // Last, since the old header still describes intact elements until now: the steps above write
  // only outside both runs.
  writes.push_back(WriteHeader());
}

Task<> BinaryQueue::Dequeue(std::int64_t count) {
  if (count > header_.elementCount)
    throw std::out_of_range("count: You tried to dequeue more items than are in the binary queue.");
  if (count < 0) throw std::invalid_argument("You tried to dequeue negative number of events. This is not allowed.");
  DequeueDebugData = fmt::format("{} dequeueCount: {}", GetDebugData(), count);
  for (std::int64_t i = 0; i < count; ++i) {
    // The upper run is used up, so the front moves to the wrapped run and the queue counts as
    // unwrapped again.
    if (Ringed() && header_.firstElementStart == header_.lastUnringedElementEnd) {
      header_.firstElementStart = HeaderSize;
      header_.lastUnringedElementEnd = header_.lastElementEnd;
    }
    header_.firstElementStart += lengths_.front() + 4;
    lengths_.pop_front();
    --header_.elementCount;
  }
  // Only the header changes; the removed bytes stay until later elements overwrite them.
  return WriteHeader();
}

// Without an element in front, the position is ignored and only the header is written.
Task<> BinaryQueue::WriteHeader(std::string before, std::int64_t at) {
  std::vector<RandomAccessFile::Piece> pieces;
  if (!before.empty()) {
    position_ = at + std::int64_t(before.size());
    fileSize_ = std::max(fileSize_, position_);
    pieces.push_back({at, std::move(before)});
  }
  std::string header;
  for (const std::int64_t field : {header_.bufferSize, header_.firstElementStart, header_.lastUnringedElementEnd,
                                   header_.lastElementEnd, header_.elementCount})
    AppendLittleEndian(header, field);
  pieces.push_back({0, std::move(header)});
  return file_->Write(std::move(pieces));
}

}  // namespace Corvane

// The analytics queue file, as the game reads it when it starts: whatever the file holds, it is refused, or it gives
// elements inside it, each of which is refused or read as a record whose text is a JSON object.
#include "engine/core/bytes.h"
#include "fuzz/fuzz_app.h"
#include "kit/analytics/binary_queue.h"
#include "kit/analytics/stat.h"

using namespace Corvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view image = Fuzzing::TextOf(data, size);
  std::vector<std::string_view> elements;
  try {
    elements = BinaryQueue::Elements("crv_analytics_binary_queue", image);
  } catch (const FileError&) {
    return 0;
  }
  for (const std::string_view element : elements) {
    Fuzzing::Require(element.data() >= image.data() + BinaryQueue::HeaderSize &&
                     element.data() + element.size() <= image.data() + image.size());
    try {
      Fuzzing::Require(Json::Parse(Stat::FromElement(element).Json).IsObject());
    } catch (const BadData&) {
    }
  }
  return 0;
}

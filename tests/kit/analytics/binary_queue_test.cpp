#include "kit/analytics/binary_queue.h"

#include "kit/analytics/binary_io.h"
#include "tests/support/app_test.h"

namespace Testing {
namespace {

using Corvane::BinaryQueue;

struct BinaryQueueTest : AppTest {
  void Settle(const Task<>& task) {
    RunFrames(2);
    task.Result();
  }
  std::unique_ptr<BinaryQueue> Open(const Files::Path& file) {
    auto queue = std::make_unique<BinaryQueue>(file);
    Settle(queue->Initialize());
    return queue;
  }
  std::deque<std::string> Read(const BinaryQueue& queue) {
    std::deque<std::string> elements;
    Settle(queue.ForEach([&](std::string_view element) { elements.emplace_back(element); }));
    return elements;
  }
  static std::string Header(std::int64_t size, std::int64_t first, std::int64_t unringed, std::int64_t last,
                            std::int64_t count) {
    std::string header;
    for (const std::int64_t field : {size, first, unringed, last, count}) Corvane::AppendLittleEndian(header, field);
    return header;
  }

  const Files::Path path = temp.path / "queue";
};

TEST_F(BinaryQueueTest, ANewFileIsAnEmptyAreaOfTheFirstSize) {
  const auto queue = Open(path);
  const std::string bytes = Files::Read(path).value();
  EXPECT_EQ(bytes.size(), 102440u);
  EXPECT_EQ(bytes.substr(0, 40), Header(102400, 40, 40, 40, 0));
  EXPECT_EQ(bytes.find_first_not_of('\0', 40), std::string::npos);
  EXPECT_EQ(queue->GetDebugData(),
            "bufferSize: 102400 firstElementStart: 40 lastUnringedElementEnd: 40 lastElementEnd: 40 elementCount: 0 "
            "file.Position: 40 fileSize: 102440");

  EXPECT_THROW(queue->Dequeue(1), std::out_of_range);
  EXPECT_THROW(queue->Dequeue(-1), std::invalid_argument);
  Settle(queue->Dequeue(0));
  EXPECT_EQ(Files::Read(path), bytes);
}

// The queue against a plain deque, over random additions and removals that wrap and expand the area many times. After
// each step the file is read as a new start would read it: whatever moment a kill picks, the file holds whole
// elements, in order. Two runs: one of any sizes, and one of sizes that divide the area, so that elements often end
// exactly at its end.
TEST_F(BinaryQueueTest, AgreesWithAPlainQueueOverRandomOperations) {
  for (const bool aligned : {false, true}) {
    SCOPED_TRACE(aligned ? "sizes that divide the area" : "any sizes");
    const Files::Path file = temp.path / (aligned ? "aligned" : "any");
    Random random(11);
    // Mostly records of a few hundred bytes, and now and then one as large as the area.
    const auto nextSize = [&] {
      const bool large = random.Next(100) < 3;
      if (aligned) return (large ? random.Next(80, 480) : 1 << random.Next(8, 12)) * (large ? 256 : 1) - 4;
      return large ? random.Next(20000, 120000) : random.Next(0, 900);
    };
    auto queue = Open(file);
    std::deque<std::string> model;
    int expansions = 0, wraps = 0;
    for (int step = 0; step < 1500; ++step) {
      if (random.Next(100) < 70) {
        std::string element(nextSize(), '\0');
        for (char& c : element) c = char('a' + random.Next(26));
        const std::int64_t before = queue->TotalFileSize();
        queue->Add(element);
        expansions += queue->TotalFileSize() > before;
        model.push_back(std::move(element));
      } else {
        const int count = random.Next(0, int(model.size()) / 2 + 2) % (int(model.size()) + 1);
        queue->Dequeue(count);
        model.erase(model.begin(), model.begin() + count);
      }
      wraps += queue->Ringed();
      ASSERT_EQ(queue->Count(), std::ssize(model));
      if (step % 13 == 0) {
        RunFrames(2);
        const auto reopened = Open(file);
        ASSERT_EQ(Read(*reopened), model) << "at step " << step;
        // Now and then the game starts again on the file.
        if (random.Next(4) == 0) queue = Open(file);
      }
    }
    queue.reset();
    RunFrames(2);
    EXPECT_GE(expansions, 2);
    EXPECT_GT(wraps, 50);
  }
}

// An element that ends exactly at the end of the area leaves no tail: the next one goes to the start.
TEST_F(BinaryQueueTest, AnElementAfterOneThatFillsTheAreaToItsEndGoesToTheStart) {
  const auto queue = Open(path);
  std::deque<std::string> model;
  const auto add = [&](int fileBytes) {
    std::string element(fileBytes - 4, char('a' + model.size() % 26));
    queue->Add(element);
    model.push_back(std::move(element));
  };
  const auto dequeue = [&](int count) {
    queue->Dequeue(count);
    model.erase(model.begin(), model.begin() + count);
  };
  add(1000);
  dequeue(1);
  for (int i = 0; i < 101; ++i) add(1000);
  add(400);  // Ends at the end of the area.
  dequeue(50);
  add(100);
  EXPECT_TRUE(queue->Ringed());
  RunFrames(2);
  EXPECT_EQ(Read(*Open(path)), model);
}

// The expansion unrolls the wrapped elements behind the old end. When every element before the wrap has gone, they
// land just before it, so near the new end that the next element must go to the start: placed behind them, it would
// lie past the data area, where the next expansion fills zeros over it.
TEST_F(BinaryQueueTest, AnElementAfterAnExpansionStaysInsideTheDataArea) {
  const auto queue = Open(path);
  std::deque<std::string> model;
  const auto add = [&](std::string element) {
    queue->Add(element);
    model.push_back(std::move(element));
  };
  const auto dequeue = [&](int count) {
    queue->Dequeue(count);
    model.erase(model.begin(), model.begin() + count);
  };
  const std::string record(996, 'r');         // 1000 bytes in the file.
  for (int i = 0; i < 102; ++i) add(record);  // The area has room for 400 bytes more.
  dequeue(101);
  for (int i = 0; i < 51; ++i) add(record);  // From the start of the area on.
  dequeue(1);                                // Now every element lies at the start.
  ASSERT_TRUE(queue->Ringed());
  add(std::string(52000, 'x'));  // Forces the expansion.
  EXPECT_EQ(queue->TotalFileSize(), 40 + 204800);
  add(std::string(150000, 'y'));  // And the next one, whose zeros would cover the element above.
  RunFrames(2);
  EXPECT_EQ(Read(*Open(path)), model);
}

TEST_F(BinaryQueueTest, AFileThatDoesNotHoldTogetherIsRefused) {
  const std::string element = std::string("\x05\0\0\0", 4) + "hello";
  const std::string area(102400 - element.size(), '\0');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"no header", std::string(12, '\0')},
      {"an area larger than the file", Header(std::int64_t(1) << 40, 40, 40, 40, 0) + element + area},
      {"an empty area", Header(0, 40, 40, 40, 0)},
      {"an area of almost the largest size", Header(std::numeric_limits<std::int64_t>::max() - 1, 40, 40, 40, 0)},
      {"more elements than fit", Header(102400, 40, 49, 49, 1'000'000'000) + element + area},
      {"a position outside the area", Header(102400, 40, 49, 1 << 30, 1) + element + area},
      {"a length past the file", Header(102400, 40, 49, 49, 1) + "\xff\xff\xff\x7f" + "hello" + area},
      {"a negative length", Header(102400, 40, 49, 49, 1) + "\xfb\xff\xff\xff" + "hello" + area},
      {"elements that end elsewhere", Header(102400, 40, 60, 60, 1) + element + area},
      {"a count that stops short", Header(102400, 40, 58, 58, 1) + element + element + area},
  };
  for (const auto& test : cases) {
    Files::Write(path, test.bytes);
    BinaryQueue queue(path);
    const Task<> opening = queue.Initialize();
    RunFrames(2);
    EXPECT_THROW(opening.Result(), FileError) << test.name;
  }
  Files::Write(path, Header(102400, 40, 49, 49, 1) + element + area);
  EXPECT_EQ(Read(*Open(path)), std::deque<std::string>{"hello"});
}

}  // namespace
}  // namespace Testing

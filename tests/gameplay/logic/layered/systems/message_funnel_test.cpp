/*
 * Checks how queued messages leave the funnel. Enumerate reads the queue without taking anything
 * out, while Flush hands messages over one at a time and lets the loop body queue more as it goes.
 * RemoveFigure messages with numbered figures make the order visible.
 */
#include "gameplay/logic/layered/systems/gameplay_system.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Kestrel::Layered;

std::vector<std::uint32_t> Ids(auto&& messages) {
  std::vector<std::uint32_t> ids;
  for (const Messages::Message& message : messages)
    ids.push_back(static_cast<std::uint32_t>(std::get<Messages::RemoveFigure>(message).FigureId));
  return ids;
}

// The visual layer walks the funnel while its handlers may queue more; what it has not reached stays queued.
TEST(MessageFunnel, AFlushYieldsInOrderWhatIsQueuedMeanwhileAndLeavesWhatItDidNotReach) {
  MessageFunnel funnel;
  for (std::uint32_t id : {1, 2, 3}) funnel.Enqueue(Messages::RemoveFigure{static_cast<Kestrel::FigureId>(id)});
  EXPECT_THAT(Ids(funnel.Enumerate()), testing::ElementsAre(1, 2, 3));

  std::vector<std::uint32_t> seen;
  for (const Messages::Message& message : funnel.Flush()) {
    const std::uint32_t id = static_cast<std::uint32_t>(std::get<Messages::RemoveFigure>(message).FigureId);
    seen.push_back(id);
    if (id == 1) funnel.Enqueue(Messages::RemoveFigure{static_cast<Kestrel::FigureId>(4)});
    // The third message was already handed over, so it is gone; only 4, queued while the first was
    // handled, is left for the next flush.
    if (id == 3) break;
  }
  EXPECT_THAT(seen, testing::ElementsAre(1, 2, 3));
  EXPECT_THAT(Ids(funnel.Enumerate()), testing::ElementsAre(4));
  EXPECT_THAT(Ids(funnel.Flush()), testing::ElementsAre(4));
  EXPECT_TRUE(funnel.Enumerate().empty());
}

}  // namespace
}  // namespace Testing

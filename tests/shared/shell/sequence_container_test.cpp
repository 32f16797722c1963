/*
 * Fills a table with three keyed sequences, each adding its own letter when played, and plays one
 * key on a view.
 */
#include "shared/shell/sequence_container.h"

#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using SequenceContainerTest = Testing::AppTest;

TEST_F(SequenceContainerTest, PlaysEverySequenceOfTheKeyAndNoOther) {
  auto& view = Root().AddChild("View").Add<Corvane::Ui::VisualObject>();
  SequenceContainer<int> table;
  std::string played;
  for (const auto& [key, state] : {std::pair{1, "a"}, {2, "b"}, {1, "c"}}) {
    view.AddGroup({{state}});
    table.sequencePairs.emplace_back(key).sequence.Call(state, WholeRun(), [&played, state] { played += state; });
  }
  view.Initialize();
  // Key 1 stands in the table twice, with "a" and "c", so both play in table order and "b" stays
  // silent.
  table.PlaySequence(view, 1, false);
  view.Tick(0.1f);
  EXPECT_EQ(played, "ac");
}

}  // namespace
}  // namespace Kestrel

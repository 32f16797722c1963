/*
 * Checks a wrapper that keeps one value in a JSON file, and the reading of dates from tick counts
 * given as text.
 */
#include "shared/shell/data_services.h"

#include "engine/io/data_directory.h"
#include "engine/io/files.h"
#include "shared/shell/date_time_provider.h"
#include "tests/support/app_test.h"

namespace Kestrel {
namespace {

using DataServicesTest = Testing::AppTest;

struct Stock {
  int count = 0;
  void Members(JsonMembers& m) { m("count", count); }
};

TEST_F(DataServicesTest, AWrapperStartsFromItsDefaultUnlessTheFileHoldsARecord) {
  // Each call builds a new wrapper, so a value seen by the second one must have come from the
  // file.
  const auto open = [] { return DataServiceWrapperFactory().Create("items", "stock", Stock{3}); };
  const auto file = DataDirectory::Persistent() / "items/stock";
  const auto stock = open();
  // Creating the wrapper already writes the default.
  EXPECT_EQ(Files::ReadText(file), R"({"count":3})");
  stock->Value().count = 4;
  stock->Save();
  EXPECT_EQ(open()->Value().count, 4);

  // A record that breaks off gives the default again, and its text is kept beside the file.
  Files::Write(file, R"({"count":)");
  EXPECT_EQ(open()->Value().count, 3);
  EXPECT_EQ(Files::ReadText(file.string() + ".corrupt"), R"({"count":)");
}

TEST_F(DataServicesTest, OnlyTicksWithinTheCalendarAreADate) {
  // The last text fits in 64 bits but lies beyond the last date of the calendar.
  for (const char* text : {"", "abc", "-1", "9223372036854775807"})
    EXPECT_FALSE(GetDateTimeFromTicksQry::Execute(text)) << text;
  // Ticks are 100 ns long and count from 1 January of year 1, so one day's worth gives 2 January.
  EXPECT_EQ(GetDateTimeFromTicksQry::Execute("864000000000"), DateTime::Of(1, 1, 2));
}

}  // namespace
}  // namespace Kestrel

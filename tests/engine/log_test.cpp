// The log writes one formatted line per call to the sink.
#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/services_fixtures.h"

using testing::ElementsAre;

// Checks how printf-style calls reach the sink: a line break inside the text becomes a space,
// trailing ones are dropped, and long text arrives whole.
TEST(Log, EachCallReachesTheSinkAsOneFormattedLine) {
  testing_support::LogCapture capture;
  eng::log("loaded %d of %s", 3, "sheets");
  eng::log("trailing newline\n");
  eng::log("outside text: %s", "line one\nline two\r\n");
  EXPECT_THAT(capture.lines(),
              ElementsAre("loaded 3 of sheets", "trailing newline", "outside text: line one line two"));
}

TEST(Log, ClearingTheSinkStopsDelivery) {
  std::vector<std::string> seen;
  eng::setLogSink([&](const std::string& line) { seen.push_back(line); });
  eng::log("kept");
  // An empty function removes the sink, and with it the lambda's reference to the local `seen`.
  eng::setLogSink({});
  eng::log("stderr only");
  EXPECT_THAT(seen, ElementsAre("kept"));
}

TEST(Log, LongMessagesAreNotCut) {
  testing_support::LogCapture capture;
  // Long enough to show up a small fixed formatting buffer.
  std::string big(5000, 'x');
  eng::log("%s", big.c_str());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0], big);
}

// The automation session's contract without a game: one reply per line, clear errors for bad input, the
// virtual clock moving only when told, and the close sequence at a quit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/automation/Session.h"
#include "support/EngineFixture.h"

using nlohmann::json;

// Exercises the automation session on a bare engine fixture, with no game on screen. Most checks
// hand one line to answer() and look at the parsed reply, while the last test feeds whole streams
// through run(). The close hook adds to a counter in the fixture, so a test can tell how often the
// close sequence ran.
class AutomationSessionTest : public eng::test::EngineFixture {
 protected:
  json ask(const std::string& line) { return json::parse(session.answer(line)); }

  host::automation::SessionHooks countingCloses() {
    host::automation::SessionHooks hooks;
    // Captures the fixture, not a copy of the counter, so sessions made from these hooks in one
    // test add to the same count.
    hooks.close = [this] { ++closes; };
    return hooks;
  }

  // Declared before the session, as members are set up in order and the session's hook writes to
  // this one.
  int closes = 0;
  host::automation::Session session{countingCloses()};
};

TEST_F(AutomationSessionTest, BadLinesGetAnErrorNamingTheProblem) {
  struct Case {
    const char* line;
    const char* error;  // a part of the error text
  } cases[] = {
      {"not json", "not a JSON object"},
      {"[1,2]", "\"cmd\""},
      {R"({"cmd":7})", "\"cmd\""},
      {R"({"cmd":"fly"})", "unknown command 'fly'"},
      {R"({"cmd":"advance"})", "missing 'seconds'"},
      {R"({"cmd":"advance","seconds":-1})", "'seconds' must be a number from 0 to 3600"},
      {R"({"cmd":"until","what":"sunrise"})", "unknown condition 'sunrise'"},
      {R"({"cmd":"until","what":"scene:"})", "unknown condition"},
      {R"({"cmd":"tap","id":"home.nothing"})", "no button 'home.nothing'"},
      {R"({"cmd":"tap"})", "or give \"id\""},
      {R"({"cmd":"touch","phase":"hover","x":1,"y":1})", "'phase' must be down, move or up"},
      {R"({"cmd":"place","slot":3,"row":0,"col":0})", "'slot' must be a whole number from 0 to 2"},
      {R"({"cmd":"place","slot":0.5,"row":0,"col":0})", "'slot' must be a whole number"},
      {R"({"cmd":"place","slot":0,"row":0,"col":0})", "no game is on screen"},
      {R"({"cmd":"rotate","slot":0})", "survival"},
      {R"({"cmd":"key","name":"f13"})", "unknown key 'f13'"},
      {R"({"cmd":"video","action":"skip"})", "finish or close"},
      {R"({"cmd":"video","action":"finish"})", "no rewarded video is showing"},
      {R"({"cmd":"screenshot"})", "missing 'file'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const json reply = ask(c.line);
    EXPECT_EQ(reply["ok"], false);
    // A reply without an error yields an empty text here, so the check fails with the reply
    // printed and does not throw.
    EXPECT_NE(reply.value("error", "").find(c.error), std::string::npos) << reply.dump();
  }
  // None of the bad lines may end the session; the next command would still be answered.
  EXPECT_FALSE(session.finished());
}

TEST_F(AutomationSessionTest, TheClockMovesOnlyWhenToldInWholeSteps) {
  // Asked twice in a row: answering a command must not move the clock by itself.
  EXPECT_EQ(ask(R"({"cmd":"state"})")["time"], 0.0);
  EXPECT_EQ(ask(R"({"cmd":"state"})")["time"], 0.0);
  ask(R"({"cmd":"advance","seconds":0.5})");
  // Half a second is 30 frames, so a step is a sixtieth of a second.
  EXPECT_EQ(director().getFrameCount(), 30u);
  // No home scene exists in this test, so the wait runs to its limit: 0.25 seconds is 15 more
  // frames, 30 + 15 = 45.
  const json until = ask(R"({"cmd":"until","what":"scene:home","limit":0.25})");
  EXPECT_EQ(until["reached"], false);
  EXPECT_EQ(director().getFrameCount(), 45u);
}

TEST_F(AutomationSessionTest, TheEndOfInputOrAQuitRunsTheCloseSequenceOnce) {
  // Four lines go in: a state, a blank, a quit and another state. Two replies come out, as the
  // blank line gets none and the last state comes after the quit.
  std::istringstream in("{\"cmd\":\"state\"}\n\n{\"cmd\":\"quit\"}\n{\"cmd\":\"state\"}\n");
  std::ostringstream out;
  EXPECT_EQ(session.run(in, out), 0);
  EXPECT_EQ(closes, 1);
  std::istringstream lines(out.str());
  std::string first, second, third;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(json::parse(first)["ok"], true);
  // Compared as a whole, so the reply to a quit carries nothing besides `ok`.
  EXPECT_EQ(json::parse(second), (json{{"ok", true}}));
  EXPECT_FALSE(std::getline(lines, third)) << "nothing is read after a quit";

  // A second session with the same counter, which therefore goes from 1 to 2. Its input is empty,
  // so the end of input alone must run the close sequence.
  host::automation::Session another{countingCloses()};
  std::istringstream empty("");
  EXPECT_EQ(another.run(empty, out), 0);
  EXPECT_EQ(closes, 2);
}

/*
 * Takes automation scripts from text to their report, against a host that records requests instead
 * of driving a game. parseScript() yields either commands or an error with a line number;
 * ScriptRunner then carries the commands out through the host and writes one JSON object per line,
 * with a summary last. The runner moves on only when advance() is called, and waits need a world
 * frame between calls, so play() alternates the two. The exit codes tell the outcomes apart: 0 for
 * success, 1 for a failed assertion, 2 for a run that could not go on, 3 for writes that could not
 * be saved.
 */
#include "engine/automation/Script.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <sstream>
#include <stdexcept>

using namespace engine;

namespace {

// A host over a bare world: named values stand in for fields and stored keys.
struct FakeHost : AutomationHost {
  // A real world, so frame counts, time scale, scene loads and the random sequence behave as they
  // do outside the tests.
  World w;
  // Keyed by the whole name as the script writes it, such as int:TotalCash or axis:Vertical, with
  // no splitting of the prefix.
  std::map<std::string, ScriptValue> values;
  // Accepted requests in order. Refused ones are left out, so a test can tell that a command never
  // took effect.
  std::vector<std::string> calls;

  World& world() override { return w; }
  bool press(const std::string& path, std::string& error) override {
    if (path == "missing") {
      error = "no object at 'missing'";
      return false;
    }
    calls.push_back("press " + path);
    return true;
  }
  bool pointer(PointerAction phase, int finger, const PointerTarget& t, std::string&) override {
    calls.push_back("pointer " + std::to_string(static_cast<int>(phase)) + " " + std::to_string(finger) + " " +
                    (t.path.empty() ? std::to_string(int(t.x)) + "," + std::to_string(int(t.y)) : t.path));
    return true;
  }
  // The frame number goes into the record so that a test can tell on which frame a key went down
  // or up.
  bool key(Key k, bool down, std::string&) override {
    calls.push_back(std::string(down ? "down " : "up ") + std::string(keyName(k)) + "@" +
                    std::to_string(w.time().frameCount()));
    return true;
  }
  bool holdAxis(const std::string& n, float v, std::string&) override {
    // A held axis is stored as an ordinary value, so a script can assert on axis:Vertical;
    // releasing it erases the entry.
    values["axis:" + n] = ScriptValue::ofNumber(v);
    return true;
  }
  bool releaseAxis(const std::string& n, std::string&) override {
    values.erase("axis:" + n);
    return true;
  }
  bool gamepad(GamepadAxis a, float v, std::string&) override {
    calls.push_back("gamepad " + std::string(gamepadAxisName(a)) + " " + std::to_string(v));
    return true;
  }
  bool read(const std::string& source, ScriptValue& out, std::string& error) override {
    // Answered before the map is searched, so frame is always the world's own counter.
    if (source == "frame") {
      out = ScriptValue::ofNumber(double(w.time().frameCount()));
      return true;
    }
    auto it = values.find(source);
    if (it == values.end()) {
      error = "nothing at '" + source + "'";
      return false;
    }
    out = it->second;
    return true;
  }
  bool write(const std::string& target, const ScriptValue& v, std::string&) override {
    values[target] = v;
    return true;
  }
  bool deleteKey(const std::string& key, std::string&) override {
    values.erase(key);
    return true;
  }
  bool screenshot(const std::string&, std::string& error) override {
    error = "no renderer in a headless run";
    return false;
  }
  bool screen(int width, int height, std::string&) override {
    calls.push_back("screen " + std::to_string(width) + "x" + std::to_string(height));
    return true;
  }
  bool call(const std::string& object, const std::string& component, const std::string& operation,
            const std::string& argument, std::string& error) override {
    // Two ways to fail: Throw stands for game code that raises an exception, Missing for a host
    // that refuses and says why. Neither reaches calls.
    if (operation == "Throw") throw std::runtime_error("the game broke");
    if (operation == "Missing") {
      error = "no operation 'Missing'";
      return false;
    }
    // The quotes make an empty argument visible as ''.
    calls.push_back("call " + object + " " + component + " " + operation + " '" + argument + "'");
    return true;
  }
  bool finish(std::string& problem) override {
    // Counted on each call, so tests can check that a run ends with the host exactly once. An
    // empty saveProblem means that saving worked.
    ++finished;
    problem = saveProblem;
    return saveProblem.empty();
  }
  std::string saveProblem;
  int finished = 0;
};

struct Outcome {
  int exitCode;
  std::vector<nlohmann::json> lines;
};

// Runs a whole script and gathers its report. The host is passed in, so its values, calls and
// frame count carry over from one run to the next.
Outcome play(FakeHost& host, const std::string& text) {
  ScriptError error;
  auto script = parseScript(text, error);
  EXPECT_TRUE(script) << "line " << error.line << ": " << error.message;
  // Returns by hand because a fatal gtest assertion cannot be used in a function that returns a
  // value.
  if (!script) return {2, {}};
  std::ostringstream out;
  ScriptRunner runner(*script, host, out);
  // Ends a script whose wait never finishes; 100000 frames of 1/60 second are about 28 minutes of
  // simulated time.
  int guard = 0;
  while (runner.advance() && guard++ < 100000) host.w.frame(1.0 / 60);
  Outcome o{runner.exitCode(), {}};
  std::istringstream in(out.str());
  // A line that is not valid JSON makes parse() throw, which fails the test.
  for (std::string line; std::getline(in, line);) o.lines.push_back(nlohmann::json::parse(line));
  return o;
}

}  // namespace

TEST(Script, ParseErrorsNameTheLine) {
  struct Case {
    const char* text;
    int line;
    const char* fragment;
  };
  const Case cases[] = {
      {"load Menu\nfly away", 2, "unknown command 'fly'"},
      {"wait 3 hours", 1, "wait unit"},
      {"wait x frames", 1, "whole number"},
      {"assert a ~= 3", 1, "tolerance"},
      {"assert a === 3", 1, "unknown comparison"},
      {"\n\nset string:K \"open", 3, "unterminated"},
      {"pointer down zero 1 2", 1, "finger"},
      {"timescale -1", 1, "time scale"},
      {"screen 0 720", 1, "screen size"},
      {"seed x", 1, "seed"},
      // Numbers outside what the runner's own types hold, or past the documented limits.
      {"wait 5184001 frames", 1, "frame count"},
      {"wait 86401 real-seconds", 1, "seconds"},
      {"timescale 100.5", 1, "time scale"},
      {"set int:TotalCash 2.5", 1, "whole number"},
      {"set int:TotalCash \"5\"", 1, "whole number"},
      {"set float:Volume 1e39", 1, "float"},
      {"seed 18446744073709551616", 1, "seed"},
      {"assert a ~= 1 -1", 1, "tolerance"},
      {"call Canvas/OK", 1, "'call' takes"},
      {"call :GameManager.OnClickOK", 1, "'call' takes"},
      {"gamepad Stick 1", 1, "gamepad axis"},
      {"gamepad LeftX far", 1, "gamepad value"},
  };
  for (const Case& c : cases) {
    ScriptError e;
    // One bad line rejects the whole script, so the valid load Menu ahead of fly away is not
    // handed back either.
    EXPECT_FALSE(parseScript(c.text, e)) << c.text;
    EXPECT_EQ(e.line, c.line) << c.text;
    EXPECT_NE(e.message.find(c.fragment), std::string::npos) << c.text << " → " << e.message;
  }
}

// The other side of the limits above: the ends of the 32-bit integers, the largest 64-bit seed and
// the longest waits must parse, so that a check off by one shows up here.
TEST(Script, TheLimitsThemselvesAreAccepted) {
  ScriptError e;
  auto s = parseScript(
      "wait 5184000 frames\nwait 86400 seconds\ntimescale 100\nset int:A -2147483648\nset int:B 2147483647\n"
      "set float:C -3.4e38\nseed 18446744073709551615\npointer down -2147483648 0 0\nscreen 2147483647 1\n"
      "call Canvas/Panel:GameManager.TimeScale 0.5\n",
      e);
  EXPECT_TRUE(s) << "line " << e.line << ": " << e.message;
}

TEST(Script, QuotedWordsCommentsAndBlankLines) {
  ScriptError e;
  auto s = parseScript("# a comment\n\nset string:Name \"金币:   300\"  # trailing\nassert string:Name == \"a \\\"b\\\"\"\n", e);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->commands.size(), 2u);
  EXPECT_EQ(s->commands[0].line, 3);
  // The arguments leave out the command word, so the text is number 1 after string:Name. The
  // spaces inside the quotes are kept, and the # after the closing quote starts a comment.
  EXPECT_EQ(s->commands[0].args[1], "金币:   300");
  // The flag lets later steps tell "12" the text from 12 the number.
  EXPECT_TRUE(s->commands[0].quoted[1]);
  EXPECT_EQ(s->commands[1].args[2], "a \"b\"");
}

TEST(ScriptRunner, AssertionsOfEachKindAndTheExitCode) {
  FakeHost host;
  host.values["n"] = ScriptValue::ofNumber(3.5);
  host.values["s"] = ScriptValue::ofString("01 : 59");
  host.values["b"] = ScriptValue::ofBool(true);
  auto o = play(host,
                "assert n == 3.5\nassert n != 4\nassert n < 4\nassert n > 3\nassert n <= 3.5\nassert n >= 3.5\n"
                "assert n ~= 3.4 0.2\nassert s == \"01 : 59\"\nassert b == true\n");
  EXPECT_EQ(o.exitCode, 0);
  // Nine assertions and the summary. The tolerance one holds because 3.5 lies 0.1 from 3.4, within
  // the 0.2 allowed.
  ASSERT_EQ(o.lines.size(), 10u);
  EXPECT_EQ(o.lines.back()["summary"], true);
  EXPECT_EQ(o.lines.back()["ok"], true);

  auto failed = play(host, "assert n == 3.5\nassert n > 10\nassert s == \"other\"\n");
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.lines[1]["ok"], false);
  EXPECT_EQ(failed.lines[1]["line"], 2);
  EXPECT_NE(failed.lines[1]["message"].get<std::string>().find("line 2"), std::string::npos);
  // A failed assertion does not stop the run: the third line is still checked, and both failures
  // are counted.
  EXPECT_EQ(failed.lines.back()["assertionsFailed"], 2);
}

TEST(ScriptRunner, MissingTargetsStopWithExitTwo) {
  FakeHost host;
  auto o = play(host, "press ok\npress missing\npress never\n");
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.lines[1]["line"], 2);
  EXPECT_NE(o.lines[1]["message"].get<std::string>().find("missing"), std::string::npos);
  // Unlike a failed assertion, a target that cannot be found ends the run at once, so press never
  // is not attempted.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"press ok"}));

  // An assertion whose source cannot be read gives 2, not 1, since there was nothing to compare.
  // These three scripts all parse; they fail only when run.
  EXPECT_EQ(play(host, "assert nowhere == 1").exitCode, 2);
  EXPECT_EQ(play(host, "load NoSuchScene").exitCode, 2);
  EXPECT_EQ(play(host, "key down Hyper").exitCode, 2);
}

TEST(ScriptRunner, WaitsCountFramesAndTime) {
  FakeHost host;
  // At 1/60 second a frame, 1 second is 60 frames, which takes the count from 10 to 70. With the
  // time scale at 0 only real-seconds can still pass, and 0.5 of them add 30 frames, giving 100.
  auto o = play(host, "wait 10 frames\nread frame\nwait 1 seconds\nread frame\ntimescale 0\nwait 0.5 real-seconds\nread frame\n");
  EXPECT_EQ(o.exitCode, 0);
  // The waits and timescale report a line each as well, so the three reads are found at 1, 3 and
  // 6.
  EXPECT_EQ(o.lines[1]["value"], 10);
  EXPECT_EQ(o.lines[3]["value"], 70);
  EXPECT_EQ(o.lines[6]["value"], 100);
}

TEST(ScriptRunner, LoadWaitsUntilTheSceneHasStartedAndKeyTapReleasesNextFrame) {
  FakeHost host;
  bool started = false;
  struct StartFlag : Component {
    bool* flag;
    void onStart() override { *flag = true; }
  };
  // The flag is assigned after addComponent() returns, which is early enough because onStart waits
  // for a world frame.
  host.w.registerScene("Level", [&](World& w) { w.createObject("s").addComponent<StartFlag>().flag = &started; });
  host.values["started"] = ScriptValue::ofBool(false);
  ScriptError e;
  auto script = parseScript("load Level\nkey tap Escape\n", e);
  ASSERT_TRUE(script);
  std::ostringstream out;
  ScriptRunner runner(*script, host, out);
  while (runner.advance()) host.w.frame(1.0 / 60);
  EXPECT_TRUE(started);
  // One key tap becomes two host calls, so that the game sees the key held for a frame.
  ASSERT_EQ(host.calls.size(), 2u);
  // Pressed after the scene's first frame, released one frame later.
  EXPECT_EQ(host.calls[0], "down Escape@2");
  EXPECT_EQ(host.calls[1], "up Escape@3");
}

TEST(ScriptRunner, StoreWritesAndAxes) {
  FakeHost host;
  auto o = play(host, "set int:TotalCash 300\nassert int:TotalCash == 300\nset string:Name \"12\"\n"
                      "assert string:Name == \"12\"\naxis Vertical 1\nassert axis:Vertical == 1\n"
                      "axis Vertical release\ndelete int:TotalCash\n");
  EXPECT_EQ(o.exitCode, 0);
  EXPECT_EQ(host.values.count("int:TotalCash"), 0u);
  EXPECT_EQ(host.values.count("axis:Vertical"), 0u);
  // The quotes decide the kind: "12" stays a string although it reads as a number.
  EXPECT_EQ(host.values["string:Name"].kind, ScriptValue::Kind::String);
}

TEST(ScriptRunner, SeedScreenAndGamepad) {
  FakeHost host;
  // Another seed first, so that a seed command without effect would show in the comparison below.
  host.w.random().setSeed(99);
  auto o = play(host, "seed 7\nscreen 800 600\ngamepad TriggerRight 0.5\n");
  EXPECT_EQ(o.exitCode, 0);
  engine::Random expected(7);
  // Equal first draws also show that nothing took a number from the generator between the seed
  // command and here.
  EXPECT_EQ(host.w.random().next(), expected.next());
  // std::to_string() prints a float with six decimals, hence 0.500000.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"screen 800x600", "gamepad TriggerRight 0.500000"}));
  EXPECT_EQ(play(host, "screenshot x.png").exitCode, 2);
}

TEST(ScriptRunner, ACallGoesToTheHostWithItsParts) {
  FakeHost host;
  // The text splits at the colon and the dot into object path, component and operation. The
  // argument is optional and arrives as an empty string when left out.
  auto o = play(host, "call Canvas/Menu:GameManager.LoadLevelAsync Gameplay\ncall Game:Manager.OnClickOK\n"
                      "call Game:Manager.Missing\ncall Game:Manager.Never\n");
  // The refused operation ends the run, so the last call is never made.
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"call Canvas/Menu GameManager LoadLevelAsync 'Gameplay'",
                                                  "call Game Manager OnClickOK ''"}));
  EXPECT_EQ(o.lines[2]["ok"], false);
  EXPECT_EQ(o.lines[2]["message"], "no operation 'Missing'");
}

// The run is finished with the host exactly once, before the summary, which says when the
// run's writes could not be saved.
TEST(ScriptRunner, WritesThatCannotBeSavedTurnASuccessIntoExitThree) {
  FakeHost host;
  host.saveProblem = "the disk is full";
  host.values["n"] = ScriptValue::ofNumber(1);
  auto passed = play(host, "assert n == 1\n");
  EXPECT_EQ(passed.exitCode, 3);
  EXPECT_EQ(passed.lines.back()["ok"], false);
  EXPECT_EQ(passed.lines.back()["saveProblem"], "the disk is full");
  // The summary already carries the save problem, so finish() must have run before it was written.
  EXPECT_EQ(host.finished, 1);

  // The host still cannot save, but the exit code of 3 only replaces a success. The count of 2 is
  // one finish for each run.
  auto failed = play(host, "assert n == 2\n");
  EXPECT_EQ(failed.exitCode, 1) << "a failed assertion says more than the save";
  EXPECT_EQ(host.finished, 2);
}

TEST(ScriptRunner, AFaultOfTheGameEndsInAReportAndExitTwo) {
  FakeHost host;
  auto o = play(host, "press ok\ncall Game:Manager.Throw\npress never\n");
  EXPECT_EQ(o.exitCode, 2);
  // The exception is caught by the runner and becomes the second line's message; the summary still
  // follows, so the report stays complete.
  ASSERT_EQ(o.lines.size(), 3u);
  EXPECT_EQ(o.lines[1]["line"], 2);
  EXPECT_EQ(o.lines[1]["message"], "internal error: the game broke");
  EXPECT_EQ(o.lines[2]["summary"], true);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"press ok"}));
}

TEST(ScriptRunner, StoppingReportsTheStepInProgress) {
  FakeHost host;
  ScriptError e;
  auto script = parseScript("wait 1 frames\nwait 100 frames\npress never\n", e);
  ASSERT_TRUE(script);
  std::ostringstream out;
  ScriptRunner runner(*script, host, out);
  // Five frames complete the one-frame wait and leave the run inside the second one, which is the
  // step that stop() has to name.
  for (int i = 0; i < 5 && runner.advance(); ++i) host.w.frame(1.0 / 60);
  runner.stop("stopped after 1 seconds of real time (--max-seconds)");
  // Stopping is final: further calls do nothing, and press never is not reached.
  EXPECT_FALSE(runner.advance());
  EXPECT_EQ(runner.exitCode(), 2);
  // Compared as raw text rather than parsed, so the order of the fields is checked as well. The
  // raw string ends before the reason is complete.
  EXPECT_NE(out.str().find(R"({"line":2,"command":"wait 100 frames","ok":false,"message":"stopped after)"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(host.calls, std::vector<std::string>{});
}

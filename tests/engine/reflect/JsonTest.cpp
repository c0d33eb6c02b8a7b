/*
 * Checks the conversion of C++ values to JSON text and back, for single values, lists, nested
 * records and components. Many tests start from filled(), convert or damage its JSON, and compare
 * whole records with ==, so a change to one field cannot go unnoticed. Errors come back as an
 * optional holding the path of the bad value and a message. A rule tested throughout is that a
 * failed read leaves its target as it was, even when valid members came before the bad one.
 */
#include "ReflectTypes.h"

#include "engine/reflect/Json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace engine;
using reflecttest::CheckPoint;
using reflecttest::Everything;
using reflecttest::filled;

namespace {

// Keeps the order in which the Json iterates, so comparing the result checks member order as well
// as names.
std::vector<std::string> keysOf(const Json& j) {
  std::vector<std::string> out;
  for (const auto& item : j.items()) out.push_back(item.key());
  return out;
}

}  // namespace

TEST(Json, EveryFieldKindIsWrittenInDeclarationOrderAndReadsBack) {
  const Everything original = filled();
  const std::string text = toJsonText(original);
  // Members follow the order of the describe() calls, but prices is a std::map and comes out
  // sorted, corn before wheat, although filled() lists wheat first. The quaternion is written x,
  // y, z, w while glm's constructor takes w first. The references are unset in filled() and so
  // become null.
  EXPECT_EQ(text,
            R"({"flag":true,"count":-42,"byte":255,"big":9007199254740993,"ratio":0.1,"precise":0.3333333333333333,)"
            "\"label\":\"Gr\xC3\xBCn \\\"field\\\"\",\"weather\":2,"
            R"("uv":{"x":0.25,"y":0.75},"offset":{"x":1.0,"y":-2.0,"z":3.5},"plane":{"x":0.0,"y":1.0,"z":0.0,"w":-4.0},)"
            R"("turn":{"x":0.5,"y":-0.5,"z":0.5,"w":0.5},"tint":{"r":1.0,"g":0.90588236,"b":0.5058824,"a":1.0},)"
            R"("start":{"position":{"x":7.0,"y":8.0,"z":9.0},"radius":2.5},"triple":[3,1,2],)"
            R"("route":[{"position":{"x":1.0,"y":0.0,"z":0.0},"radius":1.0},{"position":{"x":2.0,"y":0.0,"z":0.0},"radius":0.5}],)"
            R"("prices":{"corn":120.0,"wheat":12.5},"grid":[[1,2],[],[3]],"sound":"sounds/horn.json","crate":"Crate",)"
            R"("target":null,"probe":null})");

  // Starts from the defaults, which differ from filled() in nearly every field, so a member that
  // was not read would show up below.
  Everything back;
  ASSERT_EQ(fromJsonText(text, back), std::nullopt);
  EXPECT_EQ(back, original);
  // And once more through the text, which must not drift.
  EXPECT_EQ(toJsonText(back), text);
}

TEST(Json, TopLevelListsAndArraysAreWrapped) {
  const std::array<float, 6> stock{0, 1.5f, 2, 0, 0, 99.25f};
  // Only a list at the very top is wrapped in an object under "_list"; lists inside a record are
  // written as plain arrays.
  const Json j = toJson(stock);
  EXPECT_EQ(keysOf(j), std::vector<std::string>{"_list"});
  EXPECT_EQ(dumpJson(j), R"({"_list":[0.0,1.5,2.0,0.0,0.0,99.25]})");
  std::array<float, 6> stockBack{};
  ASSERT_EQ(fromJson(j, stockBack), std::nullopt);
  EXPECT_EQ(stockBack, stock);

  const std::vector<CheckPoint> route{{{1, 2, 3}, 4}};
  EXPECT_EQ(toJsonText(route), R"({"_list":[{"position":{"x":1.0,"y":2.0,"z":3.0},"radius":4.0}]})");
  std::vector<CheckPoint> routeBack;
  ASSERT_EQ(fromJsonText(toJsonText(route), routeBack), std::nullopt);
  EXPECT_EQ(routeBack, route);

  // A bare value at the top stays bare.
  EXPECT_EQ(toJsonText(3), "3");
  int stage = 0;
  ASSERT_EQ(fromJsonText("3", stage), std::nullopt);
  EXPECT_EQ(stage, 3);

  // Unwrapped or misnamed lists are the wrong shape.
  std::vector<int> numbers{7};
  for (const char* text : {"[1,2]", R"({"list":[1,2]})", "null"}) {
    auto error = fromJsonText(text, numbers);
    ASSERT_TRUE(error) << text;
    EXPECT_NE(error->message.find(R"(expected {"_list": [...]})"), std::string::npos) << error->message;
    EXPECT_EQ(numbers, std::vector<int>{7});
  }
  // The 1 is read without trouble before "two" fails at index 1, yet the old content {7} must
  // survive.
  auto error = fromJsonText(R"({"_list":[1,"two"]})", numbers);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->path, "_list[1]");
  EXPECT_EQ(numbers, std::vector<int>{7});
}

TEST(Json, BadInputIsReportedWithItsPathAndLeavesTheTargetUnchanged) {
  struct Case {
    const char* text;
    const char* path;
    const char* message;  // a fragment of it
  };
  // The path leads to the innermost bad value, as in route[1].position.z, where element 0 was
  // fine. It is empty when the text does not parse or the top value has the wrong shape. The text
  // {"count": 1, has 12 characters, so its parse error is at column 13, just past the end. A \xFF
  // byte is never valid UTF-8, and JSON allows no leading zero as in 01.
  const Case cases[] = {
      // Valid members come first in several of these: they must not be applied either.
      {R"({"flag": false, "count": "many"})", "count", R"(expected an integer, got "many")"},
      {R"({"count": 2.5})", "count", "expected an integer, got 2.5"},
      {R"({"byte": 256})", "byte", "256 is out of range for uint8 (0..255)"},
      {R"({"byte": -1})", "byte", "out of range"},
      {R"({"big": 1e300})", "big", "out of range"},
      {R"({"weather": 300})", "weather", "out of range for enum reflecttest::Weather"},
      {R"({"flag": 1})", "flag", "expected true or false, got 1"},
      {R"({"ratio": "0.5"})", "ratio", R"(expected a number, got "0.5")"},
      {R"({"ratio": 1e300})", "ratio", "out of range for a float"},
      {R"({"label": 5})", "label", "expected a string, got 5"},
      {R"({"offset": [1, 2, 3]})", "offset", "expected an object with x, y, z, got an array"},
      {R"({"offset": {"x": 1, "y": "2"}})", "offset.y", "expected a number"},
      {R"({"tint": {"r": null}})", "tint.r", "expected a number, got null"},
      {R"({"start": 4})", "start", "expected an object (reflecttest::CheckPoint), got 4"},
      {R"({"route": [{"radius": 1}, {"position": {"z": true}}]})", "route[1].position.z", "expected a number"},
      {R"({"triple": [1, 2]})", "triple", "expected 3 elements, got 2"},
      {R"({"route": {"position": 1}})", "route", "expected an array (list of reflecttest::CheckPoint)"},
      {R"({"prices": {"wheat": true}})", "prices.wheat", "expected a number"},
      {R"({"grid": [[1], ["x"]]})", "grid[1][0]", "expected an integer"},
      {R"({"crate": 3})", "crate", "expected a template name or null"},
      {R"({"target": "Farm/Shed"})", "target", "no reference context"},
      {R"({"probe": 12})", "probe", R"(expected "Object/Path:Type" or null)"},
      {R"([1, 2])", "", "expected an object (reflecttest::Everything), got an array"},
      {R"({"count": 1,)", "", "parse error at line 1, column 13"},
      {"", "", "parse error"},
      {R"({"count": 1} extra)", "", "parse error"},
      {"{\"label\": \"\xFF\"}", "", "parse error"},
      {R"({"count": 01})", "", "parse error"},
  };
  for (const Case& c : cases) {
    Everything target = filled();
    auto error = fromJsonText(c.text, target);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->path, c.path) << c.text;
    EXPECT_NE(error->message.find(c.message), std::string::npos) << c.text << " -> " << error->text();
    EXPECT_EQ(target, filled()) << c.text;
  }
}

TEST(Json, MissingMembersKeepValuesUnlessStrict) {
  Everything target = filled();
  // A save from before most fields existed: what it has is applied, the rest is kept.
  ASSERT_EQ(fromJsonText(R"({"count": 5, "offset": {"y": 9}, "retired": [1, 2]})", target), std::nullopt);
  Everything expected = filled();
  expected.count = 5;
  // Merging reaches into nested values: offset goes from (1, -2, 3.5) to (1, 9, 3.5).
  expected.offset.y = 9;
  EXPECT_EQ(target, expected);

  JsonOptions strict;
  strict.requireAll = true;
  // The first absent member in declaration order is reported, which is flag, although count is
  // present.
  auto missing = fromJsonText(R"({"count": 5})", target, strict);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->text(), "flag: missing");
  // This JSON has count -42 while the target holds 5, so the comparison at the end would reveal a
  // partly applied read.
  Json complete = toJson(filled());
  complete["offset"].erase("z");
  missing = fromJson(complete, target, strict);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->text(), "offset.z: missing");

  JsonOptions known;
  known.rejectUnknown = true;
  // rejectUnknown does not imply requireAll: most members are absent here, and only the extra one
  // is an error.
  auto unknown = fromJsonText(R"({"count": 5, "retired": 1})", target, known);
  ASSERT_TRUE(unknown);
  EXPECT_NE(unknown->message.find("unknown member 'retired'"), std::string::npos);
  EXPECT_NE(unknown->message.find("has flag, count, byte"), std::string::npos) << unknown->message;
  unknown = fromJsonText(R"({"offset": {"x": 1, "q": 2}})", target, known);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->text(), "offset: unknown member 'q' (expected x, y, z)");
  EXPECT_EQ(target, expected);
}

TEST(Json, ListsReadFromTextHoldExactlyWhatTheTextSays) {
  Everything target = filled();
  // Elements do not inherit from whatever sat at their index before.
  ASSERT_EQ(fromJsonText(R"({"route": [{"radius": 3}], "prices": {"hay": 1}})", target), std::nullopt);
  // filled() had two points, the first at (1, 0, 0). The single new element takes CheckPoint's
  // default position instead, and the old prices are gone, unlike the members of a record, which
  // are merged.
  EXPECT_EQ(target.route, (std::vector<CheckPoint>{{{0, 0, 0}, 3}}));
  EXPECT_EQ(target.prices, (std::map<std::string, float>{{"hay", 1}}));
}

TEST(Json, DeepNestingIsRefusedBeforeParsing) {
  // The brackets are never closed, so the text is also malformed; getting the depth message shows
  // that the depth check comes first.
  const std::string deep(100000, '[');
  std::vector<int> target{1};
  auto error = fromJsonText(deep, target);
  ASSERT_TRUE(error);
  EXPECT_NE(error->message.find("nested deeper than 64 levels"), std::string::npos) << error->message;
  EXPECT_EQ(target, std::vector<int>{1});
  Json parsed;
  EXPECT_TRUE(parseJson(std::string(50000, '{') + std::string(50000, '}'), parsed));

  // The cap counts real nesting only: brackets inside strings, escaped quotes included, do not count.
  EXPECT_EQ(checkJsonDepth(std::string(64, '[') + std::string(64, ']')), std::nullopt);
  // The limit is inclusive: 64 levels pass and 65 do not.
  EXPECT_TRUE(checkJsonDepth(std::string(65, '[') + std::string(65, ']')));
  Everything record;
  // In the JSON this is an escaped quote followed by 200 brackets. A scan that took the quote for
  // the end of the string would count those brackets and refuse the text.
  const std::string label = "\\\"" + std::string(200, '[');
  ASSERT_EQ(fromJsonText(R"({"label": ")" + label + R"("})", record), std::nullopt);
  EXPECT_EQ(record.label, "\"" + std::string(200, '['));
}

TEST(Json, FloatsAreWrittenShortAndReadBackExactly) {
  const float values[] = {0.1f, 1.0f / 3, 16777216.0f, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f, 0.90588236f, -0.0f, 1e10f};
  for (float v : values) {
    const std::string text = toJsonText(v);
    // A starting value that is not in the list, so a read that stores nothing cannot pass.
    float back = 12345;
    ASSERT_EQ(fromJsonText(text, back), std::nullopt) << text;
    // Negative zero compares equal to zero, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(v)) << text;
    EXPECT_EQ(back, v) << text;
  }
  // Widened to a double first, 0.1f would print as 0.10000000149011612.
  EXPECT_EQ(toJsonText(0.1f), "0.1");
  EXPECT_EQ(toJsonText(0.90588236f), "0.90588236");

  // No JSON form: written null, which then does not read as a number.
  EXPECT_EQ(toJsonText(std::numeric_limits<float>::quiet_NaN()), "null");
  EXPECT_EQ(toJsonText(std::numeric_limits<double>::infinity()), "null");
  float target = 2;
  EXPECT_TRUE(fromJsonText("null", target));
  EXPECT_EQ(target, 2);

  // Whole numbers written with a fraction part still read as integers; extremes survive.
  int whole = 0;
  ASSERT_EQ(fromJsonText("3.0", whole), std::nullopt);
  EXPECT_EQ(whole, 3);
  std::int64_t extreme = 0;
  // Both limits need more than the 53 bits of a double's mantissa, so max would be rounded if it
  // went through one.
  for (std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}) {
    ASSERT_EQ(fromJsonText(toJsonText(v), extreme), std::nullopt);
    EXPECT_EQ(extreme, v);
  }
}

TEST(Json, ComponentsAreWrittenWithTheirDerivedFieldsAfterTheBase) {
  reflecttest::LoudProbe probe;
  probe.speed = 2;
  probe.points = {{1, 2, 3}};
  probe.volume = 0.25f;
  // Converting through the base type relies on the virtual describe(). LoudProbe's version calls
  // Probe's first, which puts volume last, and created is absent because it is not described.
  const Component& asBase = probe;
  const Json j = toJson(asBase);
  EXPECT_EQ(keysOf(j), (std::vector<std::string>{"speed", "points", "home", "target", "partner", "watched", "volume"}));
  EXPECT_EQ(j["volume"], 0.25);

  reflecttest::LoudProbe other;
  Component& target = other;
  ASSERT_EQ(fromJsonText(R"({"speed": 4, "volume": 1})", target), std::nullopt);
  EXPECT_EQ(other.speed, 4);
  EXPECT_EQ(other.volume, 1);
  // All or nothing for components too, although they cannot be copied whole.
  auto error = fromJsonText(R"({"speed": 5, "points": [{"x": "a"}]})", target);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->path, "points[0].x");
  EXPECT_EQ(other.speed, 4);
}

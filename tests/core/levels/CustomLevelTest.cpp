/*
 * Builds CustomLevel trees from short JSON rule texts and checks which node a level number selects
 * and which list entry it reads there. The first two tests take the parts alone: the creator turns
 * a key into a condition, and a condition says whether it holds and which index it gives. The
 * other tests build whole trees through Rules, and some read them through At. They cover list
 * spellings, dropped pieces, rejected nodes, text forms and the nesting limit.
 */
#include <gtest/gtest.h>

#include "core/CustomLevel.h"
#include "core/CustomLevelCondition_Creator.h"
#include "tests/support/HeadlessWorld.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

namespace {

// Only the value under the outer "level" key reaches the factory, so each rule text must wrap its
// tree in that key. Malformed JSON makes the parse throw, which fails the test before any
// expectation runs. Pass `problems` to count the reports; the default leaves it null.
std::unique_ptr<CustomLevel> Rules(const std::string& text,
                                   std::vector<std::string>* problems = nullptr) {
  Json doc = Json::parse(text);
  return CustomLevel::CreateCustomLevelFromJson("level", doc["level"], problems);
}

// Holds both results so that one comparison covers them. A field of -1 is the expected answer
// where the selected node has no list of that kind.
struct Values {
  int count;
  int time;
  bool operator==(const Values&) const = default;
};

// The same level number is used twice: the root finds the node with it, then that node turns it
// into a list index. With "from20" holding count [60, 70], level 21 selects that node and then
// reads its second entry, 70.
Values At(const CustomLevel& root, int level) {
  const CustomLevel& node = root.GetCustomLevel(level);
  return {node.GetObjectCountByLevel(level), node.GetTimeByLevel(level)};
}

// GoogleTest prints a failing Values through this operator; without it the message would show the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Values& v) {
  return os << "{count " << v.count << ", time " << v.time << "}";
}

// Compares the text form because it shows both the kind of condition and its number. A key that
// can't be used still has to give an object, since the result is dereferenced at once. That object
// prints as plain "CustomLevelCondition", the base condition that holds for neither level tried in
// the next test. Blanks around a number and a single plus sign are accepted, and "from" and "to"
// match in upper or lower case.
TEST(CustomLevelCondition_Creator, KeysBecomeTheirConditions) {
  struct Case {
    const char* key;
    const char* condition;
  } cases[] = {
      {"odd", "CustomLevelCondition_OddNumber"},
      {"even", "CustomLevelCondition_EvenNumber"},
      {"hard", "CustomLevelCondition_Divisible 10"},
      {"5", "CustomLevelCondition_Level 5"},
      {" -3 ", "CustomLevelCondition_Level -3"},
      {"+7", "CustomLevelCondition_Level 7"},
      {"%5", "CustomLevelCondition_Divisible 5"},
      {"%x", "CustomLevelCondition"},
      {"from20", "CustomLevelCondition_From 20"},
      {"From3", "CustomLevelCondition_From 3"},
      {"FROM4", "CustomLevelCondition_From 4"},
      {"to15", "CustomLevelCondition_To 15"},
      {"TO9", "CustomLevelCondition_To 9"},
      {"upto30", "CustomLevelCondition"},  // "to30" is left after dropping two characters
      {"level", "CustomLevelCondition_True"},
      {"banana", "CustomLevelCondition"},
      {"99999999999", "CustomLevelCondition"},  // not a 32-bit number
      {"from", "CustomLevelCondition"},
      {"%", "CustomLevelCondition"},
      {"+-5", "CustomLevelCondition"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CustomLevelCondition_Creator::CreateFrom(c.key)->ToString(), c.condition) << c.key;
}

// The two answers are checked separately because an index is expected even where the condition
// does not hold. Divisible by 5 gives level / 5 - 1, so level 10 has index 1, while level 3 would
// come to -1 and is raised to 0. From 20 counts from its own start: level 21 has index 1. In the
// last two rows the plain int results, INT_MAX - INT_MIN and INT_MIN / -1, would not fit an int.
TEST(CustomLevelCondition, WhenEachHoldsAndWhichEntryALevelTakes) {
  struct Case {
    std::shared_ptr<CustomLevelCondition> condition;
    int level;
    bool holds;
    int index;
  } cases[] = {
      {std::make_shared<CustomLevelCondition>(), 5, false, 4},
      {std::make_shared<CustomLevelCondition>(), 0, false, 0},
      {std::make_shared<CustomLevelCondition_True>(), 5, true, 5},
      {std::make_shared<CustomLevelCondition_Level>(5), 5, true, 0},
      {std::make_shared<CustomLevelCondition_Level>(5), 6, false, 0},
      {std::make_shared<CustomLevelCondition_From>(20), 19, false, 0},
      {std::make_shared<CustomLevelCondition_From>(20), 20, true, 0},
      {std::make_shared<CustomLevelCondition_From>(20), 21, true, 1},
      {std::make_shared<CustomLevelCondition_To>(15), 15, true, 14},
      {std::make_shared<CustomLevelCondition_To>(15), 16, false, 15},
      {std::make_shared<CustomLevelCondition_To>(15), 0, true, 0},
      {std::make_shared<CustomLevelCondition_Divisible>(5), 5, true, 0},
      {std::make_shared<CustomLevelCondition_Divisible>(5), 10, true, 1},
      {std::make_shared<CustomLevelCondition_Divisible>(5), 7, false, 0},
      {std::make_shared<CustomLevelCondition_Divisible>(5), 3, false, 0},
      {std::make_shared<CustomLevelCondition_Divisible>(0), 5, false, 0},
      {std::make_shared<CustomLevelCondition_Divisible>(), 4, true, 3},
      {std::make_shared<CustomLevelCondition_OddNumber>(), 1, true, 0},
      {std::make_shared<CustomLevelCondition_OddNumber>(), 3, true, 1},
      {std::make_shared<CustomLevelCondition_OddNumber>(), -1, false, 0},
      {std::make_shared<CustomLevelCondition_OddNumber>(), 0, false, 0},
      {std::make_shared<CustomLevelCondition_EvenNumber>(), 2, true, 0},
      {std::make_shared<CustomLevelCondition_EvenNumber>(), 4, true, 1},
      {std::make_shared<CustomLevelCondition_EvenNumber>(), 0, true, 0},
      {std::make_shared<CustomLevelCondition_EvenNumber>(), -2, true, 0},
      // Numbers from remote keys at the ends of the int range stay defined.
      {std::make_shared<CustomLevelCondition_From>(INT_MIN), INT_MAX, true, INT_MAX},
      {std::make_shared<CustomLevelCondition_Divisible>(-1), INT_MIN, true, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.condition->IsCorrectCondition(c.level), c.holds)
        << c.condition->ToString() << " @" << c.level;
    EXPECT_EQ(c.condition->GetIndexByLevel(c.level), c.index)
        << c.condition->ToString() << " @" << c.level;
  }
}

// Children are tried in the order they are written, the first one that holds wins, and the search
// goes on inside it. Level 30 satisfies both "from20" and "hard". In `shape` it takes "from20"
// with index 30 - 20 = 10, which wraps in a list of two to entry 0, giving 60 and 400.
TEST(CustomLevel, RuleTreesPickTheDeepestMatchingNodeAndWalkItsLists) {
  const std::string shape = R"({"level": {"count": [40], "time": [300],
      "from20": {"count": [60, 70], "time": [400, 450]},
      "hard": {"count": [110], "time": [600]}}})";
  // The same children in the opposite order, so level 30 now takes "hard". This depends on
  // ordered_json: the default nlohmann::json sorts object keys, and both texts would then give the
  // same tree.
  const std::string reversed = R"({"level": {"count": [40], "time": [300],
      "hard": {"count": [110], "time": [600]},
      "from20": {"count": [60, 70], "time": [400, 450]}}})";
  struct Case {
    const char* name;
    std::string rules;
    int level;
    // Count first, then time. Each list wraps by its own length, so one node can mix lengths: for
    // "%7" at level 14 the index is 1, which reads 20 from two counts but wraps to the only time,
    // 1.
    Values expected;
  } cases[] = {
      {"root index is the level itself", R"({"level": {"count": [40, 50, 60]}})", 1, {50, -1}},
      {"root index wraps", R"({"level": {"count": [40, 50, 60]}})", 3, {40, -1}},
      {"below every child: the root", shape, 5, {40, 300}},
      {"from20 starts at entry 0", shape, 20, {60, 400}},
      {"from20 walks on", shape, 21, {70, 450}},
      {"from20 wraps", shape, 22, {60, 400}},
      {"hard before 20", shape, 10, {110, 600}},
      {"first matching child wins", shape, 30, {60, 400}},
      {"written the other way round", reversed, 30, {110, 600}},
      {"a level key overrides only that level",
       R"({"level": {"count": [40], "time": [300],
          "5": {"count": [25], "time": [90]}}})",
       5,
       {25, 90}},
      {"... and not its neighbour",
       R"({"level": {"count": [40], "time": [300],
          "5": {"count": [25], "time": [90]}}})",
       6,
       {40, 300}},
      {"%7 first", R"({"level": {"%7": {"count": [10, 20], "time": [1]}}})", 7, {10, 1}},
      {"%7 second", R"({"level": {"%7": {"count": [10, 20], "time": [1]}}})", 14, {20, 1}},
      {"%7 wraps", R"({"level": {"%7": {"count": [10, 20], "time": [1]}}})", 21, {10, 1}},
      {"grandchild of even",
       R"({"level": {"even": {"count": [1], "time": [2],
          "from40": {"count": [77], "time": [88]}}}})",
       42,
       {77, 88}},
      {"even without its grandchild",
       R"({"level": {"even": {"count": [1], "time": [2],
          "from40": {"count": [77], "time": [88]}}}})",
       38,
       {1, 2}},
      {"upto30 never applies",
       R"({"level": {"count": [40], "time": [300],
          "upto30": {"count": [1], "time": [1]}}})",
       10,
       {40, 300}},
      {"no lists at all", R"({"level": {}})", 4, {-1, -1}},
  };
  for (const auto& c : cases) {
    auto root = Rules(c.rules);
    // Stops the test on a null root, because the next line dereferences it.
    ASSERT_TRUE(root) << c.name;
    EXPECT_EQ(At(*root, c.level), c.expected) << c.name;
  }
}

TEST(CustomLevel, CountsAndTimesAcceptEveryWrittenForm) {
  struct Case {
    // Raw JSON, pasted in unquoted: a case must bring its own quotes to be read as a string
    // instead of an array or a number.
    const char* count;
    std::vector<int> expected;
  } cases[] = {
      {"[30,40]", {30, 40}},
      {R"("30;40")", {30, 40}},
      {R"("30/40")", {30, 40}},
      {R"("[30, 40]")", {30, 40}},
      {R"("30|40&50")", {30, 40, 50}},
      {"30", {30}},
      {"[12.5, 13.5, -2.5, 0.5]", {12, 14, -2, 0}},  // halves go to the even neighbour
      {"[[1, 2], [3]]", {1, 2, 3}},
      {R"(" 7 ,,8 ")", {7, 8}},
  };
  for (const auto& c : cases) {
    // The root is kept here without any times. A child node lacking one of the two lists would be
    // rejected.
    auto root = Rules(std::string(R"({"level": {"count": )") + c.count + "}}");
    EXPECT_EQ(root->ObjectCounts, c.expected) << c.count;
  }
}

// A bad piece costs only itself; its neighbours stay in order. "1e20" is a well-formed number but
// lies far outside the int range, so it counts as unusable too. The three bad pieces come from
// both lists and add up in the one `problems` vector.
TEST(CustomLevel, PiecesThatAreNotNumbersAreDroppedAndReported) {
  testing_support::LogRecorder logs;
  std::vector<std::string> problems;
  auto root = Rules(R"({"level": {"count": "30;abc;40", "time": [true, 90, "1e20"]}})", &problems);
  EXPECT_EQ(root->ObjectCounts, (std::vector<int>{30, 40}));
  EXPECT_EQ(root->ArrayTimes, (std::vector<int>{90}));
  EXPECT_EQ(problems.size(), 3u);
  EXPECT_TRUE(logs.ContainsSubstring("'abc' is not a number"));
  EXPECT_TRUE(logs.ContainsSubstring("'true' is not a number"));
  EXPECT_TRUE(logs.ContainsSubstring("'1e20' is not a number"));
}

// A child needs both lists to be kept. "from20" has no time, "odd" has no count, and the empty
// string of "even" yields no numbers, which amounts to the same as a missing count.
TEST(CustomLevel, NodesWithoutCountsOrTimesAreRejectedWithTheirChildren) {
  testing_support::LogRecorder logs;
  auto root = Rules(R"({"level": {"count": [40], "time": [300],
      "from20": {"count": [60], "hard": {"count": [110], "time": [600]}},
      "odd": {"time": [5]},
      "even": {"count": "", "time": [5]},
      "%3": {"count": [9], "time": [9]}}})");
  // Must stop the test on a wrong size, since the next line reads element 0.
  ASSERT_EQ(root->subCustomLevels.size(), 1u);
  EXPECT_EQ(root->subCustomLevels[0]->dataKey, "%3");
  EXPECT_TRUE(logs.Contains("CustomLevel from20 rejected because ArrayTimes is empty"));
  EXPECT_TRUE(logs.Contains("CustomLevel odd rejected because ObjectCount is empty"));
  EXPECT_TRUE(logs.Contains("CustomLevel even rejected because ObjectCount is empty"));
  // The rejected from20 took its "hard" child with it: level 30 falls to "%3".
  EXPECT_EQ(At(*root, 30), (Values{9, 9}));
  // Level 20 is even and not below 20, but both of those nodes were rejected. It is not divisible
  // by 3 either, so the root answers.
  EXPECT_EQ(At(*root, 20), (Values{40, 300}));
}

// Level 42 passes through "even" and then "from40", and the path joins the keys from the root
// down. Level 3 is odd, so it stays at the root.
TEST(CustomLevel, PathAndTextFormsNameTheNodes) {
  auto root = Rules(R"({"level": {"count": [1, 2], "time": [3],
      "even": {"count": [4], "time": [5], "from40": {"count": [6], "time": [7]}}}})");
  EXPECT_EQ(root->GetCustomLevelPath(42), "level/even/from40");
  EXPECT_EQ(root->GetCustomLevelPath(3), "level");
  // The numbers in this text are list lengths, not values: the root's counts [1, 2] show as 2.
  // Each child's text is nested inside its parent's brackets, so line breaks pile up at the end.
  EXPECT_EQ(
      root->ToString(),
      "CustomLevelCondition_True, ObjectCount: 2, Time: 1, subCustomLevels: 1\nsubLevel: (\n"
      "CustomLevelCondition_EvenNumber, ObjectCount: 1, Time: 1, subCustomLevels: 1\nsubLevel: (\n"
      "CustomLevelCondition_From 40, ObjectCount: 1, Time: 1, subCustomLevels: 0\n"
      "\nendSubLevel)\n\n\nendSubLevel)\n");
}

// Each nested key is "from1", which holds for level 100, so the path runs down to the deepest node
// that was kept and its length shows where the tree was cut.
TEST(CustomLevel, DeepNestingIsCutOffInsteadOfOverflowingTheStack) {
  testing_support::LogRecorder logs;
  const int depth = 5000;
  std::string text = R"({"level": )";
  for (int i = 0; i < depth; ++i) text += R"({"count": [1], "time": [1], "from1": )";
  // Gives the innermost "from1" key a value. The loop after it closes one node per turn, and the
  // last brace closes the outer document.
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "}";
  text += "}";
  auto root = Rules(text);
  ASSERT_TRUE(root);
  std::string path = root->GetCustomLevelPath(100);
  // A path has one slash fewer than it has nodes.
  int nodes = 1 + static_cast<int>(std::count(path.begin(), path.end(), '/'));
  EXPECT_LE(nodes, CustomLevel::MAX_DEPTH);
  // Together with the upper bound this pins the cut to the limit itself: a tree cut off much
  // earlier would fail here.
  EXPECT_GE(nodes, CustomLevel::MAX_DEPTH - 1);
  EXPECT_TRUE(logs.ContainsSubstring("nested too deeply"));

  // The number 1 wrapped in 5000 arrays. Shallow nesting is flattened, but a number this deep is
  // dropped and the count list stays empty.
  std::string deepCount =
      R"({"level": {"count": )" + std::string(depth, '[') + "1" + std::string(depth, ']') + "}}";
  EXPECT_TRUE(Rules(deepCount)->ObjectCounts.empty());
}

}  // namespace

/*
 * Checks the planner that cuts a size-sorted mesh list into consecutive groups, weighing the
 * padding of small meshes against the cost of another draw call. A plan lists the exclusive end
 * index of each group, so its last entry equals the number of items.
 */
#include <gtest/gtest.h>

#include "engine/render/DrawGroupPlanner.h"

#include <vector>

using engine::DrawGroupPlanner;
using Item = DrawGroupPlanner::Item;

namespace {

// An item is a vertex count and a number of copies. Padding 200 copies from 36 to 6000 vertices
// costs 200 * 5964 = 1192800, far above a callCost of 1000.
struct PlanCase {
  const char* name;
  std::vector<Item> items;
  int maxGroups;
  float callCost;
  std::vector<size_t> ends;
};

class DrawGroupPlannerCases : public ::testing::TestWithParam<PlanCase> {};

TEST_P(DrawGroupPlannerCases, SplitsSizeSortedMeshesIntoCheapestGroups) {
  const PlanCase& c = GetParam();
  EXPECT_EQ(DrawGroupPlanner::Plan(c.items, c.maxGroups, c.callCost), c.ends) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawGroupPlannerCases,
    ::testing::Values(PlanCase{"nothing", {}, 8, 1000, {}}, PlanCase{"one mesh", {{300, 10}}, 8, 1000, {1}},
                      PlanCase{
                          "similar meshes share a call", {{300, 10}, {320, 10}, {330, 10}}, 8, 1000, {3}},
                      // Padding 200 copies of a 36-vertex mesh to the floor's 6000 would cost far more
                      // than one more call.
                      PlanCase{"the floor apart", {{36, 200}, {6000, 1}}, 8, 1000, {1, 2}},
                      PlanCase{"one call allowed", {{36, 200}, {6000, 1}}, 1, 1000, {2}},
                      PlanCase{"free calls: one per size", {{30, 5}, {60, 5}, {90, 5}}, 8, 0, {1, 2, 3}},
                      PlanCase{"free calls, capped", {{30, 5}, {60, 5}, {90, 5}}, 2, 0, {1, 3}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) {
      // Test names may hold only letters, digits and underscores, so other characters are
      // replaced.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(DrawGroupPlanner, ManyMeshesStillGiveAValidPlan) {
  std::vector<Item> items;
  for (uint32_t i = 0; i < 700; ++i) items.push_back({300 + i * 3, 1 + i % 4});
  std::vector<size_t> ends = DrawGroupPlanner::Plan(items, 6, 1500);
  ASSERT_FALSE(ends.empty());
  EXPECT_LE(ends.size(), 6u);
  EXPECT_EQ(ends.back(), items.size());
  // Strictly rising ends mean that no group is empty.
  for (size_t i = 1; i < ends.size(); ++i) EXPECT_LT(ends[i - 1], ends[i]);
}

}  // namespace

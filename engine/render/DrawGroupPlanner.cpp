#include "engine/render/DrawGroupPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Beyond this many distinct meshes the exact search gets slow; neighbours within a few
// percent of each other's size are merged first.
constexpr size_t EXACT_LIMIT = 160;
constexpr double MERGE_RATIO = 1.08;

std::vector<size_t> PlanExact(const std::vector<DrawGroupPlanner::Item>& items, int groups, double callCost) {
  const size_t n = items.size();
  std::vector<double> prefix(n + 1, 0);
  for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + items[i].instanceCount;
  const double inf = std::numeric_limits<double>::infinity();
  // best[g][j]: cheapest way to draw the first j items with g groups; from[g][j]: where
  // the last of those groups starts.
  std::vector<std::vector<double>> best(groups + 1, std::vector<double>(n + 1, inf));
  std::vector<std::vector<size_t>> from(groups + 1, std::vector<size_t>(n + 1, 0));
  best[0][0] = 0;
  for (int g = 1; g <= groups; ++g)
    for (size_t j = 1; j <= n; ++j) {
      const double padded = static_cast<double>(items[j - 1].vertexCount);
      for (size_t i = g - 1; i < j; ++i) {
        if (best[g - 1][i] == inf) continue;
        double c = best[g - 1][i] + padded * (prefix[j] - prefix[i]) + callCost;
        if (c < best[g][j]) {
          best[g][j] = c;
          from[g][j] = i;
        }
      }
    }
  int bestGroups = 1;
  for (int g = 1; g <= groups; ++g)
    if (best[g][n] < best[bestGroups][n]) bestGroups = g;
  std::vector<size_t> ends;
  for (size_t j = n, g = static_cast<size_t>(bestGroups); g > 0; --g) {
    ends.push_back(j);
    j = from[g][j];
  }
  std::reverse(ends.begin(), ends.end());
  return ends;
}

}  // namespace

std::vector<size_t> DrawGroupPlanner::Plan(const std::vector<Item>& items, int maxGroups,
                                           float drawCallCost) {
  if (items.empty()) return {};
  const int groups = std::clamp(maxGroups, 1, static_cast<int>(items.size()));
  const double cost = std::max(0.0f, drawCallCost);
  if (items.size() <= EXACT_LIMIT) return PlanExact(items, groups, cost);

  // Merge runs of similar sizes (widening the runs until few enough are left), plan the
  // merged list, then map the plan back to the original items.
  for (double ratio = MERGE_RATIO;; ratio *= ratio) {
    std::vector<Item> merged;
    std::vector<size_t> mergedEnd;  // one past the last original item of each merged item
    double runStart = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      if (!merged.empty() && items[i].vertexCount <= runStart * ratio) {
        merged.back().vertexCount = items[i].vertexCount;
        merged.back().instanceCount += items[i].instanceCount;
        mergedEnd.back() = i + 1;
        continue;
      }
      merged.push_back(items[i]);
      mergedEnd.push_back(i + 1);
      runStart = std::max<double>(items[i].vertexCount, 1);
    }
    if (merged.size() > EXACT_LIMIT) continue;
    std::vector<size_t> plan = PlanExact(merged, std::min(groups, static_cast<int>(merged.size())), cost);
    for (size_t& end : plan) end = mergedEnd[end - 1];
    return plan;
  }
}

}  // namespace engine
